// The shop of the checkout tests with a few sales to exchange and the
// exchange's routes bound. Today is 2025-06-15.
//
// Sale 000010 (today, Bar Central, Efectivo): line 50 Yerba 3 × 1500 (1 of it
// already returned), line 51 Remera · M 2 × 1000 at 10 % off, line 52 Maní
// 0,5 kg × 6000. Sale 000011 (30 days ago, no customer, Tarjeta): line 60
// Yerba 1 × 1500. Sale 000012 (31 days ago): line 61. Sale 000013 voided:
// line 62. Sale 000014 (yesterday, Bar Central): line 63 Yerba 1 × 1500.
#pragma once

#include <string>
#include <utility>

#include "sales/rutas_cambio.h"
#include "store/agg.h"
#include "store/candado.h"
#include "tests/sales/tienda_ventas.h"

namespace tarvelo::prueba {

inline Row lineaCambio(std::string id, std::string nro, std::string fecha, std::string producto,
                       std::string cantidad, std::string precio, std::string total) {
  return Row({{"id", std::move(id)},
              {"_rev", "1"},
              {"fecha", fecha},
              {"producto", std::move(producto)},
              {"cantidad", std::move(cantidad)},
              {"precio_unit", std::move(precio)},
              {"total", std::move(total)},
              {"costo_unit", "1000"},
              {"ganancia", "0"},
              {"medio", "Efectivo"},
              {"nro", nro},
              {"grupo", nro},
              {"nota", "Venta rápida"},
              {"usuario", "cajero"},
              {"cargado_en", fecha + " 10:00:00"}});
}

inline Row conCampos(Row r, std::initializer_list<std::pair<std::string_view, std::string>> extra) {
  for (const auto& [k, v] : extra) r.set(k, v);
  return r;
}

class TiendaCambios : public TiendaVentas {
 protected:
  void SetUp() override {
    TiendaVentas::SetUp();
    registrarRutasCambio(*m.a, *m.r);
    Data& d = m.s.D;
    auto& v = d.rowsMut("ventas");
    const std::string bar = "Bar Central";
    v.push_back(conCampos(lineaCambio("50", "000010", kHoy, "Yerba", "3", "1500", "4500"),
                          {{"cliente", bar}}));
    v.push_back(conCampos(lineaCambio("51", "000010", kHoy, "Remera", "2", "1000", "1800"),
                          {{"cliente", bar}, {"variante", "M"}, {"descuento", "10"}}));
    v.push_back(conCampos(lineaCambio("52", "000010", kHoy, "Maní", "0.5", "6000", "3000"),
                          {{"cliente", bar}, {"unidad", "kg"}}));
    v.push_back(conCampos(lineaCambio("60", "000011", "2025-05-16", "Yerba", "1", "1500", "1500"),
                          {{"medio", "Tarjeta"}}));
    v.push_back(lineaCambio("61", "000012", "2025-05-15", "Yerba", "1", "1500", "1500"));
    v.push_back(conCampos(lineaCambio("62", "000013", kHoy, "Yerba", "1", "1500", "1500"),
                          {{"anulada", kHoy}, {"motivo_anula", "error"}}));
    v.push_back(conCampos(lineaCambio("63", "000014", "2025-06-14", "Yerba", "1", "1500", "1500"),
                          {{"cliente", bar}}));
    d.rowsMut("devoluciones")
        .push_back(Row({{"id", "70"},
                        {"_rev", "1"},
                        {"fecha", kHoy},
                        {"venta_id", "50"},
                        {"producto", "Yerba"},
                        {"cantidad", "1"},
                        {"monto", "1500"},
                        {"medio", "Efectivo"}}));
    base = d;
  }

  // The document as SetUp left it, again (table-driven tests run one case
  // after another). Under the write lock, which renews every derived value.
  void reiniciar() {
    EscrituraGuard g(m.s.mu);
    m.s.D = base;
  }
  Data base;

  // An exchange posted from the page opened through line id.
  std::unique_ptr<Respuesta> postCambio(const std::string& rol, const std::string& id,
                                        const std::string& devs, const std::string& items,
                                        const CamposV& extra = {}) {
    CamposV c = {{"id", id}, {"devs", devs}, {"items", items}};
    bool conTok = false;
    for (const auto& [k, v] : extra) {
      c.emplace_back(k, v);
      if (k == "tok") conTok = true;
    }
    if (!conTok) c.emplace_back("tok", "cam" + std::to_string(++tokens) + "abcdefg");
    return m.post(tok.at(rol), "/ventas/cambiar", c);
  }

  const std::vector<Row>& devoluciones() const { return m.s.D.rows("devoluciones"); }
  double stockDe(const std::string& nombre) const {
    for (const Row& p : m.s.D.rows("productos"))
      if (p.get("nombre") == nombre) return stock(agg(m.s.D), p);
    return 0;
  }
};

}  // namespace tarvelo::prueba
