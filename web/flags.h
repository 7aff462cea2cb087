// The command line of the program: -puerto, -datos, -servidor, -abrir, -version.
//
// A flag has one or two dashes; a text value follows after a blank or "=";
// a yes/no flag alone means yes ("-servidor=false" turns it off).
#pragma once

#include <string>
#include <vector>

namespace tarvelo {

struct Flags {
  std::string puerto;
  std::string datos;
  bool servidor = false;
  bool abrir = false;
  bool version = false;
  bool ayuda = false;  // -h or -help
  std::string error;   // non-empty: the command line is malformed
};

Flags leerFlags(const std::vector<std::string>& args);
// The usage text with the flags' help texts.
std::string usoFlags();

}  // namespace tarvelo
