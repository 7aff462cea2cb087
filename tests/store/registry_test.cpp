/*
 * Pins the registry of tables against lists written out by hand: stored keys and kinds, visible
 * texts, default values, exact lookup and the references between tables. Another test walks
 * tablas() and checks rules of shape that hold whatever the fields are. The last one checks
 * fieldsOf, which filters a table's fields by the VAT condition in the configuration. The registry
 * itself is only read, so the tests do not depend on their order.
 */
#include "store/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "store/store.h"

namespace tarvelo {
namespace {

using V = std::vector<std::string>;

// Each key is followed by a space, so a search for " iva " finds that whole key and not part of a
// longer one. It would miss a key in first place, which has no space before it.
std::string keys(const std::vector<Field>& fs) {
  std::string out;
  for (const auto& f : fs) out += f.Key + " ";
  return out;
}

// What the data file holds: the tables' keys in order and each table's field
// keys with their kinds (* = required), in form order. A change here changes
// what stored files mean, so each is spelt out.
TEST(Registro, StoredKeysAndKindsOfEveryTable) {
  struct Esperado {
    const char* key;
    bool master;
    // Entries are "key:kind" with one space between them. The pieces of a long list are joined as
    // they stand, so the space that ends a piece is part of the expected text.
    const char* campos;
  } esperados[] = {
      {"productos", true,
       "codigo:text nombre:text* tipo:sel categoria:pcat subcategoria:psub unidad:sel "
       "contenido_kg:num alimenta:prodkg atr1:text atr2:text costo:money iva:sel margen:pct "
       "precio_manual:money stock_inicial:num stock_minimo:num vence:dateopt"},
      {"clientes", true,
       "nombre:text* razon_social:text tipo:sel cuit:cuit iva:sel descuento:pct "
       "saldo_inicial:money email:text telefono:tel whatsapp:tel direccion:text notas:long"},
      {"proveedores", true,
       "nombre:text* razon_social:text cuit:cuit rubro:text contacto:text email:text "
       "telefono:tel whatsapp:tel condiciones:text saldo_inicial:money plazo:num notas:long"},
      {"ventas", false,
       "fecha:date* motivo_fecha:text producto:prod* variante:var cantidad:num* descuento:pct "
       "medio:medio* cliente:cli nota:text"},
      {"compras", false,
       "fecha:date* motivo_fecha:text proveedor:prov* producto:prod* variante:var cantidad:num* "
       "costo_unit:money* medio:medio* nota:text"},
      {"cobros", false,
       "fecha:date* motivo_fecha:text cliente:cli* medio:medio* monto:money* nota:text"},
      {"pagos", false,
       "fecha:date* motivo_fecha:text proveedor:prov* medio:medio* monto:money* nota:text"},
      {"gastos", false,
       "fecha:date* motivo_fecha:text categoria:gcat* descripcion:text medio:medio* monto:money*"},
      {"ajustes", false,
       "fecha:date* producto:prod* variante:var tipo:sel* cantidad:num real:num concepto:conc* "
       "nota:text"},
      {"aperturas", false, "fecha:date* bolsa:bolsa* cantidad:num* nota:text"},
      {"devoluciones", false,
       "fecha:date producto:text variante:text cantidad:num monto:money medio:text motivo:text "
       "cliente:text"},
      {"variantes", false,
       "producto:prodvar* valor1:text* valor2:text codigo:text stock_inicial:num"},
      {"presupuestos", false,
       "fecha:date valido_hasta:date cliente:text producto:text variante:text cantidad:num "
       "precio_unit:money descuento:pct total:money estado:text venta:text motivo_rechazo:text"},
  };
  const auto& ts = tablas();
  // Has to stop here on a different count, since the loop uses one index for both lists and would
  // read past the end of esperados if a table were added.
  ASSERT_EQ(ts.size(), std::size(esperados));
  for (size_t i = 0; i < ts.size(); ++i) {
    const Table& t = ts[i];
    const Esperado& e = esperados[i];
    EXPECT_EQ(t.Key, e.key);
    EXPECT_EQ(t.Master, e.master) << e.key;
    std::string campos;
    // The space goes before each entry except the first, and the star after the kind: productos
    // starts as "codigo:text nombre:text*".
    for (const auto& f : t.Fields)
      campos += (campos.empty() ? "" : " ") + f.Key + ":" + std::string(kindName(f.Kind)) +
                (f.Req ? "*" : "");
    EXPECT_EQ(campos, e.campos) << e.key;
  }
}

// The shape rules every table keeps, whatever its fields: keys once each and
// never of the system's own ("_rev", "_foto"), every field explained, a
// choice with its options, and list and card columns that name a field, a
// value the system stores on the row, or a computed value ("_…").
TEST(Registro, EveryTableKeepsTheShapeRules) {
  // Names that a list may show although no form field has them, such as the total of a sale. A
  // column that is neither here, nor a field, nor starts with "_" fails the test, which is how a
  // misspelt column is noticed.
  const std::set<std::string> guardadosPorElSistema = {"nro", "precio_unit", "total", "suelto",
                                                       "kg"};
  for (const Table& t : tablas()) {
    SCOPED_TRACE(t.Key);
    EXPECT_FALSE(t.Title.empty());
    EXPECT_FALSE(t.Ayuda.empty());
    std::set<std::string> claves;
    for (const auto& f : t.Fields) {
      EXPECT_TRUE(claves.insert(f.Key).second) << "twice: " << f.Key;
      EXPECT_FALSE(f.Key.starts_with("_")) << f.Key;
      EXPECT_FALSE(f.Label.empty()) << f.Key;
      EXPECT_FALSE(f.Help.empty()) << f.Key;
      // Compares two yes-or-no answers, so it fails both ways: for a choice without options and
      // for any other kind that has some.
      EXPECT_EQ(f.Kind == Kind::sel, !f.Opts.empty()) << f.Key;
      // As options belong to the sel kind alone, this also fails for a default on a field of
      // another kind.
      if (!f.Def.empty())
        EXPECT_NE(std::find(f.Opts.begin(), f.Opts.end(), f.Def), f.Opts.end()) << f.Key;
    }
    // Holds claves by reference and is called only after the loop above has filled it with all the
    // keys of the table.
    auto nombraAlgo = [&](const std::string& c) {
      return claves.count(c) || guardadosPorElSistema.count(c) || c.starts_with("_");
    };
    EXPECT_FALSE(t.Cols.empty());
    std::set<std::string> cols;
    for (const auto& c : t.Cols) {
      EXPECT_TRUE(cols.insert(c).second) << "column twice: " << c;
      EXPECT_TRUE(nombraAlgo(c)) << "column " << c;
    }
    // Cards are checked more loosely than columns: the list may be empty, and a name may appear
    // twice.
    for (const auto& c : t.Tarjeta) EXPECT_TRUE(nombraAlgo(c)) << "card " << c;
  }
}

// The texts of the tables' titles and add buttons.
TEST(Registro, TitlesAndAddButtons) {
  // Joined into one list so that a single comparison checks texts, order and number of tables.
  // Alta() is not always "Nuevo" or "Nueva" with a noun: aperturas gives "Abrir bolsa".
  V textos;
  for (const Table& t : tablas()) textos.push_back(t.Key + ": " + t.Title + " · " + t.Alta());
  EXPECT_EQ(
      textos,
      (V{"productos: Productos · Nuevo producto", "clientes: Clientes · Nuevo cliente",
         "proveedores: Proveedores · Nuevo proveedor", "ventas: Ventas · Nueva venta",
         "compras: Compras · Nueva compra", "cobros: Cobros · Nuevo cobro",
         "pagos: Pagos a proveedores · Nuevo pago", "gastos: Gastos · Nuevo gasto",
         "ajustes: Ajustes de stock · Nuevo ajuste", "aperturas: Bolsas abiertas · Abrir bolsa",
         "devoluciones: Devoluciones · Nuevo devolución", "variantes: Variantes · Nueva variante",
         "presupuestos: Presupuestos · Nuevo presupuesto"}));
}

TEST(Registro, FieldDetails) {
  // A sample of fields, for what the list of keys and kinds above does not show: label, options
  // and default. Options compare in order, so swapping two of them fails. The same key can differ
  // by table: iva is a rate in productos and a condition in clientes, and only the second has a
  // default.
  struct Esperado {
    const char* table;
    const char* field;
    const char* label;
    const char* kind;
    bool req;
    V opts;
    const char* def;
  } esperados[] = {
      {"productos", "nombre", "Producto", "text", true, {}, ""},
      {"productos", "tipo", "Tipo", "sel", false, {"Producto", "Servicio"}, "Producto"},
      {"productos", "unidad", "Se vende por", "sel", false, {"Unidad", "Kilo"}, "Unidad"},
      {"productos", "iva", "IVA %", "sel", false, {"21 %", "10,5 %", "27 %", "Exento"}, ""},
      {"productos", "alimenta", "Alimenta al suelto", "prodkg", false, {}, ""},
      {"productos", "costo", "Costo ($)", "money", false, {}, ""},
      {"productos", "vence", "Fecha de vencimiento", "dateopt", false, {}, ""},
      {"clientes",
       "tipo",
       "Tipo de persona",
       "sel",
       false,
       {"Persona humana", "Persona jurídica"},
       "Persona humana"},
      {"clientes",
       "iva",
       "Condición IVA",
       "sel",
       false,
       {"Consumidor final", "Monotributista", "Responsable inscripto", "Exento"},
       "Consumidor final"},
      {"clientes", "cuit", "CUIT / CUIL", "cuit", false, {}, ""},
      {"clientes", "notas", "Notas", "long", false, {}, ""},
      {"proveedores", "plazo", "Plazo de pago (días)", "num", false, {}, ""},
      {"ventas", "fecha", "Fecha", "date", true, {}, ""},
      {"ventas", "medio", "Medio de pago", "medio", true, {}, ""},
      {"ventas", "cliente", "Cliente", "cli", false, {}, ""},
      {"ventas", "variante", "Variante", "var", false, {}, ""},
      {"compras", "costo_unit", "Costo unitario ($)", "money", true, {}, ""},
      {"compras", "proveedor", "Proveedor", "prov", true, {}, ""},
      {"gastos", "categoria", "Categoría", "gcat", true, {}, ""},
      {"ajustes",
       "tipo",
       "Tipo de ajuste",
       "sel",
       true,
       {"Merma (cargo lo que quedó)", "Devolución a proveedor", "Rotura o vencimiento",
        "Ajuste: sobra", "Ajuste: falta"},
       ""},
      {"ajustes", "concepto", "Concepto", "conc", true, {}, ""},
      {"ajustes", "real", "Lo que quedó de verdad", "num", false, {}, ""},
      {"aperturas", "bolsa", "Bolsa que abrís", "bolsa", true, {}, ""},
      {"devoluciones", "fecha", "Fecha", "date", false, {}, ""},
      {"devoluciones", "medio", "Medio de pago", "text", false, {}, ""},
      {"variantes", "producto", "Producto", "prodvar", true, {}, ""},
      {"variantes", "valor1", "Valor del 1er atributo", "text", true, {}, ""},
      {"presupuestos", "venta", "Nº de venta", "text", false, {}, ""},
      {"presupuestos", "valido_hasta", "Válido hasta", "date", false, {}, ""},
  };
  for (const auto& e : esperados) {
    const Table* t = findTable(e.table);
    // Both pointers are checked with ASSERT because the lines after them are read through the
    // pointer. A missing table or field therefore ends the whole test, and the rows after it are
    // not compared.
    ASSERT_NE(t, nullptr) << e.table;
    const Field* f = t->field(e.field);
    ASSERT_NE(f, nullptr) << e.table << "." << e.field;
    EXPECT_EQ(f->Label, e.label) << e.table << "." << e.field;
    EXPECT_EQ(kindName(f->Kind), e.kind) << e.table << "." << e.field;
    EXPECT_EQ(f->Req, e.req) << e.table << "." << e.field;
    EXPECT_EQ(f->Opts, e.opts) << e.table << "." << e.field;
    EXPECT_EQ(f->Def, e.def) << e.table << "." << e.field;
  }
  EXPECT_EQ(findTable("productos")->field("margen")->Help,
            "Vacío = usa el margen general de Configuración.");
}

TEST(Registro, LookupIsExact) {
  EXPECT_EQ(findTable("Productos"), nullptr);
  // Compares addresses: findTable points at the registry's own entry, not at a copy. First and
  // last are tried so that a search that skips either end is noticed.
  EXPECT_EQ(findTable("productos"), &tablas().front());
  EXPECT_EQ(findTable("presupuestos"), &tablas().back());
  EXPECT_EQ(findTable(""), nullptr);
  EXPECT_EQ(findTable("productos "), nullptr);
}

TEST(Registro, MovementTablesAndReferences) {
  // Not the order of tablas(): devoluciones comes before aperturas here. The masters, variantes
  // and presupuestos are not in the list.
  EXPECT_EQ(tablasMov(), (V{"ventas", "compras", "cobros", "pagos", "gastos", "ajustes",
                            "devoluciones", "aperturas"}));
  // Writes each reference as "tabla.campo " in the order given, so the comparisons below check the
  // order as well.
  auto pares = [](std::string_view m) {
    std::string out;
    for (const auto& r : referencias(m)) out += r.tabla + "." + r.campo + " ";
    return out;
  };
  // These cannot be worked out from the kinds of the fields alone: producto is plain text in
  // devoluciones and presupuestos, and aperturas.suelto is not a form field at all. aperturas is
  // the one table that refers to a product twice.
  EXPECT_EQ(pares("productos"),
            "ventas.producto compras.producto ajustes.producto devoluciones.producto "
            "aperturas.bolsa aperturas.suelto variantes.producto presupuestos.producto ");
  EXPECT_EQ(pares("clientes"),
            "ventas.cliente cobros.cliente devoluciones.cliente "
            "presupuestos.cliente ");
  EXPECT_EQ(pares("proveedores"), "compras.proveedor pagos.proveedor ");
  // Tables that nothing refers to give an empty list, and so does "Productos", since the key is
  // matched exactly.
  for (const char* t : {"variantes", "ventas", "presupuestos", "Productos"}) {
    EXPECT_TRUE(referencias(t).empty()) << t;
  }
  // Without an argument the references come grouped by master, one group for each of productos,
  // clientes and proveedores. The size is asserted first because the next line reads element 0.
  ASSERT_EQ(referencias().size(), 3u);
  EXPECT_EQ(referencias()[0].master, "productos");
}

TEST(Registro, FieldsOfHidesProductVatUnlessRegistered) {
  Store s;
  s.D.Config.empresa.IVA = "Monotributista";
  const Table& p = *findTable("productos");
  auto sin = fieldsOf(p, s.D.Config);
  // Exactly one field goes, and the next line shows that it is iva. Checking the size as well
  // catches a filter that drops more than that.
  EXPECT_EQ(sin.size(), p.Fields.size() - 1);
  EXPECT_EQ(keys(sin).find(" iva "), std::string::npos);
  // Only productos loses its iva: the customer's condition stays.
  EXPECT_EQ(fieldsOf(*findTable("clientes"), s.D.Config).size(),
            findTable("clientes")->Fields.size());

  // The same document with another condition: fieldsOf follows the configuration it is given, and
  // iva is back in its old place, since keys compares the order too.
  s.D.Config.empresa.IVA = "Responsable inscripto";
  EXPECT_EQ(keys(fieldsOf(p, s.D.Config)), keys(p.Fields));
}

}  // namespace
}  // namespace tarvelo
