// The sales list grouped by sale: grouping, totals of voided lines, returns
// and exchanges, dates and search, sorting and the cap.
#include "tables/ventas_agrupadas.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clock.h"
#include "store/registry.h"
#include "store/rows.h"
#include "tests/dia_prueba.h"
#include "tests/status_asserts.h"
#include "web/plantillas.h"
#include "web/vista.h"

namespace tarvelo::prueba {
namespace {

Row linea(std::string id, std::string nro, std::string fecha, std::string prod, std::string cant,
          std::string total,
          std::initializer_list<std::pair<std::string_view, std::string>> mas = {}) {
  Row r({{"id", std::move(id)},
         {"nro", std::move(nro)},
         {"fecha", std::move(fecha)},
         {"producto", std::move(prod)},
         {"cantidad", std::move(cant)},
         {"precio_unit", "100"},
         {"total", std::move(total)},
         {"medio", "Efectivo"},
         {"usuario", "ana"}});
  for (auto& [k, v] : mas) r.set(k, v);
  return r;
}

User admin() {
  User u;
  u.Usuario = "ana";
  u.Rol = "admin";
  return u;
}

class Ventas : public ::testing::Test {
 protected:
  // The counter's rights are its own; here every button is allowed.
  Ventas() : reloj_(platform::fromLocal(2025, 6, 15, 12, 0, 0)) {
    ServiciosLista& sv = serviciosLista();
    sv.puedeAnular = [](const User&, std::string_view, const Row&) { return true; };
    sv.puedeDevolver = [](std::string_view, const Row&) { return true; };
    sv.puedeCambiar = [](const User&, const Row&, const Config&) { return true; };
  }
  ~Ventas() override { serviciosLista() = antes_; }

  VentasAgrupadas agrupar(FiltroVentas f = {}, std::vector<std::string> palabras = {}) {
    std::vector<const Row*> rows = sortedRows(filas, *findTable("ventas"));
    return agruparVentas(admin(), f, rows, palabras, devueltas);
  }
  const VentaFila* venta(const VentasAgrupadas& v, const std::string& nro) {
    for (const auto& x : v.Ventas)
      if (x.Nro == nro) return &x;
    return nullptr;
  }

  ServiciosLista antes_ = serviciosLista();
  platform::ScopedClock reloj_;
  std::vector<Row> filas;
  std::map<std::string, double> devueltas;
};

TEST_F(Ventas, VoidedLinesAndTotals) {
  filas = {
      linea("1", "000001", kHoy, "A", "1", "100", {{"cargado_en", "2025-06-15 09:30:00"}}),
      linea("2", "000001", kHoy, "B", "1", "200", {{"cargado_en", "2025-06-15 09:30:00"}}),
      linea("3", "000001", kHoy, "C", "1", "300",
            {{"anulada", "1"}, {"motivo_anula", "error"}, {"cargado_en", "2025-06-15 09:30:00"}}),
      linea("4", "000002", kHoy, "D", "1", "50", {{"anulada", "1"}}),
      linea("5", "000002", kHoy, "E", "1", "70", {{"anulada", "1"}, {"motivo_anula", "se fue"}}),
      linea("6", "000002", kHoy, "F", "1", "80", {{"anulada", "1"}, {"motivo_anula", "otro"}})};
  VentasAgrupadas v = agrupar();
  EXPECT_EQ(v.Total, 2);
  EXPECT_EQ(v.Shown, 2);
  const VentaFila* a = venta(v, "000001");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Cant, 3);
  EXPECT_DOUBLE_EQ(a->Total, 300);
  EXPECT_FALSE(a->Anulada);
  EXPECT_EQ(a->ID, "1");
  EXPECT_EQ(a->Hora, "09:30");
  EXPECT_EQ(a->Fecha, "15/06/2025");
  const VentaFila* b = venta(v, "000002");
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->Anulada);
  EXPECT_DOUBLE_EQ(b->Total, 200);
  // The first non-empty reason in the table's standard order (newest id first).
  EXPECT_EQ(b->Motivo, "otro");
}

TEST_F(Ventas, DatesAndSearch) {
  filas = {linea("1", "000001", "2025-06-10", "Yerba", "1", "100"),
           linea("2", "000001", "2025-06-12", "Azúcar", "1", "100"),
           linea("3", "000002", "2025-06-12", "Café", "1", "100"),
           linea("4", "", "2025-06-12", "Suelto", "1", "100")};
  FiltroVentas f;
  f.Desde = "2025-06-11";
  VentasAgrupadas v = agrupar(f);
  EXPECT_EQ(v.Total, 3);  // every sale counts, filters aside
  const VentaFila* a = venta(v, "000001");
  ASSERT_TRUE(a);
  ASSERT_EQ(a->Items.size(), 1u);
  EXPECT_EQ(a->Items[0].Prod, "Azúcar");
  // A word found in one line shows the whole sale (within the dates).
  v = agrupar({}, {"yerba"});
  ASSERT_EQ(v.Ventas.size(), 1u);
  EXPECT_EQ(v.Ventas[0].Cant, 2);
  // Words may be found in different lines of one sale.
  v = agrupar({}, {"yerba", "azucar"});
  EXPECT_EQ(v.Ventas.size(), 1u);
  // Outside the range a line's words do not count.
  v = agrupar(f, {"yerba"});
  EXPECT_TRUE(v.Ventas.empty());
  // A row without number is a sale of its own.
  v = agrupar({}, {"suelto"});
  ASSERT_EQ(v.Ventas.size(), 1u);
  EXPECT_EQ(v.Ventas[0].ID, "4");
}

TEST_F(Ventas, OtherDayShowsNoTime) {
  filas = {linea("1", "000001", "2025-06-10", "A", "1", "100",
                 {{"cargado_en", "2025-06-15 10:00:00"}, {"motivo_fecha", "me olvidé"}})};
  VentasAgrupadas v = agrupar();
  ASSERT_EQ(v.Ventas.size(), 1u);
  EXPECT_EQ(v.Ventas[0].Hora, "");
  EXPECT_EQ(v.Ventas[0].OtraFecha, "me olvidé");
  EXPECT_TRUE(v.Ventas[0].OtroDia);
}

TEST_F(Ventas, ReturnsAndExchanges) {
  filas = {linea("1", "000001", kHoy, "Lapicera", "2", "200"),
           linea("2", "000001", kHoy, "Maní", "1", "100", {{"unidad", "kg"}}),
           linea("3", "000002", kHoy, "Remera", "3", "300"),
           linea("4", "000003", kHoy, "Gorra", "4", "400")};
  devueltas = {{"1", 1}, {"2", 0.25}, {"3", 2}, {"4", 3}};
  VentasExtra ex;
  ex.cam = {{"3", 2}, {"4", 1}};
  ex.cambiar = true;
  FiltroVentas f;
  f.Extra = &ex;
  VentasAgrupadas v = agrupar(f);
  const VentaFila* a = venta(v, "000001");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Items[0].DevTxt, "1 devuelta");
  EXPECT_DOUBLE_EQ(a->Items[0].Disponible, 1);
  EXPECT_EQ(a->Items[1].DevTxt, "0,25 kg devuelto");
  EXPECT_EQ(a->Items[1].Cells[0].T, "1 kg");
  EXPECT_TRUE(a->Dev);
  EXPECT_TRUE(a->Items[0].Cambiar);
  const VentaFila* b = venta(v, "000002");
  EXPECT_EQ(b->Items[0].CamTxt, "2 cambiadas");
  EXPECT_EQ(b->Items[0].DevTxt, "");
  EXPECT_TRUE(b->Cambiada);
  EXPECT_FALSE(b->Dev);
  const VentaFila* c = venta(v, "000003");
  EXPECT_EQ(c->Items[0].DevTxt, "2 devueltas");  // 3 back, 1 of them by exchange
  EXPECT_EQ(c->Items[0].CamTxt, "1 cambiada");
  // A closed year's page offers no exchange.
  ex.cambiar = false;
  v = agrupar(f);
  for (const auto& s : v.Ventas) {
    EXPECT_FALSE(s.Cambiar);
    for (const auto& it : s.Items) EXPECT_FALSE(it.Cambiar);
  }
}

TEST_F(Ventas, SaleMadeByAnExchange) {
  filas = {linea("7", "000010", kHoy, "Remera L", "1", "500", {{"cambio_de", "000002"}}),
           linea("8", "000011", kHoy, "Gorra", "1", "100", {{"cambio_id", "3"}})};
  Row dev({{"id", "20"},
           {"producto", "Remera"},
           {"variante", "M"},
           {"cantidad", "1"},
           {"monto", "400"}});
  VentasExtra ex;
  ex.trajo["000010"] = {&dev};
  FiltroVentas f;
  f.Extra = &ex;
  VentasAgrupadas v = agrupar(f);
  const VentaFila* a = venta(v, "000010");
  EXPECT_EQ(a->CambioDe, "000002");
  EXPECT_EQ(a->Pago, "Efectivo (en un cambio solo se mueve la diferencia)");
  EXPECT_EQ(a->Trajo, "1 x Remera · M ($ 400)");
  EXPECT_EQ(venta(v, "000011")->CambioDe, "sin número");
}

TEST_F(Ventas, SortByStateAndOthers) {
  filas = {linea("1", "000001", "2025-06-13", "A", "2", "100"),
           linea("2", "000002", "2025-06-14", "B", "1", "100", {{"anulada", "1"}}),
           linea("3", "000003", "2025-06-15", "C", "1", "100")};
  devueltas = {{"1", 1}};
  auto nros = [](const VentasAgrupadas& v) {
    std::vector<std::string> n;
    for (const auto& s : v.Ventas) n.push_back(s.Nro);
    return n;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(nros(agrupar()), (V{"000003", "000002", "000001"}));
  FiltroVentas f;
  f.Ord = "_estado";
  EXPECT_EQ(nros(agrupar(f)), (V{"000003", "000002", "000001"}));
  f.Dir = "desc";
  EXPECT_EQ(nros(agrupar(f)), (V{"000001", "000002", "000003"}));
  f.Ord = "nro";
  f.Dir = "";
  EXPECT_EQ(nros(agrupar(f)), (V{"000001", "000002", "000003"}));
  f.Ord = "nada";
  EXPECT_EQ(nros(agrupar(f)), (V{"000003", "000002", "000001"}));
  f.Ord = "_estado";
  VentasAgrupadas v = agrupar(f);
  EXPECT_EQ(v.Heads.size(), 8u);
  EXPECT_EQ(v.Heads[7].Key, "_estado");
  EXPECT_EQ(v.Heads[7].Dir, "");
  EXPECT_EQ(v.Heads[0].Dir, "");
}

TEST_F(Ventas, LinesInNumericIdOrderAndTheCap) {
  filas = {linea("10", "000001", kHoy, "Diez", "1", "1"),
           linea("9", "000001", kHoy, "Nueve", "1", "1")};
  VentasAgrupadas v = agrupar();
  ASSERT_EQ(v.Ventas[0].Items.size(), 2u);
  EXPECT_EQ(v.Ventas[0].Items[0].ID, "9");
  EXPECT_EQ(v.Ventas[0].ID, "9");
  filas.clear();
  for (int i = 1; i <= 350; ++i)
    filas.push_back(linea(std::to_string(i), std::to_string(i), kHoy, "P", "1", "1"));
  v = agrupar();
  EXPECT_EQ(v.Ventas.size(), 300u);
  EXPECT_EQ(v.Shown, 350);
  EXPECT_EQ(v.Total, 350);
  EXPECT_EQ(v.Ventas[0].ID, "350");  // newest first
}

TEST_F(Ventas, SaleKeysGroupLinesWhereverTheyAre) {
  // grupo (trimmed) and nro share one space of keys, ids another (id 5 and
  // nro 5 are two sales); a sale's lines need not be next to each other in
  // the standard order.
  filas = {linea("1", "5", kHoy, "A", "1", "10"),
           linea("2", "", kHoy, "B", "1", "20", {{"grupo", " 5 "}}),
           linea("3", "5", kHoy, "C", "1", "30"),
           linea("5", "", kHoy, "D", "1", "40"),
           linea("6", "7", kHoy, "E", "1", "50"),
           linea("8", "9", kHoy, "F", "1", "60"),
           linea("10", "7", kHoy, "G", "1", "70", {{"anulada", "1"}})};
  VentasAgrupadas v = agrupar();
  EXPECT_EQ(v.Total, 4);
  EXPECT_EQ(v.Shown, 4);
  std::vector<std::string> ids;
  for (const auto& s : v.Ventas) ids.push_back(s.ID + "x" + std::to_string(s.Cant));
  EXPECT_EQ(ids, (std::vector<std::string>{"6x2", "8x1", "5x1", "1x3"}));
  EXPECT_DOUBLE_EQ(v.Ventas.at(0).Total, 50);  // the voided line does not count
  ASSERT_EQ(v.Ventas.size(), 4u);
  EXPECT_DOUBLE_EQ(v.Ventas[3].Total, 60);
}

TEST_F(Ventas, SortReachesSalesPastTheCap) {
  // Sorting weighs every matching sale, not only the first 300 of the
  // standard order: the oldest sales hold the biggest total, the most lines,
  // a void and a return.
  for (int i = 1; i <= 350; ++i)
    filas.push_back(linea(std::to_string(i + 10), std::to_string(i), kHoy, "P", "1", "1"));
  filas.push_back(linea("1", "grande", kHoy, "P", "1", "999"));
  for (const char* id : {"2", "3", "4"}) filas.push_back(linea(id, "muchas", kHoy, "P", "1", "1"));
  filas.push_back(linea("5", "anulada", kHoy, "P", "1", "1", {{"anulada", "1"}}));
  filas.push_back(linea("6", "devuelta", kHoy, "P", "1", "1"));
  devueltas = {{"6", 1}};
  auto primero = [&](std::string ord, std::string dir) {
    FiltroVentas f;
    f.Ord = std::move(ord);
    f.Dir = std::move(dir);
    VentasAgrupadas v = agrupar(f);
    EXPECT_EQ(v.Ventas.size(), 300u);
    EXPECT_EQ(v.Shown, 354);
    return v.Ventas.at(0).Nro;
  };
  EXPECT_EQ(primero("total", "desc"), "grande");
  EXPECT_EQ(primero("_cant", "desc"), "muchas");
  EXPECT_EQ(primero("_estado", "desc"), "devuelta");
  EXPECT_EQ(primero("_estado", ""), "350");
}

TEST_F(Ventas, TemplateDrawsSalesAndTheirLines) {
  cargarPlantillas();
  filas = {
      linea("1", "000001", kHoy, "Yerba", "1", "100"),
      linea("2", "000002", kHoy, "Café", "1", "100", {{"anulada", "1"}, {"motivo_anula", "x"}}),
      linea("3", "000003", kHoy, "Té", "1", "100", {{"presupuesto", "12"}})};
  VentasAgrupadas va = agrupar();
  ListData ld;
  ld.T = findTable("ventas");
  ld.Base = "/t/ventas";
  ld.CanAnul = ld.CanDevolver = true;
  Vista v;
  vistaVentas(ld, va, false, v);
  std::string html;
  ASSERT_OK(expandir("ventastab", v, html));
  EXPECT_NE(html.find("ANULADA"), std::string::npos);
  EXPECT_NE(html.find("Yerba"), std::string::npos);
  EXPECT_NE(html.find("/comprobante/1"), std::string::npos);
  EXPECT_NE(html.find("href=\"/presupuestos/12\""), std::string::npos);
  EXPECT_NE(html.find("data-devolver=\"1\""), std::string::npos);
  EXPECT_EQ(html.find("data-anular=\"2\""), std::string::npos);  // voided: no void button
  EXPECT_NE(html.find("Mostrando 3 de 3 ventas (hay 3 en total). Tocá una venta para ver sus "
                      "productos."),
            std::string::npos);
  // Empty, closed year: its own sentence, and quotes without links.
  ld.Cierre = BarraCierre{2024, ""};
  Vista v2;
  vistaVentas(ld, VentasAgrupadas{}, false, v2);
  ASSERT_OK(expandir("ventastab", v2, html));
  EXPECT_NE(html.find("En el año cerrado no quedó ninguna venta."), std::string::npos);
}

}  // namespace
}  // namespace tarvelo::prueba
