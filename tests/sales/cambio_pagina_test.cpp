// The exchange page: who reaches it, what it offers to bring back and to take,
// the methods for the difference, and the lists the page script reads.
#include "sales/cambio_pagina.h"

#include <gtest/gtest.h>

#include "tests/sales/cambio_fixture.h"

namespace tarvelo::prueba {
namespace {

class PaginaCambio : public TiendaCambios {
 protected:
  // The id must belong to a row in ventas(), since r is dereferenced without a fallback. item
  // names the line to preselect and may be empty.
  CambioData datos(const std::string& rol, const std::string& id, const std::string& item = "") {
    const Row* r = nullptr;
    for (const Row& v : ventas())
      if (v.get("id") == id) r = &v;
    return cambioData(m.s.D, usuario(rol), *r, item);
  }
};

TEST_F(PaginaCambio, WhoGetsThePage) {
  struct Caso {
    const char* nombre;
    std::string rol, ruta;
    int status;
    std::string donde, err;
  };
  const Caso casos[] = {
      {"a role that may not sell", "deposito", "/ventas/cambiar?id=50", 403, "", ""},
      {"an unknown line", "cajero", "/ventas/cambiar?id=404", 404, "", ""},
      {"a voided sale", "cajero", "/ventas/cambiar?id=62", 303, "/t/ventas",
       "Esa venta está anulada: no se puede cambiar."},
      {"a sale beyond the window", "vendedor", "/ventas/cambiar?id=61", 303, "/t/ventas",
       "Solo podés hacer cambios de ventas de los últimos 30 días. Para una venta anterior, "
       "pedíselo a un administrador o gerente."},
      {"the same sale for a manager", "gerente", "/ventas/cambiar?id=61", 200, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto w = m.get(tok.at(c.rol), c.ruta);
    EXPECT_EQ(w->status(), c.status);
    if (c.status == 303) {
      EXPECT_TRUE(w->get("Location").starts_with(c.donde + "?"));
      EXPECT_EQ(err(*w), c.err);
    }
  }
  auto w = m.get(tok.at("deposito"), "/ventas/cambiar?id=50");
  EXPECT_NE(w->escrito().find("No tenés permiso"), std::string::npos);
  w = m.get(tok.at("cajero"), "/ventas/cambiar?id=404");
  EXPECT_NE(w->escrito().find("No encontramos eso"), std::string::npos);
}

TEST_F(PaginaCambio, TheLinesLeftToBringBack) {
  CambioData c = datos("cajero", "50", "51");
  EXPECT_EQ(c.ID, "50");
  EXPECT_EQ(c.Nro, "000010");
  EXPECT_EQ(c.Fecha, "15/06/2025");
  EXPECT_EQ(c.Cliente, "Bar Central");
  EXPECT_EQ(c.Pago, "Efectivo");
  ASSERT_EQ(c.Trae.size(), 3u);
  EXPECT_EQ(c.Trae[0].ID, "50");
  // Disp is what can still come back, 3 sold less 1 returned = 2, while Cant keeps the quantity
  // sold.
  EXPECT_EQ(c.Trae[0].Disp, 2);
  EXPECT_EQ(c.Trae[0].Cant, 3);
  EXPECT_FALSE(c.Trae[0].Elegi);
  EXPECT_EQ(c.Trae[1].Prod, "Remera · M");
  EXPECT_EQ(c.Trae[1].Base, "Remera");
  // PU is the unit price before the line's discount: 2 × 1000 at 10 % off made the 1800 stored as
  // total.
  EXPECT_EQ(c.Trae[1].PU, 1000);
  EXPECT_EQ(c.Trae[1].Desc, 10);
  EXPECT_TRUE(c.Trae[1].Elegi);
  EXPECT_TRUE(c.Trae[2].Kg);
  EXPECT_EQ(c.Trae[2].Disp, 0.5);
  EXPECT_EQ(c.Medios, (std::vector<std::string>{"Efectivo", "Tarjeta", "Cuenta corriente"}));
  EXPECT_EQ(c.MedioDef, "Efectivo");
  EXPECT_EQ(c.CC, "Cuenta corriente");
  // The page's discount follows the line it was opened through, not the item ticked: 50 has none,
  // though 51 carries 10 %.
  EXPECT_EQ(c.Desc, 0);
  EXPECT_TRUE(c.PlataOK);
  EXPECT_EQ(c.Dias, 30);

  // A voided line and one returned whole are not offered.
  m.s.D.rowsMut("ventas")[1].set("anulada", kHoy);
  m.s.D.rowsMut("devoluciones")[0].set("cantidad", "3");
  c = datos("cajero", "52");
  ASSERT_EQ(c.Trae.size(), 1u);
  EXPECT_EQ(c.Trae[0].ID, "52");
  EXPECT_FALSE(c.Trae[0].Elegi) << "preselected alone only when exactly 1 is left";
}

TEST_F(PaginaCambio, AnotherDaysSaleWithoutACustomer) {
  CambioData c = datos("cajero", "60");
  ASSERT_EQ(c.Trae.size(), 1u);
  EXPECT_TRUE(c.Trae[0].Elegi) << "one line with exactly 1 left";
  EXPECT_EQ(c.Medios, (std::vector<std::string>{"Efectivo", "Tarjeta"}));
  EXPECT_EQ(c.MedioDef, "Tarjeta");
  EXPECT_FALSE(c.PlataOK);
  EXPECT_TRUE(datos("gerente", "60").PlataOK);
  // Dividido is not among the methods offered, so no default is chosen.
  m.s.D.rowsMut("ventas")[3].set("medio", "Dividido");
  EXPECT_EQ(datos("cajero", "60").MedioDef, "");
}

TEST_F(PaginaCambio, TheDiscountAtTodaysPrice) {
  EXPECT_EQ(datos("cajero", "51").Desc, 10);
  m.s.D.rowsMut("ventas")[0].set("cliente", "Ana López");
  EXPECT_EQ(datos("cajero", "50").Desc, 15) << "the customer's standing discount";
  m.s.D.Config.cambio_dias = 45;
  EXPECT_EQ(datos("cajero", "50").Dias, 45);
}

TEST_F(PaginaCambio, WhatCanBeTakenVariantsApart) {
  CambioData c = datos("cajero", "50");
  std::vector<std::string> nombres;
  for (const ProductoPagina& p : c.Prods) nombres.push_back(p.nombre);
  // The names come sorted, with Remera split into one entry per variant; the indexes used below
  // depend on this order.
  EXPECT_EQ(nombres, (std::vector<std::string>{"Bolsa maní 10kg", "Café", "Envío", "Maní",
                                               "Remera · L", "Remera · M", "Yerba"}));
  const ProductoPagina& m2 = c.Prods[5];
  EXPECT_EQ(m2.base, "Remera");
  EXPECT_EQ(m2.codigo, "REM-M");
  EXPECT_EQ(m2.precio, 3000);
  EXPECT_EQ(m2.stock, 1) << "3 to start, 2 sold";
  EXPECT_FALSE(m2.kg);
  EXPECT_TRUE(c.Prods[3].kg);
  EXPECT_EQ(c.Prods[3].stock, 4.5);
  EXPECT_TRUE(c.Prods[2].servicio);
  EXPECT_EQ(c.Prods[6].codigo, "779001");
  EXPECT_EQ(c.Prods[6].stock, 5);
}

TEST_F(PaginaCambio, ThePageAndItsData) {
  m.s.D.rowsMut("productos")
      .push_back(Row({{"id", "9"}, {"_rev", "1"}, {"nombre", "</script><b>x"}, {"costo", "10"}}));
  auto w = m.get(tok.at("cajero"), "/ventas/cambiar?id=50&item=51");
  ASSERT_EQ(w->status(), 200) << w->escrito();
  const std::string b = w->escrito();
  EXPECT_NE(b.find("<title>Cambio de la venta 000010"), std::string::npos);
  EXPECT_NE(b.find("Venta del 15/06/2025 · Bar Central · Efectivo"), std::string::npos);
  // Product names reach the script's list with angle brackets escaped, so a name containing a
  // closing script tag cannot end the element early. The next check requires that the raw form
  // appears nowhere in the page.
  EXPECT_NE(b.find(R"("n":"\u003c/script\u003e\u003cb\u003ex")"), std::string::npos);
  EXPECT_EQ(b.find("</script><b>x"), std::string::npos);
  EXPECT_NE(b.find(R"("id":"51","prod":"Remera · M","base":"Remera","kg":false,"disp":2,)"
                   R"("cant":2,"pu":1000,"desc":10,"elegi":true)"),
            std::string::npos);
  EXPECT_NE(b.find(R"(<option value="Efectivo" selected>)"), std::string::npos);

  m.s.D.rowsMut("devoluciones")[0].set("cantidad", "3");
  m.s.D.rowsMut("ventas")[1].set("anulada", kHoy);
  m.s.D.rowsMut("ventas")[2].set("anulada", kHoy);
  w = m.get(tok.at("cajero"), "/ventas/cambiar?id=50");
  ASSERT_EQ(w->status(), 200);
  EXPECT_NE(w->escrito().find("Ya se devolvió todo lo de esta venta: no queda nada para cambiar."),
            std::string::npos);
  EXPECT_EQ(w->escrito().find("Hacer el cambio"), std::string::npos);
}

}  // namespace
}  // namespace tarvelo::prueba
