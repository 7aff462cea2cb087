// The installation: the nine steps that put the program on this computer for
// the account that runs the installer, report through a Pantalla, and end
// with exactly one call to fin. A second run over an installation ends in the
// same state (the unit, entries and shortcuts replaced, the data kept).
#pragma once

#include <string_view>

#include "installer/pantalla.h"

namespace tarvelo::instalador {

struct OpcionesInstalar {
  // The self-update's mode: no browser at the end, and a failure after the
  // old program was ended starts the program in E again.
  bool automatico = false;
  std::string_view programa;  // the bytes written to E
  std::string_view icono;     // the PNG the shortcuts show
};

// The first argument is exactly "-auto", byte for byte.
bool modoAutomatico(int argc, const char* const* argv);

void instalar(Pantalla& p, const OpcionesInstalar& op);

}  // namespace tarvelo::instalador
