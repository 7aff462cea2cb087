/*
 * Checks the calculation of the day's cash report and the page that shows it. Most cases fill a
 * fresh Store, run cajaData with a query and compare the rows per payment method, the total and
 * the drawer figures. Further tests cover dates that can't be read, days that belong to a closed
 * year and its archive file, and the web page with its escaping and access rule. The helpers fill
 * in the same date and user unless a case says otherwise, so a case spells out only what matters
 * to it.
 */
#include "reports/caja.h"

#include <gtest/gtest.h>

#include <functional>

#include "exchange/archivo.h"
#include "platform/clock.h"
#include "reports/rutas.h"
#include "store/candado.h"
#include "tests/carpeta_temporal.h"
#include "tests/web/marco.h"

namespace tarvelo {
namespace {

// The day used by mov and consulta, and also the "today" expected where the date can't be read.
constexpr const char* kDia = "2025-03-15";

Row mov(std::initializer_list<std::pair<std::string_view, std::string>> c) {
  Row r(c);
  // Defaults are set only when the field is absent, so a case can put a movement on another day or
  // under another user by naming that field.
  if (!r.has("fecha")) r.set("fecha", kDia);
  if (!r.has("usuario")) r.set("usuario", "ana");
  return r;
}

Campos consulta(std::initializer_list<std::pair<std::string, std::string>> kv) {
  Campos c;
  // The date goes in first; a case adds only the other fields.
  c.add("fecha", kDia);
  for (const auto& [k, v] : kv) c.add(k, v);
  return c;
}

void tienda(Store& s) {
  // The account method is listed among the methods and also named in cuenta_corriente, which is
  // what sets its sales apart. Cases that change the configuration do so after this has run.
  s.D.Config.medios = {"Efectivo", "Tarjeta", "Cuenta corriente"};
  s.D.Config.cuenta_corriente = "Cuenta corriente";
  // One active user in lower case and one inactive with a capital, so the user list can show both
  // its order and that inactive users stay in it.
  s.D.Users = {User{.ID = 1, .Usuario = "ana", .Activo = true},
               User{.ID = 2, .Usuario = "Beto", .Activo = false}};
}

// Medio, V, Co, G, Cp, Pg, Dv, Sal of a row, for comparing whole rows.
CajaRow fila(std::string m, double V, double Co, double G, double Cp, double Pg, double Dv) {
  // Sal is worked out here, so expected rows can't disagree with themselves: 1000 + 200 - 50 - 60
  // - 100 - 40 = 950. These rows are compared exactly, without a tolerance, so the amounts are
  // ones a double holds exactly.
  return {.Medio = std::move(m),
          .V = V,
          .Co = Co,
          .G = G,
          .Cp = Cp,
          .Pg = Pg,
          .Dv = Dv,
          .Sal = Co + V - G - Cp - Pg - Dv};
}

// One scenario: cargar changes the store after tienda has filled it, query is what the user typed,
// and ver checks the result.
struct Caso {
  const char* nombre;
  std::function<void(Data&)> cargar;
  Campos query;
  std::function<void(const CajaData&)> ver;
};

TEST(CajaData, TheDayByMethodAndTheDrawer) {
  const Caso casos[] = {
      {.nombre = "a day without movements: the drawer row alone, expected = opening",
       .cargar = [](Data&) {},
       .query = consulta({{"apertura", " 1.000 "}}),
       .ver =
           [](const CajaData& c) {
             // The cash method has a row even with nothing in it, while the other configured
             // methods get none on a day without movements.
             EXPECT_EQ(c.Rows, std::vector<CajaRow>{fila("Efectivo", 0, 0, 0, 0, 0, 0)});
             EXPECT_EQ(c.Tot, fila(kTotalDelDia, 0, 0, 0, 0, 0, 0));
             EXPECT_EQ(c.Deberia, 1000);
             EXPECT_EQ(c.Ef, "Efectivo");
             EXPECT_FALSE(c.HasContado);
             EXPECT_EQ(c.ErrArqueo, "");
             EXPECT_EQ(c.Apertura, " 1.000 ");
           }},
      {.nombre = "every kind of movement in the drawer; other days and voids left out",
       .cargar =
           [](Data& d) {
             // Of these three sales only the first counts: the second is voided and the third is
             // from the day before. That is why V is 1000 and Nv is 1.
             d.rowsMut("ventas") = {
                 mov({{"id", "1"}, {"medio", "Efectivo"}, {"total", "1000"}}),
                 mov({{"id", "2"}, {"medio", "Efectivo"}, {"total", "77"}, {"anulada", "x"}}),
                 mov({{"id", "3"},
                      {"medio", "Efectivo"},
                      {"total", "9"},
                      {"fecha", "2025-03-14"}})};
             d.rowsMut("cobros") = {
                 mov({{"medio", "EFECTIVO"}, {"monto", "200"}}),
                 mov({{"medio", "Efectivo"}, {"monto", "5"}, {"anulada", " x"}})};
             // The expense keeps its 50 in the expected row although its anulada field is filled,
             // unlike the sale of 77, the payment of 5 and the purchase of 999.
             d.rowsMut("gastos") = {
                 mov({{"medio", "Efectivo"}, {"monto", "50"}, {"anulada", "x"}})};
             // A purchase has no amount of its own; it is quantity times unit cost, here 2 * 30 =
             // 60.
             d.rowsMut("compras") = {
                 mov({{"medio", "Efectivo"}, {"cantidad", "2"}, {"costo_unit", "30"}}),
                 mov({{"medio", "Efectivo"},
                      {"cantidad", "1"},
                      {"costo_unit", "999"},
                      {"anulada", "x"}})};
             d.rowsMut("pagos") = {mov({{"medio", "Efectivo"}, {"monto", "100"}})};
             d.rowsMut("devoluciones") = {mov({{"medio", "Efectivo"}, {"monto", "40"}})};
           },
       .query = consulta({{"apertura", "500"}}),
       .ver =
           [](const CajaData& c) {
             EXPECT_EQ(c.Rows, std::vector<CajaRow>{fila("Efectivo", 1000, 200, 50, 60, 100, 40)});
             EXPECT_EQ(c.Flujo, 950);
             // Opening plus the drawer's net flow: 500 + 950 = 1450.
             EXPECT_EQ(c.Deberia, 1450);
             EXPECT_EQ(c.Nv, 1);
           }},
      {.nombre = "a sale and its refund of 100 keep a row with net 0",
       .cargar =
           [](Data& d) {
             d.rowsMut("ventas") = {mov({{"id", "1"}, {"medio", "Tarjeta"}, {"total", "100"}})};
             d.rowsMut("devoluciones") = {mov({{"medio", "Tarjeta"}, {"monto", "100"}})};
           },
       .query = consulta({}),
       .ver =
           [](const CajaData& c) {
             // Row 0 is the cash row. The card's net is 0, yet its row stays because money did
             // move through it.
             ASSERT_EQ(c.Rows.size(), 2u);
             EXPECT_EQ(c.Rows[1], fila("Tarjeta", 100, 0, 0, 0, 0, 100));
           }},
      {.nombre = "a split sale 600 cash + 400 card is one sale",
       .cargar =
           [](Data& d) {
             // Both lines of the group carry the split of the whole sale, so it has to be applied
             // once per group. Applied per line, cash would come to 1200 and not 600.
             const std::string split =
                 R"([{"medio":"Efectivo","monto":600},{"medio":"Tarjeta","monto":400}])";
             d.rowsMut("ventas") = {mov({{"id", "1"},
                                         {"grupo", "g"},
                                         {"medio", "Dividido"},
                                         {"total", "700"},
                                         {"_split", split}}),
                                    mov({{"id", "2"},
                                         {"grupo", "g"},
                                         {"medio", "Dividido"},
                                         {"total", "300"},
                                         {"_split", split}})};
           },
       .query = consulta({}),
       .ver =
           [](const CajaData& c) {
             EXPECT_EQ(c.Rows, (std::vector<CajaRow>{fila("Efectivo", 600, 0, 0, 0, 0, 0),
                                                     fila("Tarjeta", 400, 0, 0, 0, 0, 0)}));
             EXPECT_EQ(c.Tot.V, 1000);
             EXPECT_EQ(c.Nv, 1);
           }},
      {.nombre = "400 on the current account count in VCC only; an account payment in Co",
       .cargar =
           [](Data& d) {
             // Only the 600 in cash reach a row. The other 400 and the sale of 50 go to VCC (450),
             // and the purchase of 4 * 25 goes to CCC (100), so none of them moves the day's
             // balance.
             const std::string split =
                 R"([{"medio":"Efectivo","monto":600},{"medio":"Cuenta corriente","monto":400}])";
             d.rowsMut("ventas") = {
                 mov({{"id", "1"},
                      {"grupo", "g"},
                      {"medio", "Dividido"},
                      {"total", "1000"},
                      {"_split", split}}),
                 mov({{"id", "2"}, {"medio", "Cuenta corriente"}, {"total", "50"}})};
             d.rowsMut("cobros") = {mov({{"medio", "Cuenta corriente"}, {"monto", "30"}})};
             // The method is written in lower case here and still has to match the configured one.
             d.rowsMut("compras") = {
                 mov({{"medio", "cuenta corriente"}, {"cantidad", "4"}, {"costo_unit", "25"}})};
           },
       .query = consulta({}),
       .ver =
           [](const CajaData& c) {
             EXPECT_EQ(c.Rows, (std::vector<CajaRow>{fila("Efectivo", 600, 0, 0, 0, 0, 0),
                                                     fila("Cuenta corriente", 0, 30, 0, 0, 0, 0)}));
             EXPECT_EQ(c.VCC, 450);
             EXPECT_EQ(c.CCC, 100);
             EXPECT_EQ(c.Nv, 2);
           }},
      {.nombre = "the user filter narrows every figure, not the list of users",
       .cargar =
           [](Data& d) {
             // The filter "beto" has to match "BETO", so case is ignored. The rows without a user
             // belong to ana through mov, which is why VCC and CCC end at 0.
             d.rowsMut("ventas") = {
                 mov({{"id", "1"}, {"medio", "Efectivo"}, {"total", "100"}, {"usuario", "BETO"}}),
                 mov({{"id", "2"}, {"medio", "Efectivo"}, {"total", "900"}}),
                 mov({{"id", "3"}, {"medio", "Cuenta corriente"}, {"total", "70"}})};
             d.rowsMut("compras") = {
                 mov({{"medio", "Cuenta corriente"}, {"cantidad", "1"}, {"costo_unit", "8"}})};
             d.rowsMut("cobros") = {mov({{"medio", "Tarjeta"}, {"monto", "5"}})};
           },
       .query = consulta({{"usuario", "beto"}}),
       .ver =
           [](const CajaData& c) {
             EXPECT_EQ(c.Rows, std::vector<CajaRow>{fila("Efectivo", 100, 0, 0, 0, 0, 0)});
             EXPECT_EQ(c.Nv, 1);
             EXPECT_EQ(c.VCC, 0);
             EXPECT_EQ(c.CCC, 0);
             EXPECT_EQ(c.Usuario, "beto");
             // Byte order puts the capital B before the lower-case a. Both users are listed
             // although the filter names one, so the page can still offer the other.
             EXPECT_EQ(c.Usuarios, (std::vector<std::string>{"Beto", "ana"}));
           }},
      {.nombre = "10.000,50 opened and 10.000 counted: 0,50 missing",
       .cargar = [](Data&) {},
       .query = consulta({{"apertura", "10.000,50"}, {"contado", "10.000"}}),
       .ver =
           [](const CajaData& c) {
             EXPECT_TRUE(c.HasContado);
             EXPECT_EQ(c.ContadoN, 10000);
             // Counted minus expected: 10000 - 10000.5 = -0.5, negative when money is missing.
             EXPECT_EQ(c.Dif, -0.5);
           }},
      {.nombre = "both amounts unreadable: only the opening's message, no verdict",
       .cargar = [](Data&) {},
       .query = consulta({{"apertura", " diez "}, {"contado", "mucho"}}),
       .ver =
           [](const CajaData& c) {
             // The message quotes the text without its outer spaces, while the first case shows
             // that Apertura itself keeps them as typed. The count is unreadable too, but only one
             // message is given.
             EXPECT_EQ(c.ErrArqueo,
                       "Efectivo con el que abriste: \"diez\" no es un número. Escribilo así: "
                       "10.000 o 10.000,50.");
             EXPECT_FALSE(c.HasContado);
             EXPECT_EQ(c.Deberia, 0);
           }},
      {.nombre = "an unreadable count with a good opening",
       .cargar = [](Data&) {},
       .query = consulta({{"apertura", "100"}, {"contado", "1,2,3"}}),
       .ver =
           [](const CajaData& c) {
             EXPECT_EQ(c.ErrArqueo,
                       "Efectivo que contaste: \"1,2,3\" no es un número. Escribilo así: 150.000 "
                       "o 150.000,50.");
             EXPECT_FALSE(c.HasContado);
             // The opening could be read, so the expected amount is still given; only the verdict
             // is left out.
             EXPECT_EQ(c.Deberia, 100);
           }},
      {.nombre = "no configured method: no rows, nothing expected",
       .cargar =
           [](Data& d) {
             d.Config.medios.clear();
             d.Config.cuenta_corriente = "";
           },
       .query = consulta({{"apertura", "500"}}),
       .ver =
           [](const CajaData& c) {
             // Without a cash method there is no drawer for the opening to go into, so the 500 are
             // not added to anything.
             EXPECT_TRUE(c.Rows.empty());
             EXPECT_EQ(c.Ef, "");
             EXPECT_EQ(c.Deberia, 0);
           }},
      {.nombre = "methods no longer configured get rows after the others, in byte order",
       .cargar =
           [](Data& d) {
             d.rowsMut("ventas") = {mov({{"id", "1"}, {"medio", "Cheque"}, {"total", "300"}}),
                                    mov({{"id", "2"}, {"medio", "Bitcoin"}, {"total", "20"}}),
                                    mov({{"id", "3"}, {"medio", "Tarjeta"}, {"total", "1"}})};
             // "cheque" and "Cheque" are one method: both land in a single row with 300 sold and
             // 50 collected. The expense of 0 on "Vale" gives no row at all.
             d.rowsMut("cobros") = {mov({{"medio", "cheque"}, {"monto", "50"}})};
             d.rowsMut("gastos") = {mov({{"medio", "Vale"}, {"monto", "0"}})};
           },
       .query = consulta({}),
       .ver =
           [](const CajaData& c) {
             EXPECT_EQ(c.Rows, (std::vector<CajaRow>{fila("Efectivo", 0, 0, 0, 0, 0, 0),
                                                     fila("Tarjeta", 1, 0, 0, 0, 0, 0),
                                                     fila("Bitcoin", 20, 0, 0, 0, 0, 0),
                                                     fila("Cheque", 300, 50, 0, 0, 0, 0)}));
             // 1 + 20 + 300 + 50 = 371, so the rows of methods no longer configured count in the
             // total as well.
             EXPECT_EQ(c.Tot.Sal, 371);
           }},
      {.nombre = "an unconfigured current-account method keeps its zeros",
       .cargar =
           [](Data& d) {
             d.Config.medios = {"Efectivo"};
             // The sale on account goes to VCC and leaves V at 0 even though the method is no
             // longer in the list; the row shows the payment of 15.
             d.rowsMut("ventas") = {
                 mov({{"id", "1"}, {"medio", "Cuenta corriente"}, {"total", "80"}})};
             d.rowsMut("pagos") = {mov({{"medio", "Cuenta corriente"}, {"monto", "15"}})};
           },
       .query = consulta({}),
       .ver =
           [](const CajaData& c) {
             EXPECT_EQ(c.Rows, (std::vector<CajaRow>{fila("Efectivo", 0, 0, 0, 0, 0, 0),
                                                     fila("Cuenta corriente", 0, 0, 0, 0, 15, 0)}));
             EXPECT_EQ(c.VCC, 80);
           }},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    // A new store for each case, so no rows or settings carry over. The data is loaded before the
    // guard on s.mu is taken, and cajaData runs while it is held.
    Store s;
    tienda(s);
    k.cargar(s.D);
    LecturaGuard g(s.mu);
    k.ver(cajaData(s, k.query));
  }
}

TEST(CajaData, AnUnreadableDayIsToday) {
  // The clock is held at noon on kDia, so falling back to today gives a known date.
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 15, 12)};
  Store s;
  tienda(s);
  LecturaGuard g(s.mu);
  // In turn: empty, day first, a month without its zero, a day that does not exist, and a valid
  // date with something after it. The form must match exactly and the date must be real.
  for (const char* f : {"", "15/03/2025", "2025-3-15", "2025-02-30", "2025-03-15x"}) {
    Campos q;
    q.add("fecha", f);
    EXPECT_EQ(cajaData(s, q).Fecha, kDia) << f;
  }
}

// A day of a closed year: the archive's movements with today's methods and users.
TEST(CajaData, ADayOfAClosedYearReadsItsArchive) {
  prueba::CarpetaTemporal dir;
  Store s;
  s.dir = dir.str();
  tienda(s);
  // The method is "Contado" now and "contado" in the archive; the row takes today's spelling.
  s.D.Config.medios = {"Contado", "Tarjeta"};
  ArchivoCierre a;
  a.cierre = {.Anio = 2024,
              .Hasta = "2024-12-31",
              .Archivo = "cierre-2024.json",
              .Cuando = "2025-01-02 09:00:00"};
  a.tables["ventas"] = {Row{{"id", "1"},
                            {"fecha", "2024-06-01"},
                            {"usuario", "ana"},
                            {"medio", "contado"},
                            {"total", "250"}}};
  // The file is found through the closing listed in Cierres, so its name has to match the Archivo
  // field.
  dir.escribir("cierre-2024.json", codificarArchivo(a));
  s.D.Cierres = {a.cierre};
  // A live row for the same archived day, with another amount. While the archive can be read the
  // result must be 250, neither 999 nor the sum 1249.
  s.D.Tables["ventas"] = {
      Row{{"id", "9"}, {"fecha", "2024-06-01"}, {"medio", "Contado"}, {"total", "999"}}};
  LecturaGuard g(s.mu);
  Campos q;
  q.add("fecha", "2024-06-01");
  CajaData c = cajaData(s, q);
  EXPECT_EQ(c.Rows, std::vector<CajaRow>{fila("Contado", 250, 0, 0, 0, 0, 0)});
  EXPECT_EQ(c.Usuarios, (std::vector<std::string>{"Beto", "ana"}));
  EXPECT_EQ(c.Aviso, "");

  // The second query must find the archive gone, so what was already loaded is dropped along with
  // the file.
  olvidarArchivos(s);
  std::filesystem::remove(dir / "cierre-2024.json");
  c = cajaData(s, q);
  EXPECT_EQ(c.Aviso,
            "No se pudo abrir el año cerrado 2024 (no se encontró el archivo cierre-2024.json en "
            "la carpeta de datos): las cifras de ese día pueden faltar.");
  // Without the archive the report falls back to the live rows, and the notice above warns that
  // figures may be missing.
  EXPECT_EQ(c.Rows, std::vector<CajaRow>{fila("Contado", 999, 0, 0, 0, 0, 0)});
}

// The page: escaped typed amounts and filter, the links carrying them, the verdict.
TEST(CajaPagina, ShowsTheVerdictAndCarriesTheTypedAmountsEscaped) {
  prueba::Marco m;
  registrarRutasReportes(*m.a, *m.r);
  m.usuario("ana", "cajero");
  m.usuario("dep", "deposito");
  m.s.D.Config.medios = {"Efectivo"};
  m.s.D.rowsMut("ventas").push_back(
      mov({{"id", "1"}, {"medio", "Efectivo"}, {"total", "100"}, {"usuario", "ana"}}));
  // Decoded, the filter is <b> and the count is 1.150&x=1: markup in one, and a separator that
  // could add a query parameter in the other.
  auto w =
      m.pedir("GET", "/caja?fecha=2025-03-15&usuario=%3Cb%3E&apertura=1.000&contado=1.150%26x%3D1",
              {{"Cookie", "zqx=" + m.sesion("ana")}});
  ASSERT_EQ(w->status(), 200) << w->escrito();
  std::string body = w->escrito();
  EXPECT_EQ(body.find("usuario=<b>"), std::string::npos);
  EXPECT_NE(body.find("No entiendo"), std::string::npos);  // the script's texts are there
  // Inside the link the values are percent-encoded again and the separators are written as &amp;,
  // so the typed & stays part of the count and does not become a field of its own.
  EXPECT_NE(body.find("href=\"/caja/xlsx?fecha=2025-03-15&amp;usuario=%3Cb%3E&amp;apertura="
                      "1.000&amp;contado=1.150%26x%3D1\""),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("Efectivo que contaste: &quot;1.150&amp;x=1&quot; no es un número"),
            std::string::npos);

  w = m.pedir("GET", "/caja?fecha=2025-03-15&apertura=1.000&contado=1.150",
              {{"Cookie", "zqx=" + m.sesion("ana")}});
  body = w->escrito();
  // The opening of 1000 plus the sale of 100 makes 1100 expected; 1150 counted leaves 50 over.
  EXPECT_NE(body.find("Sobran $ 50 (puede ser una venta sin cargar)"), std::string::npos);

  w = m.pedir("GET", "/caja", {{"Cookie", "zqx=" + m.sesion("dep")}});
  // A user with the deposito role gets no page but a redirect to the start page carrying an error.
  EXPECT_EQ(w->status(), 303);
  EXPECT_NE(w->get("Location").find("/?err="), std::string::npos);
}

}  // namespace
}  // namespace tarvelo
