// A stored quote on its way into a cart and a sale: the quote key and the
// discount comparison the save and the checkout share, the loader the sale
// screen puts into its cart, and the record the checkout prices a sale with.
#include "sales/presu_venta.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "sales/presu.h"
#include "sales/presu_apoyo.h"
#include "sales/rutas_venta.h"
#include "store/candado.h"
#include "tests/sales/tienda_presu_guardar.h"

namespace tarvelo::prueba {
namespace {

// The key joins product and variant with a bar, both trimmed and lower-cased, Ñ and Ú included.
// Spaces around the slash go too, so " Rojo  /  XL " and "rojo / xl" both give "rojo/xl". Without
// a variant the bar stays: "yerba|".
TEST(PresuClave, NameTrimmedAndLowerCasedVariantNormalised) {
  struct Caso {
    std::string producto, variante, clave;
  } casos[] = {
      {"Yerba", "", "yerba|"},
      {"  YERBA Mate ", "", "yerba mate|"},
      {"Ñandú", "", "ñandú|"},
      {"Remera", " Rojo  /  XL ", "remera|rojo/xl"},
      {"Remera", "rojo / xl", "remera|rojo/xl"},
      {"Remera", "M", "remera|m"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(presuClave(c.producto, c.variante), c.clave) << c.producto << "|" << c.variante;
  // Sizes must not share a key: a loaded quote keeps its prices and quantities in maps by this
  // key, where M and L would be merged.
  EXPECT_NE(presuClave("Remera", "M"), presuClave("Remera", "L"));
  EXPECT_NE(presuClave("Remera", ""), presuClave("Remera", "M"));
}

// The two arguments are read by different rules, so their order matters: the first as a person
// types it, with a decimal comma, the second as rows store it, with a decimal point. "1.500" typed
// is therefore 1500. A tiny difference is allowed: 0.0000000001 passes, 0.00001 doesn't.
TEST(MismoNum, TypedAgainstStored) {
  struct Caso {
    std::string tipeado, guardado;
    bool mismo;
  } casos[] = {
      {"20", "20", true},
      {" 20,0 ", "20", true},
      {"12,5", "12.5", true},
      {"12.500", "12.5", false},  // typed, a point before three digits groups thousands
      {"12,5 %", " 12.5 ", true},
      {"", "", true},
      {"", "0", true},
      {"diez", "", true},  // unreadable counts as 0
      {"10", "", false},
      {"20", "20.0000000001", true},
      {"20", "20.00001", false},
      {"1.500", "1500", true},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(mismoNum(c.tipeado, c.guardado), c.mismo) << c.tipeado << " / " << c.guardado;
}

// One line of a quote, pending and valid to 2025-06-20 unless told otherwise. An empty variant
// leaves the field out of the row instead of storing it blank.
Row fila(std::string nro, std::string producto, std::string variante, std::string cantidad,
         std::string precio,
         std::initializer_list<std::pair<std::string_view, std::string>> mas = {}) {
  Row r{{"nro", std::move(nro)},
        {"producto", std::move(producto)},
        {"cantidad", std::move(cantidad)},
        {"precio_unit", std::move(precio)},
        {"valido_hasta", "2025-06-20"},
        {"estado", "Pendiente"},
        {"_rev", "1"}};
  if (!variante.empty()) r.set("variante", std::move(variante));
  // Set last, so that an extra such as estado or valido_hasta replaces the default above.
  for (const auto& [k, v] : mas) r.set(k, v);
  return r;
}

// Holds the clock at noon on 2025-06-15 for as long as it lives. Validity is judged against that
// day: 2025-06-20 is in force and 2025-06-14 is expired.
struct Hoy {
  platform::ScopedClock reloj{platform::fromLocal(2025, 6, 15, 12, 0, 0)};
};

// presuDeVenta has three outcomes: an ok result with no value for a blank number, an error
// carrying the message to show, and the quote ready to be accepted.
TEST(PresuDeVenta, RefusalsAndWhatItAttaches) {
  Hoy h;
  Store s;
  EscrituraGuard g(s.mu);
  Data& d = s.D;
  auto& t = d.rowsMut("presupuestos");
  t.push_back(fila("0007", "Yerba", "", "2", "100", {{"descuento", "20"}}));
  t.push_back(fila("0008", "Yerba", "", "1", "100", {{"estado", "Aceptado"}, {"venta", "000123"}}));
  // Quote 0007 is spread over rows 0, 2 and 4 with others between, so its lines have to be
  // gathered by number and not as a run. "yerba " falls under the same key as "Yerba".
  t.push_back(fila("0007", "yerba ", "", "3", "90"));
  t.push_back(fila("0009", "Yerba", "", "1", "100", {{"estado", "Rechazado"}}));
  t.push_back(fila("0007", "Remera", "Rojo / XL", "1", "3000"));
  t.push_back(fila("0010", "Yerba", "", "1", "100", {{"valido_hasta", "2025-06-14"}}));
  t.push_back(fila("0011", "Yerba", "", "1", "100", {{"valido_hasta", ""}}));
  const Data antes = d;

  auto vacio = presuDeVenta(s, "  ");
  ASSERT_TRUE(vacio.ok());
  EXPECT_FALSE(vacio->has_value());

  struct Caso {
    std::string nro, msg;
  } rechazos[] = {
      {"0099", "El presupuesto 0099 ya no existe. Tocá Vaciar y armá la venta de nuevo."},
      {"7", "El presupuesto 7 ya no existe. Tocá Vaciar y armá la venta de nuevo."},
      {" 0008 ",
       "El presupuesto 0008 ya pasó a venta (venta 000123): un presupuesto se cobra una sola vez. "
       "Tocá Vaciar para armar otra venta."},
      {"0009",
       "El presupuesto 0009 está rechazado: no se puede pasar a venta. Si el cliente cambió de "
       "idea, tocá Copiar en el presupuesto y armá uno nuevo."},
  };
  // Numbers are trimmed and then compared as text: " 0008 " is found, while "7" doesn't match
  // "0007".
  for (const Caso& c : rechazos) {
    auto r = presuDeVenta(s, c.nro);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error(), c.msg);
  }
  EXPECT_TRUE(d == antes);

  auto r = presuDeVenta(s, " 0007 ");
  ASSERT_TRUE(r.ok() && r->has_value());
  PresuVenta& p = **r;
  EXPECT_EQ(p.nro, "0007");
  EXPECT_TRUE(p.vigente);
  ASSERT_EQ(p.rows.size(), 3u);
  // The rows are pointers into the table, which is how aceptar reaches the stored quote; nothing
  // may move the table's rows while p is in use.
  EXPECT_EQ(p.rows[0], &d.rowsMut("presupuestos")[0]) << "the stored rows themselves";
  // Just the first of the three lines carries a discount, and it stands for the whole quote.
  EXPECT_EQ(p.descuento(), "20");
  // Two lines of one key at 100 then 90: the last price, the quantities added.
  EXPECT_EQ(p.precio, (std::map<std::string, double>{{"yerba|", 90}, {"remera|rojo/xl", 3000}}));
  EXPECT_EQ(p.cant, (std::map<std::string, double>{{"yerba|", 5}, {"remera|rojo/xl", 1}}));

  EXPECT_FALSE((*presuDeVenta(s, "0010"))->vigente) << "a Vencido quote attaches, not in force";
  EXPECT_TRUE((*presuDeVenta(s, "0011"))->vigente) << "no validity date: in force";

  User u;
  u.Usuario = "caja";
  // A different revision on one line shows that each row counts up from its own value: 1 becomes 2
  // and 4 becomes 5.
  d.rowsMut("presupuestos")[2].set("_rev", "4");
  p.aceptar("000123", "501", u);
  for (size_t i : {0u, 2u, 4u}) {
    const Row& q = d.rows("presupuestos")[i];
    EXPECT_EQ(q.get("estado"), "Aceptado");
    EXPECT_EQ(q.get("venta"), "000123");
    EXPECT_EQ(q.get("venta_id"), "501");
    EXPECT_EQ(q.get("aceptado_por"), "caja");
  }
  EXPECT_EQ(d.rows("presupuestos")[0].get("_rev"), "2");
  EXPECT_EQ(d.rows("presupuestos")[2].get("_rev"), "5");
  EXPECT_EQ(d.rows("presupuestos")[3], antes.rows("presupuestos")[3]) << "another quote changed";
  EXPECT_TRUE(d.Cambios.empty()) << "the acceptance writes no change-log entry";
  // Acceptance is what blocks a second charge: the number that loaded above is now refused because
  // of its stored state.
  EXPECT_EQ(presuDeVenta(s, "0007").error(),
            "El presupuesto 0007 ya pasó a venta (venta 000123): un presupuesto se cobra una sola "
            "vez. Tocá Vaciar para armar otra venta.");
}

// All three modes read the same rows. "venta" and "editar" keep the quoted price, while "copiar"
// takes the catalogue's. Prices are fixed just for "venta", and then only while the quote is in
// force.
TEST(PresuCarga, ThreeModes) {
  Hoy h;
  Data d;
  d.Config.redondeo = 1;
  // The catalogue's 1500 and 3000 against the quoted 1400 and 2900 tell which source a price came
  // from. "YERBA MATE" in the quote must load under the catalogue's spelling.
  d.rowsMut("productos") = {Row{{"nombre", "Yerba Mate"}, {"precio_manual", "1500"}},
                            Row{{"nombre", "Remera"}, {"precio_manual", "3000"}}};
  auto& t = d.rowsMut("presupuestos");
  t.push_back(fila("0007", "YERBA MATE", "", "2", "1400",
                   {{"cliente", "Ana"}, {"descuento", "12.5"}, {"valido_hasta", "2025-06-20"}}));
  t.push_back(fila("0007", "Remera", "M", "1.5", "2900"));
  t.push_back(fila("0007", "Mate de calabaza", "", "1", "800"));  // no longer in the catalogue
  t.push_back(fila("0008", "Remera", "", "1", "2900", {{"descuento", "0"}}));
  t.push_back(fila("0009", "Remera", "", "1", "2900",
                   {{"descuento", "x"}, {"valido_hasta", "2025-06-14"}}));

  EXPECT_FALSE(presuCarga(d, {}, "editar").has_value());

  auto venta = presuCarga(d, presuRows(d, "0007"), "venta");
  ASSERT_TRUE(venta.has_value());
  EXPECT_EQ(venta->Nro, "0007");
  EXPECT_EQ(venta->Modo, "venta");
  EXPECT_EQ(venta->Cli, "Ana");
  EXPECT_EQ(venta->Desc, "12,5");
  EXPECT_EQ(venta->Vence, "2025-06-20");
  EXPECT_EQ(venta->Valido, "") << "the screen fills it";
  EXPECT_TRUE(venta->Fijo);
  ASSERT_EQ(venta->Items.size(), 3u);
  auto item = [](const PresuItem& i) {
    return i.N + "|" + i.VL + "|" + fqty(i.Q) + "|" + fqty(i.P);
  };
  EXPECT_EQ(item(venta->Items[0]), "Yerba Mate||2|1400");
  EXPECT_EQ(item(venta->Items[1]), "Remera|M|1.5|2900");
  EXPECT_EQ(item(venta->Items[2]), "Mate de calabaza||1|800");

  auto editar = presuCarga(d, presuRows(d, "0007"), "editar");
  EXPECT_FALSE(editar->Fijo);
  EXPECT_EQ(item(editar->Items[0]), "Yerba Mate||2|1400");

  auto copiar = presuCarga(d, presuRows(d, "0007"), "copiar");
  EXPECT_FALSE(copiar->Fijo);
  EXPECT_EQ(item(copiar->Items[0]), "Yerba Mate||2|1500") << "a copy takes today's prices";
  EXPECT_EQ(item(copiar->Items[1]), "Remera|M|1.5|3000");
  // A product missing from the catalogue has no price of today, so even a copy falls back on the
  // quoted 800.
  EXPECT_EQ(item(copiar->Items[2]), "Mate de calabaza||1|800");

  // A stored "0" and an unreadable "x" both load as no discount.
  EXPECT_EQ(presuCarga(d, presuRows(d, "0008"), "venta")->Desc, "");
  auto vencido = presuCarga(d, presuRows(d, "0009"), "venta");
  EXPECT_EQ(vencido->Desc, "");
  EXPECT_FALSE(vencido->Fijo) << "an expired quote's prices are not fixed";
}

class CargaEnPagina : public TiendaPresuGuardar {
 protected:
  void SetUp() override {
    TiendaPresuGuardar::SetUp();
    registrarRutasVenta(*m.a, *m.r);
  }
};

TEST_F(CargaEnPagina, QuoteLoadsIntoTheScriptAsText) {
  guardada("0009", "</script><b>x", "1", "10", "10",
           {{"cliente", "</script><b>x"}, {"valido_hasta", "2025-06-30"}});
  for (std::string url :
       {"/presupuesto?editar=0009", "/presupuesto?copiar=0009", "/venta?presu=0009"}) {
    SCOPED_TRACE(url);
    auto w = m.get(tok.at("vendedor"), url);
    ASSERT_EQ(w->status(), 200);
    const std::string h = w->escrito();
    EXPECT_EQ(h.find("<b>x"), std::string::npos);
    EXPECT_NE(h.find("\"n\":\"\\u003c/script\\u003e\\u003cb\\u003ex\""), std::string::npos);
    EXPECT_NE(h.find("\"cli\":\"\\u003c/script\\u003e\\u003cb\\u003ex\""), std::string::npos);
  }
  auto w = m.get(tok.at("vendedor"), "/presupuesto?editar=0009");
  EXPECT_NE(w->escrito().find("Editar presupuesto 0009"), std::string::npos);
  EXPECT_NE(w->escrito().find("\"modo\":\"editar\""), std::string::npos);
}

}  // namespace
}  // namespace tarvelo::prueba
