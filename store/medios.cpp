#include "store/medios.h"

#include <optional>
#include <unordered_map>

#include "store/folding.h"
#include "store/pagos.h"

namespace tarvelo {

int cambiarMedios(Tables& tablas, const RenombreMedio& fn) {
  static const char* const kTablas[] = {"ventas", "compras", "cobros",
                                        "pagos",  "gastos",  "devoluciones"};
  // Many rows share few methods, and the lines of a split sale share one
  // `_split`: each distinct text is worked out once.
  std::unordered_map<std::string, std::string> nombres;
  auto f = [&](const std::string& m) -> const std::string& {
    auto it = nombres.find(m);
    if (it == nombres.end()) it = nombres.emplace(m, fn(m)).first;
    return it->second;
  };
  std::unordered_map<std::string, std::optional<std::string>> splits;  // none = unchanged
  // One pass over the cells by interned key beats two searches per row.
  const std::string* const kMedio = internKey("medio");
  const std::string* const kSplit = internKey("_split");
  static const std::string kNada;
  int cambiadas = 0;
  for (const char* t : kTablas) {
    auto it = tablas.find(std::string_view(t));
    if (it == tablas.end()) continue;
    for (Row& r : it->second) {
      bool cambio = false;
      const std::string* pm = &kNada;
      const std::string* ps = &kNada;
      for (const auto& c : r) {
        if (c.key == kMedio) pm = &c.value;
        if (c.key == kSplit) ps = &c.value;
      }
      const std::string m = *pm;
      const std::string split = *ps;
      if (m != "Dividido") {
        const std::string& nuevo = f(m);
        if (!nuevo.empty() && nuevo != m) {
          r.set("medio", nuevo);
          cambio = true;
        }
      }
      if (!split.empty()) {
        auto it = splits.find(split);
        if (it == splits.end()) {
          std::vector<PagoLeg> legs = parsePagos(r);
          bool legCambio = false;
          for (PagoLeg& l : legs) {
            const std::string& nuevo = f(l.Medio);
            if (!nuevo.empty() && nuevo != l.Medio) {
              l.Medio = nuevo;
              legCambio = true;
            }
          }
          std::optional<std::string> texto;
          if (legCambio) texto = splitTexto(legs);
          it = splits.emplace(split, std::move(texto)).first;
        }
        if (it->second) {
          r.set("_split", *it->second);
          cambio = true;
        }
      }
      if (cambio) ++cambiadas;
    }
  }
  return cambiadas;
}

std::string corregirMedios(const Config& c, std::string_view medio) {
  return findFold(c.medios, medio);
}

}  // namespace tarvelo
