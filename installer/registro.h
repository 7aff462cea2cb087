// The log front end of the automatic mode: every report is appended to
// "instalacion.log" in the data folder as "dd/mm/yyyy hh:mm:ss " + text +
// "\n", the time read afresh from the clock for each entry. A text holding a
// line break is written as it is, so its second line carries no date. The
// file is created when missing but its folder never is: reports made before
// the data folder exists are dropped, as is any entry that cannot be written.
#pragma once

#include <string>
#include <vector>

#include "installer/pantalla.h"

namespace tarvelo::instalador {

inline constexpr const char* kArchivoRegistro = "instalacion.log";

class Registro : public Pantalla {
 public:
  explicit Registro(std::string archivo) : archivo_(std::move(archivo)) {}
  void aviso(const std::string& texto) override { anotar({texto}); }
  void fin(bool fallo, const std::vector<std::string>& lineas) override;
  void paso(const std::string& texto, int avance) override;

 private:
  void anotar(const std::vector<std::string>& textos);
  std::string archivo_;
};

}  // namespace tarvelo::instalador
