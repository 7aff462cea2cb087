// The PDF receipt of a sale: the document built from the rows, and the route.
#include "sales/comprobante.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/base64.h"
#include "sales/cambio_resumen.h"
#include "sales/rutas_comprobante.h"
#include "sales/ticket.h"
#include "tests/sales/venta_fixture.h"
#include "tests/web/marco.h"

namespace tarvelo {
namespace {

using prueba::con;
using prueba::lineaVenta;
using Filas = std::vector<std::vector<std::string>>;

// The exchange sale 000125 (line 50) of goods from sale 000123, and its return rows.
Data conCambio(std::string totalLlevado) {
  // totalLlevado is both the unit price and the total of the line taken, so it alone sets the
  // difference. The returns of 000125 add up to 3000 + 2000 = 5000: "5000" makes an even exchange
  // and "6000" leaves 1000 to pay.
  Data d = prueba::ventasBase();
  // Appended last, so the tests reach the exchange line with rows("ventas").back().
  d.rowsMut("ventas").push_back(
      con(lineaVenta("50", "000125", "Remera", "1", totalLlevado, totalLlevado),
          {{"variante", "M"}, {"cambio_de", "000123"}, {"cambio_id", "11"}}));
  // The return rows are tied to the exchange by its number in cambio. The third one carries 000999
  // and must stay out of the receipt of 000125.
  d.rowsMut("devoluciones") = {
      Row{{"id", "60"},
          {"cambio", "000125"},
          {"producto", "Yerba"},
          {"cantidad", "2"},
          {"monto", "3000"}},
      Row{{"id", "61"},
          {"cambio", "000125"},
          {"producto", "Camisa"},
          {"variante", "L"},
          {"cantidad", "1"},
          {"monto", "2000"}},
      Row{{"id", "62"}, {"cambio", "000999"}, {"producto", "Otra"}, {"monto", "1"}},
  };
  return d;
}

// One store, the id it is opened by and the receipt expected. datos is a function, so each store
// is built only when its case runs and no case sees the changes of another.
struct CasoComprobante {
  const char* nombre;
  std::function<Data()> datos;
  const char* id;
  std::string titulo, sub, nota, archivo;
  Filas filas;
};

// Built on the first call and then kept. In filas the cells follow the columns product, quantity,
// unit price, discount and total; the last row holds only a label and the amount. For sale 000123
// the discounted line is 900 less 10 %, 810, and the total 3000 + 810 + 2000 = 5810.
const std::vector<CasoComprobante>& casos() {
  static const std::vector<CasoComprobante> c = {
      {"a sale of three lines by its first line",
       prueba::ventasBase,
       "11",
       "Comprobante de venta Nº 000123",
       "Fecha: 05/03/2025   ·   Pago: Efectivo",
       std::string(kNoFiscal),
       "comprobante_000123.pdf",
       {{"Yerba", "2", "$ 1.500", "", "$ 3.000"},
        {"Azúcar", "1", "$ 900", "10 %", "$ 810"},
        {"Café", "1", "$ 2.000", "", "$ 2.000"},
        {"TOTAL", "", "", "", "$ 5.810"}}},
      {"the same sale by its second line",
       prueba::ventasBase,
       "12",
       "Comprobante de venta Nº 000123",
       "Fecha: 05/03/2025   ·   Pago: Efectivo",
       std::string(kNoFiscal),
       "comprobante_000123.pdf",
       {{"Yerba", "2", "$ 1.500", "", "$ 3.000"},
        {"Azúcar", "1", "$ 900", "10 %", "$ 810"},
        {"Café", "1", "$ 2.000", "", "$ 2.000"},
        {"TOTAL", "", "", "", "$ 5.810"}}},
      {"a line without grupo stands alone though it shares the number",
       prueba::ventasBase,
       "20",
       "Comprobante de venta Nº 000123",
       "Fecha: 05/03/2025   ·   Pago: Efectivo",
       std::string(kNoFiscal),
       "comprobante_000123.pdf",
       {{"Suelto", "1", "$ 100", "", "$ 100"}, {"TOTAL", "", "", "", "$ 100"}}},
      {"by the kilo",
       prueba::ventasBase,
       "30",
       "Comprobante de venta Nº 000124",
       "Fecha: 05/03/2025   ·   Pago: Efectivo",
       std::string(kNoFiscal),
       "comprobante_000124.pdf",
       {{"Queso", "1,25 kg", "$ 8.000 /kg", "", "$ 10.000"}, {"TOTAL", "", "", "", "$ 10.000"}}},
      {"without a number: a hyphen, and the file named by the date",
       [] {
         // With an empty number the title shows a hyphen, and the file name falls back to the
         // sale's date, 2025-03-05, as 20250305. The customer is added to the subtitle only when
         // the line has one.
         Data d;
         d.rowsMut("ventas") = {
             con(lineaVenta("7", "", "Pan", "1", "50", "50"), {{"cliente", "Ana"}})};
         return d;
       },
       "7",
       "Comprobante de venta Nº -",
       "Fecha: 05/03/2025   ·   Pago: Efectivo   ·   Cliente: Ana",
       std::string(kNoFiscal),
       "comprobante_20250305.pdf",
       {{"Pan", "1", "$ 50", "", "$ 50"}, {"TOTAL", "", "", "", "$ 50"}}},
      {"voided: the void note instead of the non-fiscal one",
       [] {
         Data d;
         d.rowsMut("ventas") = {
             con(lineaVenta("7", "000001", "Pan", "1", "50", "50"),
                 {{"anulada", "2025-03-05"}, {"motivo_anula", "Error de carga"}})};
         return d;
       },
       "7",
       "Comprobante de venta Nº 000001",
       "Fecha: 05/03/2025   ·   Pago: Efectivo",
       "VENTA ANULADA el 05/03/2025. Error de carga",
       "comprobante_000001.pdf",
       {{"Pan", "1", "$ 50", "", "$ 50"}, {"TOTAL", "", "", "", "$ 50"}}},
      {"VAT stamped while the company is a registered payer",
       [] {
         // The price includes the tax: at 21 %, 1210 / 1.21 = 1000 net, so 210 of it is VAT. The
         // sentence goes before the non-fiscal note and does not replace it.
         Data d;
         d.Config.empresa.IVA = "Responsable inscripto";
         d.rowsMut("ventas") = {
             con(lineaVenta("7", "000001", "Pan", "1", "1210", "1210"), {{"_iva", "21"}})};
         return d;
       },
       "7",
       "Comprobante de venta Nº 000001",
       "Fecha: 05/03/2025   ·   Pago: Efectivo",
       "Precios con IVA incluido · IVA contenido $ 210. " + std::string(kNoFiscal),
       "comprobante_000001.pdf",
       {{"Pan", "1", "$ 1.210", "", "$ 1.210"}, {"TOTAL", "", "", "", "$ 1.210"}}},
      {"VAT stamped but the company no longer registered: no VAT sentence",
       [] {
         // The same stamped line as in the case before, so only the company's condition can take
         // the VAT sentence away.
         Data d;
         d.Config.empresa.IVA = "Monotributista";
         d.rowsMut("ventas") = {
             con(lineaVenta("7", "000001", "Pan", "1", "1210", "1210"), {{"_iva", "21"}})};
         return d;
       },
       "7",
       "Comprobante de venta Nº 000001",
       "Fecha: 05/03/2025   ·   Pago: Efectivo",
       std::string(kNoFiscal),
       "comprobante_000001.pdf",
       {{"Pan", "1", "$ 1.210", "", "$ 1.210"}, {"TOTAL", "", "", "", "$ 1.210"}}},
      {"an even exchange: what came back negative, what goes, no difference",
       [] { return conCambio("5000"); },
       "50",
       "Cambio Nº 000125",
       "Cambio de la venta Nº 000123   ·   Fecha: 05/03/2025   ·   Pago: sin diferencia",
       std::string(kNoFiscal),
       "comprobante_000125.pdf",
       {{"Trae: Yerba", "2", "", "", "-$ 3.000"},
        {"Trae: Camisa · L", "1", "", "", "-$ 2.000"},
        {"Se lleva: Remera · M", "1", "$ 5.000", "", "$ 5.000"},
        {"SIN DIFERENCIA", "", "", "", "$ 0"}}},
      {"an exchange the customer pays for, voided",
       [] {
         // Taking 6000 against 5000 brought back leaves 1000 to pay, so the subtitle names the
         // method where the even exchange says there is no difference. Voiding changes the note,
         // which speaks of an exchange and not of a sale, while the rows and the amount stay.
         Data d = conCambio("6000");
         d.rowsMut("ventas").back().set("anulada", "2025-03-06");
         d.rowsMut("ventas").back().set("motivo_anula", "Se arrepintió");
         return d;
       },
       "50",
       "Cambio Nº 000125",
       "Cambio de la venta Nº 000123   ·   Fecha: 05/03/2025   ·   Pago: Efectivo",
       "CAMBIO ANULADO el 06/03/2025. Se arrepintió",
       "comprobante_000125.pdf",
       {{"Trae: Yerba", "2", "", "", "-$ 3.000"},
        {"Trae: Camisa · L", "1", "", "", "-$ 2.000"},
        {"Se lleva: Remera · M", "1", "$ 6.000", "", "$ 6.000"},
        {"DIFERENCIA A PAGAR", "", "", "", "$ 1.000"}}},
      {"a stored number with quotes and a line break: the file name stays one safe word",
       [] {
         // The title keeps the number as stored. The file name goes between quotes in a response
         // header, where a quote or a line break would end it: here the quote is dropped, and the
         // line break and the colon with its blank each leave one underscore.
         Data d;
         d.rowsMut("ventas") = {lineaVenta("7", "12\"3\r\nX: y", "Pan", "1", "50", "50")};
         return d;
       },
       "7",
       "Comprobante de venta Nº 12\"3\r\nX: y",
       "Fecha: 05/03/2025   ·   Pago: Efectivo",
       std::string(kNoFiscal),
       "comprobante_123_X_y.pdf",
       {{"Pan", "1", "$ 50", "", "$ 50"}, {"TOTAL", "", "", "", "$ 50"}}},
      {"a repeated id: the first row is the anchor",
       [] {
         // The new row repeats id 13 with number 999999 and an empty grupo. The title and file
         // name come from the first row with that id, yet the repeated row is still listed and
         // counted: 5810 + 1 = 5811.
         Data d = prueba::ventasBase();
         d.rowsMut("ventas").push_back(
             con(lineaVenta("13", "999999", "Otro", "1", "1", "1"), {{"grupo", ""}}));
         return d;
       },
       "13",
       "Comprobante de venta Nº 000123",
       "Fecha: 05/03/2025   ·   Pago: Efectivo",
       std::string(kNoFiscal),
       "comprobante_000123.pdf",
       {{"Yerba", "2", "$ 1.500", "", "$ 3.000"},
        {"Azúcar", "1", "$ 900", "10 %", "$ 810"},
        {"Café", "1", "$ 2.000", "", "$ 2.000"},
        {"Otro", "1", "$ 1", "", "$ 1"},
        {"TOTAL", "", "", "", "$ 5.811"}}},
  };
  return c;
}

TEST(Comprobante, DocumentOfTheSaleRows) {
  for (const auto& c : casos()) {
    SCOPED_TRACE(c.nombre);
    Data d = c.datos();
    auto r = armarComprobante(d, d.Config, c.id);
    // The result is dereferenced below, so a missing receipt has to end the test here.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->doc.Titulo, c.titulo);
    EXPECT_EQ(r->doc.Sub, c.sub);
    EXPECT_EQ(r->doc.Nota, c.nota);
    EXPECT_EQ(r->archivo, c.archivo);
    EXPECT_EQ(r->doc.Filas, c.filas);
    // The headings are the same for sales and exchanges; cells that do not apply are left empty
    // rather than dropped, so each row keeps five.
    EXPECT_EQ(r->doc.Cols,
              (std::vector<std::string>{"Producto", "Cantidad", "Precio unit.", "Desc.", "Total"}));
    // One flag per column, in the order of Cols: false only for the product.
    EXPECT_EQ(r->doc.Der, (std::vector<bool>{false, true, true, true, true}));
    EXPECT_TRUE(r->doc.Ancho);
  }
}

TEST(Comprobante, OpenedByAnyLineTheBytesAreTheSame) {
  Data d = prueba::ventasBase();
  auto a = armarComprobante(d, d.Config, "11"), b = armarComprobante(d, d.Config, "13");
  ASSERT_TRUE(a && b);
  // Comparing bytes also needs makePDF to repeat itself for equal documents; a time of day or a
  // random id written into the file would break this test and the route's.
  EXPECT_EQ(makePDF(a->doc), makePDF(b->doc));
}

TEST(Comprobante, UnknownOrEmptyIdGivesNone) {
  Data d = prueba::ventasBase();
  EXPECT_FALSE(armarComprobante(d, d.Config, "99").has_value());
  EXPECT_FALSE(armarComprobante(d, d.Config, "").has_value());
  // A row without id is not found by the empty id either.
  d.rowsMut("ventas").push_back(Row{{"producto", "x"}});
  EXPECT_FALSE(armarComprobante(d, d.Config, "").has_value());
}

// A closed year's view gives the rows; the brand, the VAT condition and the
// current-account method are today's.
TEST(Comprobante, RowsFromTheStoreGivenSettingsFromTheLiveOne) {
  Data vista;
  // Here only to be caught: this name would show in the footer or the heading if the settings were
  // read from the view instead of the second argument.
  vista.Config.negocio = "Nombre viejo";
  vista.rowsMut("ventas") = {
      con(lineaVenta("7", "000001", "Pan", "1", "1210", "1210"), {{"_iva", "21"}})};
  Config vivo;
  vivo.negocio = "Kiosco";
  vivo.empresa.IVA = "Responsable inscripto";
  vivo.empresa.Pie = "Alias: kiosco.mp";
  // The settings hold the logo as base64, while the document must hold the decoded bytes. The
  // second escape ends at the l, which is not a hexadecimal digit, so the text is two bytes and
  // the word.
  vivo.empresa.Logo = platform::base64Encode("\xFF\xD8logo");
  vivo.empresa.LogoW = 60;
  vivo.empresa.LogoH = 20;
  auto r = armarComprobante(vista, vivo, "7");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->doc.PieIzq, "Kiosco");
  EXPECT_EQ(r->doc.Encabezado, (std::vector<std::string>{"Kiosco", "Responsable inscripto"}));
  EXPECT_EQ(r->doc.PieEmpresa, "Alias: kiosco.mp");
  EXPECT_EQ(r->doc.Logo, "\xFF\xD8logo");
  // The rate comes from the view's line and the condition from the live settings; the sentence
  // needs both. 21 % contained in 1210 is 210.
  EXPECT_TRUE(r->doc.Nota.starts_with("Precios con IVA incluido · IVA contenido $ 210. "));
}

TEST(CambioResumen, DifferenceTexts) {
  // The label tells which way the money goes, so the amount never carries a sign: -500 is shown as
  // $ 500. Cents appear only when there are some, as in $ 500,50.
  struct {
    const char* nombre;
    double dif;
    const char* medio;
    const char* etiqueta;
    const char* monto;
  } casos[] = {
      {"no difference under half a cent", 0.004, "Efectivo", "SIN DIFERENCIA", "$ 0"},
      {"the customer pays", 1000, "Efectivo", "DIFERENCIA A PAGAR", "$ 1.000"},
      {"in favour on the account method, any case", -500, "CUENTA CORRIENTE",
       "DIFERENCIA A FAVOR (en la cuenta)", "$ 500"},
      {"given back", -500.5, "Efectivo", "DIFERENCIA A DEVOLVER", "$ 500,50"},
  };
  for (const auto& c : casos) {
    // Only the difference and the method are set, as the wording is expected to follow from these
    // two.
    cambioRes r;
    r.Dif = c.dif;
    r.Medio = c.medio;
    // The argument is the name of the account method in the settings. It is compared without
    // regard to case, or a store with CUENTA CORRIENTE would be told to hand the money back.
    auto [e, m] = r.difTxt("Cuenta corriente");
    EXPECT_EQ(e, c.etiqueta) << c.nombre;
    EXPECT_EQ(m, c.monto) << c.nombre;
  }
}

TEST(CambioResumen, OnlyForExchangeSalesWithTheirReturnRows) {
  // Chosen to leave 5500.004 - 5000 = 500.004, which must come out as 500.
  Data d = conCambio("5500.004");
  // A reference into the table, so no row may be added to it while this is in use.
  const Row& cambio = d.rows("ventas").back();
  auto r = cambioResumen(d, cambio, {&cambio});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->De, "000123");
  // Stops the test before Trajo[1] is read. Two, not three: the row of 000999 is left out.
  ASSERT_EQ(r->Trajo.size(), 2u);
  EXPECT_EQ(r->Trajo[1].get("producto"), "Camisa");
  EXPECT_DOUBLE_EQ(r->Valor, 5000);
  EXPECT_DOUBLE_EQ(r->Dif, 500);  // to cents
  EXPECT_EQ(r->Medio, "Efectivo");
  EXPECT_TRUE(r->Activo);

  const Row& comun = d.rows("ventas").front();
  EXPECT_FALSE(cambioResumen(d, comun, {&comun}));
  // Marked only by cambio_id, without a number: no return rows, nothing brought back.
  Row solo =
      con(lineaVenta("9", "", "Pan", "1", "100", "100"), {{"cambio_id", "11"}, {"anulada", " x "}});
  // With nothing brought back the whole 100 is the difference. anulada holds " x ", not a date: a
  // mark that is not blank is enough for Activo to be false.
  auto s = cambioResumen(d, solo, {&solo});
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->Trajo.empty());
  EXPECT_DOUBLE_EQ(s->Dif, 100);
  EXPECT_FALSE(s->Activo);
}

// --- The route ---------------------------------------------------------------

struct Rutas : prueba::Marco {
  Rutas() {
    // This replaces the whole store, users included, so it has to come before the users are added.
    s.D = prueba::ventasBase();
    for (auto [login, rol] :
         {std::pair{"caja", "cajero"}, {"depo", "deposito"}, {"mira", "consulta"}}) {
      usuario(login, rol);
      // Each login gets a session of its own, kept as a ready cookie header so that a test picks
      // the role by the login's name.
      cookies[login] = "zqx=" + sesion(login);
    }
    registrarRutasComprobante(*a, *r);
  }
  std::unique_ptr<Respuesta> get(const std::string& login, const std::string& destino) {
    // A login that was not set up gives an empty cookie here, not an error, so a mistyped name
    // looks like a visitor without a session.
    return pedir("GET", destino, {{"Cookie", cookies[login]}});
  }
  std::map<std::string, std::string> cookies;
};

TEST(ComprobanteRuta, PdfInlineWithItsFileName) {
  Rutas m;
  auto w = m.get("caja", "/comprobante/12");
  ASSERT_EQ(w->status(), 200);
  EXPECT_EQ(w->get("Content-Type"), "application/pdf");
  EXPECT_EQ(w->get("Content-Disposition"), "inline; filename=\"comprobante_000123.pdf\"");
  // Built again from the same store and compared byte by byte with the answer. The sale is opened
  // by its second line, while the file is named by the sale's number.
  auto c = armarComprobante(m.s.D, m.s.D.Config, "12");
  EXPECT_EQ(w->escrito(), makePDF(c->doc));
  EXPECT_EQ(w->get("X-Frame-Options"), "DENY");
}

TEST(ComprobanteRuta, RefusalsAndUnknownIds) {
  Rutas m;
  struct {
    const char* login;
    const char* destino;
    int status;
    const char* texto;
  } casos[] = {
      {"depo", "/comprobante/11", 403, "No tenés permiso"},
      {"depo", "/ticket/11", 403, "No tenés permiso"},
      {"mira", "/comprobante/11", 403, "No tenés permiso"},
      {"mira", "/ticket/11", 403, "No tenés permiso"},
      {"caja", "/comprobante/99", 404, "No encontramos eso"},
      {"caja", "/ticket/99", 404, "No encontramos eso"},
      {"caja", "/comprobante/", 404, "No encontramos eso"},
      {"caja", "/ticket/", 404, "No encontramos eso"},
  };
  for (const auto& c : casos) {
    auto w = m.get(c.login, c.destino);
    EXPECT_EQ(w->status(), c.status) << c.login << " " << c.destino;
    EXPECT_NE(w->escrito().find(c.texto), std::string::npos) << c.login << " " << c.destino;
  }
  auto w = m.get("caja", "/comprobante/99");
  EXPECT_NE(w->escrito().find("de un año ya cerrado (está en Sistema → Años cerrados)."),
            std::string::npos);
}

// The document is built and written under the read lock: while a writer
// holds the store, the handler waits, and answers once it lets go.
TEST(ComprobanteRuta, TheReadLockIsHeldWhileAnswering) {
  using Handler = void (*)(App&, Respuesta&, Pedido&, const User&);
  // The handlers are called directly, without the router, so the test controls the lock and the
  // user; the casts fix one pointer type for both.
  for (Handler h : {Handler(comprobante), Handler(ticket)}) {
    Rutas m;
    // A copy taken before the lock, so the thread below reads nothing of the store on the way into
    // the handler.
    User caja = m.s.D.Users.front();
    Respuesta w;
    Pedido p = Pedido::desde("GET", "/x/11");
    // The router would fill this in from the path; the path given above matches no route and does
    // not matter.
    p.params["id"] = "11";
    m.s.mu.Lock();
    auto listo = std::async(std::launch::async, [&] { h(*m.a, w, p, caja); });
    // A handler that took no lock would be ready well within this time. It must stay an EXPECT: an
    // early return would leave the lock held while the future's destructor waits for the handler,
    // and the test would hang.
    EXPECT_EQ(listo.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    m.s.mu.Unlock();
    // Waits for the handler to end, so w is no longer being written when its status is read.
    listo.get();
    EXPECT_EQ(w.status(), 200);
  }
}

}  // namespace
}  // namespace tarvelo
