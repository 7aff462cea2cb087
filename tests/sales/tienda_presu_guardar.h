// The checkout's small shop (tests/sales/tienda_ventas.h) with the quote
// and void routes bound too, so a quote can be saved, edited, charged, rejected
// and sent back by the void of its sale
// through the real router; quotes can also be written as they are stored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sales/rutas_anular.h"
#include "sales/rutas_presupuestos.h"
#include "store/rows.h"
#include "tests/sales/tienda_ventas.h"

namespace tarvelo::prueba {

class TiendaPresuGuardar : public TiendaVentas {
 protected:
  void SetUp() override {
    TiendaVentas::SetUp();
    registrarRutasPresupuestos(*m.a, *m.r);
    registrarRutasAnular(*m.a, *m.r);
  }

  // A quote of the lines posted by the role, with a token of its own unless
  // the form gives one.
  std::unique_ptr<Respuesta> presupuestar(const std::string& rol, const std::vector<Linea>& lineas,
                                          const CamposV& extra = {}) {
    CamposV c = {{"items", itemsJSON(lineas)},
                 {"tok", "pre" + std::to_string(++tokens) + "abcdef"}};
    for (const auto& [k, v] : extra) {
      bool puesto = false;
      for (auto& [k2, v2] : c)
        if (k2 == k) v2 = v, puesto = true;
      if (!puesto) c.emplace_back(k, v);
    }
    return m.post(tok.at(rol), "/presupuesto/guardar", c);
  }

  // A stored quote line as the save leaves it, with any other keys.
  Row& guardada(std::string_view nro, std::string producto, std::string cantidad,
                std::string precio, std::string total,
                std::initializer_list<std::pair<std::string_view, std::string>> mas = {}) {
    Row r{{"nro", std::string(nro)},
          {"fecha", "2025-06-01"},
          {"valido_hasta", "2025-06-20"},
          {"cliente", "Bar Central"},
          {"producto", std::move(producto)},
          {"cantidad", std::move(cantidad)},
          {"precio_unit", std::move(precio)},
          {"descuento", ""},
          {"total", std::move(total)},
          {"estado", "Pendiente"},
          {"usuario", "gerente"},
          {"cargado_en", "2025-06-01 09:00:00"}};
    for (const auto& [k, v] : mas) r.set(k, v);
    return addRow(m.s.D, "presupuestos", std::move(r));
  }

  const std::vector<Row>& presus() const { return m.s.D.rows("presupuestos"); }
  std::string ruta(const Respuesta& w) const {
    std::string loc = w.get("Location");
    return loc.substr(0, loc.find('?'));
  }
};

}  // namespace tarvelo::prueba
