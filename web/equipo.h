// The computer code: 19 characters, four groups of four upper-case hex digits
// (3F2A-09BC-77D1-E40F), made from the machine identifier
// (platform/equipo.h). Start-up computes it once, before the server accepts
// requests (fijarCodigoComputadora); password recovery and the about page read
// the kept value, which is "" before that moment.
#pragma once

#include <string>
#include <string_view>

namespace tarvelo {

// SHA-256 of a three-byte prefix and the identifier; its first 8 bytes in hex, grouped.
std::string machineCode(std::string_view machineId);

// The kept computer code ("" until start-up sets it). Thread-safe.
std::string codigoComputadora();
void fijarCodigoComputadora(std::string codigo);

}  // namespace tarvelo
