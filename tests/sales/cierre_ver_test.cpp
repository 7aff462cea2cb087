// The counter's part of a closed year: the archived receipt, the archived
// quotes list and their count in the year's tabs, through the hooks sales/
// installs for the closed-year pages.
#include "exchange/cierre_ver.h"

#include <gtest/gtest.h>

#include <string>

#include "sales/cierre_ver_ganchos.h"
#include "sales/rutas_presupuestos.h"
#include "tables/rutas.h"
#include "tests/exchange/cierre_ver_fixture.h"
#include "tests/exchange/lectores.h"

namespace tarvelo::prueba {
namespace {

struct CierreVerVenta : ::testing::Test {
  AnioCerrado m{"tarvelo-cierre-ver-venta-"};
  void SetUp() override {
    registrarRutasTablas(*m.a, *m.r);
    registrarRutasPresupuestos(*m.a, *m.r);
    registrarGanchosCierreVer(*m.a, *m.r);
    registrarRutasCierreVer(*m.a, *m.r);
  }
};

TEST_F(CierreVerVenta, AnArchivedSalesReceiptComesFromTheArchive) {
  auto w = m.get(m.ana, "/cierres/2024/comprobante/11");
  ASSERT_EQ(w->status(), 200) << w->escrito();
  EXPECT_EQ(w->get("Content-Type"), "application/pdf");
  CarpetaTemporal c("tarvelo-cierre-ver-comp-");
  const std::string texto = espaciosSimples(textoDe(c.escribir("c.pdf", w->escrito())));
  for (const char* x : {"Comprobante de venta Nº 000101", "Marta Ruiz", "Azúcar", "$ 2.800"})
    EXPECT_NE(texto.find(x), std::string::npos) << x << "\n" << texto;

  // A live sale, and an id nobody has, are not in the year.
  for (const char* ruta : {"/cierres/2024/comprobante/40", "/cierres/2024/comprobante/99"}) {
    auto n = m.get(m.ana, ruta);
    EXPECT_EQ(n->status(), 404) << ruta;
    EXPECT_NE(n->escrito().find("No encontramos eso"), std::string::npos) << ruta;
  }
}

TEST_F(CierreVerVenta, TheArchivedQuotesAreListedAndCountedAsTheQuotesListGroupsThem) {
  auto w = m.get(m.ana, "/cierres/2024/t/presupuestos");
  ASSERT_EQ(w->status(), 200) << w->escrito();
  const std::string body = w->escrito();
  for (const char* x :
       {"Año cerrado 2024 — solo consulta.", "Presupuestos (2)", "0001", "0002", "Marta Ruiz"})
    EXPECT_NE(body.find(x), std::string::npos) << x;
  EXPECT_EQ(body.find("href=\"/presupuesto\""), std::string::npos);  // no new quote

  // The grouped sales list links its receipts under the year.
  auto v = m.get(m.ana, "/cierres/2024/t/ventas");
  ASSERT_EQ(v->status(), 200);
  EXPECT_NE(v->escrito().find("href=\"/cierres/2024/comprobante/11\""), std::string::npos);
}

}  // namespace
}  // namespace tarvelo::prueba
