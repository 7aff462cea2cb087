// The sale screen's page record, built over small documents: what reaches the
// page for each role, setting and query.
#include "sales/venta_pantalla.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/clock.h"
#include "sales/firma_precio.h"
#include "sales/venta_catalogo.h"
#include "store/agg.h"
#include "store/users.h"
#include "tests/status_asserts.h"
#include "web/plantillas.h"

namespace tarvelo {
namespace {

// Two photo marks that differ from each other, one for the Remera product and one for its M
// variant, so a test can tell whether an entry shows its own photo or the product's.
constexpr const char* kFoto1 = "0123456789abcdef0123";
constexpr const char* kFoto2 = "fedcba9876543210fedc";

// The name is built from the role, so the user can be recognised in the page record: "cajero"
// gives "u-cajero", which SettingsAndRights reads back.
User de(const char* rol) {
  User u;
  u.Usuario = std::string("u-") + rol;
  u.Rol = rol;
  return u;
}

// The document most tests here share. Its rows are deliberately irregular (stray spaces, mixed
// case, a zero-weight bag, discounts out of range, rows out of order), and the tests rely on exact
// names, positions and amounts. A product added here shifts the indexes used on prods and the
// deProducto numbers, so those expectations have to change with it.
Data tienda() {
  Data d;
  d.Config = defaultConfig();
  auto& p = d.rowsMut("productos");
  p.push_back(Row{{"id", "1"},
                  {"_rev", "4"},
                  {"nombre", "Remera"},
                  {"costo", "1000"},
                  {"precio_manual", "2000"},
                  {"stock_inicial", "1"},
                  {"categoria", " Ropa "},
                  {"_foto", kFoto1},
                  {"codigo", "REM"}});
  // Sold by the kilo, with more decimals of stock than the catalogue keeps, so the rounding shows:
  // 1.23456789 comes out as 1.234568.
  p.push_back(Row{{"id", "2"},
                  {"_rev", "1"},
                  {"nombre", "Almendras"},
                  {"unidad", "Kilo"},
                  {"costo", "48"},
                  {"precio_manual", "70.5"},
                  {"stock_inicial", "1.23456789"}});
  p.push_back(Row{{"id", "3"},
                  {"_rev", "1"},
                  {"nombre", "Bolsa almendras 10kg"},
                  {"alimenta", "Almendras"},
                  {"contenido_kg", "10"},
                  {"costo", "600"},
                  {"stock_inicial", "3"}});
  // The fed product is written with spaces around it and in lower case, and this bag must still be
  // matched to Almendras. It has no initial stock and is listed all the same.
  p.push_back(Row{{"id", "5"},
                  {"_rev", "1"},
                  {"nombre", "Bolsa almendras 5kg"},
                  {"alimenta", " almendras "},
                  {"contenido_kg", "5"},
                  {"costo", "300"}});
  // Names a real product to feed but holds 0 kg, so it stays in the catalogue as a product of its
  // own and is left out of the bags of Almendras.
  p.push_back(Row{{"id", "6"},
                  {"_rev", "1"},
                  {"nombre", "Bolsa vacía"},
                  {"alimenta", "Almendras"},
                  {"contenido_kg", "0"},
                  {"costo", "1"}});
  // Has no category on purpose: the catalogue must file it under "Sin categoría".
  p.push_back(Row{{"id", "4"},
                  {"_rev", "1"},
                  {"nombre", "Envío"},
                  {"tipo", "Servicio"},
                  {"precio_manual", "500"}});
  auto& v = d.rowsMut("variantes");
  // L is stored before M but has the higher _orden1, so a catalogue that kept the order of the
  // rows would fail the order check.
  v.push_back(Row{{"id", "20"},
                  {"producto", "Remera"},
                  {"valor1", "L"},
                  {"_orden1", "2"},
                  {"stock_inicial", "5"},
                  {"codigo", "REM-L"}});
  // The product name differs in case and has a trailing space, yet the variant must still be
  // joined to Remera. It has a photo and no code, the reverse of L, so each fallback can be
  // checked on one of the two.
  v.push_back(Row{{"id", "21"},
                  {"producto", "remera "},
                  {"valor1", "M"},
                  {"_orden1", "1"},
                  {"stock_inicial", "3"},
                  {"_foto", kFoto2}});
  // Stored last but listed first among the variants, because they follow the order of their
  // products and Almendras sorts before Remera.
  v.push_back(Row{{"id", "22"}, {"producto", "Almendras"}, {"valor1", "Tostadas"}});
  auto& c = d.rowsMut("clientes");
  c.push_back(Row{{"id", "30"}, {"nombre", "juan"}, {"descuento", "10"}});
  c.push_back(Row{{"id", "31"}, {"nombre", "Ana"}, {"descuento", "0"}});
  // A discount above 100 is dropped, not cut down to 100: this customer stays in the list of names
  // but gets no entry in cliDesc.
  c.push_back(Row{{"id", "32"}, {"nombre", "Ñoño SA"}, {"descuento", "150"}});
  // Written with a decimal comma; it must be read as 2.5.
  c.push_back(Row{{"id", "33"}, {"nombre", "Beto"}, {"descuento", "2,5"}});
  c.push_back(Row{{"id", "34"}, {"nombre", "ANA"}, {"descuento", "7"}});  // Ana's first row decides
  // Sold 14 days before the pinned 2025-06-15, so it counts for the best sellers, while the Remera
  // sale below is 36 days old and doesn't. That older sale still lowers the stock of M, since
  // stock has no such period.
  d.rowsMut("ventas").push_back(
      Row{{"producto", "Envío"}, {"cantidad", "2"}, {"fecha", "2025-06-01"}});
  d.rowsMut("ventas").push_back(Row{{"producto", "Remera"},
                                    {"variante", "M"},
                                    {"cantidad", "1"},
                                    {"fecha", "2025-05-10"}});  // before the 30 days
  return d;
}

// Holds the clock at noon on 2025-06-15 for as long as it lives. Each test creates it before
// building anything, because the best sellers' period, the default validity of a quote and Hoy all
// depend on the current day.
struct Pantalla {
  platform::ScopedClock reloj{platform::fromLocal(2025, 6, 15, 12, 0, 0)};
  // Builds the page record with a user of the given role. Without the last arguments it is the
  // plain sale screen: an empty query and no quote mode.
  VentaData armar(const Data& d, const char* rol, ConsultaVenta q = {}, bool presu = false) {
    return armarVenta(d, de(rol), q, presu);
  }
  // The role matters here only through whether it may see costs; the aggregates are computed
  // afresh from the document on each call, so a test may change the document between calls.
  CatalogoVenta catalogo(const Data& d, const char* rol) {
    return catalogoVenta(d, agg(d), !rolSinCostos(rol));
  }
};

TEST(ArmarVenta, ProductsThenVariantsWithTheirOwnStockAndPhoto) {
  Pantalla t;
  Data d = tienda();
  CatalogoVenta v = t.catalogo(d, "admin");
  // Name, label, number of variants and owner. The owner is the product's position counted from 1,
  // with 0 for an entry that is no variant: Remera is sixth, so M and L both carry 6, although its
  // index in prods is 5.
  std::vector<std::tuple<std::string, std::string, int, int>> orden;
  for (const auto& p : v.prods) orden.emplace_back(p.nombre, p.etiqueta, p.variantes, p.deProducto);
  EXPECT_EQ(orden, (decltype(orden){{"Almendras", "", 1, 0},
                                    {"Bolsa almendras 10kg", "", 0, 0},
                                    {"Bolsa almendras 5kg", "", 0, 0},
                                    {"Bolsa vacía", "", 0, 0},
                                    {"Envío", "", 0, 0},
                                    {"Remera", "", 2, 0},
                                    {"Almendras", "Tostadas", 0, 1},
                                    {"Remera", "M", 0, 6},
                                    {"Remera", "L", 0, 6}}));
  // From here on entries are picked by index, which relies on the order just checked.
  const ProductoPagina& almendras = v.prods[0];
  EXPECT_TRUE(almendras.kg);
  EXPECT_EQ(almendras.stock, 1.234568);
  EXPECT_EQ(almendras.precio, 70.5);
  ASSERT_EQ(almendras.bolsas.size(), 2u);  // by name; a bag of 0 kg feeds nothing
  EXPECT_EQ(almendras.bolsas[0].nombre, "Bolsa almendras 10kg");
  EXPECT_EQ(almendras.bolsas[1].nombre, "Bolsa almendras 5kg");
  EXPECT_EQ(almendras.bolsas[0].kg, 10);
  EXPECT_EQ(almendras.bolsas[0].stock, 3);
  // A variant of a by-kilo product is sold by the unit, at the product's price, with its stock.
  const ProductoPagina& tostadas = v.prods[6];
  EXPECT_FALSE(tostadas.kg);
  EXPECT_TRUE(tostadas.bolsas.empty());
  EXPECT_EQ(tostadas.precio, 70.5);
  EXPECT_EQ(tostadas.stock, 0);
  const ProductoPagina& remera = v.prods[5];
  EXPECT_EQ(remera.categoria, "Ropa");
  EXPECT_EQ(remera.rev, "4");
  EXPECT_EQ(remera.foto, std::string("/foto/") + kFoto1 + "?m=1");
  // The expected signature is computed while the pinned clock is still in force, so both sides are
  // signed for the same day.
  EXPECT_EQ(remera.firma, firmaPrecio("Remera", 2000));
  EXPECT_EQ(remera.costo, 1000);
  const ProductoPagina& m = v.prods[7];
  EXPECT_EQ(m.stock, 2);  // 3 less the stored sale
  // The code is not inherited as the photo is: M has none of its own and must stay blank instead
  // of answering to the product's REM.
  EXPECT_EQ(m.codigo, "");
  EXPECT_EQ(m.foto, std::string("/foto/") + kFoto2 + "?m=1");  // its own photo
  EXPECT_EQ(m.precio, 2000);
  // The signature covers the product's name and price, not the variant, so entries of one product
  // at one price share it.
  EXPECT_EQ(m.firma, remera.firma);
  // The variant rows carry no _rev here; the revision shown is the product's.
  EXPECT_EQ(m.rev, "4");
  const ProductoPagina& l = v.prods[8];
  EXPECT_EQ(l.codigo, "REM-L");
  EXPECT_EQ(l.stock, 5);
  EXPECT_EQ(l.foto, remera.foto);  // the product's photo
  EXPECT_TRUE(v.prods[4].servicio);
  EXPECT_EQ(v.prods[4].categoria, "Sin categoría");
  EXPECT_EQ(v.top, std::vector<std::string>{"Envío"});
}

// A hidden cost is sent as 0, so the check covers every entry for the roles without costs. For the
// others two known costs suffice to show that the figures get through.
TEST(ArmarVenta, CostsOnlyForRolesThatSeeThem) {
  Pantalla t;
  Data d = tienda();
  for (const char* rol : {"vendedor", "cajero", "deposito"})
    for (const auto& p : t.catalogo(d, rol).prods) EXPECT_EQ(p.costo, 0) << rol << " " << p.nombre;
  for (const char* rol : {"admin", "gerente", "contador"}) {
    CatalogoVenta v = t.catalogo(d, rol);
    EXPECT_EQ(v.prods[0].costo, 48) << rol;
    EXPECT_EQ(v.prods[5].costo, 1000) << rol;
  }
}

// Buttons appear only when there are at least two different categories after trimming. "Ropa" and
// " Ropa" count as one, and blank ones all fall into "Sin categoría", so neither case gets
// buttons. The names sort without regard to case: "bebidas" goes between "Almacén" and "Ropa",
// where a plain byte order would put it after both.
TEST(ArmarVenta, CategoriesButtons) {
  Pantalla t;
  struct Caso {
    const char* nombre;
    std::vector<std::string> cats;  // one per product; "" blank
    std::vector<std::string> want;
  } casos[] = {
      {"one category: no buttons", {"Ropa", " Ropa"}, {}},
      {"only blank ones: no buttons", {"", " "}, {}},
      {"no products", {}, {}},
      {"Sin categoría last, the rest by name",
       {"", "bebidas", "Almacén", "Ropa"},
       {"Almacén", "bebidas", "Ropa", "Sin categoría"}},
  };
  for (const auto& c : casos) {
    Data d;
    int i = 0;
    for (const auto& cat : c.cats)
      d.rowsMut("productos")
          .push_back(
              Row{{"nombre", "P" + std::to_string(i++)}, {"costo", "1"}, {"categoria", cat}});
    EXPECT_EQ(t.armar(d, "admin").Cats, c.want) << c.nombre;
  }
}

// A token is kept only with 8 to 40 lower-case letters or digits; anything else becomes blank
// rather than an error. The cases sit on both sides of each limit: 7 and 8, 40 and 41. The change
// is kept only beside an ok message, and must be readable and not negative.
TEST(ArmarVenta, QueryValues) {
  Pantalla t;
  Data d = tienda();
  struct Caso {
    const char* nombre;
    std::function<void(ConsultaVenta&)> q;
    std::string hecho;
    double vuelto;
  } casos[] = {
      {"a token of 8", [](ConsultaVenta& q) { q.hecho = "abc12345"; }, "abc12345", 0},
      {"a token of 40", [](ConsultaVenta& q) { q.hecho = std::string(40, 'z'); },
       std::string(40, 'z'), 0},
      {"7 characters", [](ConsultaVenta& q) { q.hecho = "abc1234"; }, "", 0},
      {"41 characters", [](ConsultaVenta& q) { q.hecho = std::string(41, 'a'); }, "", 0},
      {"a capital", [](ConsultaVenta& q) { q.hecho = "abC12345"; }, "", 0},
      {"a dash", [](ConsultaVenta& q) { q.hecho = "abc-12345"; }, "", 0},
      {"change with ok",
       [](ConsultaVenta& q) {
         q.ok = "Venta registrada.";
         q.vu = "500.5";
       },
       "", 500.5},
      {"change without ok", [](ConsultaVenta& q) { q.vu = "500"; }, "", 0},
      {"negative change",
       [](ConsultaVenta& q) {
         // The message is present though empty, so it is the minus sign and not a missing ok that
         // discards the change.
         q.ok = "";
         q.vu = "-3";
       },
       "", 0},
      {"unreadable change",
       [](ConsultaVenta& q) {
         q.ok = "x";
         q.vu = "mucho";
       },
       "", 0},
  };
  for (const auto& c : casos) {
    // A fresh query for each case, so no value set by one case reaches the next.
    ConsultaVenta q;
    c.q(q);
    VentaData v = t.armar(d, "cajero", q);
    EXPECT_EQ(v.Hecho, c.hecho) << c.nombre;
    EXPECT_EQ(v.Vuelto, c.vuelto) << c.nombre;
  }
  ConsultaVenta q;
  q.c = "77";
  q.ok = "Listo";
  q.err = "Mal";
  q.warn = {"Uno", "Dos"};
  VentaData v = t.armar(d, "cajero", q);
  EXPECT_EQ(v.Comp, "77");
  EXPECT_EQ(v.Msg, "Listo");
  EXPECT_EQ(v.Err, "Mal");
  EXPECT_EQ(v.Avisos, (std::vector<std::string>{"Uno", "Dos"}));
}

// Checks the default settings first, then alters the same document, so the later records carry all
// the changed settings at once.
TEST(ArmarVenta, SettingsAndRights) {
  Pantalla t;
  Data d = tienda();
  VentaData caja = t.armar(d, "cajero");
  EXPECT_EQ(caja.Billetes, (std::vector<double>{1000, 2000, 10000, 20000}));
  EXPECT_FALSE(caja.PrecioEditable);
  EXPECT_FALSE(caja.CanFecha);
  EXPECT_FALSE(caja.CanProd);
  EXPECT_FALSE(caja.CanCrearCli);
  EXPECT_TRUE(caja.CanAbrir);
  EXPECT_EQ(caja.DescMax, 10);
  EXPECT_EQ(caja.Hoy, "2025-06-15");
  EXPECT_EQ(caja.Usuario, "u-cajero");
  EXPECT_FALSE(caja.TicketOn);
  EXPECT_EQ(caja.Medios, d.Config.medios);
  EXPECT_EQ(caja.CC, "Cuenta corriente");
  const CatalogoVenta cat = t.catalogo(d, "cajero");
  EXPECT_EQ(cat.clientes, (std::vector<std::string>{"ANA", "Ana", "Beto", "juan", "Ñoño SA"}));
  // Keys are in lower case, and only usable discounts are listed: Ana's first row says 0, so she
  // has no entry and the 7 of the second row is not taken up either.
  EXPECT_EQ(cat.cliDesc, (std::map<std::string, double>{{"juan", 10}, {"beto", 2.5}}));

  d.Config.billetes = {500, 1000};
  d.Config.permitir_precio_venta = true;
  d.Config.ticket_ancho = "58";
  d.Config.ticket_auto = true;
  d.Config.bloquear_sin_stock = true;
  d.Config.desc_max = {{"cajero", 25}};
  VentaData otra = t.armar(d, "cajero");
  EXPECT_EQ(otra.Billetes, (std::vector<double>{500, 1000}));
  EXPECT_TRUE(otra.PrecioEditable);
  EXPECT_TRUE(otra.TicketOn && otra.TicketAuto && otra.Bloquear);
  EXPECT_EQ(otra.TicketAncho, "58");
  EXPECT_EQ(otra.DescMax, 25);
  EXPECT_EQ(t.armar(d, "vendedor").DescMax, 100);  // a map naming only some roles

  VentaData admin = t.armar(d, "admin");
  EXPECT_TRUE(admin.CanFecha && admin.CanProd && admin.CanCrearCli);
  EXPECT_EQ(admin.DescMax, 100);
  // Uses a new document because d already allows editing prices; only under the default settings,
  // where the cashier can't, does this show that the manager's right comes from the role.
  EXPECT_TRUE(t.armar(tienda(), "gerente").PrecioEditable);
}

TEST(ArmarVenta, QuoteModeAndQuoteNumbers) {
  Pantalla t;
  Data d = tienda();
  ConsultaVenta q;
  // A valid token and a receipt number, so their absence below is due to quote mode and not to a
  // rejected value.
  q.hecho = "abc12345";
  q.c = "9";
  VentaData v = t.armar(d, "vendedor", q, true);
  EXPECT_TRUE(v.Presu);
  EXPECT_EQ(v.Titulo, "Nuevo presupuesto");
  EXPECT_EQ(v.Valido, "2025-06-30");  // presu_dias below 1 is 15
  EXPECT_EQ(v.Hecho, "");
  EXPECT_EQ(v.Comp, "");
  // Counted from the pinned day: 15 June plus 7 days is 22 June.
  d.Config.presu_dias = 7;
  EXPECT_EQ(t.armar(d, "vendedor", q, true).Valido, "2025-06-22");
  auto& pr = d.rowsMut("presupuestos");
  pr.push_back(Row{{"nro", "0020"}, {"estado", "Aceptado"}, {"venta", "000041"}});
  pr.push_back(Row{{"nro", "0021"}, {"estado", "Rechazado"}});
  pr.push_back(Row{{"nro", "0022"}, {"estado", "Pendiente"}, {"valido_hasta", "2025-07-01"}});
  EXPECT_EQ(t.armar(d, "vendedor", q, false).Valido, "");

  // Each case sets one query field, picks the mode and gives the exact message; a blank message
  // means the number is accepted or ignored. Numbers are trimmed before the search, so " 0012 " is
  // reported as 0012. A rejected quote can't be edited or charged but can be copied, as copying
  // leaves the original alone.
  struct Caso {
    std::function<void(ConsultaVenta&)> q;
    bool presu;
    std::string err;
  } casos[] = {
      {[](ConsultaVenta& q) { q.editar = " 0012 "; }, true, "El presupuesto 0012 no existe."},
      {[](ConsultaVenta& q) { q.copiar = "0013"; }, true, "El presupuesto 0013 no existe."},
      {[](ConsultaVenta& q) { q.presu = "0014"; }, false, "Ese presupuesto no existe."},
      {[](ConsultaVenta& q) { q.presu = "  "; }, false, ""},
      {[](ConsultaVenta& q) { q.presu = " 0020 "; }, false,
       "El presupuesto 0020 ya pasó a venta (venta 000041): un presupuesto se cobra una sola vez."},
      {[](ConsultaVenta& q) { q.presu = "0021"; }, false,
       "El presupuesto 0021 está rechazado: no se puede pasar a venta. Si el cliente cambió de "
       "idea, tocá Copiar en el presupuesto y armá uno nuevo."},
      {[](ConsultaVenta& q) { q.editar = "0020"; }, true,
       "El presupuesto 0020 ya está aceptado: no se puede cambiar. Para armar uno igual, tocá "
       "Copiar en el presupuesto."},
      {[](ConsultaVenta& q) { q.editar = "0021"; }, true,
       "El presupuesto 0021 ya está rechazado: no se puede cambiar. Para armar uno igual, tocá "
       "Copiar en el presupuesto."},
      {[](ConsultaVenta& q) { q.copiar = "0021"; }, true, ""},
      {[](ConsultaVenta& q) { q.presu = "0022"; }, false, ""},  // pending: loads
      {[](ConsultaVenta& q) { q.editar = "0022"; }, true, ""},
      {[](ConsultaVenta& q) { q.presu = "0014"; }, true, ""},  // presu is read in sale mode only
  };
  for (const auto& c : casos) {
    ConsultaVenta cq;
    c.q(cq);
    VentaData r = t.armar(d, "vendedor", cq, c.presu);
    EXPECT_EQ(r.Err, c.err);
    // A refused quote must not leave its lines in the page beside the error.
    if (!c.err.empty()) {
      EXPECT_FALSE(r.Carga.has_value());
    }
  }
}

// Renders the record through the real template. It first checks that the view supplies every name
// the template needs; the streamed f.front() is evaluated only when that check fails, so the list
// then has an element.
std::string pagina(const VentaData& v) {
  Vista vista;
  vistaVenta(v, vista);
  auto f = faltantes("venta", vista);
  EXPECT_TRUE(f.empty()) << f.front();
  std::string out;
  EXPECT_OK(expandir("venta", vista, out));
  return out;
}

// Compares exact text, so the fragments below also fix the order of attributes and the spacing of
// the markup.
bool tiene(const std::string& html, std::string_view trozo) {
  return html.find(trozo) != std::string::npos;
}

TEST(VistaVenta, MessageAreaLinksAndModes) {
  Pantalla t;
  Data d = tienda();
  // Both a ticket width and automatic printing are set, and the query brings a receipt number; the
  // hidden ticket frame checked below needs them.
  d.Config.ticket_ancho = "58";
  d.Config.ticket_auto = true;
  ConsultaVenta q;
  q.c = "77";
  q.ok = "Venta registrada.";
  q.vu = "500.5";
  std::string html = pagina(t.armar(d, "admin", q));
  EXPECT_TRUE(tiene(html, "✓ Venta registrada. <span class=\"vvuelto\">Vuelto <b>$ 500,50</b>"));
  EXPECT_TRUE(tiene(
      html,
      "href=\"/comprobante/77\" target=\"_blank\" rel=\"noopener\">🖨 Imprimir comprobante</a>"));
  EXPECT_TRUE(
      tiene(html, "href=\"/ticket/77\" target=\"_blank\" rel=\"noopener\">Ticket (58 mm)</a>"));
  EXPECT_TRUE(tiene(html, "<iframe id=\"vticketauto\" src=\"/ticket/77\""));
  EXPECT_TRUE(tiene(html, "data-fijo=\"1\""));  // the change stays
  EXPECT_TRUE(tiene(html, "action=\"/venta/cobrar\""));
  EXPECT_TRUE(tiene(html, "name=\"fecha\""));
  EXPECT_TRUE(tiene(html, "name=\"presu\""));
  EXPECT_FALSE(tiene(html, "name=\"valido_hasta\""));
  EXPECT_FALSE(tiene(html, "id=\"sinprods\""));

  // No ok: no receipt links, but the hidden ticket still prints; no change: it closes by itself.
  q.ok.reset();
  // The query still has its receipt number and its 500.5 of change; only the message is gone. That
  // shows the links depend on the ok message while the automatic ticket doesn't.
  q.err = "Algo falló";
  html = pagina(t.armar(d, "cajero", q));
  EXPECT_FALSE(tiene(html, "Imprimir comprobante"));
  EXPECT_TRUE(tiene(html, "vticketauto"));
  EXPECT_TRUE(tiene(html, "<div class=\"err\" role=\"alert\">Algo falló</div>"));
  EXPECT_TRUE(tiene(html, "data-fijo"));
  EXPECT_FALSE(tiene(html, "name=\"fecha\""));  // only the administrator dates a sale

  // Neither a receipt number nor ticket settings this time, so nothing prints and the area holds
  // only the message.
  ConsultaVenta solo;
  solo.ok = "Listo.";
  html = pagina(t.armar(tienda(), "cajero", solo));
  EXPECT_TRUE(tiene(html, "id=\"vmsg\" class=\"vmsg\"><button"));  // no data-fijo: closes after 8 s
  EXPECT_FALSE(tiene(html, "vticketauto"));
  EXPECT_FALSE(tiene(pagina(t.armar(tienda(), "cajero")), "id=\"vmsg\""));

  // Quote mode reuses the same template: the form posts to the quote's route, the validity date is
  // filled in with 15 days from the pinned day, and the payments block is absent.
  html = pagina(t.armar(tienda(), "vendedor", {}, true));
  EXPECT_TRUE(tiene(html, "<h1>Nuevo presupuesto</h1>"));
  EXPECT_TRUE(tiene(html, "href=\"/t/presupuestos\">← Presupuestos</a>"));
  EXPECT_TRUE(tiene(html, "action=\"/presupuesto/guardar\""));
  EXPECT_TRUE(tiene(html, "name=\"valido_hasta\" value=\"2025-06-30\""));
  EXPECT_TRUE(tiene(html, "name=\"editar\""));
  EXPECT_TRUE(tiene(html, ">Guardar presupuesto</button>"));
  EXPECT_FALSE(tiene(html, "id=\"vpagos\""));  // a quote keeps no payments

  // With no products the notice depends on the role: whoever may manage products gets the link to
  // them, the cashier is told to ask an administrator.
  Data vacia;
  html = pagina(t.armar(vacia, "admin"));
  EXPECT_TRUE(tiene(html, "Todavía no cargaste productos."));
  EXPECT_TRUE(tiene(html, "📦 Ir a Productos"));
  html = pagina(t.armar(vacia, "cajero"));
  EXPECT_TRUE(tiene(html, "Pedile a un administrador que los cargue."));
  EXPECT_FALSE(tiene(html, "Ir a Productos"));
}

}  // namespace
}  // namespace tarvelo
