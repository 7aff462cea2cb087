// A small shop on disk for the purchase and bag-opening tests: the routes of
// goods coming in bound on a real router, today pinned to 2025-06-15, one
// user per role with a session, and a store whose saves really write (and can
// be made to fail).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "sales/rutas_compra.h"
#include "store/data.h"
#include "store/row.h"
#include "tests/dia_prueba.h"
#include "tests/sales/tienda_base.h"
#include "tests/usuarios_prueba.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba {

// Adds the purchase routes and a stock of goods to the shared shop. Googletest builds a new
// fixture for each test, so rows changed by one test do not reach the next.
class TiendaCompras : public TiendaBase {
 protected:
  TiendaCompras() : TiendaBase("tarvelo-compras-") {}

  // A fixture derived from this one that has its own SetUp must call this one, or it has no
  // routes, goods or sessions.
  void SetUp() override {
    registrarRutasCompra(*m.a, *m.r);
    Data& d = m.s.D;
    d.Version = Data::kVersion;
    d.Config.redondeo = 1;
    d.Config.margen = 50;
    d.Config.medios = {"Efectivo", "Transferencia", "Cuenta corriente"};
    // The reference is used only until the variants are asked for.
    auto& p = d.rowsMut("productos");
    p.push_back(Row({{"id", "1"},
                     {"_rev", "1"},
                     {"nombre", "Yerba"},
                     {"codigo", "779001"},
                     {"costo", "4500"},
                     {"stock_inicial", "10"}}));
    // Sold by the kilo with five decimals in stock, so rounding of quantities shows.
    p.push_back(Row({{"id", "2"},
                     {"_rev", "3"},
                     {"nombre", "Maní"},
                     {"unidad", "Kilo"},
                     {"costo", "48"},
                     {"stock_inicial", "5.12345"}}));
    // Feeds the product above by name: 600 for 10 kg is 60 a kilo, against the 48 stored there.
    p.push_back(Row({{"id", "3"},
                     {"_rev", "1"},
                     {"nombre", "Bolsa maní 10kg"},
                     {"alimenta", "Maní"},
                     {"contenido_kg", "10"},
                     {"costo", "600"},
                     {"stock_inicial", "2"}}));
    p.push_back(Row({{"id", "4"},
                     {"_rev", "1"},
                     {"nombre", "Envío"},
                     {"tipo", "Servicio"},
                     {"precio_manual", "500"}}));
    // The rate is text with a decimal comma and a percent sign. Stock is kept on the variants
    // below.
    p.push_back(Row({{"id", "5"},
                     {"_rev", "1"},
                     {"nombre", "Remera"},
                     {"atr1", "Talle"},
                     {"costo", "1000"},
                     {"iva", "10,5 %"}}));
    p.push_back(Row({{"id", "6"}, {"_rev", "1"}, {"nombre", "azúcar"}, {"costo", "900"}}));
    auto& v = d.rowsMut("variantes");
    v.push_back(Row({{"id", "10"},
                     {"_rev", "1"},
                     {"producto", "Remera"},
                     {"valor1", "M"},
                     {"codigo", "REM-M"},
                     {"stock_inicial", "3"}}));
    // Names its product in lower case, unlike the row above, so only a match that ignores case
    // finds both variants.
    v.push_back(Row({{"id", "11"},
                     {"_rev", "1"},
                     {"producto", "remera"},
                     {"valor1", "L"},
                     {"stock_inicial", "1"}}));
    d.rowsMut("proveedores").push_back(Row({{"id", "20"}, {"_rev", "1"}, {"nombre", "Prov SA"}}));
    // Above the highest row id written here, 20, so ids counted on from it do not collide.
    d.Seq = 100;
    // Fills tok, which post() reads with at(): a role without a session throws.
    usuariosPorRol();
  }
};

}  // namespace tarvelo::prueba
