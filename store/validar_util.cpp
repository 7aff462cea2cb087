#include "store/validar_util.h"

#include "store/folding.h"

namespace tarvelo::val {
std::string_view recortar(std::string_view s) { return recorta(s); }

std::string espaciado(std::string_view s) {
  std::string out;
  bool hueco = false;
  for (size_t i = 0; i < s.size();) {
    size_t ini = i;
    if (esEspacio(leeCp(s, i))) {
      hueco = true;
      continue;
    }
    if (hueco && !out.empty()) out += ' ';
    hueco = false;
    out.append(s.substr(ini, i - ini));
  }
  return out;
}

bool igual(std::string_view a, std::string_view b) { return igualFold(a, b); }

const Row* porNombre(const Data& d, std::string_view tabla, std::string_view nombre) {
  std::string_view n = recortar(nombre);
  for (const Row& r : d.rows(tabla))
    if (igual(r.get("nombre"), n)) return &r;
  return nullptr;
}

const Row* porId(const Data& d, std::string_view tabla, std::string_view id) {
  if (id.empty()) return nullptr;
  for (const Row& r : d.rows(tabla))
    if (r.get("id") == id) return &r;
  return nullptr;
}

bool fechaValida(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (s[i] < '0' || s[i] > '9') return false;
  int y = (s[0] - '0') * 1000 + (s[1] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0');
  int m = (s[5] - '0') * 10 + (s[6] - '0');
  int dd = (s[8] - '0') * 10 + (s[9] - '0');
  if (m < 1 || m > 12 || dd < 1) return false;
  static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int max = dias[m - 1];
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) max = 29;
  return dd <= max;
}

bool rolSinMontos(std::string_view rol) {
  return rol == "vendedor" || rol == "cajero" || rol == "deposito";
}

}  // namespace tarvelo::val
