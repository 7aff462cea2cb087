// The record dialog's model: field exclusions by role, fixed fields, values
// in form notation, choices, sections, and the datalists.
#include "tables/form.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clock.h"
#include "store/data.h"
#include "store/registry.h"
#include "store/store.h"

namespace tarvelo {
namespace {

// The lookup is dereferenced unchecked, so the key must be one the registry knows.
const Table& T(std::string_view key) { return *findTable(key); }

// campo gives null for a field the form leaves out, which is how these tests tell an excluded
// field from an empty one.
bool tiene(const FormData& f, std::string_view k) { return f.campo(k) != nullptr; }

class FormTest : public ::testing::Test {
 protected:
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 7, 12, 0, 0)};
  Data d;
  void SetUp() override {
    d.Config.margen = 40;
    // The account is spelled in capitals here and differently in cuenta_corriente, so leaving it
    // out of the choices works only if the comparison ignores case.
    d.Config.medios = {"Efectivo", "Transferencia", "CUENTA CORRIENTE"};
    d.Config.cuenta_corriente = "Cuenta corriente";
    d.Config.conceptos = {"Rotura", "Vencido"};
  }
};

TEST_F(FormTest, ActionIdRevAndName) {
  Row r{{"id", "9"}, {"_rev", "4"}, {"nombre", "Yerba"}};
  FormData f = formFor(d, T("productos"), r, "9", "admin");
  EXPECT_EQ(f.Action, "/t/productos/save");
  EXPECT_EQ(f.ID, "9");
  EXPECT_EQ(f.Rev, "4");
  EXPECT_EQ(f.Nombre, "Yerba");
  EXPECT_EQ(f.Hoy, "2025-03-07");
  EXPECT_TRUE(f.EsProducto);
}

// The label joins the values with " / " and follows the product after " · ". With no values both
// separators go, leaving just "Remera".
TEST_F(FormTest, VariantNameCarriesItsLabel) {
  Row r{{"id", "3"}, {"producto", "Remera"}, {"valor1", "M"}, {"valor2", "Rojo"}};
  EXPECT_EQ(formFor(d, T("variantes"), r, "3", "admin").Nombre, "Remera · M / Rojo");
  Row sin{{"id", "4"}, {"producto", "Remera"}};
  EXPECT_EQ(formFor(d, T("variantes"), sin, "4", "admin").Nombre, "Remera");
}

// Which fields each role gets, on new and existing records.
TEST_F(FormTest, RoleExclusions) {
  d.rowsMut("productos").push_back(Row{{"id", "1"}, {"nombre", "Yerba"}, {"costo", "100"}});
  d.rowsMut("clientes").push_back(Row{{"id", "2"}, {"nombre", "Ana"}});
  // Fields in hay must be in the form and those in no must not. A field in neither list is not
  // checked, so an empty list makes no claim.
  struct Caso {
    const char* tabla;
    const char* rol;
    bool nuevo;
    std::vector<std::string> hay, no;
  };
  // The same role can differ between new and existing records: a cajero may enter costo and
  // stock_inicial while creating a product, but no longer gets them when editing it.
  const std::vector<Caso> casos = {
      {"productos",
       "cajero",
       false,
       {"nombre", "stock_minimo"},
       {"costo", "margen", "precio_manual", "stock_inicial", "atr1", "atr2"}},
      {"productos", "cajero", true, {"costo", "stock_inicial"}, {"margen", "precio_manual"}},
      {"productos", "deposito", false, {}, {"costo", "margen", "precio_manual"}},
      {"productos",
       "gerente",
       false,
       {"costo", "margen", "precio_manual"},
       {"stock_inicial", "atr1", "atr2"}},
      {"clientes", "vendedor", false, {"nombre"}, {"saldo_inicial", "descuento"}},
      {"clientes", "vendedor", true, {"nombre"}, {"saldo_inicial", "descuento"}},
      {"clientes", "gerente", false, {"saldo_inicial", "descuento"}, {}},
      {"proveedores", "contador", true, {"nombre"}, {"saldo_inicial"}},
      {"proveedores", "admin", true, {"saldo_inicial"}, {}},
      {"gastos", "gerente", true, {"fecha"}, {"motivo_fecha"}},
      {"gastos", "admin", true, {"fecha", "motivo_fecha"}, {}},
  };
  for (const auto& c : casos) {
    std::string tabla = c.tabla;
    // An existing product uses the stored row. Other tables get a bare row with id 2, which is
    // Ana's id in clientes.
    Row r = c.nuevo ? Row{} : (tabla == "productos" ? d.rows("productos")[0] : Row{{"id", "2"}});
    // It is the empty id, not the empty row, that tells formFor the record is new.
    FormData f = formFor(d, T(tabla), r, c.nuevo ? "" : r.get("id"), c.rol);
    for (const auto& k : c.hay) EXPECT_TRUE(tiene(f, k)) << tabla << " " << c.rol << " " << k;
    for (const auto& k : c.no) EXPECT_FALSE(tiene(f, k)) << tabla << " " << c.rol << " " << k;
  }
}

TEST_F(FormTest, MarginsHiddenForCounterRoles) {
  FormData caj = formFor(d, T("productos"), Row{}, "", "cajero");
  // The configured margin is 40, yet this role's model carries 0. MGOculto is what separates a
  // hidden margin from one that really is zero.
  EXPECT_EQ(caj.MargenGral, 0);
  EXPECT_TRUE(caj.MGOculto);
  FormData ger = formFor(d, T("productos"), Row{}, "", "gerente");
  EXPECT_EQ(ger.MargenGral, 40);
  EXPECT_FALSE(ger.MGOculto);
  ASSERT_TRUE(ger.campo("margen"));
  // The general margin is only a placeholder, so a product left blank keeps following it. It is
  // written with a decimal comma, as 32.5 shows below.
  EXPECT_EQ(ger.campo("margen")->Ph, "40 (el general)");
  d.Config.margen = 32.5;
  EXPECT_EQ(formFor(d, T("productos"), Row{}, "", "admin").campo("margen")->Ph,
            "32,5 (el general)");
}

TEST_F(FormTest, RedondeoIsAtLeastOne) {
  // A step of 0 could not be used to round to a multiple, so the model raises it to 1; larger
  // steps such as 50 pass unchanged.
  d.Config.redondeo = 0;
  EXPECT_EQ(formFor(d, T("productos"), Row{}, "", "admin").Redondeo, 1);
  d.Config.redondeo = 50;
  EXPECT_EQ(formFor(d, T("productos"), Row{}, "", "admin").Redondeo, 50);
}

TEST_F(FormTest, MoneyDateFixedForNonAdministrators) {
  for (const char* t : {"gastos", "cobros", "pagos"}) {
    FormData f = formFor(d, T(t), Row{}, "", "gerente");
    const FormField* fe = f.campo("fecha");
    ASSERT_TRUE(fe) << t;
    EXPECT_TRUE(fe->Fijo) << t;
    // A fixed date is text to read, so it is day first; the administrator's editable input below
    // holds the same day as 2025-03-07.
    EXPECT_EQ(fe->Value, "07/03/2025") << t;
    EXPECT_EQ(fe->FijoTxt, "Con fecha de otro día lo carga solo la administradora.");
  }
  // Also for an existing expense of another day.
  Row viejo{{"id", "5"}, {"fecha", "2025-03-01"}, {"monto", "10"}};
  // The stored day is 1 March, but the fixed field shows today: for these roles the field doesn't
  // follow the record's own date.
  EXPECT_EQ(formFor(d, T("gastos"), viejo, "5", "cajero").campo("fecha")->Value, "07/03/2025");

  FormData adm = formFor(d, T("gastos"), Row{}, "", "admin");
  EXPECT_FALSE(adm.campo("fecha")->Fijo);
  EXPECT_EQ(adm.campo("fecha")->Value, "2025-03-07");
  // Adjustments are not money: their date is an input for everybody.
  EXPECT_FALSE(formFor(d, T("ajustes"), Row{}, "", "gerente").campo("fecha")->Fijo);
}

TEST_F(FormTest, ReasonIsTypedAgainOnEachEdit) {
  Row g{{"id", "5"}, {"fecha", "2025-03-01"}, {"motivo_fecha", "me olvidé"}};
  // When editing, the stored reason is blanked so that an old explanation can't pass for the new
  // change. A new record keeps a reason its row brings, as the second case shows.
  EXPECT_EQ(formFor(d, T("gastos"), g, "5", "admin").campo("motivo_fecha")->Value, "");
  Row nuevo{{"motivo_fecha", "traído"}};
  EXPECT_EQ(formFor(d, T("gastos"), nuevo, "", "admin").campo("motivo_fecha")->Value, "traído");
}

TEST_F(FormTest, NewAdjustmentStartsAsCountedLoss) {
  FormData f = formFor(d, T("ajustes"), Row{}, "", "gerente");
  // A new adjustment gets its type and date filled in even though the row is empty; the list of
  // concepts comes straight from the configuration.
  EXPECT_EQ(f.campo("tipo")->Value, "Merma (cargo lo que quedó)");
  EXPECT_EQ(f.campo("fecha")->Value, "2025-03-07");
  EXPECT_EQ(f.campo("concepto")->Options, d.Config.conceptos);
}

TEST_F(FormTest, CountedLossFixesWhatWasCounted) {
  const std::vector<std::string> fijos = {"producto", "variante", "tipo", "cantidad", "real"};
  Row merma{{"id", "8"},
            {"tipo", "Merma (cargo lo que quedó)"},
            {"producto", "Maní"},
            {"cantidad", "-0.5"},
            {"real", "2"}};
  // A counted quantity in real is enough to fix these fields, even under another type. The row
  // after it has neither the type nor real, so it stays editable.
  Row conReal{{"id", "9"}, {"tipo", "Ajuste: falta"}, {"real", "3"}};
  Row comun{{"id", "10"}, {"tipo", "Ajuste: falta"}, {"cantidad", "-1"}};
  for (const Row* r : {&merma, &conReal}) {
    FormData f = formFor(d, T("ajustes"), *r, r->get("id"), "admin");
    for (const auto& k : fijos) {
      const FormField* c = f.campo(k);
      if (!c) continue;  // not every field is shown
      EXPECT_TRUE(c->Fijo) << k;
      // The model gives no reason text here, unlike the money dates, where FijoTxt explains who
      // may change them.
      EXPECT_EQ(c->FijoTxt, "") << k;
    }
    // The concept says why stock was lost, not what was counted, so it can still be corrected.
    EXPECT_FALSE(f.campo("concepto")->Fijo);
  }
  // Fixed fields go through the same number notation as editable ones: -0.5 shows as -0,5.
  EXPECT_EQ(formFor(d, T("ajustes"), merma, "8", "admin").campo("cantidad")->Value, "-0,5");
  FormData f = formFor(d, T("ajustes"), comun, "10", "admin");
  for (const auto& k : fijos) {
    if (f.campo(k)) {
      EXPECT_FALSE(f.campo(k)->Fijo) << k;
    }
  }
}

TEST_F(FormTest, SelectionDefaultsAndEmptyChoice) {
  FormData nuevo = formFor(d, T("clientes"), Row{}, "", "admin");
  EXPECT_EQ(nuevo.campo("tipo")->Value, "Persona humana");
  EXPECT_EQ(nuevo.campo("iva")->Value, "Consumidor final");
  // A new record already has a default selected, so no label for an empty choice is needed.
  EXPECT_EQ(nuevo.campo("tipo")->Vacio, "");

  Row ana{{"id", "2"}, {"nombre", "Ana"}};
  FormData edit = formFor(d, T("clientes"), ana, "2", "admin");
  // An existing record without a type is not given the default, since saving it would then write a
  // value nobody chose. The empty option says what the blank counts as instead.
  EXPECT_EQ(edit.campo("tipo")->Value, "");
  EXPECT_EQ(edit.campo("tipo")->Vacio, "— (cuenta como Persona humana)");
  EXPECT_EQ(edit.campo("tipo")->Options,
            (std::vector<std::string>{"Persona humana", "Persona jurídica"}));
}

TEST_F(FormTest, ProductVatChoiceNamesTheDefaultRate) {
  Store s;
  // The fixture's document is copied into the Store, so the configuration changes below leave d as
  // it was.
  s.D = d;
  s.D.Config.empresa.IVA = "Responsable inscripto";
  // An empty or unknown default, such as 99, falls back to 21. A rate gets a decimal comma and a
  // percent sign, while Exento is shown as a word without one.
  struct Caso {
    const char* def;
    const char* vacio;
  } casos[] = {{"", "La más usada (21 %)"},
               {"10.5", "La más usada (10,5 %)"},
               {"Exento", "La más usada (Exento)"},
               {"99", "La más usada (21 %)"}};
  for (const auto& c : casos) {
    s.D.Config.iva_def = c.def;
    FormData f = formFor(s.D, T("productos"), Row{}, "", "admin");
    ASSERT_TRUE(f.campo("iva"));
    EXPECT_EQ(f.campo("iva")->Vacio, c.vacio) << c.def;
    // The default rate is only named in the empty option; the product itself stays blank and so
    // keeps following the configuration.
    EXPECT_EQ(f.campo("iva")->Value, "") << "never defaulted";
    EXPECT_TRUE(f.RI);
  }
  // Under this tax status the product form has no VAT field at all, and RI turns false with it.
  s.D.Config.empresa.IVA = "Monotributista";
  FormData mono = formFor(s.D, T("productos"), Row{}, "", "admin");
  EXPECT_FALSE(tiene(mono, "iva"));
  EXPECT_FALSE(mono.RI);
}

TEST_F(FormTest, PaymentChoicesLeaveOutTheAccountForMoneyIn) {
  FormData cob = formFor(d, T("cobros"), Row{}, "", "admin");
  // The account is dropped although its capitals differ from the configured name, and the first
  // method left becomes the default of a new record.
  EXPECT_EQ(cob.campo("medio")->Options, (std::vector<std::string>{"Efectivo", "Transferencia"}));
  EXPECT_EQ(cob.campo("medio")->Value, "Efectivo");
  Row viejo{{"id", "3"}, {"medio", ""}};
  // An existing record keeps its blank method; the default is for new ones.
  EXPECT_EQ(formFor(d, T("gastos"), viejo, "3", "admin").campo("medio")->Value, "");
  // The account now comes first in the list, so the default must be picked after removing it,
  // which gives Transferencia.
  d.Config.medios = {"Cuenta Corriente", "Transferencia"};
  EXPECT_EQ(formFor(d, T("pagos"), Row{}, "", "admin").campo("medio")->Value, "Transferencia");
}

TEST_F(FormTest, NumbersShowInFormNotation) {
  Row p{
      {"id", "1"},       {"nombre", "Yerba"},      {"costo", "1500.5"}, {"precio_manual", "12.50"},
      {"margen", "abc"}, {"stock_minimo", "0.75"}, {"contenido_kg", ""}};
  FormData f = formFor(d, T("productos"), p, "1", "admin");
  EXPECT_EQ(f.campo("costo")->Value, "1.500,5");
  EXPECT_EQ(f.campo("precio_manual")->Value, "12,5");
  EXPECT_EQ(f.campo("margen")->Value, "abc");
  EXPECT_EQ(f.campo("stock_minimo")->Value, "0,75");
  EXPECT_EQ(f.campo("contenido_kg")->Value, "");
}

TEST(ValorForm, ByKind) {
  // The field carries nothing but its kind, so each result depends only on that and on the stored
  // text.
  auto campo = [](Kind kind) {
    Field f;
    f.Kind = kind;
    return f;
  };
  // Only money is grouped by thousands: 1234567 becomes 1.234.567, while a plain number keeps
  // 1500. Text that looks like a number stays untouched, because the kind decides and not the
  // content.
  struct Caso {
    Kind kind;
    const char* stored;
    const char* form;
  } casos[] = {
      {Kind::money, "1500.5", "1.500,5"},
      {Kind::money, "12.50", "12,5"},
      {Kind::money, "-3.2", "-3,2"},
      {Kind::money, "1234567", "1.234.567"},
      {Kind::num, "0.75", "0,75"},
      {Kind::pct, "10.5", "10,5"},
      {Kind::num, "1500", "1500"},
      {Kind::num, "abc", "abc"},
      {Kind::money, "", ""},
      {Kind::text, "1500.5", "1500.5"},
      {Kind::date, "2025-01-02", "2025-01-02"},
  };
  for (const auto& c : casos) EXPECT_EQ(valorForm(c.stored, campo(c.kind)), c.form) << c.stored;
}

TEST_F(FormTest, ExistingProductShowsStockVariantsAndPhoto) {
  d.rowsMut("productos")
      .push_back(Row{{"id", "1"},
                     {"nombre", "Maní"},
                     {"unidad", "Kilo"},
                     {"stock_inicial", "1.5"},
                     {"_foto", "0123456789abcdef0123"}});
  d.rowsMut("productos").push_back(Row{{"id", "2"}, {"nombre", "Remera"}, {"stock_inicial", "0"}});
  // Lower case and a trailing space still match Remera, so this variant and the next one make the
  // count of 2.
  d.rowsMut("variantes").push_back(Row{{"id", "3"}, {"producto", "remera "}, {"valor1", "M"}});
  d.rowsMut("variantes").push_back(Row{{"id", "4"}, {"producto", "Remera"}, {"valor1", "L"}});
  FormData mani = formFor(d, T("productos"), d.rows("productos")[0], "1", "admin");
  // With no movements the current stock equals the opening 1.5, and the unit Kilo is shortened to
  // kg.
  EXPECT_EQ(mani.StockActual, "1,5 kg");
  EXPECT_EQ(mani.NVar, 0);
  EXPECT_EQ(mani.Foto, "/foto/0123456789abcdef0123?m=1");
  FormData rem = formFor(d, T("productos"), d.rows("productos")[1], "2", "admin");
  EXPECT_EQ(rem.NVar, 2);
  EXPECT_EQ(rem.Foto, "");
  FormData nuevo = formFor(d, T("productos"), Row{{"_foto", "0123456789abcdef0123"}}, "", "admin");
  EXPECT_EQ(nuevo.StockActual, "");
  EXPECT_EQ(nuevo.Foto, "") << "a new record shows a photo only from a draft";
}

TEST_F(FormTest, OpeningValuesLockOnceInUse) {
  d.rowsMut("productos").push_back(Row{{"id", "1"}, {"nombre", "Yerba"}});
  d.rowsMut("productos").push_back(Row{{"id", "2"}, {"nombre", "Azúcar"}});
  // The sale names the product in lower case and still locks Yerba's opening stock. Azúcar has no
  // movements and stays open.
  d.rowsMut("ventas").push_back(Row{{"id", "3"}, {"producto", "yerba"}, {"cantidad", "1"}});
  d.rowsMut("clientes").push_back(Row{{"id", "4"}, {"nombre", "Ana"}, {"_cierre", "2024"}});
  EXPECT_TRUE(formFor(d, T("productos"), d.rows("productos")[0], "1", "admin").StockLock);
  EXPECT_FALSE(formFor(d, T("productos"), d.rows("productos")[1], "2", "admin").StockLock);
  FormData ana = formFor(d, T("clientes"), d.rows("clientes")[0], "4", "admin");
  // Ana has no sales or payments here: the _cierre mark alone locks her balance, and it doesn't
  // touch the separate stock lock.
  EXPECT_TRUE(ana.SaldoLock);
  EXPECT_FALSE(ana.StockLock);
}

// ---- sections --------------------------------------------------------------

std::vector<std::string> titulos(const FormData& f) {
  std::vector<std::string> out;
  // Joining key and title lets a single comparison check both, together with the order of the
  // sections.
  for (const auto& g : f.Grupos) out.push_back(g.Clave + ":" + g.Titulo);
  return out;
}

TEST_F(FormTest, ProductSections) {
  FormData f = formFor(d, T("productos"), Row{}, "", "admin");
  f.agrupar("productos");
  EXPECT_EQ(titulos(f), (std::vector<std::string>{
                            "datos:Datos", "precio:Precio", "stock:Stock",
                            "bolsa:Es una bolsa cerrada que se abre para vender por kilo"}));
  std::vector<std::string> precio;
  for (const auto& x : f.Grupos[1].Fields) precio.push_back(x.F.Key);
  EXPECT_EQ(precio, (std::vector<std::string>{"costo", "margen", "precio_manual"}));
  // Plegado says the section can be folded and Abierto whether it starts open, so this one is
  // foldable and begins closed.
  EXPECT_TRUE(f.Grupos[3].Plegado);
  EXPECT_FALSE(f.Grupos[3].Abierto);
}

TEST_F(FormTest, BagSectionOpensWhenItHoldsSomething) {
  // A content of 0 and a name made of spaces both count as empty. Either field holding something
  // real is enough to open the section.
  struct Caso {
    const char* kg;
    const char* alimenta;
    bool abierto;
  } casos[] = {{"0", "", false}, {"", "  ", false}, {"15", "", true}, {"0", "Maní", true}};
  for (const auto& c : casos) {
    Row p{{"contenido_kg", c.kg}, {"alimenta", c.alimenta}};
    FormData f = formFor(d, T("productos"), p, "", "admin");
    f.agrupar("productos");
    EXPECT_EQ(f.Grupos.back().Clave, "bolsa");
    EXPECT_EQ(f.Grupos.back().Abierto, c.abierto) << c.kg << "|" << c.alimenta;
  }
}

TEST_F(FormTest, StockSectionStaysForTheCurrentStockAlone) {
  FormData f;
  // There are no fields at all, so only the current stock keeps this section alive; the other
  // product sections, being empty, are dropped.
  f.StockActual = "3";
  f.agrupar("productos");
  EXPECT_EQ(titulos(f), (std::vector<std::string>{"stock:Stock"}));
  f.StockActual.clear();
  // A second call rebuilds the sections from the model rather than adding to them, so the earlier
  // stock section must be gone.
  f.agrupar("productos");
  EXPECT_TRUE(f.Grupos.empty());
}

TEST_F(FormTest, TablesWithoutSectionsGetOneUntitled) {
  FormData f = formFor(d, T("gastos"), Row{}, "", "admin");
  f.agrupar("gastos");
  ASSERT_EQ(f.Grupos.size(), 1u);
  EXPECT_EQ(f.Grupos[0].Titulo, "");
  EXPECT_EQ(f.Grupos[0].Clave, "");
  EXPECT_EQ(f.Grupos[0].Fields.size(), f.Fields.size());
  FormData vacio;
  vacio.agrupar("gastos");
  // Unlike productos, a table without sections of its own gets its single section even when there
  // are no fields to put in it.
  EXPECT_EQ(vacio.Grupos.size(), 1u);
}

TEST_F(FormTest, CustomerSectionsAndLeftovers) {
  FormData f = formFor(d, T("clientes"), Row{}, "", "vendedor");
  f.agrupar("clientes");
  ASSERT_GE(f.Grupos.size(), 2u);
  EXPECT_EQ(f.Grupos[0].Titulo, "");
  EXPECT_EQ(f.Grupos[1].Clave, "facturar");
  EXPECT_TRUE(f.Grupos[1].Plegado);
  // Every field lands in exactly one section, in the table's order otherwise.
  size_t n = 0;
  for (const auto& g : f.Grupos) n += g.Fields.size();
  EXPECT_EQ(n, f.Fields.size());
  // A field no section names goes to a last untitled section.
  FormData extra;
  // The unknown field is added before nombre and still ends up in the last section. Only two
  // sections remain because the billing one got no fields and is dropped.
  FormField x;
  x.F.Key = "raro";
  extra.Fields.push_back(x);
  FormField nom;
  nom.F.Key = "nombre";
  extra.Fields.push_back(nom);
  extra.agrupar("clientes");
  ASSERT_EQ(extra.Grupos.size(), 2u);
  EXPECT_EQ(extra.Grupos[1].Fields[0].F.Key, "raro");
}

TEST_F(FormTest, SectionsShowMergedValues) {
  FormData f = formFor(d, T("gastos"), Row{}, "", "admin");
  // Values changed after formFor reach the sections only if agrupar runs afterwards, so merging
  // what the user typed has to come first.
  f.campo("descripcion")->Value = "Luz";
  f.agrupar("gastos");
  auto& campos = f.Grupos[0].Fields;
  auto it = std::find_if(campos.begin(), campos.end(),
                         [](const FormField& x) { return x.F.Key == "descripcion"; });
  ASSERT_NE(it, campos.end());
  EXPECT_EQ(it->Value, "Luz");
}

// ---- datalists -------------------------------------------------------------

TEST(Datalists, ProductsVariantsAndParties) {
  Data d;
  d.Config.cat_prod = {"Zapatos", "Almacén"};
  d.Config.cat_gasto = {};
  // The same subcategory appears under two categories in different case; the merged list keeps one
  // entry, with the first spelling.
  d.Config.sub_cat = {{"A", {"Aguas", "gaseosas"}}, {"B", {"aguas", "Jugos"}}};
  auto& p = d.rowsMut("productos");
  p.push_back(Row{{"id", "1"}, {"nombre", "Remera"}});
  p.push_back(Row{{"id", "2"}, {"nombre", "Maní"}, {"unidad", "Kilo"}});
  p.push_back(Row{{"id", "3"}, {"nombre", "Flete"}, {"tipo", "Servicio"}});
  p.push_back(
      Row{{"id", "4"}, {"nombre", "Bolsa maní"}, {"alimenta", "Maní"}, {"contenido_kg", "25"}});
  // A bag with a content of 0 is still a product to sell, but it is left out of the list of bags
  // that can be opened.
  p.push_back(
      Row{{"id", "5"}, {"nombre", "Bolsa vacía"}, {"alimenta", "Maní"}, {"contenido_kg", "0"}});
  auto& v = d.rowsMut("variantes");
  v.push_back(Row{{"producto", "Remera"}, {"valor1", "M"}, {"valor2", "Rojo"}});
  v.push_back(Row{{"producto", " remera"}, {"valor1", "L"}});
  // The product Gorra is not in productos, so it adds nothing to the product list, yet its
  // variants still feed the list of labels. "m / rojo" counts as a repeat of "M / Rojo".
  v.push_back(Row{{"producto", "Gorra"}, {"valor1", "m"}, {"valor2", "rojo"}});
  v.push_back(Row{{"producto", "Gorra"}, {"valor1", "Azul"}});
  d.rowsMut("clientes").push_back(Row{{"nombre", "Zoe"}});
  d.rowsMut("clientes").push_back(Row{{"nombre", "Ana"}});
  d.rowsMut("clientes").push_back(Row{{"nombre", "Ana"}});
  d.rowsMut("proveedores").push_back(Row{{"nombre", "Molino"}});

  Datalists l = dl(d);
  using V = std::vector<std::string>;
  // A product with variants is replaced by one entry per variant, so a bare "Remera" is missing
  // here. Flete is a service and is left out.
  EXPECT_EQ(l["prod"], (V{"Bolsa maní", "Bolsa vacía", "Maní", "Remera · L", "Remera · M / Rojo"}));
  // Here each product appears once under its own name, whether or not it has variants.
  EXPECT_EQ(l["prodvar"], (V{"Bolsa maní", "Bolsa vacía", "Remera"}));
  EXPECT_EQ(l["prodkg"], (V{"Maní"}));
  EXPECT_EQ(l["bolsa"], (V{"Bolsa maní"}));
  EXPECT_EQ(l["var"], (V{"Azul", "L", "M / Rojo"}));
  // The order is by character code, so lower case "gaseosas" comes after "Jugos".
  EXPECT_EQ(l["psub"], (V{"Aguas", "Jugos", "gaseosas"}));
  // Parties are not merged by name: two customers called Ana give two entries.
  EXPECT_EQ(l["cli"], (V{"Ana", "Ana", "Zoe"}));
  EXPECT_EQ(l["prov"], (V{"Molino"}));
  EXPECT_EQ(l["pcat"], (V{"Almacén", "Zapatos"}));
  // The key is checked before it is indexed, because operator[] on a standard map would create a
  // missing one and hide its absence.
  EXPECT_TRUE(l.count("gcat"));
  EXPECT_TRUE(l["gcat"].empty());
}

TEST(Datalists, EmptyDocumentHasOnlyTheCategoryLists) {
  Data d;
  d.Config.cat_prod.clear();
  d.Config.cat_gasto = {"Luz"};
  Datalists l = dl(d);
  // The two category lists exist even when empty, as pcat is here; the others appear only when
  // there is something to put in them.
  EXPECT_EQ(l.size(), 2u);
  EXPECT_TRUE(l.count("pcat"));
  EXPECT_EQ(l["gcat"], (std::vector<std::string>{"Luz"}));
}

// Labels that differ only in case are one choice, even across products, and the row stored first
// decides how it is written.
TEST(Datalists, FirstSpellingOfALabelWins) {
  Data d;
  d.rowsMut("variantes").push_back(Row{{"producto", "A"}, {"valor1", "Rojo"}});
  d.rowsMut("variantes").push_back(Row{{"producto", "B"}, {"valor1", "rojo"}});
  EXPECT_EQ(dl(d)["var"], (std::vector<std::string>{"Rojo"}));
}

}  // namespace
}  // namespace tarvelo
