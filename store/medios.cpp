#include "store/medios.h"

#include "store/folding.h"
#include "store/pagos.h"

namespace tarvelo {

int cambiarMedios(Tables& tablas, const RenombreMedio& f) {
  static const char* const kTablas[] = {"ventas", "compras", "cobros",
                                        "pagos",  "gastos",  "devoluciones"};
  int cambiadas = 0;
  for (const char* t : kTablas) {
    auto it = tablas.find(std::string_view(t));
    if (it == tablas.end()) continue;
    for (Row& r : it->second) {
      bool cambio = false;
      const std::string& m = r.get("medio");
      if (m != "Dividido") {
        std::string nuevo = f(m);
        if (!nuevo.empty() && nuevo != m) {
          r.set("medio", std::move(nuevo));
          cambio = true;
        }
      }
      if (!r.get("_split").empty()) {
        std::vector<PagoLeg> legs = parsePagos(r);
        bool legCambio = false;
        for (PagoLeg& l : legs) {
          std::string nuevo = f(l.Medio);
          if (!nuevo.empty() && nuevo != l.Medio) {
            l.Medio = std::move(nuevo);
            legCambio = true;
          }
        }
        if (legCambio) {
          r.set("_split", splitTexto(legs));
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
