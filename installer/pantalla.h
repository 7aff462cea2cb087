// The installer's front end: how the installation steps report their
// progress. Two implementations: the terminal front end (installer/terminal.h)
// when a person runs the installer, and the log (installer/registro.h) in
// automatic mode. The steps call them from one thread.
#pragma once

#include <string>
#include <vector>

namespace tarvelo::instalador {

class Pantalla {
 public:
  virtual ~Pantalla() = default;
  // A warning that stays visible until the end, under the current text.
  virtual void aviso(const std::string& texto) = 0;
  // The installation ended: the lines become the final text. Called once.
  virtual void fin(bool fallo, const std::vector<std::string>& lineas) = 0;
  // A new step: its text replaces the current one; avance is 0 to 100.
  virtual void paso(const std::string& texto, int avance) = 0;
};

}  // namespace tarvelo::instalador
