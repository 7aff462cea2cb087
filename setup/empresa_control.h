// The check of the company's CUIT and e-mail that the settings page and the
// first-run wizard share. Pure functions: no store, no lock.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace tarvelo {

// What controlEmpresa gives to store.
struct EmpresaControlada {
  std::string cuit;   // "" or NN-NNNNNNNN-N
  std::string email;  // "" or the trimmed address
};

inline constexpr std::string_view kCuitEmpresaMal =
    "El CUIT de la empresa no es válido: revisá los 11 números (el último es un dígito de "
    "control).";
inline constexpr std::string_view kEmailEmpresaMal =
    "El email de la empresa no parece válido: tiene que ser como ventas@minegocio.com.ar, sin "
    "espacios.";

// Trims both texts; an empty one is accepted. The CUIT must pass cuitOK (its
// hyphenated form is stored); the e-mail must be emailSimple. The CUIT is
// checked first: with both wrong only its message is given.
Result<EmpresaControlada> controlEmpresa(std::string_view cuit, std::string_view email);

// The text is exactly one RFC 5322 addr-spec (local-part "@" domain: dot-atoms
// or a quoted local part, or a domain literal), nothing around it (no display
// name, no angle brackets, no comments, no blanks), and the part after the
// last "@" holds a ".".
bool emailSimple(std::string_view text);

}  // namespace tarvelo
