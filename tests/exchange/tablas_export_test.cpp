/*
 * Checks table exports at two levels: the sets of columns, types and cells built from a small
 * shop, and the downloads served through the router with their rights and locking. Each test makes
 * its own Tienda, which registers the export routes and fills the store before anything is read.
 * Tests of the sets go through Tienda::set, which holds the read lock while tableFmt works; tests
 * of downloads open a session and send a request. Two things reach beyond the shop, the fixed
 * clock and the quote hook, and both are put back within the test that sets them.
 */
#include "exchange/tablas_export.h"

#include <gtest/gtest.h>

#include "exchange/rutas_exportar.h"
#include "platform/clock.h"
#include "store/candado.h"
#include "tests/web/fixture_web.h"

namespace tarvelo {
namespace {

// The number goes into both "nro" and "grupo", making each sale a group of its own, so it is
// copied where the other arguments are moved. The total is stored text, 2.5 * 100.
Row venta(std::string id, std::string nro, std::string fecha, std::string producto) {
  return Row{{"id", std::move(id)},
             {"nro", nro},
             {"grupo", nro},
             {"fecha", std::move(fecha)},
             {"cargado_en", "2024-03-07 14:07:09"},
             {"usuario", "caja"},
             {"producto", std::move(producto)},
             {"cantidad", "2.5"},
             {"precio_unit", "100"},
             {"total", "250"},
             {"medio", "Efectivo"}};
}

// A shop with two sales (the newer voided, by the kilo, with a discount), a
// product, a service and a variant.
struct Tienda : prueba::MarcoEnCarpeta {
  // The rows are put straight into the store, past the forms and their checks, so they must
  // already be as the store keeps them: dates as YYYY-MM-DD and numbers as text with a point.
  Tienda() : MarcoEnCarpeta("tarvelo-exportar-") {
    registrarRutasExportar(*a, *r);
    s.D.rowsMut("ventas") = {
        venta("1", "000001", "2024-03-06", "Yerba"),
        venta("2", "000002", "2024-03-07", "Queso"),
    };
    // Taken after the rows are in place, since it refers into the table itself. The discount is
    // added without touching "total", so the PDF row still shows 250 beside 10 %.
    Row& anulada = s.D.rowsMut("ventas")[1];
    anulada.set("anulada", "2024-03-07 15:00:00");
    anulada.set("unidad", "kg");
    anulada.set("descuento", "10");
    anulada.set("variante", "Barra");
    // The service carries an initial stock of 3 on purpose: the exports must leave its stock blank
    // or dashed in spite of it.
    s.D.rowsMut("productos") = {
        Row{{"id", "1"},
            {"nombre", "Yerba"},
            {"codigo", "Y1"},
            {"costo", "100"},
            {"precio_manual", "150"},
            {"stock_inicial", "7"},
            {"vence", "2024-03-07"}},
        Row{{"id", "2"},
            {"nombre", "Envío"},
            {"tipo", "Servicio"},
            {"precio_manual", "500"},
            {"stock_inicial", "3"}},
    };
    s.D.rowsMut("variantes") = {
        Row{{"id", "1"}, {"producto", "Mate"}, {"valor1", "500 g"}, {"stock_inicial", "4"}},
    };
    // Each user is named after its role, so a test can open a session by naming the role.
    for (const char* rol : {"admin", "contador", "vendedor", "consulta", "deposito"})
      usuario(rol, rol);
  }
  // The guard lives until the set has been built and is released on return. The table's key must
  // exist, because the result of findTable is dereferenced unchecked.
  expSet set(std::string_view tabla, std::string_view fmt) {
    LecturaGuard g(s.mu);
    return tableFmt(s, *findTable(tabla), fmt);
  }
};

// A missing heading marks the test as failed and returns 0, a usable index, so the remaining
// checks still run instead of reading outside the row.
int columna(const expSet& x, std::string_view titulo) {
  for (size_t i = 0; i < x.Cols.size(); ++i)
    if (x.Cols[i] == titulo) return static_cast<int>(i);
  ADD_FAILURE() << "no column " << titulo;
  return 0;
}

TEST(TableSet, SalesColumnsRowsAndCells) {
  Tienda t;
  // Fixes the time while it is in scope; the subtitle with its 31/12/2024 18:05 depends on it.
  platform::ScopedClock reloj(platform::fromLocal(2024, 12, 31, 18, 5));
  const expSet x = t.set("ventas", "xlsx");
  EXPECT_EQ(x.Archivo, "ventas");
  EXPECT_EQ(x.Titulo, "Ventas");
  EXPECT_EQ(x.Sub, "Exportado el 31/12/2024 18:05");
  std::vector<std::string> cols = {"Nº de venta"};
  // The middle headings come from the same field list and settings the store uses, so the test
  // pins their order and place, not their wording.
  for (const Field& f : fieldsOf(*findTable("ventas"), t.s.D.Config)) cols.push_back(f.Label);
  for (const char* c : {"Precio unitario", "Total", "Ganancia", "Unidad", "Usuario", "Cargado"})
    cols.push_back(c);
  EXPECT_EQ(x.Cols, cols);
  ASSERT_EQ(x.Tipos.size(), x.Cols.size());
  EXPECT_EQ(x.Tipos[columna(x, "Fecha")], "text");
  EXPECT_EQ(x.Tipos[columna(x, "Cantidad")], "num");
  EXPECT_EQ(x.Tipos[columna(x, "Descuento %")], "pct");
  EXPECT_EQ(x.Tipos[columna(x, "Total")], "money");
  ASSERT_EQ(x.Filas.size(), 2u);
  // Newest first; dates as DD/MM/YYYY although the column is "text".
  EXPECT_EQ(x.Filas[0][0], Celda("000002"));
  EXPECT_EQ(x.Filas[0][columna(x, "Fecha")], Celda("07/03/2024"));
  EXPECT_EQ(x.Filas[0][columna(x, "Cantidad")], Celda(2.5));
  EXPECT_EQ(x.Filas[1][columna(x, "Descuento %")], Celda(std::monostate{}));  // blank, not 0
  EXPECT_EQ(x.Filas[1][columna(x, "Ganancia")], Celda(std::monostate{}));
  EXPECT_EQ(x.Filas[1][columna(x, "Usuario")], Celda("caja"));
  EXPECT_EQ(x.Filas[1][columna(x, "Cargado")], Celda("07/03/2024 14:07"));
  for (const auto& f : x.Filas) EXPECT_EQ(f.size(), x.Cols.size());
}

TEST(TableSet, ExtraColumnsOfEveryTable) {
  Tienda t;
  struct Caso {
    const char* tabla;
    std::vector<std::string> cola;  // the last headings
  } casos[] = {
      {"productos", {"Precio de venta", "Stock actual"}},
      {"compras", {"Total", "Usuario", "Cargado"}},
      {"cobros", {"Usuario", "Cargado"}},
      {"pagos", {"Usuario", "Cargado"}},
      {"gastos", {"Usuario", "Cargado"}},
      {"ajustes", {"Stock que decía el sistema", "Costo unitario", "Usuario", "Cargado"}},
      {"aperturas", {"Suelto", "Kilos que entraron", "Costo del kg", "Usuario", "Cargado"}},
      {"variantes", {"Stock actual"}},
      {"clientes", {}},
      {"proveedores", {}},
      {"devoluciones", {}},
  };
  for (const Caso& c : casos) {
    const expSet x = t.set(c.tabla, "csv");
    const auto campos = fieldsOf(*findTable(c.tabla), t.s.D.Config);
    // Fatal, because the next lines step back from the end by the length of cola, which would
    // leave the list if there were fewer columns.
    ASSERT_EQ(x.Cols.size(), campos.size() + c.cola.size()) << c.tabla;
    EXPECT_EQ(x.Cols.front(), campos.front().Label) << c.tabla;
    EXPECT_EQ(std::vector<std::string>(x.Cols.end() - c.cola.size(), x.Cols.end()), c.cola)
        << c.tabla;
    EXPECT_EQ(x.Tipos.size(), x.Cols.size()) << c.tabla;
  }
}

TEST(TableSet, ProductsPriceStockAndServices) {
  Tienda t;
  const expSet x = t.set("productos", "xlsx");
  ASSERT_EQ(x.Filas.size(), 2u);
  const int precio = columna(x, "Precio de venta"), stock = columna(x, "Stock actual");
  // By name: Envío before Yerba.
  EXPECT_EQ(x.Filas[0][precio], Celda(500.0));
  EXPECT_EQ(x.Filas[0][stock], Celda(std::monostate{}));  // a service has no stock
  EXPECT_EQ(x.Filas[1][precio], Celda(150.0));
  EXPECT_EQ(x.Filas[1][stock], Celda(4.5));  // 7 less the live sale of 2.5
  EXPECT_EQ(x.Filas[1][columna(x, "Fecha de vencimiento")], Celda("07/03/2024"));
  const expSet v = t.set("variantes", "csv");
  ASSERT_EQ(v.Filas.size(), 1u);
  EXPECT_EQ(v.Filas[0].back(), Celda(4.0));
}

TEST(TablePDF, SalesLayout) {
  Tienda t;
  const expSet x = t.set("ventas", "pdf");
  EXPECT_EQ(x.Cols,
            (std::vector<std::string>{"Nº de venta", "Fecha", "Producto", "Cantidad",
                                      "Precio unit.", "Desc.", "Total", "Medio", "Cliente"}));
  EXPECT_EQ(x.Tipos, (std::vector<std::string>{"text", "text", "text", "der", "money", "der",
                                               "money", "text", "text"}));
  ASSERT_EQ(x.Filas.size(), 2u);
  // The PDF folds several fields into one cell: the voided mark joins the number, the variant the
  // product, and the unit the quantity, written with a decimal comma. Prices stay numbers. In the
  // spreadsheet set the same sale is plain "000002" with 2.5.
  EXPECT_EQ(x.Filas[0], (std::vector<Celda>{"000002 (anulada)", "07/03/2024", "Queso · Barra",
                                            "2,5 kg", 100.0, "10 %", 250.0, "Efectivo", ""}));
  EXPECT_EQ(x.Filas[1][0], Celda("000001"));
  EXPECT_EQ(x.Filas[1][3], Celda("2,5"));
  // A missing discount is empty text here, where the spreadsheet set has a cell with no value.
  EXPECT_EQ(x.Filas[1][5], Celda(""));
}

TEST(TablePDF, ProductsLayout) {
  Tienda t;
  const expSet x = t.set("productos", "pdf");
  EXPECT_EQ(x.Cols, (std::vector<std::string>{"Código", "Producto", "Categoría", "Precio de venta",
                                              "Stock actual", "Mínimo"}));
  ASSERT_EQ(x.Filas.size(), 2u);
  // For a service, stock and minimum are dashes, so its initial stock of 3 does not show.
  EXPECT_EQ(x.Filas[0], (std::vector<Celda>{"", "Envío", "", 500.0, "—", "—"}));
  EXPECT_EQ(x.Filas[1][0], Celda("Y1"));
  EXPECT_EQ(x.Filas[1][4], Celda("4,5"));
}

TEST(TableOut, RightsAndUnknownAddresses) {
  Tienda t;
  // The text tells which answer was given, not just its status: "PK" opens any zip file and so an
  // xlsx, and "%PDF-" a PDF. The template exists for products but not for quotes.
  struct Caso {
    const char *usuario, *ruta;
    int status;
    const char* texto;  // in the body
  } casos[] = {
      {"contador", "/t/ventas/csv", 200, "Nº de venta"},
      {"admin", "/t/productos/xlsx", 200, "PK"},
      {"admin", "/t/clientes/pdf", 200, "%PDF-"},
      {"vendedor", "/t/ventas/csv", 403, "No tenés permiso"},  // may view, not export
      {"deposito", "/t/ventas/csv", 403, "No tenés permiso"},  // may not view
      {"admin", "/t/nada/csv", 404, "No encontramos eso"},
      {"admin", "/t/productos/json", 404, "No encontramos eso"},
      {"admin", "/t/presupuestos/plantilla", 404, "No encontramos eso"},
      {"admin", "/t/productos/plantilla", 200, "PK"},
  };
  for (const Caso& c : casos) {
    auto w = t.get(t.sesion(c.usuario), c.ruta);
    EXPECT_EQ(w->status(), c.status) << c.usuario << " " << c.ruta;
    EXPECT_NE(w->escrito().find(c.texto), std::string::npos) << c.usuario << " " << c.ruta;
  }
  // The guard refuses every download to consulta before the handler runs.
  auto w = t.get(t.sesion("consulta"), "/t/ventas/csv");
  EXPECT_EQ(w->status(), 403);
  // No file name header means the refusal is not offered to the browser as a download.
  EXPECT_EQ(w->get("Content-Disposition"), "");
}

// The set is built and written under the read lock: the quote set (through
// the counter's hook) and the body's first bytes both find it held.
TEST(TableOut, HoldsTheReadLockFromTheSetToTheBody) {
  Tienda t;
  bool alArmar = false, alEnviar = false;
  // The hook captures locals by reference and outlives this call, so it must be cleared before the
  // test returns. Its heading repeats the pdf flag, which lets the body show that csv asked for
  // the spreadsheet form.
  fijarPresuSet([&](const Store& s, const Table& tb, bool pdf) {
    alArmar = s.mu.leyendoEsteHilo();
    expSet x;
    x.Archivo = tb.Key;
    x.Cols = {pdf ? "pdf" : "planilla"};
    return x;
  });
  // The request is put together by hand because the watcher on sending must be attached to the
  // response before the router serves it.
  Pedido p = Pedido::desde("GET", "/t/presupuestos/csv");
  p.cabeceras = {{"Host", "127.0.0.1:8080"}, {"Cookie", "zqx=" + t.sesion("admin")}};
  p.remoto = "127.0.0.1:5000";
  Respuesta w;
  w.antesDeEnviar([&](Respuesta&) { alEnviar = t.s.mu.leyendoEsteHilo(); });
  t.r->servir(w, p);
  fijarPresuSet({});
  EXPECT_EQ(w.status(), 200);
  // The UTF-8 byte order mark, then the one heading with CR and LF; the set has no rows, so
  // nothing follows.
  EXPECT_EQ(w.escrito(), "\xEF\xBB\xBFplanilla\r\n");
  EXPECT_TRUE(alArmar);
  EXPECT_TRUE(alEnviar);
}

}  // namespace
}  // namespace tarvelo
