// The sale lines found through the kept index are the ones a walk over the
// table finds: by id, grupo and nro, under the read lock and under a writer
// that appended, undid or edited rows in its hold; and the return and the void
// that use it, right after a sale appended, after a failed write undone, and
// for two sales that share a number.
#include <gtest/gtest.h>

#include <cerrno>
#include <future>

#include "platform/files.h"
#include "sales/devolver.h"
#include "sales/rutas_devolver.h"
#include "sales/venta_lineas.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "store/rows.h"
#include "tests/sales/tienda_anular.h"
#include "tests/sales/tienda_ventas.h"

namespace tarvelo::prueba {
namespace {

Row linea(std::string id, std::string grupo, std::string nro, std::string producto = "Yerba") {
  Row r{{"id", std::move(id)}, {"producto", std::move(producto)}, {"total", "100"}};
  if (!grupo.empty()) r.set("grupo", std::move(grupo));
  if (!nro.empty()) r.set("nro", std::move(nro));
  return r;
}

// What a walk over the table finds: positions in table order.
std::vector<size_t> porRecorrido(const Data& d, const char* clave, const std::string& v) {
  std::vector<size_t> out;
  if (v.empty() && std::string_view(clave) != "id") return out;
  const auto& ventas = d.rows("ventas");
  for (size_t i = 0; i < ventas.size(); ++i)
    if (ventas[i].get(clave) == v) out.push_back(i);
  return out;
}

// Every look-up of every value the table holds (and a few it does not)
// agrees with the walk.
void comoElRecorrido(const Store& s, const char* cuando) {
  SCOPED_TRACE(cuando);
  std::vector<std::string> valores = {"", "no-hay", "  "};
  for (const Row& r : s.D.rows("ventas"))
    for (const char* k : {"id", "grupo", "nro"}) valores.push_back(r.get(k));
  const std::pair<CampoVenta, const char*> campos[] = {
      {CampoVenta::id, "id"}, {CampoVenta::grupo, "grupo"}, {CampoVenta::nro, "nro"}};
  for (const std::string& v : valores) {
    for (auto [campo, clave] : campos)
      EXPECT_EQ(filasDeVentas(s, campo, v), porRecorrido(s.D, clave, v)) << clave << "=" << v;
    const auto fresca = lineasDeVenta(s.D, v);
    const auto kept = lineasDeVenta(s, v);
    ASSERT_EQ(kept.has_value(), fresca.has_value()) << v;
    if (kept) EXPECT_EQ(kept->lineas, fresca->lineas) << v;
  }
}

// Two sales share the nro 000009 (one of two lines, one of one), a line
// without grupo, a repeated id, a grupo of blanks, a voided line.
std::vector<Row> filasDePrueba() {
  std::vector<Row> v = {linea("1", "000009", "000009"),
                        linea("2", "000008", "000008"),
                        linea("3", "000009", "000009"),
                        linea("4", "G-2", "000009", "Maní"),
                        linea("5", "", ""),
                        linea("3", "000007", "000007"),
                        linea("6", "  ", "000006"),
                        linea("7", "  ", "000005"),
                        linea("8", "000008", "000008", "Té")};
  v[7].set("anulada", "2025-06-15");
  return v;
}

TEST(IndiceVentas, FindsWhatAWalkFinds) {
  Store s;
  s.D.rowsMut("ventas") = filasDePrueba();
  LecturaGuard g(s.mu);
  comoElRecorrido(s, "read lock");
}

// A writer's hold: the index kept as the hold found the document (or first
// made in the hold after an append), then rows appended, taken out again and
// others appended in their place, and rows edited in place.
TEST(IndiceVentas, AWriterSeesWhatItChangedInItsHold) {
  for (const bool leidoAntes : {true, false}) {
    SCOPED_TRACE(leidoAntes ? "kept by a reader" : "made in the hold");
    Store s;
    s.D.rowsMut("ventas") = filasDePrueba();
    if (leidoAntes) {
      LecturaGuard g(s.mu);
      comoElRecorrido(s, "read");
    }
    EscrituraGuard g(s.mu);
    auto& ventas = s.D.rowsMut("ventas");
    ventas.push_back(linea("10", "000010", "000010"));
    ventas.push_back(linea("11", "000010", "000010"));
    ventas.push_back(linea("12", "000009", "000009"));
    comoElRecorrido(s, "three appended");
    ventas.resize(ventas.size() - 3);
    ventas.push_back(linea("10", "000011", "000011"));
    ventas.push_back(linea("13", "000008", "000012"));
    ventas.push_back(linea("14", "000011", "000011"));
    comoElRecorrido(s, "taken out and others appended");
    ventas.pop_back();
    comoElRecorrido(s, "one fewer than the index saw");
    for (Row& r : ventas) r.set("anulada", "2025-06-15");
    comoElRecorrido(s, "voided in place");
  }
}

// Appended sales fold into the kept index; a change that is not an append
// (a line taken out) is seen too.
TEST(IndiceVentas, KeptAcrossWritesThatAppendOrChange) {
  Store s;
  s.D.rowsMut("ventas") = filasDePrueba();
  auto escribir = [&s](const std::function<void(std::vector<Row>&)>& f, bool anexo) {
    EscrituraGuard g(s.mu);
    f(s.D.rowsMut("ventas"));
    anexo ? s.derivados.declararAnexo("ventas") : s.derivados.declarar("ventas");
  };
  {
    LecturaGuard g(s.mu);
    comoElRecorrido(s, "first");
  }
  escribir([](auto& v) { v.push_back(linea("20", "000020", "000020")); }, true);
  escribir([](auto& v) { v.push_back(linea("21", "000020", "000009")); }, true);
  {
    LecturaGuard g(s.mu);
    comoElRecorrido(s, "two appends folded");
  }
  escribir([](auto& v) { v.erase(v.begin()); }, false);
  LecturaGuard g(s.mu);
  comoElRecorrido(s, "the first line taken out");
}

// The return of a line of a split sale recorded by the checkout a moment ago,
// with the index kept from a return made before that sale: the refund is
// shared over the legs in proportion to the whole new sale.
class DevolverRecienVendida : public TiendaVentas {
 protected:
  void SetUp() override {
    TiendaVentas::SetUp();
    registrarRutasDevolver(*m.a, *m.r);
  }
};

TEST_F(DevolverRecienVendida, TheNewSaleIsFoundWhole) {
  auto w = vender("cajero", {{.n = "Yerba", .p = 1500}});
  ASSERT_EQ(ok(*w), "Venta registrada por $ 1.500.") << err(*w);
  w = post("cajero", "/ventas/devolver", {{"id", ventas().back().get("id")}, {"cantidad", "1"}});
  ASSERT_TRUE(err(*w).empty()) << err(*w);

  w = vender(
      "cajero", {{.n = "Yerba", .p = 1500}, {.n = "Envío", .p = 500}},
      {{"pagos", R"([{"medio":"Efectivo","monto":1000},{"medio":"Tarjeta","monto":1000}])"}});
  ASSERT_EQ(ok(*w), "Venta registrada por $ 2.000.") << err(*w);
  std::string yerba;
  for (const Row& r : ventas())
    if (r.get("producto") == "Yerba" && r.get("medio") == "Dividido") yerba = r.get("id");
  ASSERT_FALSE(yerba.empty());
  w = post("cajero", "/ventas/devolver", {{"id", yerba}, {"cantidad", "1"}});
  EXPECT_EQ(ok(*w),
            "Devolución registrada: 1 de \"Yerba\" por $ 1.500. Le devolvés $ 750 en efectivo y "
            "$ 750 en tarjeta: sale de la caja de hoy.")
      << err(*w);
  EXPECT_EQ(m.s.D.rows("devoluciones").back().get("_split"),
            R"([{"medio":"Efectivo","monto":750},{"medio":"Tarjeta","monto":750}])");
}

Row lineaDeVenta(const Row& base, std::string grupo, std::string producto) {
  Row r = base;
  r.erase("id");
  r.set("grupo", grupo);
  r.set("nro", std::move(grupo));
  r.set("producto", std::move(producto));
  return r;
}

// A sale whose write failed was undone while a reader had already folded its
// lines into the kept index; the next sale draws the same ids under another
// number, and its void finds its own lines.
TEST(AnularConIndice, AfterAFailedWriteUndone) {
  TiendaAnular t;
  const Row base = t.venta("1", "000001", "100");
  t.venta("2", "000001", "100");
  t.s.D.Seq = 2;
  t.guardar();
  {
    LecturaGuard g(t.s.mu);
    ASSERT_EQ(lineasDeVenta(t.s, "1")->lineas.size(), 2u);
  }
  auto vender = [&](const std::string& nro) {
    EscrituraGuard g(t.s.mu);
    Deshacer undo(t.s.D, t.s.D.Config);
    undo.largo(t.s.D, "ventas");
    addRow(t.s.D, "ventas", lineaDeVenta(base, nro, "Yerba"));
    addRow(t.s.D, "ventas", lineaDeVenta(base, nro, "Maní"));
    return escribirCambio(t.s, undo);
  };
  {
    // While the file is written, a reader (a receipt) reads the new sale.
    platform::ScopedFallaArchivos falla([&t](platform::PasoArchivo p, const std::string&) {
      if (p != platform::PasoArchivo::renombrar) return 0;
      std::async(std::launch::async, [&t] {
        LecturaGuard g(t.s.mu);
        EXPECT_EQ(lineasDeVenta(t.s, "3")->lineas.size(), 2u);
      }).get();
      return EIO;
    });
    EXPECT_FALSE(vender("000002").ok());
  }
  ASSERT_EQ(t.s.D.rows("ventas").size(), 2u);
  ASSERT_TRUE(vender("000003").ok());
  ASSERT_EQ(t.s.D.rows("ventas")[2].get("id"), "3");  // the ids the failed sale drew

  auto w = t.anular("admin", "", "3");
  EXPECT_EQ(ok(*w), "Venta anulada (2 productos). El stock se devolvió.") << err(*w);
  const auto& v = t.s.D.rows("ventas");
  EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const Row& r) { return !vigente(r); }), 2);
  EXPECT_TRUE(vigente(v[0]) && vigente(v[1]));
}

// Two sales with one number: the void takes only the lines of the posted
// sale, and its change-log entry names what the number sold.
TEST(AnularConIndice, TwoSalesShareANumber) {
  TiendaAnular t;
  t.venta("1", "000009", "100");
  t.venta("2", "000009", "100");
  t.venta("3", "000009", "50", {{"grupo", "G-2"}, {"producto", "Maní"}});
  t.guardar();
  {
    LecturaGuard g(t.s.mu);
    ASSERT_TRUE(lineasDeVenta(t.s, "1"));  // the index is kept before the void
  }
  auto w = t.anular("admin", "", "3");
  EXPECT_EQ(ok(*w), "Venta anulada (1 producto). El stock se devolvió.") << err(*w);
  EXPECT_TRUE(vigente(t.fila("ventas", "1")));
  EXPECT_TRUE(vigente(t.fila("ventas", "2")));
  EXPECT_FALSE(vigente(t.fila("ventas", "3")));
  ASSERT_EQ(t.s.D.Cambios.size(), 1u);
  EXPECT_TRUE(t.s.D.Cambios[0].Registro.starts_with("Venta 000009 · Yerba, Maní · "))
      << t.s.D.Cambios[0].Registro;
  EXPECT_TRUE(t.s.D.Cambios[0].Registro.ends_with(money(50))) << t.s.D.Cambios[0].Registro;

  w = t.anular("admin", "", "2");
  EXPECT_EQ(ok(*w), "Venta anulada (2 productos). El stock se devolvió.") << err(*w);
  EXPECT_FALSE(vigente(t.fila("ventas", "1")));
}

}  // namespace
}  // namespace tarvelo::prueba
