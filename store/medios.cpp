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
  // Rows in a row mostly share their method: the last answer is tried first.
  const std::string* ultimoMedio = nullptr;
  const std::string* ultimoNombre = nullptr;
  auto f = [&](const std::string& m) -> const std::string& {
    if (ultimoMedio && *ultimoMedio == m) return *ultimoNombre;
    auto it = nombres.find(m);
    if (it == nombres.end()) it = nombres.emplace(m, fn(m)).first;
    ultimoMedio = &it->first;
    ultimoNombre = &it->second;
    return it->second;
  };
  std::unordered_map<std::string, std::optional<std::string>> splits;  // none = unchanged
  // One pass over the cells by interned key beats two searches per row.
  const std::string* const kMedio = internKey("medio");
  const std::string* const kSplit = internKey("_split");
  static const std::string kNada;
  constexpr size_t kAdelante = 8;
  int cambiadas = 0;
  for (const char* t : kTablas) {
    auto it = tablas.find(std::string_view(t));
    if (it == tablas.end()) continue;
    std::vector<Row>& rows = it->second;
    for (size_t i = 0; i < rows.size(); ++i) {
      Row& r = rows[i];
      // The pass is bound by fetching each row's cells from memory: the next
      // rows' are asked for ahead.
      if (i + kAdelante < rows.size()) {
        const Row& sig = rows[i + kAdelante];
        const char* p = reinterpret_cast<const char*>(sig.empty() ? nullptr : &*sig.begin());
        const size_t n = sig.size() * sizeof(Row::Cell);
        for (size_t k = 0; k < n; k += 64) __builtin_prefetch(p + k);
      }
      const std::string* pm = &kNada;
      const std::string* ps = &kNada;
      for (const auto& c : r) {  // keys in byte order: `_split` comes before `medio`
        if (c.key == kMedio) {
          pm = &c.value;
          break;
        }
        if (c.key == kSplit) ps = &c.value;
      }
      // Both are looked at through the row's own cells and the row changes only
      // afterwards (setting a missing key moves the cells); the new texts live in
      // the maps, whose entries stay put.
      const std::string* nuevoMedio = nullptr;
      if (*pm != kDividido) {
        const std::string& nuevo = f(*pm);
        if (!nuevo.empty() && nuevo != *pm) nuevoMedio = &nuevo;
      }
      const std::string* nuevoSplit = nullptr;
      if (!ps->empty()) {
        auto it = splits.find(*ps);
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
          if (legCambio) texto = textoPagos(legs);
          it = splits.emplace(*ps, std::move(texto)).first;
        }
        if (it->second) nuevoSplit = &*it->second;
      }
      if (nuevoMedio) r.set("medio", *nuevoMedio);
      if (nuevoSplit) r.set("_split", *nuevoSplit);
      if (nuevoMedio || nuevoSplit) ++cambiadas;
    }
  }
  return cambiadas;
}

std::string corregirMedios(const Config& c, std::string_view medio) {
  return canonMedio(c.medios, recorta(medio));
}

}  // namespace tarvelo
