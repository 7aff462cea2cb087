// Purchases: the page data by role, and the post from the right check to the
// answer: what is recorded, what a refusal leaves (nothing, not even a
// supplier created on the way), the token, the confirmation round trip, VAT,
// back-dated entries, a failed save undone, and two posts of one token at once.
#include "sales/compra.h"

#include <gtest/gtest.h>

#include <future>

#include "store/agg.h"
#include "store/candado.h"
#include "store/json_reader.h"
#include "store/registry.h"
#include "store/rows.h"
#include "tests/sales/tienda_compras.h"

namespace tarvelo::prueba {
namespace {

using Campos_ = std::vector<std::pair<std::string, std::string>>;

// Each post goes through the real route, so the tests below check both the answer and what is left
// in the store m.s.D.
class Compra : public TiendaCompras {
 protected:
  // A purchase from Prov SA paid in cash today, with the given fields over those.
  std::unique_ptr<Respuesta> comprar(const std::string& rol, const std::string& items,
                                     Campos_ extra = {}) {
    Campos_ c = {{"items", items},
                 {"proveedor", "Prov SA"},
                 {"medio", "Efectivo"},
                 {"fecha", kHoy},
                 {"nota", "remito 12"}};
    // A field in extra replaces the default of the same name, and a new name is appended, so no
    // default is sent twice. For example {"proveedor", "Don Pepe"} takes the place of Prov SA,
    // while {"tok", ...} is added at the end.
    for (auto& [k, v] : extra) {
      bool puesto = false;
      for (auto& [k2, v2] : c)
        if (k2 == k) v2 = v, puesto = true;
      if (!puesto) c.emplace_back(k, v);
    }
    return post(rol, "/compra/guardar", c);
  }
  const std::vector<Row>& compras() { return m.s.D.rows("compras"); }
  // Products are addressed by their position in the fixture: the tests use 0 for Yerba, 1 for Maní
  // and 5 for azúcar.
  const Row& producto(size_t i) { return m.s.D.rows("productos")[i]; }
};

// Matches the exact name and returns a pointer into c.Prods, so the CompraData must outlive it. It
// gives null when nothing matches, and the callers dereference it without asking.
const ProductoPagina* buscar(const CompraData& c, const std::string& n) {
  for (const ProductoPagina& p : c.Prods)
    if (p.nombre == n) return &p;
  return nullptr;
}

TEST_F(Compra, PageDataByRole) {
  // The name would end the page's script block if written raw. The product has no cost or stock
  // either, which lets the JSON check below cover the empty values.
  m.s.D.rowsMut("productos").push_back(Row({{"id", "7"}, {"nombre", "</script><b>x"}}));
  User gerente = m.s.D.Users[1], deposito = m.s.D.Users[4];
  CompraData g = compraData(m.s.D, gerente);
  std::vector<std::string> nombres;
  // The order ignores case: "azúcar" comes before "Bolsa maní 10kg", where a plain byte comparison
  // would put it last.
  for (const ProductoPagina& p : g.Prods) nombres.push_back(p.nombre);
  // Services left out; variants instead of their product, in name order.
  EXPECT_EQ(nombres, (std::vector<std::string>{"</script><b>x", "azúcar", "Bolsa maní 10kg", "Maní",
                                               "Remera · L", "Remera · M", "Yerba"}));
  const ProductoPagina* mani = buscar(g, "Maní");
  EXPECT_TRUE(mani->kg);
  EXPECT_EQ(mani->stock, 5.123);
  EXPECT_EQ(mani->costo, 48);
  const ProductoPagina* m2 = buscar(g, "Remera · M");
  EXPECT_EQ(m2->codigo, "REM-M");
  EXPECT_EQ(m2->stock, 3);
  EXPECT_EQ(m2->costo, 1000);
  EXPECT_FALSE(m2->kg);
  EXPECT_EQ(m2->iva, 0) << "VAT only for a Responsable inscripto";
  EXPECT_FALSE(g.CanFecha);
  EXPECT_TRUE(g.CanCrearProv);
  EXPECT_EQ(g.Medios, m.s.D.Config.medios);
  EXPECT_EQ(g.DL.at("prov"), std::vector<std::string>{"Prov SA"});

  CompraData dep = compraData(m.s.D, deposito);
  // The same products carried costs for the gerente, 48 for Maní among them; the deposit may buy
  // but gets 0 in place of each cost.
  for (const ProductoPagina& p : dep.Prods) EXPECT_EQ(p.costo, 0) << p.nombre;
  EXPECT_TRUE(dep.CanProd);

  // The tax status is read from the configuration on each call, so changing it here is enough for
  // the next compraData to carry rates per product: 10.5 for the Remera variant, 21 for Yerba.
  m.s.D.Config.empresa.IVA = "Responsable inscripto";
  CompraData ri = compraData(m.s.D, m.s.D.Users[0]);
  EXPECT_TRUE(ri.RI);
  EXPECT_TRUE(ri.CanFecha);
  EXPECT_EQ(buscar(ri, "Remera · M")->iva, 10.5);
  EXPECT_EQ(buscar(ri, "Yerba")->iva, 21);

  EXPECT_EQ(cprodsJSON({g.Prods[0], *mani}),
            "[{\"n\":\"\\u003c/script\\u003e\\u003cb\\u003ex\",\"c\":\"\",\"s\":0},"
            "{\"n\":\"Maní\",\"c\":\"\",\"k\":true,\"co\":48,\"s\":5.123}]");
}

TEST_F(Compra, PageIsForThoseWhoMayBuy) {
  for (const char* rol : {"vendedor", "cajero", "contador"}) {
    auto w = m.get(tok[rol], "/compra");
    EXPECT_EQ(w->status(), 303) << rol;
    EXPECT_EQ(err(*w), "No tenés permiso para cargar compras.") << rol;
    // The post checks the right by itself: hiding the page would not stop a form sent straight to
    // the route.
    w = comprar(rol, R"([{"n":"Yerba","q":"1","c":"4500"}])");
    EXPECT_EQ(w->get("Location"), "/?err=No+ten%C3%A9s+permiso+para+cargar+compras.") << rol;
  }
  EXPECT_TRUE(compras().empty());
  m.s.D.rowsMut("productos").push_back(Row({{"id", "7"}, {"nombre", "</script><b>x"}}));
  auto w = m.get(tok["deposito"], "/compra");
  ASSERT_EQ(w->status(), 200) << w->escrito();
  const std::string& html = w->escrito();
  EXPECT_NE(html.find("<h1>Nueva compra</h1>"), std::string::npos);
  EXPECT_EQ(html.find("</script><b>"), std::string::npos) << "a name closed the script";
  EXPECT_NE(html.find("\\u003c/script\\u003e\\u003cb\\u003ex"), std::string::npos);
  EXPECT_NE(html.find("<input type=\"hidden\" name=\"fecha\" value=\"2025-06-15\">"),
            std::string::npos)
      << "only an administrator chooses the date";
}

// The total is 2 × 4600 + 3 × 1000 = 12200, with "4.600" read as four thousand six hundred. Both
// lines share number 000001, and the counter moves by one per purchase, not per line.
TEST_F(Compra, RecordsOneRowPerLineUnderOneNumber) {
  auto w = comprar("gerente",
                   R"([{"n":"yerba","q":"2","c":"4.600"},{"n":"Remera · M","q":"3","c":"1000"}])",
                   {{"tok", "abcd1234xyz"}});
  ASSERT_EQ(w->status(), 303);
  // The address is compared up to "&ok=", since what follows is the message. It carries the token
  // back along with limpiar=compra.
  EXPECT_EQ(w->get("Location").substr(0, w->get("Location").find("&ok=")),
            "/t/compras?limpiar=compra&tok=abcd1234xyz");
  // Only the first 32 bytes are compared, up to the space after the total; news about changed
  // costs may follow.
  EXPECT_EQ(ok(*w).substr(0, 32), "Compra registrada por $ 12.200. ");
  ASSERT_EQ(compras().size(), 2u);
  const Row& a = compras()[0];
  EXPECT_EQ(a.get("nro"), "000001");
  // Typed as "yerba" and stored with the product's own spelling.
  EXPECT_EQ(a.get("producto"), "Yerba");
  EXPECT_EQ(a.get("cantidad"), "2");
  EXPECT_EQ(a.get("costo_unit"), "4600");
  EXPECT_EQ(a.get("total"), "9200");
  EXPECT_EQ(a.get("proveedor"), "Prov SA");
  EXPECT_EQ(a.get("medio"), "Efectivo");
  EXPECT_EQ(a.get("nota"), "remito 12");
  EXPECT_EQ(a.get("_tok"), "abcd1234xyz");
  EXPECT_EQ(a.get("usuario"), "gerente");
  EXPECT_EQ(a.get("_iva"), "") << "not a Responsable inscripto";
  // The page offers "Remera · M" as one name, but the row keeps product and variant in separate
  // fields.
  EXPECT_EQ(compras()[1].get("producto"), "Remera");
  EXPECT_EQ(compras()[1].get("variante"), "M");
  EXPECT_EQ(compras()[1].get("nro"), "000001");
  EXPECT_EQ(producto(0).get("costo"), "4600");
  EXPECT_EQ(m.s.D.Config.compra_sig, 2);
  w = comprar("gerente", R"([{"n":"Yerba","q":"1","c":"4600"}])");
  EXPECT_EQ(compras().back().get("nro"), "000002");
  EXPECT_EQ(compras().back().get("_tok"), "");
  EXPECT_EQ(w->get("Location").find("&tok="), std::string::npos);
  // The file is decoded again and compared whole, so a field kept in memory but lost on the way to
  // disk would show here.
  auto leido = decodeData(contenido(m.dir / "datos.json"));
  ASSERT_TRUE(leido.ok());
  EXPECT_TRUE(*leido == m.s.D);
}

TEST_F(Compra, RefusalsStoreNothing) {
  struct Caso {
    const char* nombre;
    std::string items;
    Campos_ extra;
    std::string url, err;
  };
  // Text that is not JSON, or has a number where a string belongs, counts as an empty purchase.
  // Once the list is readable, the refusal names the line at fault, even when the cause is the
  // supplier or the date, which belong to the whole purchase.
  const Caso casos[] = {
      {"no items", "", {}, "/compra", "La compra está vacía."},
      {"empty list", "[]", {}, "/compra", "La compra está vacía."},
      {"not JSON", "[{", {}, "/compra", "La compra está vacía."},
      {"a number where a text goes",
       R"([{"n":"Yerba","q":1,"c":"10"}])",
       {},
       "/compra",
       "La compra está vacía."},
      {"one unknown line among good ones",
       R"([{"n":"Yerba","q":"1","c":"4500"},{"n":"Nada","q":"1","c":"10"}])",
       {},
       "/compra",
       "Renglón de \"Nada\": "},
      {"a new supplier not agreed to",
       R"([{"n":"Yerba","q":"1","c":"4500"}])",
       {{"proveedor", "Don Pepe"}},
       "/compra",
       "Renglón de \"Yerba\": "},
      {"an administrator's other day without a reason",
       R"([{"n":"Yerba","q":"1","c":"4500"}])",
       {{"fecha", "2025-06-08"}},
       "/compra",
       "Renglón de \"Yerba\": "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A full copy is taken for every case, so the comparison also catches a good line recorded
    // before the bad one was found, or a purchase number used up.
    const Data antes = m.s.D;
    auto w = comprar("admin", c.items, c.extra);
    EXPECT_EQ(w->status(), 303);
    EXPECT_EQ(w->get("Location").substr(0, w->get("Location").find('?')), c.url);
    EXPECT_TRUE(err(*w).starts_with(c.err)) << err(*w);
    EXPECT_GT(err(*w).size(), c.err.size() - 1);
    EXPECT_TRUE(m.s.D == antes);
  }
}

TEST_F(Compra, ExactRefusalTexts) {
  auto w = comprar("gerente", R"([{"n":"Nada","q":"1","c":"10"}])");
  const std::string e = err(*w);
  EXPECT_TRUE(e.starts_with("Renglón de \"Nada\": ")) << e;
  // The deposit may add suppliers; a consulta may not even buy.
  w = comprar("deposito", R"([{"n":"Yerba","q":"1","c":"4500"}])", {{"proveedor", "Don Pepe"}});
  EXPECT_TRUE(err(*w).starts_with("Renglón de \"Yerba\": ")) << err(*w);
  EXPECT_NE(err(*w).find("Don Pepe"), std::string::npos) << err(*w);
  // Being allowed to create suppliers is not enough: without crear_proveedor the unknown name is
  // refused and no supplier is added.
  EXPECT_EQ(m.s.D.rows("proveedores").size(), 1u);
}

// A purchase names what it changed: the kept values of other tables stay, the
// stock follows it.
TEST_F(Compra, KeepsTheDerivedDataOfWhatItDidNotTouch) {
  const Table& clientes = *findTable("clientes");
  // Reads two kept values under the read lock: the order of clientes, which a purchase does not
  // touch, and the aggregate, which it does. The returned pointer keeps that aggregate alive after
  // the lock is released.
  auto leer = [&] {
    LecturaGuard g(m.s.mu);
    ordenVigente(m.s, clientes);
    return aggVigente(m.s);
  };
  // This first read must come before the counter is noted, so that both values are already kept
  // and any later calculation is due to the purchase.
  const double antes = stock(*leer(), m.s.D.rows("productos")[0]);
  const uint64_t n0 = m.s.derivados.calculados();
  ASSERT_EQ(comprar("gerente", R"([{"n":"Yerba","q":"2","c":"4600"}])")->status(), 303);
  const std::shared_ptr<const Agg> ag = leer();
  // A rise of 2 would mean the order of clientes was thrown away as well; a rise of 0 would mean
  // the stock is still the one from before the purchase.
  EXPECT_EQ(m.s.derivados.calculados(), n0 + 1) << "only the aggregate is computed again";
  LecturaGuard g(m.s.mu);
  EXPECT_EQ(stock(*ag, m.s.D.rows("productos")[0]), antes + 2);
  EXPECT_EQ(stock(*ag, m.s.D.rows("productos")[0]), stock(agg(m.s.D), m.s.D.rows("productos")[0]));
}

TEST_F(Compra, SupplierCreatedOnTheFlyAndRemovedOnALaterRefusal) {
  // A later line refused: the created supplier goes.
  auto w =
      comprar("deposito", R"([{"n":"Yerba","q":"1","c":"4500"},{"n":"Nada","q":"1","c":"1"}])",
              {{"proveedor", "Don Pepe"}, {"crear_proveedor", "1"}, {"proveedor_wa", "11 5555"}});
  // The first line is good and the supplier is agreed to, so the refusal comes after the supplier
  // was created, and the undo has to remove it.
  EXPECT_TRUE(err(*w).starts_with("Renglón de \"Nada\": ")) << err(*w);
  EXPECT_EQ(m.s.D.rows("proveedores").size(), 1u);
  // A big cost change asked about: the supplier goes too, and nothing moves.
  const Data antes = m.s.D;
  w = comprar("deposito", R"([{"n":"Yerba","q":"1","c":"45"}])",
              {{"proveedor", "Don Pepe"}, {"crear_proveedor", "1"}, {"proveedor_wa", "11 5555"}});
  EXPECT_EQ(w->status(), 200);
  const Data despues = m.s.D;
  Data sinSeq = despues;
  // The sequence is the one thing allowed to differ: the id handed to the removed supplier is not
  // given back, so the confirmed post below must get a higher one. Everything else has to be
  // equal.
  sinSeq.Seq = antes.Seq;
  EXPECT_TRUE(sinSeq == antes) << "the confirmation left something behind";
  // The confirmed post creates it, with a higher id than the one given back.
  w = comprar("deposito", R"([{"n":"Yerba","q":"1","c":"45"}])",
              {{"proveedor", "Don Pepe"},
               {"crear_proveedor", "1"},
               {"proveedor_wa", "11 5555"},
               {"confirmo", "1"}});
  ASSERT_EQ(w->status(), 303);
  // The whole message is compared: the deposit is told of the new supplier, but nothing about the
  // cost of Yerba.
  EXPECT_EQ(ok(*w), "Compra registrada por $ 45. Se creó el proveedor \"Don Pepe\".");
  ASSERT_EQ(m.s.D.rows("proveedores").size(), 2u);
  const Row& p = m.s.D.rows("proveedores")[1];
  EXPECT_EQ(p.get("nombre"), "Don Pepe");
  EXPECT_EQ(p.get("whatsapp"), "11 5555");
  EXPECT_GT(std::stoll(p.get("id")), despues.Seq);
  EXPECT_EQ(compras()[0].get("proveedor"), "Don Pepe");
  // An existing supplier typed in another spelling is stored as it is spelt.
  w = comprar("deposito", R"([{"n":"Yerba","q":"1","c":"45"}])", {{"proveedor", "DON PEPE"}});
  EXPECT_EQ(compras().back().get("proveedor"), "Don Pepe");
  EXPECT_EQ(m.s.D.rows("proveedores").size(), 2u);
}

TEST_F(Compra, BigCostChangesAskFirst) {
  struct Caso {
    const char* rol;
    std::string frase;
  };
  // The same change from 4500 to 45 is worded by role. The deposit sees the figure it typed and
  // not the old cost; the gerente sees both costs and the sale price that follows, at one and a
  // half times the cost: 6750 before, and 67.5 shown as 68 after.
  const Caso casos[] = {
      {"deposito", "Yerba: el costo que escribiste ($ 45) es menos de la mitad del que tenía."},
      {"gerente", "Yerba: costo $ 4.500 → $ 45, precio de venta $ 6.750 → $ 68."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.rol);
    const int64_t sig = m.s.D.Config.compra_sig;
    auto w = comprar(c.rol, R"([{"n":"Yerba","q":"1","c":"45"}])", {{"tok", "tokentoken1"}});
    // The question is a page with status 200 instead of a redirect, and it brings back the posted
    // lines and the token for the confirmed post to send again.
    ASSERT_EQ(w->status(), 200);
    const std::string& html = w->escrito();
    EXPECT_NE(html.find("Ojo: estos costos cambian mucho. ¿Está bien lo que escribiste?"),
              std::string::npos);
    EXPECT_NE(html.find("<li>" + c.frase + "</li>"), std::string::npos) << html.substr(0, 0);
    // The posted purchase comes back for the page to refill.
    EXPECT_NE(
        html.find("\"rows\":[{\"n\":\"Yerba\",\"q\":\"1\",\"c\":\"45\"}],\"tok\":\"tokentoken1\""),
        std::string::npos);
    // Nothing may be recorded, no number taken and no cost changed while the answer is pending.
    // This also leaves the next role starting from the same 4500.
    EXPECT_TRUE(compras().empty());
    EXPECT_EQ(m.s.D.Config.compra_sig, sig);
    EXPECT_EQ(producto(0).get("costo"), "4500");
  }
  auto w = comprar("deposito", R"([{"n":"Yerba","q":"1","c":"45"}])", {{"confirmo", "1"}});
  EXPECT_EQ(w->status(), 303);
  EXPECT_EQ(compras().size(), 1u);
  EXPECT_EQ(producto(0).get("costo"), "45");
}

TEST_F(Compra, TokensRecordOnceAndOnlyWellFormedOnesAreKept) {
  // The spaces around the token are trimmed before it is checked and stored.
  auto w = comprar("gerente", R"([{"n":"Yerba","q":"1","c":"4500"}])", {{"tok", " k2x9q0abcd "}});
  ASSERT_EQ(compras().size(), 1u);
  EXPECT_EQ(compras()[0].get("_tok"), "k2x9q0abcd");
  const Data antes = m.s.D;
  // The token alone decides: quantity and cost differ from the first post, and a cost of 1 would
  // otherwise ask for confirmation, yet the answer is the number already given and the store stays
  // as it was.
  w = comprar("gerente", R"([{"n":"Yerba","q":"5","c":"1"}])", {{"tok", "k2x9q0abcd"}});
  EXPECT_EQ(w->get("Location"),
            "/t/compras?limpiar=compra&tok=k2x9q0abcd&warn=Esa+compra+ya+estaba+registrada+"
            "%28n%C3%BAmero+000001%29.");
  EXPECT_TRUE(m.s.D == antes);
  // Seven characters, forty-one characters and a capital letter each make a token unusable. The
  // purchase is still recorded, but with an empty _tok, so posting it again would not be
  // recognised.
  for (const std::string& t :
       {std::string("abc1234"), std::string(41, 'a'), std::string("abcD12345")}) {
    w = comprar("gerente", R"([{"n":"Yerba","q":"1","c":"4500"}])", {{"tok", t}});
    EXPECT_EQ(compras().back().get("_tok"), "") << t;
    EXPECT_EQ(w->get("Location").find("&tok="), std::string::npos) << t;
  }
  EXPECT_EQ(compras().size(), 4u);
  EXPECT_EQ(compras().back().get("_tok"), "");
  // Forty characters is still accepted, one less than the length refused above.
  std::string t40(40, 'z');
  comprar("gerente", R"([{"n":"Yerba","q":"1","c":"4500"}])", {{"tok", t40}});
  EXPECT_EQ(compras().back().get("_tok"), t40);
}

TEST_F(Compra, DatesOfOtherDaysOnlyForTheAdministrator) {
  // A gerente's date and reason are replaced by today and none.
  comprar("gerente", R"([{"n":"Yerba","q":"1","c":"4500"}])",
          {{"fecha", "2025-06-08"}, {"motivo_fecha", "me olvidé"}});
  // The post is not refused for carrying another date: it is recorded as of today. This purchase
  // of Yerba also serves as the newer one for the back-dated entry below.
  EXPECT_EQ(compras().back().get("fecha"), kHoy);
  EXPECT_EQ(compras().back().get("motivo_fecha"), "");
  EXPECT_TRUE(m.s.D.Cambios.empty());
  // The administrator's back-dated purchase: logged, and the cost left to the later purchase.
  m.s.D.Cambios.clear();
  auto w = comprar(
      "admin",
      R"([{"n":"Yerba","q":"2","c":"4000"},{"n":"Maní","q":"1.5","c":"50"},{"n":"azúcar","q":"1","c":"0"}])",
      {{"fecha", "2025-06-08"}, {"motivo_fecha", "remito perdido"}});
  ASSERT_EQ(w->status(), 303) << w->escrito();
  // The total is 2 × 4000 + 1.5 × 50 + 0 = 8075. Maní has no newer purchase, so its cost and price
  // move even with an old date; Yerba was bought today and keeps its cost, which the message
  // explains.
  EXPECT_EQ(ok(*w),
            "Compra registrada por $ 8.075. El costo de \"Maní\" pasó de $ 48 a $ 50 y el precio "
            "de venta de $ 72 a $ 75. Como va con fecha 08/06/2025 y hay compras más nuevas, no "
            "cambió el costo de Yerba.");
  EXPECT_EQ(compras().back().get("fecha"), "2025-06-08");
  EXPECT_EQ(compras().back().get("motivo_fecha"), "remito perdido");
  EXPECT_EQ(producto(0).get("costo"), "4500") << "the later purchase keeps its cost";
  EXPECT_EQ(producto(1).get("costo"), "50");
  EXPECT_EQ(producto(5).get("costo"), "900") << "a cost of 0 leaves the product alone";
  // One entry for the whole purchase, not one for each of its three lines.
  ASSERT_EQ(m.s.D.Cambios.size(), 1u);
  EXPECT_EQ(campos(m.s.D.Cambios[0]),
            (std::vector<std::string>{"ana", "Compras", "Compra 000002 · Prov SA · $ 8.075",
                                      "Fecha de otro día", "cargado el 15/06/2025",
                                      "08/06/2025: remito perdido"}));
}

// Each line is raised by its product's own rate: 1000 × 1.21 = 1210, times 3 is 3630, and 1000 ×
// 1.105 = 1105, which makes 4735 in all. The posts send confirmo because 1000 is far below the
// 4500 Yerba had.
TEST_F(Compra, CostsTypedWithoutVATAreRaised) {
  m.s.D.Config.empresa.IVA = "Responsable inscripto";
  auto w = comprar("admin",
                   R"([{"n":"Yerba","q":"3","c":"1000"},{"n":"Remera · L","q":"1","c":"1000"}])",
                   {{"sin_iva", "1"}, {"confirmo", "1"}});
  ASSERT_EQ(compras().size(), 2u) << err(*w);
  EXPECT_EQ(compras()[0].get("costo_unit"), "1210");
  EXPECT_EQ(compras()[0].get("total"), "3630");
  EXPECT_EQ(compras()[0].get("_iva"), "21");
  EXPECT_EQ(compras()[1].get("costo_unit"), "1105");
  EXPECT_EQ(compras()[1].get("_iva"), "10.5");
  EXPECT_EQ(ok(*w).substr(0, 31), "Compra registrada por $ 4.735. ");
  // Without the box, or when the business is not registered, the cost stays as typed.
  comprar("admin", R"([{"n":"Yerba","q":"1","c":"1000"}])", {{"confirmo", "1"}});
  EXPECT_EQ(compras().back().get("costo_unit"), "1000");
  // The rate is stored even when the cost was typed with VAT included; it depends on the tax
  // status of the business, not on the box.
  EXPECT_EQ(compras().back().get("_iva"), "21");
  m.s.D.Config.empresa.IVA = "Monotributo";
  comprar("admin", R"([{"n":"Yerba","q":"1","c":"1000"}])", {{"sin_iva", "1"}, {"confirmo", "1"}});
  EXPECT_EQ(compras().back().get("costo_unit"), "1000");
  EXPECT_EQ(compras().back().get("_iva"), "");
}

// Yerba goes down from 4500 to 4000, not enough to ask for confirmation, and is told in warn;
// azúcar goes up from 900 to 1000 and is told in ok. Each product must appear in its own message
// and not in the other.
TEST_F(Compra, PriceDropsAreWarningsAndOtherCostNewsAreNotes) {
  auto w =
      comprar("gerente", R"([{"n":"Yerba","q":"1","c":"4000"},{"n":"azúcar","q":"1","c":"1000"}])");
  ASSERT_EQ(w->status(), 303);
  const std::string o = ok(*w), a = param(*w, "warn");
  EXPECT_TRUE(o.starts_with("Compra registrada por $ 5.000. El costo de \"azúcar\"")) << o;
  EXPECT_EQ(o.find("Yerba"), std::string::npos) << o;
  EXPECT_TRUE(a.find("Yerba") != std::string::npos && a.find("azúcar") == std::string::npos) << a;
}

// Lines are applied in order and each sees the effect of the one before: the cost goes 4500, 4600,
// 4700, so the second line's _costo_antes is 4600 and not the cost held before the purchase.
TEST_F(Compra, TwoLinesOfOneProductTheLaterSetsTheCostLast) {
  comprar("gerente", R"([{"n":"Yerba","q":"1","c":"4600"},{"n":"Yerba","q":"1","c":"4700"}])");
  ASSERT_EQ(compras().size(), 2u);
  EXPECT_EQ(compras()[0].get("_costo_antes"), "4500");
  EXPECT_EQ(compras()[1].get("_costo_antes"), "4600");
  EXPECT_EQ(producto(0).get("costo"), "4700");
  EXPECT_EQ(producto(0).get("_rev"), "3");
}

TEST_F(Compra, FailedSaveUndoesEverythingAndTheRetryRecordsOnce) {
  // The log starts with an entry of its own, so an undo that emptied the log instead of removing
  // what the purchase added would be noticed.
  m.s.D.Cambios.push_back(Cambio{});
  romperGuardado();
  const Data antes = m.s.D;
  const std::string items = R"([{"n":"Yerba","q":"1","c":"4700"},{"n":"Maní","q":"2","c":"50"}])";
  const Campos_ extra = {{"proveedor", "Don Pepe"},
                         {"crear_proveedor", "1"},
                         {"tok", "reintento01"},
                         {"fecha", "2025-06-10"},
                         {"motivo_fecha", "atrasado"}};
  auto w = comprar("admin", items, extra);
  EXPECT_EQ(w->get("Location").substr(0, 12), "/compra?err=");
  EXPECT_TRUE(err(*w).starts_with("No se pudo guardar: ")) << err(*w);
  // Here the sequence must match too, unlike after a confirmation: supplier, rows, costs, log
  // entry and counters all return to their values from before the post.
  EXPECT_TRUE(m.s.D == antes) << "the failed save left changes in memory";
  arreglarGuardado();
  // The same token is sent again. The failed post must not have left it behind, or this one would
  // be answered as already recorded; it gets number 000001, as if the first had not happened.
  w = comprar("admin", items, extra);
  EXPECT_TRUE(
      ok(*w).starts_with("Compra registrada por $ 4.800. Se creó el proveedor \"Don Pepe\"."))
      << ok(*w) << err(*w);
  EXPECT_EQ(compras().size(), 2u);
  EXPECT_EQ(compras()[0].get("nro"), "000001");
  EXPECT_EQ(m.s.D.rows("proveedores").size(), 2u);
  // The entry placed at the start plus a single one for the back-dated purchase; the failed
  // attempt adds none.
  EXPECT_EQ(m.s.D.Cambios.size(), 2u);
}

TEST_F(Compra, TwoPostsOfOneTokenAtOnceRecordOne) {
  const std::string items = R"([{"n":"Yerba","q":"1","c":"4500"}])";
  // launch::async forces a thread for each post; with the default policy they could run one after
  // the other at get(). The roles differ to show that the token counts across users.
  auto uno = std::async(std::launch::async, [&] {
    return comprar("gerente", items, {{"tok", "mismotoken"}});
  });
  auto dos = std::async(std::launch::async, [&] {
    return comprar("deposito", items, {{"tok", "mismotoken"}});
  });
  // Both results are collected before the store is read, so no post is still writing.
  auto a = uno.get(), b = dos.get();
  EXPECT_EQ(compras().size(), 1u);
  // Either post may win, so the check is that exactly one of the two carries the warning.
  EXPECT_NE(param(*a, "warn").empty(), param(*b, "warn").empty());
  // The losing post must not use up a purchase number.
  EXPECT_EQ(m.s.D.Config.compra_sig, 2);
}

}  // namespace
}  // namespace tarvelo::prueba
