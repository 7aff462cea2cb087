/*
 * Tests the accountant's monthly report at its three stages: contadorData gathers a month's
 * figures from a Store, contadorSet lays them out as the rows of an export, and the /contador
 * routes serve the page, the workbook and the PDF. marzo fills the March 2025 data that the first
 * data test and the page test share, while the export test sets its figures by hand. Today is 20
 * April 2025 throughout, which makes March a past month and April the current one. Direct calls to
 * contadorData hold a LecturaGuard on the store's mutex; the page test goes through requests
 * instead.
 */
#include "reports/contador.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/archivo.h"
#include "platform/clock.h"
#include "reports/rutas.h"
#include "store/archivo_cierre.h"
#include "store/candado.h"
#include "tests/carpeta_temporal.h"
#include "tests/reports/mes_fixture.h"
#include "tests/web/marco.h"

namespace tarvelo {
namespace {

using prueba::en;

// March 2025: a split sale of 1.000 (600 cash, 400 card) in two lines, a
// cash sale under a lower-case spelling, a sale under a method nobody
// configures any more, a split return, a return on a method without sales,
// voided rows in every table, and April's rows that must not count.
void marzo(Data& d) {
  d.Config.medios = {"Efectivo", "Tarjeta", "Transferencia", "Cuenta corriente"};
  d.Config.cuenta_corriente = "Cuenta corriente";
  // The split describes the whole sale and is repeated on both of its lines, whose totals are 700
  // and 300. It has to count once per sale: 600 cash and 400 card, not 1200 and 800.
  const std::string split = R"([{"medio":"Efectivo","monto":600},{"medio":"Tarjeta","monto":400}])";
  auto& v = d.rowsMut("ventas");
  v.push_back(en("2025-03-02", {{"id", "1"},
                                {"nro", "000001"},
                                {"grupo", "000001"},
                                {"medio", "Dividido"},
                                {"_split", split},
                                {"total", "700"},
                                {"cantidad", "1"},
                                {"costo_unit", "300"}}));
  v.push_back(en("2025-03-02", {{"id", "2"},
                                {"nro", "000001"},
                                {"grupo", "000001"},
                                {"medio", "Dividido"},
                                {"_split", split},
                                {"total", "300"},
                                {"cantidad", "1"},
                                {"costo_unit", "100"}}));
  v.push_back(en("2025-03-05", {{"id", "3"},
                                {"nro", "000002"},
                                {"medio", "efectivo"},
                                {"total", "250"},
                                {"cantidad", "1"},
                                {"costo_unit", "50"}}));
  v.push_back(
      en("2025-03-06", {{"id", "4"}, {"nro", "000003"}, {"medio", "Zeta"}, {"total", "80"}}));
  v.push_back(en("2025-03-06", {{"id", "5"},
                                {"nro", "000004"},
                                {"medio", "Efectivo"},
                                {"total", "9999"},
                                {"anulada", "x"}}));
  v.push_back(
      en("2025-04-01", {{"id", "6"}, {"nro", "000005"}, {"medio", "Efectivo"}, {"total", "5000"}}));
  auto& dv = d.rowsMut("devoluciones");
  // A return takes its cost back out of the month's cost: 1 x 40 off 300 + 100 + 50 leaves 410.
  // Its split sends 60 to cash and 40 to card.
  dv.push_back(
      en("2025-03-10",
         {{"medio", "Dividido"},
          {"monto", "100"},
          {"cantidad", "1"},
          {"costo_unit", "40"},
          {"_split", R"([{"medio":"Efectivo","monto":60},{"medio":"Tarjeta","monto":40}])"}}));
  dv.push_back(en("2025-03-11", {{"medio", "Transferencia"}, {"monto", "30"}}));
  dv.push_back(en("2025-03-12", {{"medio", "Efectivo"}, {"monto", "777"}, {"anulada", "x"}}));
  // Purchases carry no total, so the amount is cantidad x costo_unit, 10 x 20 = 200. The copy
  // below is voided with spaces around the x and must still be left out.
  d.rowsMut("compras").push_back(
      en("2025-03-03", {{"medio", "Efectivo"}, {"cantidad", "10"}, {"costo_unit", "20"}}));
  d.rowsMut("compras").push_back(
      en("2025-03-03",
         {{"medio", "Efectivo"}, {"cantidad", "10"}, {"costo_unit", "20"}, {"anulada", " x "}}));
  d.rowsMut("cobros").push_back(en("2025-03-04", {{"medio", "Tarjeta"}, {"monto", "150"}}));
  d.rowsMut("cobros").push_back(
      en("2025-03-04", {{"medio", "Tarjeta"}, {"monto", "150"}, {"anulada", "x"}}));
  d.rowsMut("pagos").push_back(en("2025-03-04", {{"medio", "Efectivo"}, {"monto", "90"}}));
  // Luz is entered before Alquiler and in two live rows; the report gives one line per category,
  // Alquiler with 500 ahead of Luz with 120 + 30 = 150.
  d.rowsMut("gastos").push_back(en("2025-03-07", {{"categoria", "Luz"}, {"monto", "120"}}));
  d.rowsMut("gastos").push_back(en("2025-03-08", {{"categoria", "Alquiler"}, {"monto", "500"}}));
  d.rowsMut("gastos").push_back(en("2025-03-09", {{"categoria", "Luz"}, {"monto", "30"}}));
  d.rowsMut("gastos").push_back(
      en("2025-03-09", {{"categoria", "Luz"}, {"monto", "1000"}, {"anulada", "x"}}));
}

// One expected line of the table by method; Neto is Ventas less Dev and may be negative.
struct Linea {
  std::string Medio;
  double Ventas, Dev, Neto;
};

TEST(ContadorData, TheMonthByMethodWithEachStoredSpellingCounted) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 4, 20, 12)};
  Store s;
  marzo(s.D);
  // Taken once marzo has finished writing, and held while the figures are read.
  LecturaGuard g(s.mu);
  ContadorData c = contadorData(s, "2025-03");
  EXPECT_EQ(c.Mes, "2025-03");
  EXPECT_EQ(c.MesLabel, "Marzo 2025");
  EXPECT_EQ(c.CC, "Cuenta corriente");
  // The configured methods come in the order of Config.medios. The 60 returned in cash goes
  // against the line spelled as configured, not the 250 line. "Cuenta corriente" is configured but
  // had no sales or returns, so it has no line.
  const Linea esperadas[] = {
      {"Efectivo", 600, 60, 540},
      // The lower-case spelling: its own line under the configured name, with its amount.
      {"Efectivo", 250, 0, 250},
      {"Tarjeta", 400, 40, 360},
      {"Transferencia", 0, 30, -30},  // only a return
      {"Zeta", 80, 0, 80},            // no longer configured: after the configured ones
  };
  ASSERT_EQ(c.Ventas.size(), std::size(esperadas));
  for (size_t i = 0; i < c.Ventas.size(); ++i) {
    EXPECT_EQ(c.Ventas[i].Medio, esperadas[i].Medio) << i;
    EXPECT_DOUBLE_EQ(c.Ventas[i].Ventas, esperadas[i].Ventas) << i;
    EXPECT_DOUBLE_EQ(c.Ventas[i].Dev, esperadas[i].Dev) << i;
    EXPECT_DOUBLE_EQ(c.Ventas[i].Neto, esperadas[i].Neto) << i;
  }
  // Sold: 600 + 250 + 400 + 80. Returned: 60 + 40 + 30.
  EXPECT_DOUBLE_EQ(c.TotV, 1330);
  EXPECT_DOUBLE_EQ(c.TotDev, 130);
  EXPECT_DOUBLE_EQ(c.TotNeto, 1200);
  // The four live March rows give 3 here: the two rows of number 000001 count once.
  EXPECT_EQ(c.Nv, 3);
  EXPECT_DOUBLE_EQ(c.Costo, 300 + 100 + 50 - 40);
  EXPECT_DOUBLE_EQ(c.Ganancia, 1200 - 410);
  EXPECT_DOUBLE_EQ(c.Gastos, 650);
  EXPECT_DOUBLE_EQ(c.Resultado, 790 - 650);
  ASSERT_EQ(c.GastosCat.size(), 2u);
  EXPECT_EQ(c.GastosCat[0].K, "Alquiler");
  EXPECT_DOUBLE_EQ(c.GastosCat[0].V, 500);
  EXPECT_EQ(c.GastosCat[1].K, "Luz");
  EXPECT_DOUBLE_EQ(c.GastosCat[1].V, 150);
  ASSERT_EQ(c.Compras.size(), 1u);
  EXPECT_DOUBLE_EQ(c.Compras[0].V, 200);
  EXPECT_DOUBLE_EQ(c.TotCompras, 200);
  EXPECT_DOUBLE_EQ(c.TotCobros, 150);
  EXPECT_DOUBLE_EQ(c.TotPagos, 90);
  EXPECT_FALSE(c.IVA.has_value());  // a past month without rated rows
  EXPECT_EQ(c.Aviso, "");
}

TEST(ContadorData, AnUnreadableMonthIsTheCurrentOneAndTheListCountsFromToday) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 4, 20, 12)};
  Store s;
  LecturaGuard g(s.mu);
  // Nothing, a thirteenth month, a word and a month without its leading zero: each falls back to
  // the current month instead of failing.
  for (const char* mes : {"", "2025-13", "abril", "2025-4"}) {
    ContadorData c = contadorData(s, mes);
    EXPECT_EQ(c.Mes, "2025-04") << mes;
    EXPECT_TRUE(c.Ventas.empty());
    EXPECT_DOUBLE_EQ(c.Resultado, 0);
  }
  // A well-formed month is honoured even when it is older than the list. The list still starts at
  // today's month and goes back 24 entries, April 2025 to May 2023 with both ends counted.
  ContadorData viejo = contadorData(s, "2020-01");
  EXPECT_EQ(viejo.Mes, "2020-01");
  ASSERT_EQ(viejo.Meses.size(), 24u);
  EXPECT_EQ(viejo.Meses.front().Val, "2025-04");
  EXPECT_EQ(viejo.Meses.front().Label, "Abril 2025");
  EXPECT_EQ(viejo.Meses.back().Val, "2023-05");
}

// For a month already past, the block appears when the month's own data has Hay set; from the
// current month on, the company's VAT status decides. Each case sets the two against each other,
// so a rule that looked at the wrong one would give the opposite answer.
TEST(ContadorData, TheVatBlockRule) {
  Config ri, mono;
  ri.empresa.IVA = std::string(kResponsableInscripto);
  mono.empresa.IVA = "Monotributo";
  IVAMes con, sin;
  con.Hay = true;
  struct {
    const char* mes;
    const IVAMes* iva;
    const Config* cfg;
    bool muestra;
  } casos[] = {
      {"2025-03", &con, &mono, true}, {"2025-03", &sin, &ri, false},
      {"2025-04", &sin, &ri, true},   {"2025-04", &con, &mono, false},
      {"2025-05", &sin, &ri, true},   {"2025-05", &con, &mono, false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(muestraIVA(c.mes, "2025-04-20", *c.iva, *c.cfg), c.muestra) << c.mes;
}

using Filas = std::vector<std::vector<Celda>>;

TEST(ContadorSet, RowsNoteAndReturnsBlock) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 4, 20, 9, 5)};
  Config cfg;
  cfg.negocio = "Almacén Rosa";
  ContadorData c;
  c.Mes = "2025-03";
  c.MesLabel = "Marzo 2025";
  c.CC = "Fiado";
  // Two methods and one return are enough to show that the returns block lists Tarjeta at -20 and
  // leaves out Efectivo, whose Dev is 0.
  c.Ventas = {{"Efectivo", 100, 0, 100}, {"Tarjeta", 50, 20, 30}};
  c.TotV = 150;
  c.TotDev = 20;
  c.TotNeto = 130;
  c.Costo = 60;
  c.Ganancia = 70;
  c.Gastos = 10;
  c.Resultado = 60;
  c.GastosCat = {{"Luz", 10}};
  expSet e = contadorSet(c, cfg);
  EXPECT_EQ(e.Archivo, "informe_contador_2025-03");
  EXPECT_EQ(e.Titulo, "Informe para el contador — Marzo 2025");
  EXPECT_EQ(e.Sub, "Generado el 20/04/2025 09:05");
  EXPECT_EQ(e.Preambulo, (std::vector<std::string>{"Almacén Rosa", e.Titulo, e.Sub}));
  EXPECT_EQ(e.Cols, (std::vector<std::string>{"Sección", "Detalle", "Importe"}));
  EXPECT_EQ(e.Tipos, (std::vector<std::string>{"text", "text", "money"}));
  EXPECT_EQ(e.Nota, "Lo vendido en Fiado es venta fiada: no es plata que entró.");
  auto f = [](const char* s, const char* d, double v) { return std::vector<Celda>{s, d, v}; };
  // An empty row parts the sections. A section without entries keeps its total at 0, and the net
  // total follows the returns but goes under the heading of the sales.
  const Filas esperadas = {
      f("Resumen", "Ventas (menos devoluciones)", 130),
      f("Resumen", "Costo de lo vendido", 60),
      f("Resumen", "Ganancia bruta", 70),
      f("Resumen", "Gastos", 10),
      f("Resumen", "Resultado neto", 60),
      {},
      f("Ventas por medio de pago", "Efectivo", 100),
      f("Ventas por medio de pago", "Tarjeta", 50),
      f("Ventas por medio de pago", "Total vendido", 150),
      f("Devoluciones por medio de pago", "Tarjeta", -20),
      f("Devoluciones por medio de pago", "Total devuelto", -20),
      f("Ventas por medio de pago", "Total neto (ventas menos devoluciones)", 130),
      {},
      f("Compras por medio de pago", "Total compras", 0),
      {},
      f("Cobros a clientes por medio de pago", "Total cobrado", 0),
      {},
      f("Pagos a proveedores por medio de pago", "Total pagado", 0),
      {},
      f("Gastos por categoría", "Luz", 10),
      f("Gastos por categoría", "Total gastos", 10),
  };
  EXPECT_EQ(e.Filas, esperadas);

  // No returns: no returns block. The VAT block adds its rows and its sentence.
  c.Ventas = {{"Efectivo", 100, 0, 100}};
  c.TotDev = 0;
  IVAMes iva;
  iva.Ventas = {{"21 %", 21, 100, 21}, {"Exento", 0, 50, 0}};
  iva.Compras = {{"21 %", 21, 40, 8.4}};
  iva.VentasNeto = 150;
  iva.VentasIVA = 21;
  iva.ComprasNeto = 40;
  iva.ComprasIVA = 8.4;
  // 21 - 8.4 would be 12.6; the -5 set here shows that the figure is taken as given. A negative
  // one is printed as a positive 5 and worded "saldo a favor".
  iva.Diferencia = -5;
  iva.GananciaNeta = 110;
  c.IVA = iva;
  e = contadorSet(c, cfg);
  // Blank rows have no first cell to read, so they are skipped before fila[0].
  for (const auto& fila : e.Filas)
    if (!fila.empty()) EXPECT_NE(std::get<std::string>(fila[0]), "Devoluciones por medio de pago");
  EXPECT_EQ(e.Nota,
            "Lo vendido en Fiado es venta fiada: no es plata que entró. Los importes de IVA son "
            "una estimación con lo cargado en el sistema: los confirma tu contador.");
  const char* sec = "IVA (estimado: lo confirma tu contador)";
  // Filas() joins sales and purchases by rate: Exento exists among the sales alone, yet its
  // purchases line appears too. The zero rate gets no VAT line of its own.
  std::vector<IVAFila> alic = iva.Filas();
  ASSERT_EQ(alic.size(), 2u);
  Filas cola = {
      {},
      f(sec, "Ventas sin IVA 21 %", alic[0].VNeto),
      f(sec, "IVA de ventas 21 %", alic[0].VIVA),
      f(sec, "Ventas sin IVA Exento", alic[1].VNeto),
      f(sec, "Total ventas sin IVA", 150),
      f(sec, "Total IVA de ventas", 21),
      f(sec, "Compras sin IVA 21 %", alic[0].CNeto),
      f(sec, "IVA de compras 21 %", alic[0].CIVA),
      f(sec, "Compras sin IVA Exento", alic[1].CNeto),
      f(sec, "Total compras sin IVA", 40),
      f(sec, "Total IVA de compras", 8.4),
      f(sec, "Diferencia del mes: saldo a favor (estimada: la confirma tu contador)", 5),
      f(sec, "Ventas sin IVA menos costo sin IVA: ganancia sin IVA", 110),
  };
  ASSERT_GE(e.Filas.size(), cola.size());
  // Compares just the tail, where the VAT block goes; the size check above keeps the iterator from
  // stepping before the start.
  EXPECT_EQ(Filas(e.Filas.end() - static_cast<long>(cola.size()), e.Filas.end()), cola);
}

// A month of a closed year comes from its archive; settings stay live.
TEST(ContadorData, AMonthOfAClosedYearReadsItsArchive) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 4, 20, 12)};
  Tables cerradas;
  // The same date is in both places with different amounts, 250 in the archive and 999 in the live
  // table, so the total tells which one was read. The name comes out as "Contado" from the live
  // settings though the archive says "contado".
  cerradas["ventas"] = {
      Row{{"id", "1"}, {"fecha", "2024-06-01"}, {"medio", "contado"}, {"total", "250"}}};
  prueba::TiendaCerrada t(2024, std::move(cerradas));
  Store& s = t.s;
  s.D.Config.medios = {"Contado"};
  s.D.Tables["ventas"] = {
      Row{{"id", "9"}, {"fecha", "2024-06-01"}, {"medio", "Contado"}, {"total", "999"}}};
  LecturaGuard g(s.mu);
  ContadorData c = contadorData(s, "2024-06");
  ASSERT_EQ(c.Ventas.size(), 1u);
  EXPECT_EQ(c.Ventas[0].Medio, "Contado");
  EXPECT_DOUBLE_EQ(c.TotNeto, 250);
  EXPECT_EQ(c.Aviso, "");

  // With the loaded archives dropped and the file gone, the second call has nowhere to read 2024
  // from. It falls back to the live rows, hence 999, and says so in Aviso instead of passing the
  // figure off as the closed one.
  olvidarArchivos(s);
  std::filesystem::remove(t.dir / "cierre-2024.json");
  c = contadorData(s, "2024-06");
  EXPECT_DOUBLE_EQ(c.TotNeto, 999);
  EXPECT_NE(c.Aviso.find("No se pudo abrir el año cerrado 2024"), std::string::npos) << c.Aviso;
}

TEST(ContadorPagina, TilesTablesEmptyTextsAndDownloads) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 4, 20, 12)};
  prueba::Marco m;
  registrarRutasReportes(*m.a, *m.r);
  m.usuario("ana", "admin");
  m.usuario("dep", "deposito");
  marzo(m.s.D);
  const std::string cookie = "zqx=" + m.sesion("ana");
  auto w = m.pedir("GET", "/contador?mes=2025-03", {{"Cookie", cookie}});
  ASSERT_EQ(w->status(), 200) << w->escrito();
  std::string body = w->escrito();
  for (const char* t : {"Informe para el contador", "Marzo 2025", "Ventas (menos devoluciones)",
                        "Resultado neto", "Ventas por medio de pago", "Gastos por categoría",
                        "Alquiler", "<option value=\"2025-03\" selected>Marzo 2025",
                        "href=\"/contador/xlsx?mes=2025-03\"", "-$ 60", "$ 1.200"})
    EXPECT_NE(body.find(t), std::string::npos) << t;
  EXPECT_EQ(body.find("Sin ventas en el mes."), std::string::npos);
  EXPECT_EQ(body.find("IVA del mes"), std::string::npos);

  // An empty month: the empty texts, no selection for a month outside the 24.
  w = m.pedir("GET", "/contador?mes=2019-01", {{"Cookie", cookie}});
  body = w->escrito();
  for (const char* t : {"Sin ventas en el mes.", "Sin compras en el mes.", "Sin cobros en el mes.",
                        "Sin pagos en el mes.", "Sin gastos en el mes.", "Enero 2019"})
    EXPECT_NE(body.find(t), std::string::npos) << t;
  EXPECT_NE(body.find("<option value=\"2025-04\">Abril 2025"), std::string::npos);
  // A selected April here would have the page show January 2019 under the wrong month.
  EXPECT_EQ(body.find("<option value=\"2025-04\" selected>"), std::string::npos);

  // The current month of a registered company shows the VAT block, even all zero.
  m.s.D.Config.empresa.IVA = std::string(kResponsableInscripto);
  w = m.pedir("GET", "/contador", {{"Cookie", cookie}});
  EXPECT_NE(w->escrito().find("IVA del mes"), std::string::npos);

  w = m.pedir("GET", "/contador/xlsx?mes=2025-03", {{"Cookie", cookie}});
  EXPECT_EQ(w->status(), 200);
  // An xlsx file is a zip archive, and those begin with PK.
  EXPECT_EQ(w->escrito().substr(0, 2), "PK");
  w = m.pedir("GET", "/contador/pdf?mes=2025-03", {{"Cookie", cookie}});
  EXPECT_EQ(w->status(), 200);
  EXPECT_EQ(w->escrito().substr(0, 5), "%PDF-");
  // The format is matched exactly, so the upper-case XLSX is as unknown as csv.
  for (const char* fmt : {"csv", "XLSX", "json"}) {
    w = m.pedir("GET", std::string("/contador/") + fmt, {{"Cookie", cookie}});
    EXPECT_EQ(w->status(), 404) << fmt;
    EXPECT_NE(w->escrito().find("No encontramos eso"), std::string::npos) << fmt;
  }
  // A role without access is redirected, not given an error status.
  w = m.pedir("GET", "/contador", {{"Cookie", "zqx=" + m.sesion("dep")}});
  EXPECT_EQ(w->status(), 303);
}

}  // namespace
}  // namespace tarvelo
