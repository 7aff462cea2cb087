/*
 * Checks the page of a single quote at two levels: the record assembled for it and the HTML served
 * for it. One shop holds quotes in the situations the page tells apart, such as pending, accepted,
 * rejected and expired, with and without a discount or a WhatsApp number. The record is built
 * directly under the read lock, while pages are requested by path with a session, so rights and
 * status codes count there. Some tests change stored rows or settings and ask again, which can't
 * disturb the others because each test builds a shop of its own.
 */
#include "sales/presu_ver.h"

#include <gtest/gtest.h>

#include "presu_fixture.h"
#include "store/candado.h"
#include "store/formats.h"

namespace tarvelo::prueba {
namespace {

// The order of the quotes matters: tests reach into the table by position, with 0001 at index 0
// and 0003 at index 2. Beto has no number on file and 0004 has no customer, the two cases in which
// the page says that the recipient is chosen on sending.
struct VerPresu : TiendaPresu {
  VerPresu() {
    s.D.Config.negocio = "Almacén Sur";
    agregar("clientes", {{"nombre", "Ana"}, {"whatsapp", "351 555-1234"}});
    agregar("clientes", {{"nombre", "Beto"}});
    presu(lineaPresu("0001", "Yerba", "3", "100", "270", {{"descuento", "10"}}));
    presu(lineaPresu("0002", "Sal", "2", "50", "100", {{"cliente", "Beto"}}));
    presu(lineaPresu("0003", "Sal", "1", "500", "500",
                     {{"estado", "Aceptado"}, {"venta", "000123"}, {"venta_id", "77"}}));
    presu(lineaPresu("0004", "Sal", "1", "500", "500",
                     {{"estado", "Rechazado"}, {"motivo_rechazo", "caro"}, {"cliente", ""}}));
    presu(lineaPresu("0005", "Sal", "1", "500", "500", {{"valido_hasta", "2025-03-06"}}));
  }
  PresuVerData datos(std::string_view nro, std::string_view login = "admin",
                     std::string_view hecho = "") {
    // The lock covers both the look-up of the rows and the building of the record, since presuRows
    // reads the live table.
    LecturaGuard g(s.mu);
    return armarPresuVer(s, user(login), presuRows(s.D, nro), today(), hecho);
  }
  std::string pagina(std::string_view nro, const std::string& tok, int* status = nullptr) {
    auto w = get(tok, "/presupuestos/" + std::string(nro));
    if (status) *status = w->status();
    return w->escrito();
  }
};

bool tiene(const std::string& h, std::string_view x) { return h.find(x) != std::string::npos; }

TEST(PresuVer, RecordFieldByField) {
  VerPresu t;
  PresuVerData d = t.datos("0001", "vero", "abcd1234");
  EXPECT_EQ(d.F.Nro, "0001");
  EXPECT_EQ(d.F.Estado, "Pendiente");
  // 3 units at 100 make 300, and 10 % off is 30, which leaves the 270 stored in the row.
  EXPECT_DOUBLE_EQ(d.Subtotal, 300);
  EXPECT_DOUBLE_EQ(d.DescMonto, 30);
  EXPECT_DOUBLE_EQ(d.F.Total, 270);
  EXPECT_FALSE(d.RI);
  EXPECT_DOUBLE_EQ(d.IVA, 0);
  EXPECT_TRUE(d.CanVender);
  EXPECT_TRUE(d.CanEditar);
  EXPECT_TRUE(d.CanCopiar);
  EXPECT_TRUE(d.CanVentas);
  EXPECT_TRUE(d.HasWA);
  // The number on file, "351 555-1234", keeps its digits and gains 549 in front. Lengths here are
  // in bytes: the 57 of the text below stand for 55 characters, as º and é take two each.
  EXPECT_EQ(d.WA.substr(0, 33), "https://wa.me/5493515551234?text=");
  EXPECT_EQ(d.Texto.substr(0, 57), "Hola Ana, te paso el presupuesto Nº 0001 de Almacén Sur");
  EXPECT_EQ(d.Hecho, "abcd1234");
  EXPECT_EQ(d.Usuario, "vero");

  // Tokens: 8 to 40 lower-case letters or digits.
  for (const char* malo :
       {"abc1234", "Abcd1234", "abcd-1234", "a12345678901234567890123456789012345678901"})
    EXPECT_EQ(t.datos("0001", "vero", malo).Hecho, "") << malo;
  // Forty is still accepted; a token that breaks the rule is dropped to an empty string without an
  // error.
  EXPECT_EQ(t.datos("0001", "vero", std::string(40, 'z')).Hecho, std::string(40, 'z'));

  // Customers are matched ignoring case; one without a number gives an unaddressed link.
  t.s.D.rowsMut("presupuestos")[0].set("cliente", "ANA");
  EXPECT_TRUE(t.datos("0001").HasWA);
  PresuVerData b = t.datos("0002");
  EXPECT_FALSE(b.HasWA);
  EXPECT_EQ(b.WA.substr(0, 20), "https://wa.me/?text=");
}

// State and right both have to allow an action. Even admin can't sell or edit an accepted or
// rejected quote, just copy it; an expired one still allows all three; and mira gets none of them,
// even on a pending quote.
TEST(PresuVer, ActionsByStateAndRight) {
  VerPresu t;
  struct Caso {
    const char* nro;
    const char* login;
    bool vender, editar, copiar;
  };
  const Caso casos[] = {
      {"0001", "admin", true, true, true},   {"0005", "vero", true, true, true},
      {"0003", "admin", false, false, true}, {"0004", "admin", false, false, true},
      {"0001", "mira", false, false, false},
  };
  for (const Caso& c : casos) {
    PresuVerData d = t.datos(c.nro, c.login);
    EXPECT_EQ(d.CanVender, c.vender) << c.nro << " " << c.login;
    EXPECT_EQ(d.CanEditar, c.editar) << c.nro << " " << c.login;
    EXPECT_EQ(d.CanCopiar, c.copiar) << c.nro << " " << c.login;
  }
  // An accepted quote offers only Copiar, the PDF and WhatsApp.
  const std::string h = t.pagina("0003", t.admin);
  EXPECT_TRUE(tiene(h, "📄 Copiar"));
  EXPECT_TRUE(tiene(h, "href=\"/presupuestos/0003/pdf\""));
  EXPECT_TRUE(tiene(h, "Enviar por WhatsApp"));
  EXPECT_FALSE(tiene(h, "Pasar a venta"));
  EXPECT_FALSE(tiene(h, "Editar"));
  EXPECT_FALSE(tiene(h, "id=\"rechazar\""));
  // With no reject button there must be no dialog for it either.
  EXPECT_FALSE(tiene(h, "<dialog"));
  const std::string p = t.pagina("0001", t.admin);
  EXPECT_TRUE(tiene(p, "href=\"/venta?presu=0001\">🛒 Pasar a venta"));
  EXPECT_TRUE(tiene(p, "href=\"/presupuesto?editar=0001\">✏️ Editar"));
  EXPECT_TRUE(tiene(p, "href=\"/presupuesto?copiar=0001\">📄 Copiar"));
  EXPECT_TRUE(tiene(p, "Rechazar el presupuesto 0001"));
  EXPECT_TRUE(tiene(p, "<input type=\"hidden\" name=\"nro\" value=\"0001\">"));
  EXPECT_TRUE(tiene(p, "placeholder=\"Ej: le pareció caro\""));
}

TEST(PresuVer, NotesByStateAndTheWhatsAppNotes) {
  VerPresu t;
  std::string h = t.pagina("0003", t.admin);
  EXPECT_TRUE(tiene(h,
                    "✓ Pasó a venta: <b>Venta 000123</b>. <a href=\"/t/ventas?q=000123\">Ver "
                    "la venta</a> · <a href=\"/comprobante/77\" target=\"_blank\""));
  // Without the sale's row id there is no receipt to link.
  t.s.D.rowsMut("presupuestos")[2].erase("venta_id");
  // The paragraph closing right after the sale link shows that the receipt link is gone, separator
  // included.
  EXPECT_TRUE(tiene(t.pagina("0003", t.admin), "Ver la venta</a></p>"));
  EXPECT_TRUE(tiene(t.pagina("0004", t.admin),
                    "Rechazado: caro. Ya no se puede pasar a venta; para armar uno igual, tocá "
                    "Copiar."));
  EXPECT_TRUE(tiene(t.pagina("0005", t.admin),
                    "Venció el 06/03/2025. Se puede pasar a venta igual: si cambió algún precio, "
                    "te pregunta si mantenés el del presupuesto o cobrás el nuevo. Para darle más "
                    "días, tocá Editar."));
  // A pending quote in force has no note on its state, and Ana's stored number means no WhatsApp
  // note.
  EXPECT_FALSE(tiene(t.pagina("0001", t.admin), "id=\"nota\""));
  EXPECT_FALSE(tiene(t.pagina("0001", t.admin), "id=\"sinwa\""));
  EXPECT_TRUE(tiene(t.pagina("0002", t.admin),
                    "Beto no tiene WhatsApp cargado: al tocar el botón elegís a quién "
                    "mandárselo."));
  EXPECT_TRUE(tiene(t.pagina("0004", t.admin),
                    "Sin cliente: al tocar el botón elegís a quién mandárselo."));
  EXPECT_TRUE(tiene(t.pagina("0001", t.admin),
                    "Armado el 01/03/2025 por vero · válido hasta el <b>16/03/2025</b> · Cliente: "
                    "<b>Ana</b>"));
}

TEST(PresuVer, TotalsAndTheVATLine) {
  VerPresu t;
  std::string h = t.pagina("0001", t.admin);
  EXPECT_TRUE(tiene(h, "<td>Subtotal</td><td class=\"r\">$ 300</td>"));
  // The minus is the character U+2212 and not a hyphen.
  EXPECT_TRUE(tiene(h, "<td>Descuento 10 %</td><td class=\"r\">\u2212$ 30</td>"));
  EXPECT_TRUE(tiene(h, "<td><b>Total</b></td><td class=\"r\"><b>$ 270</b></td>"));
  EXPECT_FALSE(tiene(h, "IVA contenido"));
  // Without a discount the subtotal would repeat the total, so both lines are left out.
  std::string sin = t.pagina("0002", t.admin);
  EXPECT_FALSE(tiene(sin, "Subtotal"));
  EXPECT_FALSE(tiene(sin, "Descuento"));

  // VAT: a stamped row and a registered VAT payer, both.
  t.s.D.rowsMut("presupuestos")[0].set("_iva", "21");
  EXPECT_FALSE(t.datos("0001").RI);
  t.s.D.Config.empresa.IVA = "Responsable inscripto";
  PresuVerData d = t.datos("0001");
  EXPECT_TRUE(d.RI);
  EXPECT_DOUBLE_EQ(d.IVA, 46.86);  // 270 − 270 / 1.21
  EXPECT_TRUE(
      tiene(t.pagina("0001", t.admin),
            "<td>Precios con IVA incluido · IVA contenido</td><td class=\"r\">$ 46,86</td>"));
  // Blanks count as no stamp, so the VAT goes again although the business is still registered.
  t.s.D.rowsMut("presupuestos")[0].set("_iva", "  ");
  EXPECT_FALSE(t.datos("0001").RI);
}

// deposito is refused a quote that exists, with 403. An unknown number, a blank one and "1", which
// isn't padded to "0001", give admin a 404.
TEST(PresuVer, ForbiddenAndNotFoundPages) {
  VerPresu t;
  int st = 0;
  std::string h = t.pagina("0001", t.deposito, &st);
  EXPECT_EQ(st, 403);
  EXPECT_TRUE(tiene(h, "No tenés permiso"));
  EXPECT_TRUE(tiene(h,
                    "Con tu usuario no se puede entrar ahí. Si lo necesitás, pedíselo a quien "
                    "administra el sistema."));
  for (std::string_view n : {"0099", "%20", "1"}) {
    h = t.pagina(n, t.admin, &st);
    EXPECT_EQ(st, 404) << n;
    EXPECT_TRUE(tiene(h, "No encontramos eso")) << n;
    EXPECT_TRUE(tiene(h,
                      "Puede que la dirección esté mal escrita, o que lo que buscás se haya "
                      "borrado o sea de un año ya cerrado (está en Sistema → Años cerrados)."))
        << n;
  }
  EXPECT_EQ(t.get(t.consulta, "/presupuestos/0001")->status(), 200);
}

TEST(PresuVer, MarkupInNamesStaysTextAndTheScriptGetsJSON) {
  VerPresu t;
  t.presu(lineaPresu("0009", "</script><b>x", "1", "10", "10",
                     {{"cliente", "<i>Ana</i>"}, {"usuario", "\"><b>u"}}));
  // The login is changed before the session is opened, as the session is asked for by that name.
  t.s.D.Users[1].Usuario = "</script><b>v";  // the viewer's login reaches the script
  auto tok = t.sesion("</script><b>v");
  const std::string h = t.pagina("0009", tok);
  EXPECT_FALSE(tiene(h, "<b>x"));
  EXPECT_FALSE(tiene(h, "<i>Ana"));
  EXPECT_FALSE(tiene(h, "\"><b>u"));
  EXPECT_TRUE(tiene(h, "&lt;/script&gt;&lt;b&gt;x"));
  EXPECT_TRUE(tiene(h,
                    "id=\"presu-datos\">{\"hecho\":\"\",\"usuario\":\"\\u003c/"
                    "script\\u003e\\u003cb\\u003ev\"}<"));
  // The message shown as text, the link escaped.
  EXPECT_TRUE(tiene(h, "<pre id=\"texto\">Hola &lt;i&gt;Ana&lt;/i&gt;"));
  const std::string hecho = t.get(t.admin, "/presupuestos/0009?hecho=abcd1234")->escrito();
  EXPECT_TRUE(tiene(hecho, "id=\"presu-datos\">{\"hecho\":\"abcd1234\",\"usuario\":\"admin\"}<"));
}

}  // namespace
}  // namespace tarvelo::prueba
