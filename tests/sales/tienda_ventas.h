// A small shop on disk for the checkout tests: the checkout's route bound on
// a real router, today pinned to 2025-06-15, one user per role with a
// session, and a store whose saves really write (and can be made to fail).
//
// Prices (margin 50 %, rounding 1): Yerba 1500 (stock 10), Maní 6000 the kilo
// (stock 5, fed by 10 kg bags), Remera 3000 (variants M, stock 3, and L,
// stock 1), Café 99,99 (manual price), Envío 500 (a service). Customers: Ana
// López with a standing 15 % discount, and Bar Central.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "sales/firma_precio.h"
#include "sales/rutas_cobro.h"
#include "store/data.h"
#include "store/formats.h"
#include "store/row.h"
#include "tests/dia_prueba.h"
#include "tests/sales/tienda_base.h"
#include "tests/usuarios_prueba.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba {

using CamposV = std::vector<std::pair<std::string, std::string>>;

// One cart line as the page posts it. p0 < 0 means "the same as p"; the
// signature is this process's of p0 today unless f0 is given.
struct Linea {
  std::string n;
  double q = 1;
  double p = 0;
  double p0 = -1;
  std::string e = "", vl = "";
  std::string f0 = "\x01";  // "\x01": sign p0
};

inline std::string itemsJSON(const std::vector<Linea>& ls) {
  std::string out = "[";
  for (const Linea& l : ls) {
    double p0 = l.p0 < 0 ? l.p : l.p0;
    std::string f0 = l.f0 == "\x01" ? firmaPrecio(l.n, p0) : l.f0;
    if (out.size() > 1) out += ",";
    out += "{\"n\":\"" + l.n + "\",\"q\":" + fqty(l.q) + ",\"p\":" + fqty(l.p) +
           ",\"p0\":" + fqty(p0) + ",\"f0\":\"" + f0 + "\",\"e\":\"" + l.e + "\",\"v\":\"1\"," +
           "\"vl\":\"" + l.vl + "\"}";
  }
  return out + "]";
}

class TiendaVentas : public TiendaBase {
 protected:
  TiendaVentas() : TiendaBase("tarvelo-cobro-") {}

  void SetUp() override {
    registrarRutasCobro(*m.a, *m.r);
    Data& d = m.s.D;
    d.Version = Data::kVersion;
    d.Config.redondeo = 1;
    d.Config.margen = 50;
    d.Config.medios = {"Efectivo", "Tarjeta", "Cuenta corriente"};
    auto& p = d.rowsMut("productos");
    p.push_back(Row({{"id", "1"},
                     {"_rev", "1"},
                     {"nombre", "Yerba"},
                     {"codigo", "779001"},
                     {"costo", "1000"},
                     {"iva", "10,5 %"},
                     {"stock_inicial", "10"}}));
    p.push_back(Row({{"id", "2"},
                     {"_rev", "1"},
                     {"nombre", "Maní"},
                     {"unidad", "Kilo"},
                     {"costo", "4000"},
                     {"stock_inicial", "5"}}));
    p.push_back(Row({{"id", "3"},
                     {"_rev", "1"},
                     {"nombre", "Bolsa maní 10kg"},
                     {"alimenta", "Maní"},
                     {"contenido_kg", "10"},
                     {"costo", "30000"},
                     {"stock_inicial", "2"}}));
    p.push_back(Row({{"id", "4"},
                     {"_rev", "1"},
                     {"nombre", "Envío"},
                     {"tipo", "Servicio"},
                     {"precio_manual", "500"}}));
    p.push_back(Row(
        {{"id", "5"}, {"_rev", "1"}, {"nombre", "Remera"}, {"atr1", "Talle"}, {"costo", "2000"}}));
    p.push_back(Row({{"id", "6"},
                     {"_rev", "1"},
                     {"nombre", "Café"},
                     {"precio_manual", "99.99"},
                     {"stock_inicial", "100"}}));
    auto& v = d.rowsMut("variantes");
    v.push_back(Row({{"id", "10"},
                     {"_rev", "1"},
                     {"producto", "Remera"},
                     {"valor1", "M"},
                     {"codigo", "REM-M"},
                     {"stock_inicial", "3"}}));
    v.push_back(Row({{"id", "11"},
                     {"_rev", "1"},
                     {"producto", "Remera"},
                     {"valor1", "L"},
                     {"stock_inicial", "1"}}));
    auto& c = d.rowsMut("clientes");
    c.push_back(Row({{"id", "20"}, {"_rev", "1"}, {"nombre", "Ana López"}, {"descuento", "15"}}));
    c.push_back(Row({{"id", "21"}, {"_rev", "1"}, {"nombre", "Bar Central"}}));
    d.Seq = 100;
    d.Config.comp_sig = 41;
    usuariosPorRol();
  }

  // A sale of the lines paid with one cash leg of 0 (the total), with the
  // given form fields over those.
  std::unique_ptr<Respuesta> vender(const std::string& rol, const std::vector<Linea>& lineas,
                                    const CamposV& extra = {}) {
    CamposV c = {{"items", itemsJSON(lineas)},
                 {"pagos", R"([{"medio":"Efectivo","monto":0}])"},
                 {"tok", "tok" + std::to_string(++tokens) + "abcdef"}};
    for (const auto& [k, v] : extra) {
      bool puesto = false;
      for (auto& [k2, v2] : c)
        if (k2 == k) v2 = v, puesto = true;
      if (!puesto) c.emplace_back(k, v);
    }
    return m.post(tok.at(rol), "/venta/cobrar", c);
  }
  const std::vector<Row>& ventas() const { return m.s.D.rows("ventas"); }

  std::atomic<int> tokens{0};
};

}  // namespace tarvelo::prueba
