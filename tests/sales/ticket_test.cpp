// The printable ticket: the page written from the sale rows, and its route.
#include "sales/ticket.h"

#include <gtest/gtest.h>

#include "platform/base64.h"
#include "sales/rutas_comprobante.h"
#include "tests/sales/venta_fixture.h"
#include "tests/web/marco.h"

namespace tarvelo {
namespace {

using prueba::con;
using prueba::lineaVenta;

// Goes from an id to the sale's lines and from them to the page. An id without a sale records a
// failure and gives an empty page, so the empty optional is not dereferenced and the remaining
// cases still run.
std::string pagina(const Data& d, const char* id) {
  auto v = lineasDeVenta(d, id);
  EXPECT_TRUE(v.has_value()) << id;
  return v ? paginaTicket(d, *v) : "";
}

// The base sales plus one cashier with the given name. The login is stored as "Caja", yet the
// blank-name case expects "caja", so the page must not print this field as it stands.
Data conUsuario(std::string nombre) {
  Data d = prueba::ventasBase();
  User u;
  u.ID = 1;
  u.Usuario = "Caja";
  u.Nombre = std::move(nombre);
  u.Rol = "cajero";
  d.Users.push_back(u);
  return d;
}

// One page and what it must show. The data is a function, so each case builds its own document
// when it runs and changes made for one case do not reach another.
struct CasoTicket {
  const char* nombre;
  std::function<Data()> datos;
  const char* id;
  // Texts that must appear in the page and texts that must not; an empty list checks nothing.
  std::vector<std::string> tiene, noTiene;
};

// Texts are looked up separately, so their order in the page is not checked. Where two rows must
// follow each other, one string holds both with the line break between them. In the first case 2 x
// 1.500 is 3.000, while 1 x 900 comes to 810 and the "10 %" behind it must stay off the page; the
// total of 5.810 includes 2.000 from lines not matched here.
TEST(Ticket, PageOfTheSaleRows) {
  const CasoTicket casos[] = {
      {"a plain sale: 80 mm, number, date with time, who served, lines, total, notes",
       [] { return conUsuario("Caja Uno"); },
       "12",
       {"<title>Ticket 000123</title>", "<link rel=\"icon\" href=\"/favicon.ico\">",
        "@page{size:80mm auto;margin:0}", "body{width:80mm;", "\"Courier New\",monospace",
        "hr{border:0;border-top:1px dashed #000;margin:6px 0}",
        "<div class=\"c b\" style=\"font-size:15px\">Kiosco Ñandú</div>",
        "<div class=\"b\">Comprobante Nº 000123</div>", "<div>Fecha: 05/03/2025 14:07</div>",
        "<div>Te atendió: Caja Uno</div>",
        "<tr><td colspan=\"2\">Yerba</td></tr>\n<tr><td>2 x $ 1.500</td><td class=\"r\">$ "
        "3.000</td></tr>",
        "<tr><td>1 x $ 900</td><td class=\"r\">$ 810</td></tr>",
        "<div class=\"r b\">TOTAL: $ 5.810</div>", "<div>Pago: Efectivo</div>",
        "<div class=\"c\">Comprobante no fiscal. No válido como factura.</div>",
        "<div class=\"c\" style=\"font-size:10px;margin-top:6px\">Tarvelo",
        "onclick=\"window.print()\">🖨 Imprimir</button>",
        "window.addEventListener(\"load\",function(){setTimeout(function(){window.print()},150)})",
        "@media print{button{display:none}}"},
       {"Cliente:", "ANULADA", "IVA contenido", "<img", "10 %"}},
      {"58 mm only for exactly 58",
       [] {
         Data d = prueba::ventasBase();
         d.Config.ticket_ancho = "58";
         return d;
       },
       "11",
       {"@page{size:58mm auto;margin:0}", "body{width:58mm;"},
       {"80mm"}},
      {"any other width setting is 80 mm",
       [] {
         Data d = prueba::ventasBase();
         // The leading blank is the point: the setting is compared as stored, without trimming, so
         // this is not 58 and falls to 80 mm.
         d.Config.ticket_ancho = " 58";
         return d;
       },
       "11",
       {"@page{size:80mm auto;margin:0}"},
       {"58mm"}},
      {"a user without a name is shown by login as stored",
       [] { return conUsuario("  "); },
       "11",
       {"<div>Te atendió: caja</div>"},
       {}},
      {"TicketSinAtendio leaves out who served",
       [] {
         Data d = conUsuario("Caja Uno");
         d.Config.ticket_sin_atendio = true;
         return d;
       },
       "11",
       {},
       {"Te atendió"}},
      {"a back-dated sale shows the date without a time",
       [] {
         Data d = prueba::ventasBase();
         // Entered ten minutes into the day after the sale's date of 05/03/2025, so the hour
         // belongs to another day and must not be printed beside it. Every row is changed,
         // whichever line the page reads the time from.
         for (auto& r : d.rowsMut("ventas")) r.set("cargado_en", "2025-03-06 00:10:00");
         return d;
       },
       "11",
       {"<div>Fecha: 05/03/2025</div>"},
       {"00:10"}},
      {"by the kilo: no blank before /kg",
       prueba::ventasBase,
       "30",
       {"<td>1,25 kg x $ 8.000/kg</td><td class=\"r\">$ 10.000</td>"},
       {}},
      {"voided: the void line without reason, and still the non-fiscal line",
       [] {
         Data d = prueba::ventasBase();
         d.rowsMut("ventas")[0].set("anulada", "2025-03-05");
         // Set only so that the page can be checked for leaving it out.
         d.rowsMut("ventas")[0].set("motivo_anula", "Error de carga");
         return d;
       },
       "11",
       {"<div class=\"c b\">VENTA ANULADA el 05/03/2025</div>",
        "Comprobante no fiscal. No válido como factura."},
       {"Error de carga"}},
      {"an exchange",
       [] {
         Data d = prueba::ventasBase();
         // The item taken, in a sale of its own that points back to 000123 through cambio_de.
         d.rowsMut("ventas").push_back(
             con(lineaVenta("50", "000125", "Remera", "1", "3000", "3000"),
                 {{"variante", "M"}, {"cambio_de", "000123"}}));
         // Replaces the whole table, so this is the only return. It is tied to the exchange by
         // cambio 000125, and its 3000 against the 3000 of the item taken leaves 0, which is what
         // selects the "SIN DIFERENCIA" wording.
         d.rowsMut("devoluciones") = {Row{{"id", "60"},
                                          {"cambio", "000125"},
                                          {"producto", "Yerba"},
                                          {"cantidad", "2"},
                                          {"monto", "3000"}}};
         return d;
       },
       "50",
       {"<div class=\"b\">CAMBIO Nº 000125</div>", "<div>Cambio de la venta Nº 000123</div>",
        "<tr><td colspan=\"2\">Trae: Yerba</td></tr>\n<tr><td>2</td><td class=\"r\">-$ "
        "3.000</td></tr>",
        "<tr><td colspan=\"2\">Se lleva: Remera · M</td></tr>",
        "<div class=\"r b\">SIN DIFERENCIA: $ 0</div>", "<div>Pago: sin diferencia</div>"},
       {"TOTAL:", "Comprobante Nº"}},
      {"markup in a customer, a product and the company data shows as text",
       [] {
         // Markup goes in through four fields, two of the settings and two of the sale row, since
         // each is written at a different place in the page.
         Data d = prueba::ventasBase();
         d.Config.negocio = "<i>K</i>";
         d.Config.empresa.Pie = "Alias & <b>";
         d.rowsMut("ventas")[0].set("cliente", "<b>Ana</b>");
         d.rowsMut("ventas")[0].set("producto", "<script>alert(1)</script>");
         return d;
       },
       "11",
       {"<div>Cliente: &lt;b&gt;Ana&lt;/b&gt;</div>", "&lt;script&gt;alert(1)&lt;/script&gt;",
        "&lt;i&gt;K&lt;/i&gt;", "<div class=\"c\">Alias &amp; &lt;b&gt;</div>"},
       {"<b>Ana", "<script>alert", "<i>K"}},
      {"a logo of pure base64 is shown, VAT as the receipt says",
       [] {
         Data d = prueba::ventasBase();
         // The escape \xD8 ends at the j because j is no hex digit; a letter from a to f there
         // would be read as part of the number.
         d.Config.empresa.Logo = platform::base64Encode("\xFF\xD8jpeg");
         d.Config.empresa.IVA = "Responsable inscripto";
         // The expected VAT text stops after the currency sign, so this case checks that the line
         // is there and not its amount.
         d.rowsMut("ventas")[0].set("_iva", "21");
         return d;
       },
       "11",
       {"<img alt=\"\" src=\"data:image/jpeg;base64," + platform::base64Encode("\xFF\xD8jpeg") +
            "\" style=\"max-width:100%;max-height:70px\">",
        "<div class=\"r\" style=\"font-size:10.5px\">Precios con IVA incluido · IVA contenido $ "},
       {}},
      {"a logo text that is not base64 is left out",
       [] {
         Data d = prueba::ventasBase();
         // The quote would close the src attribute and turn the rest into an attribute of its own.
         // Quotes, blanks and parentheses are outside the base64 alphabet, so the whole image is
         // dropped.
         d.Config.empresa.Logo = "x\" onerror=\"alert(1)";
         return d;
       },
       "11",
       {},
       {"<img", "onerror"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The document is a temporary that lives until pagina returns, long enough because the page
    // comes back as its own string.
    std::string h = pagina(c.datos(), c.id);
    for (const auto& t : c.tiene) EXPECT_NE(h.find(t), std::string::npos) << t << "\n" << h;
    for (const auto& t : c.noTiene) EXPECT_EQ(h.find(t), std::string::npos) << t << "\n" << h;
  }
}

TEST(TicketRuta, FramedOnlyBySameOriginPagesOthersStayDenied) {
  prueba::Marco m;
  // Assigned whole, so it comes before the user and the session; done later it would replace what
  // they had put in the document.
  m.s.D = prueba::ventasBase();
  m.usuario("caja", "cajero");
  std::string cookie = "zqx=" + m.sesion("caja");
  registrarRutasComprobante(*m.a, *m.r);
  auto t = m.pedir("GET", "/ticket/11", {{"Cookie", cookie}});
  ASSERT_EQ(t->status(), 200);
  EXPECT_EQ(t->get("Content-Type"), "text/html; charset=utf-8");
  // Both headers must be relaxed together: browsers that know frame-ancestors go by it and ignore
  // X-Frame-Options, while older ones know only the latter.
  EXPECT_EQ(t->get("X-Frame-Options"), "SAMEORIGIN");
  EXPECT_EQ(t->get("Content-Security-Policy"), "frame-ancestors 'self'");
  EXPECT_TRUE(t->escrito().starts_with("<!DOCTYPE html>"));
  // /ticket/99 is among these, so the path alone must not loosen the headers.
  for (const char* otra : {"/comprobante/11", "/ticket/99", "/t/ventas", "/"}) {
    auto w = m.pedir("GET", otra, {{"Cookie", cookie}});
    EXPECT_EQ(w->get("X-Frame-Options"), "DENY") << otra;
    EXPECT_EQ(w->get("Content-Security-Policy"), "frame-ancestors 'none'") << otra;
  }
}

}  // namespace
}  // namespace tarvelo
