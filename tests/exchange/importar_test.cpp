// The row import engine over small files: headings, cell fixing, the steps of
// one import as a table of cases, and what must not change when it stops.
#include "exchange/importar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "exchange/xlsx.h"
#include "store/candado.h"
#include "store/data.h"
#include "store/dias.h"
#include "store/formats.h"
#include "store/json_writer.h"
#include "store/movs.h"
#include "store/rows.h"
#include "store/store.h"
#include "store/validar.h"
#include "tests/carpeta_temporal.h"
#include "tests/usuarios_prueba.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// File headings, field labels and field keys can only be matched once they share one form: lower
// case, no accents, single spaces.
TEST(ImportarNorm, HeadingsMeetInOneForm) {
  // Underscores and hyphens become spaces, while signs such as $, %, / and parentheses drop out
  // and leave the letters inside them, so "Ü.(x)" gives "ux". Just one closing star is removed: "a
  // *  *" keeps the first and gives "a *".
  const std::pair<std::string, std::string> casos[] = {
      {"Costo ($)", "costo"},
      {"COSTO", "costo"},
      {"costo", "costo"},
      {"Stock mínimo", "stock minimo"},
      {"stock_minimo", "stock minimo"},
      {"Stock-Mínimo", "stock minimo"},
      {"Nombre *", "nombre"},
      {"  Año / Mes  ", "ano mes"},
      {"Margen %", "margen"},
      {"Ñandú", "nandu"},
      {"Ü.(x)", "ux"},
      {"a  *  *", "a *"},
  };
  for (const auto& [texto, forma] : casos) EXPECT_EQ(norm(texto), forma) << texto;
}

TEST(ImportarFixCell, CellsBecomeWhatAFormSends) {
  // One field for each way a cell is treated: dates, numbers and plain text. The members not named
  // here keep their defaults.
  const Field fecha{.Key = "fecha", .Label = "Fecha", .Kind = Kind::date};
  const Field opcional{.Key = "vence", .Label = "Vence", .Kind = Kind::dateopt};
  const Field costo{.Key = "costo", .Label = "Costo", .Kind = Kind::money};
  const Field cantidad{.Key = "cantidad", .Label = "Cantidad", .Kind = Kind::num};
  const Field nombre{.Key = "nombre", .Label = "Producto", .Kind = Kind::text};
  // texto is false for a number cell of a workbook and true for a text cell or anything from a
  // CSV. It decides whether a point can be taken as the decimal mark.
  struct Caso {
    std::string celda;
    bool texto;
    const Field& f;
    std::string sale;
  };
  // Serials count days from 1899-12-30, so 45000 is 2023-03-15 and the .75 is a time of day that
  // gets dropped. A number cell's point is a decimal one, so 1500.5 is turned into the "1500,5" a
  // person would type. A date that cannot be read passes through unchanged, for the validator to
  // refuse with the user's own text.
  const Caso casos[] = {
      {"15/03/23", true, fecha, "2023-03-15"},
      {"15/03/2023 10:30", true, fecha, "2023-03-15"},
      {"5/3/2023", true, opcional, "2023-03-05"},
      {"2023-03-15", true, fecha, "2023-03-15"},
      {"45000", false, fecha, "2023-03-15"},
      {"45000.75", false, fecha, "2023-03-15"},
      {"45000", true, fecha, "2023-03-15"},  // the text flag plays no part in dates
      {"20000", false, fecha, "20000"},      // outside the serials
      {"ayer", true, fecha, "ayer"},
      {"aa/bb/cc", true, fecha, "aa/bb/cc"},
      {"1500.5", false, costo, "1500,5"},
      {"1.500,50", true, costo, "1.500,50"},  // a CSV cell stays as typed
      {"1500.5", true, costo, "1500.5"},      // a text cell too
      {"1e3", false, cantidad, "1000"},
      {"", false, costo, ""},
      {"  Yerba  ", true, nombre, "Yerba"},
      {"=1+1", true, nombre, "=1+1"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(fixCell(c.celda, c.texto, c.f), c.sale) << c.celda << " as " << c.f.Key;
}

// A row is an example when one of its cells, leading blanks aside, begins with the mark. Text
// after the mark does not matter, but text before it does, and "Ejemplo" alone is too short.
TEST(ImportarFilaEjemplo, TheTemplatesMarkAnywhereInTheRow) {
  EXPECT_TRUE(esFilaEjemplo(Row{{"nombre", "  Ejemplo (borrá esta fila)"}}));
  EXPECT_TRUE(esFilaEjemplo(Row{{"codigo", ""}, {"nota", "Ejemplo (borrá esta fila) y más"}}));
  EXPECT_FALSE(esFilaEjemplo(Row{{"nombre", "Mi ejemplo (borrá esta fila)"}}));
  EXPECT_FALSE(esFilaEjemplo(Row{{"nombre", "Ejemplo"}}));
}

// A shop saved in a temporary folder with an administrator and a seller.
struct Tienda {
  // Declared before the store, so the folder is still there while the store is destroyed.
  prueba::CarpetaTemporal carpeta{"tarvelo-importar-"};
  Store s;
  Tienda() {
    s.dir = carpeta.str();
    s.path = (carpeta / "datos.json").string();
    fs::create_directory(carpeta / "backups");  // as the store's opening leaves it
    prueba::agregarUsuario(s.D, "ana", "admin");
    prueba::agregarUsuario(s.D, "vero", "vendedor");
    // Yerba starts at revision 3 and has a photo, so an update can be seen to raise the first and
    // keep the second. Remera has two attributes, which is what lets it have variants.
    s.D.rowsMut("productos") = {
        Row{{"id", "1"},
            {"_rev", "3"},
            {"codigo", "P-0001"},
            {"nombre", "Yerba"},
            {"tipo", "Producto"},
            {"unidad", "Unidad"},
            {"costo", "100"},
            {"stock_inicial", "10"},
            {"_foto", "00112233445566778899"}},
        Row{{"id", "2"},
            {"_rev", "1"},
            {"codigo", "P-0002"},
            {"nombre", "Remera"},
            {"tipo", "Producto"},
            {"unidad", "Unidad"},
            {"costo", "1000"},
            {"atr1", "Talle"},
            {"atr2", "Color"}},
    };
    // Found in an import by its product plus its two values, as variants have no name of their
    // own.
    s.D.rowsMut("variantes") = {Row{{"id", "3"},
                                    {"_rev", "1"},
                                    {"producto", "Remera"},
                                    {"valor1", "M"},
                                    {"valor2", "Rojo"},
                                    {"codigo", "R-M"}}};
    // Yerba is in use, so its opening stock is locked.
    s.D.rowsMut("ventas") = {Row{{"id", "4"},
                                 {"fecha", "2024-01-02"},
                                 {"producto", "Yerba"},
                                 {"cantidad", "1"},
                                 {"precio_unit", "150"},
                                 {"total", "150"},
                                 {"medio", "Efectivo"}}};
    // Both counters agree with the rows above: the last id used is 4, and after P-0002 the next
    // product code is number 3.
    s.D.Seq = 4;
    s.D.Config.cod_sig = 3;
    // The write lock is held while the document is saved, and is released when the constructor
    // ends.
    EscrituraGuard g(s.mu);
    // Throws because a fatal gtest check cannot be used in a constructor. The test then fails at
    // once and does not run on a shop with no file.
    if (!save(s).ok()) throw std::runtime_error("save");
  }
  // This and vendedor() rely on the order in which the constructor adds the users.
  const User& admin() { return s.D.Users[0]; }
  const User& vendedor() { return s.D.Users[1]; }
  // The match is exact, case included, unlike the import's own. The pointer is into the stored
  // rows and should not be kept across another import.
  const Row* fila(std::string_view tabla, std::string_view nombre) {
    for (const Row& r : s.D.rows(tabla))
      if (r.get("nombre") == nombre) return &r;
    return nullptr;
  }
  // With no user given, the administrator imports. The file name matters as well as the bytes: its
  // extension picks the reader, and it goes into the reason of past-dated rows.
  Result<ImpRes> importar(std::string_view tabla, std::string_view archivo, std::string_view bytes,
                          OpcionesImport o = {}, const User* u = nullptr) {
    return importarArchivoConf(s, *findTable(tabla), bytes, archivo, o, u ? *u : admin());
  }
  std::vector<Cambio> cambiosDesde(size_t n) {
    return {s.D.Cambios.begin() + static_cast<long>(n), s.D.Cambios.end()};
  }
};

// Taken from the current day, so the cases that use it stay in the past whenever the tests run.
std::string ayer() { return sumarDias(today(), -1); }

// One step of an import: a file, what the result says and what the document holds.
struct CasoImport {
  std::string nombre;
  std::string tabla;
  std::string archivo;  // the file name (".xlsx" or a CSV)
  // A function and not a string, so a file that mentions today is built when its case runs.
  std::function<std::string()> bytes;
  OpcionesImport o = {};
  bool vendedor = false;
  // Runs on the finished shop just before the import. What it changes is in memory only, not yet
  // in the file on disk.
  std::function<void(Tienda&)> antes = {};
  int nuevos = 0, actualizados = 0, saltados = 0;
  std::vector<std::string> errores = {};
  std::function<void(Tienda&, const ImpRes&)> despues = {};
};

std::string csv(std::string s) { return s; }

// Each case gets a shop of its own, so their order does not matter. In a case, the members have to
// be named in the order the struct declares them, as C++ requires of designated initializers.
std::vector<CasoImport> casos() {
  return {
      {.nombre = "headings by label then key, the right-most of two equal ones",
       .tabla = "productos",
       .archivo = "p.csv",
       .bytes = [] { return csv("Producto *;costo;Stock mínimo;Costo ($)\nArroz;100;5;200\n"); },
       .nuevos = 1,
       .despues =
           [](Tienda& t, const ImpRes&) {
             // "costo" and "Costo ($)" both come down to "costo", so two columns feed one field
             // and the 200 on the right wins over the 100.
             const Row* r = t.fila("productos", "Arroz");
             ASSERT_TRUE(r);
             EXPECT_EQ(r->get("costo"), "200");
             EXPECT_EQ(r->get("stock_minimo"), "5");
           }},
      {.nombre = "empty and example rows skipped but numbered; a blank line takes no number",
       .tabla = "productos",
       .archivo = "p.csv",
       .bytes =
           [] {
             // The heading is row 1, the example 2 and the line with just a comma 3. The blank
             // line is not counted, so Arroz is row 4, as the error says. Fideos is the one new
             // product.
             return csv(
                 "Producto,Costo ($)\nEjemplo (borrá esta "
                 "fila),1500\n,\n\nArroz,mucho\nFideos,50\n");
           },
       .nuevos = 1,
       .errores = {"Fila 4: Costo ($): \"mucho\" no es un número. Escribilo con coma para los "
                   "decimales y, si querés, punto para los miles (por ejemplo 1.500 o 12,50)."}},
      {.nombre = "update by name ignoring case: empty cells keep, a locked stock stays",
       .tabla = "productos",
       .archivo = "p.csv",
       .bytes = [] { return csv("Producto;Costo ($);Stock inicial;Código\nYERBA;;50;Y-1\n"); },
       .o = {.actualizar = true},
       .actualizados = 1,
       .despues =
           [](Tienda& t, const ImpRes&) {
             // The file's spelling of the name replaces the stored one. The empty cost leaves 100,
             // and the 50 of opening stock is dropped without an error because Yerba already has a
             // sale. The revision goes from 3 to 4.
             const Row& r = t.s.D.rows("productos")[0];
             EXPECT_EQ(r.get("nombre"), "YERBA");
             EXPECT_EQ(r.get("costo"), "100");
             EXPECT_EQ(r.get("stock_inicial"), "10");
             EXPECT_EQ(r.get("codigo"), "Y-1");
             EXPECT_EQ(r.get("_rev"), "4");
             EXPECT_EQ(r.get("id"), "1");
             EXPECT_EQ(r.get("_foto"), "00112233445566778899");
             EXPECT_EQ(t.s.D.rows("productos").size(), 2u);
           }},
      {.nombre = "with updating off a stored name is skipped and counted",
       .tabla = "productos",
       .archivo = "p.csv",
       .bytes = [] { return csv("Producto;Costo ($)\nyerba;300\nArroz;10\n"); },
       .nuevos = 1,
       .saltados = 1,
       .despues = [](Tienda& t,
                     const ImpRes&) { EXPECT_EQ(t.s.D.rows("productos")[0].get("costo"), "100"); }},
      {.nombre = "variants are found by product and label",
       .tabla = "variantes",
       .archivo = "v.csv",
       .bytes =
           [] {
             // "remera" with " M " meets the stored Remera M / Rojo once case and blanks are set
             // aside, so it updates id 3. L / Rojo matches nothing and is added.
             return csv("producto,valor1,valor2,codigo\nremera, M ,Rojo,R-M2\nRemera,L,Rojo,\n");
           },
       .o = {.actualizar = true},
       .nuevos = 1,
       .actualizados = 1,
       .despues =
           [](Tienda& t, const ImpRes&) {
             const auto& v = t.s.D.rows("variantes");
             ASSERT_EQ(v.size(), 2u);
             EXPECT_EQ(v[0].get("codigo"), "R-M2");
             EXPECT_EQ(v[0].get("id"), "3");
             EXPECT_EQ(v[1].get("valor1"), "L");
           }},
      {.nombre = "updating is ignored for sales; the extra price columns keep their prices",
       .tabla = "ventas",
       .archivo = "v.csv",
       .bytes =
           [] {
             // The first line brings its own price and the second leaves it empty, so the second
             // must be priced on its own and not inherit the 250 above it.
             return csv(
                 "Fecha;Producto;Cantidad;Medio de pago;Precio unitario (opcional, para "
                 "historial)\n" +
                 dmy(today()) + ";Yerba;2;Efectivo;250\n" + dmy(today()) + ";Yerba;1;Efectivo;\n");
           },
       .o = {.actualizar = true},
       .nuevos = 2,
       .despues =
           [](Tienda& t, const ImpRes&) {
             // Index 0 is the sale the shop began with, so the file's lines are 1 and 2. They
             // carry the importing user, and no reason since they are dated today.
             const auto& v = t.s.D.rows("ventas");
             ASSERT_EQ(v.size(), 3u);
             EXPECT_EQ(v[1].get("precio_unit"), "250");
             EXPECT_EQ(v[1].get("usuario"), "ana");
             EXPECT_NE(v[2].get("precio_unit"), "250");
             EXPECT_EQ(v[1].get("motivo_fecha"), "");
           }},
      {.nombre = "a past-dated sale by the administrator gets the file as its reason",
       .tabla = "ventas",
       .archivo = "viejas.csv",
       .bytes =
           [] {
             return csv("Fecha;Producto;Cantidad;Medio de pago\n" + dmy(ayer()) +
                        ";Yerba;1;Efectivo\n" + dmy(ayer()) + ";Yerba;2;Efectivo\n");
           },
       .nuevos = 2,
       .despues =
           [](Tienda& t, const ImpRes&) {
             // Each past-dated row gets the file as its reason, but the log gets a single closing
             // entry with their count, here 2, and not one for each row.
             EXPECT_EQ(t.s.D.rows("ventas")[1].get("motivo_fecha"), "Importado de viejas.csv");
             const Cambio& c = t.s.D.Cambios.back();
             EXPECT_EQ(c.Tabla, "Ventas");
             EXPECT_EQ(c.Registro, "Importado de viejas.csv");
             EXPECT_EQ(c.Campo, "Fecha de otro día");
             EXPECT_EQ(c.Antes, "importado el " + dmy(today()));
             EXPECT_EQ(c.Despues, "2 movimientos con fecha anterior");
           }},
      {.nombre = "the same past-dated sale by a seller is refused with the validator's text",
       .tabla = "ventas",
       .archivo = "viejas.csv",
       .bytes =
           [] {
             // The import as a whole still succeeds. The refused line comes back as the error of
             // row 2 and nothing is stored.
             return csv("Fecha;Producto;Cantidad;Medio de pago\n" + dmy(ayer()) +
                        ";Yerba;1;Efectivo\n");
           },
       .vendedor = true,
       .errores = {"Fila 2: Solo la administradora puede cargar esto con fecha de otro día."}},
      {.nombre = "a registered business stamps the product's VAT rate",
       .tabla = "ventas",
       .archivo = "v.csv",
       .bytes =
           [] {
             return csv("Fecha;Producto;Cantidad;Medio de pago\n" + dmy(today()) +
                        ";yerba;1;Efectivo\n");
           },
       .antes =
           [](Tienda& t) {
             // The rate is copied onto the sale because the business is a registered one.
             t.s.D.Config.empresa.IVA = std::string(kResponsableInscripto);
             // Written as the settings show it, with a comma and a percent sign. The sale must
             // hold the plain number, 10.5.
             t.s.D.rowsMut("productos")[0].set("iva", "10,5 %");
           },
       .nuevos = 1,
       .despues =
           [](Tienda& t, const ImpRes&) {
             EXPECT_EQ(t.s.D.rows("ventas").back().get("_iva"), "10.5");
           }},
      {.nombre = "250 refused rows give 200 lines and one more",
       .tabla = "productos",
       .archivo = "p.csv",
       .bytes =
           [] {
             // The cost "x" is not a number, so none of the 250 rows gets in.
             std::string f = "Producto,Costo ($)\n";
             for (int i = 0; i < 250; ++i) f += "P" + std::to_string(i) + ",x\n";
             return f;
           },
       .despues =
           [](Tienda&, const ImpRes& r) {
             // The list stops at 200 lines plus a closing one. Row 1 is the heading, so the error
             // at index 199 belongs to row 201.
             ASSERT_EQ(r.Errores.size(), 201u);
             EXPECT_EQ(r.Errores[0].substr(0, 8), "Fila 2: ");
             EXPECT_EQ(r.Errores[199].substr(0, 10), "Fila 201: ");
             EXPECT_EQ(r.Errores[200], "... y más errores.");
           }},
      {.nombre = "new product categories join the settings once, logged once",
       .tabla = "productos",
       .archivo = "p.csv",
       .bytes =
           [] {
             // " bazar " is the same category as "Bazar" once trimmed and compared without case,
             // and "Almacén" is already in the settings. The list therefore grows by one, with the
             // first spelling seen.
             return csv(
                 "Producto;Categoría;Costo ($)\nTaza;Bazar;1\nPlato; bazar ;1\nYerba2;Almacén;1\n");
           },
       .antes = [](Tienda& t) { t.s.D.Config.cat_prod = {"Almacén"}; },
       .nuevos = 3,
       .despues =
           [](Tienda& t, const ImpRes&) {
             EXPECT_EQ(t.s.D.Config.cat_prod, (std::vector<std::string>{"Almacén", "Bazar"}));
             // Counted over the whole log, because two rows brought the category and a second
             // entry would be wrong.
             int n = 0;
             for (const Cambio& c : t.s.D.Cambios)
               if (c.Campo == "Categorías de producto") {
                 ++n;
                 EXPECT_EQ(c.Antes, "Almacén");
                 EXPECT_EQ(c.Despues, "Almacén / Bazar");
                 EXPECT_EQ(c.Tabla, "Configuración");
               }
             EXPECT_EQ(n, 1);
           }},
      {.nombre = "an imported customer debt starts its movements today",
       .tabla = "clientes",
       .archivo = "c.csv",
       .bytes = [] { return csv("Cliente;Saldo inicial ($)\nLuis;1.500,50\nMara;-20\nNico;\n"); },
       .nuevos = 3,
       .despues =
           [](Tienda& t, const ImpRes&) {
             // A positive balance becomes one movement dated today: "1.500,50" is 1500.5. A
             // negative one gets the date but no movement, and an empty one gets neither.
             const Row* luis = t.fila("clientes", "Luis");
             ASSERT_TRUE(luis);
             EXPECT_EQ(movsGuardados(*luis), (std::vector<mov>{{today(), 1500.5}}));
             EXPECT_EQ(luis->get("_saldo_fecha"), today());
             EXPECT_EQ(t.fila("clientes", "Mara")->get(kSaldoMovs), "");
             EXPECT_EQ(t.fila("clientes", "Mara")->get("_saldo_fecha"), today());
             EXPECT_FALSE(t.fila("clientes", "Nico")->has("_saldo_fecha"));
           }},
      {.nombre = "cells are stored as read, markup and formulas included",
       .tabla = "productos",
       .archivo = "p.csv",
       .bytes = [] { return csv("Producto;Costo ($)\n<img src=x onerror=alert(1)>;1\n=1+1;1\n"); },
       .nuevos = 2,
       .despues =
           [](Tienda& t, const ImpRes&) {
             // Nothing is escaped or removed on the way in; the text reaches the store exactly as
             // written, and escaping is left to what shows it.
             EXPECT_TRUE(t.fila("productos", "<img src=x onerror=alert(1)>"));
             EXPECT_TRUE(t.fila("productos", "=1+1"));
           }},
      {.nombre = "XLSX numbers and text cells each as the Part reads them",
       .tabla = "productos",
       .archivo = "p.xlsx",
       .bytes =
           [] {
             // The two rows swap the types: Arroz has a number cost, a text margin and a date
             // serial, Fideos a text cost, a number margin and a text date. Both have to end in
             // the same stored form.
             return writeXLSXCon(
                 "P", {}, {"Producto", "Costo ($)", "Margen %", "Vence"},
                 {{std::string("Arroz"), 1500.5, std::string("12,5"), 45000.0},
                  {std::string("Fideos"), std::string("1.500,50"), 30.0, std::string("15/03/23")}},
                 {});
           },
       .nuevos = 2,
       .despues =
           [](Tienda& t, const ImpRes&) {
             EXPECT_EQ(t.fila("productos", "Arroz")->get("costo"), "1500.5");
             EXPECT_EQ(t.fila("productos", "Arroz")->get("margen"), "12.5");
             EXPECT_EQ(t.fila("productos", "Arroz")->get("vence"), "2023-03-15");
             EXPECT_EQ(t.fila("productos", "Fideos")->get("vence"), "2023-03-15");
             EXPECT_EQ(t.fila("productos", "Fideos")->get("margen"), "30");
             EXPECT_EQ(t.fila("productos", "Fideos")->get("costo"), "1500.5");
           }},
  };
}

// Runs each case on a new shop and compares the counts, the errors and the saved file.
TEST(ImportarPasos, EachStepOfAnImport) {
  for (const CasoImport& c : casos()) {
    SCOPED_TRACE(c.nombre);
    Tienda t;
    if (c.antes) c.antes(t);
    // The null pointer makes the administrator the importing user.
    auto r = t.importar(c.tabla, c.archivo, c.bytes(), c.o, c.vendedor ? &t.vendedor() : nullptr);
    ASSERT_TRUE(r.ok()) << r.error();
    // The first error is shown to explain a wrong count. It is guarded because the count can also
    // be wrong with no errors at all.
    EXPECT_EQ(r->Nuevos, c.nuevos) << (r->Errores.empty() ? "" : r->Errores[0]);
    EXPECT_EQ(r->Actualizados, c.actualizados);
    EXPECT_EQ(r->Saltados, c.saltados);
    // A case that lists no errors but has its own checks skips this comparison, as the one with
    // 250 refused rows does. So a case with despues that expects none does not prove here that
    // there were none.
    if (!c.errores.empty() || !c.despues) {
      EXPECT_EQ(r->Errores, c.errores);
    }
    // A change that needs confirming would have stopped the import and left the counts at zero.
    EXPECT_TRUE(r->Grandes.empty());
    if (c.despues) c.despues(t, *r);
    // What the import kept is what the file holds.
    EXPECT_EQ(prueba::contenido(t.carpeta / "datos.json"), *encodeData(t.s.D));
  }
}

// Failures that end an import before it changes anything.
TEST(ImportarPasos, AFileThatCannotBeImportedChangesNothing) {
  struct Caso {
    std::string archivo, bytes, error;
  };
  // The last case is a CSV under an .xlsx name: the extension picks the reader, and the bytes are
  // not tried as anything else.
  const Caso casos[] = {
      {"p.csv", "Costo ($)\n100\n",
       "Falta la columna \"Producto\" en el encabezado. Bajá la plantilla para ver el formato."},
      {"p.csv", "Producto\n",
       "El archivo no tiene filas para importar (la primera fila es el encabezado)."},
      {"p.xlsx", "Producto\nArroz\n", "No se pudo leer: el archivo no es un Excel (.xlsx) válido."},
  };
  for (const Caso& c : casos) {
    Tienda t;
    // A full copy, so the comparison takes in settings, counters and log as well as rows.
    const Data antes = t.s.D;
    auto r = t.importar("productos", c.archivo, c.bytes);
    ASSERT_FALSE(r.ok()) << c.archivo;
    EXPECT_EQ(r.error(), c.error);
    EXPECT_TRUE(t.s.D == antes);
    EXPECT_TRUE(fs::is_empty(t.carpeta / "backups")) << "no backup before the lock";
  }
}

TEST(ImportarPasos, AFailedBackupStopsBeforeAnyChange) {
  Tienda t;
  // The empty folder is removed and a plain file takes its name, so no copy can be written inside
  // it.
  fs::remove(t.carpeta / "backups");
  prueba::escribirArchivo(t.carpeta / "backups", "no es una carpeta");
  const Data antes = t.s.D;
  auto r = t.importar("productos", "p.csv", "Producto\nArroz\n");
  ASSERT_FALSE(r.ok());
  // Only the beginning is compared, since what follows is the detail of the failure and varies
  // with the system.
  EXPECT_EQ(r.error().rfind(
                "No se pudo hacer la copia de seguridad previa, así que no se importó nada: ", 0),
            0u)
      << r.error();
  EXPECT_TRUE(t.s.D == antes);
}

TEST(ImportarPasos, AFailedSaveUndoesTheWholeImport) {
  Tienda t;
  const Data antes = t.s.D;
  // A folder sits where the save writes its temporary file, so the save fails after the import has
  // already changed the document in memory.
  fs::create_directory(t.carpeta / "datos.json.tmp");
  // One file that touches everything at once: a new product, an update and a new category. It
  // comes confirmed, so the change from 100 to 20 does not stop it before the save.
  auto r =
      t.importar("productos", "p.csv", "Producto;Costo ($);Categoría\nArroz;10;Bazar\nyerba;20;\n",
                 {.actualizar = true, .confirmado = true});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().rfind("No se pudo guardar: ", 0), 0u) << r.error();
  EXPECT_TRUE(t.s.D == antes) << "settings, counters, log and rows as before";
  // The next good import writes each row once.
  fs::remove(t.carpeta / "datos.json.tmp");
  // A row left over from the failed attempt would make this Arroz a duplicate, or have it skipped.
  ASSERT_TRUE(t.importar("productos", "p.csv", "Producto;Costo ($)\nArroz;1\n").ok());
  int arroz = 0;
  // Adds up the comparisons, each worth 0 or 1, to count the rows with that name.
  for (const Row& p : t.s.D.rows("productos")) arroz += p.get("nombre") == "Arroz";
  EXPECT_EQ(arroz, 1);
}

TEST(ImportarPasos, BigProductChangesAreAskedFirstAndUndoneUntilConfirmed) {
  Tienda t;
  // With automatic codes, trying out Arroz moves the code counter, which must be put back when the
  // import is held.
  t.s.D.Config.cod_modo = "auto";
  const std::string archivo = "Producto;Costo ($)\nYerba;250\nArroz;10\n";  // Arroz takes a code
  // Memory and disk are recorded apart because they already differ: the code mode was set above
  // and has not been saved.
  const std::string antes = *encodeData(t.s.D);
  const std::string enDisco = prueba::contenido(t.carpeta / "datos.json");
  auto r = t.importar("productos", "p.csv", archivo, {.actualizar = true});
  ASSERT_TRUE(r.ok()) << r.error();
  // The rows were tried and then undone, so nothing may be reported as done.
  EXPECT_EQ(r->Nuevos + r->Actualizados + r->Saltados, 0);
  EXPECT_TRUE(r->Errores.empty());
  // Only Yerba is asked about, from 100 to 250. Arroz is new and has no earlier cost to compare
  // with.
  ASSERT_EQ(r->Grandes.size(), 1u);
  EXPECT_NE(r->Grandes[0].find("Yerba"), std::string::npos) << r->Grandes[0];
  EXPECT_EQ(*encodeData(t.s.D), antes) << "the code counter too";
  EXPECT_EQ(prueba::contenido(t.carpeta / "datos.json"), enDisco) << "nothing saved";
  // The backup is made before the rows are tried, so it is there even though the import was held.
  // Its name is known only by its beginning.
  bool copia = false;
  for (const auto& e : fs::directory_iterator(t.carpeta / "backups"))
    copia |= e.path().filename().string().rfind("pre-import-", 0) == 0;
  EXPECT_TRUE(copia);

  // The same bytes are sent again: the engine keeps nothing from the first call, and confirmado
  // alone lets the change through.
  auto c = t.importar("productos", "p.csv", archivo, {.actualizar = true, .confirmado = true});
  ASSERT_TRUE(c.ok()) << c.error();
  EXPECT_EQ(c->Actualizados, 1);
  EXPECT_EQ(c->Nuevos, 1);
  EXPECT_TRUE(c->Grandes.empty());
  EXPECT_EQ(t.s.D.rows("productos")[0].get("costo"), "250");
  // Arroz took number 3, so the next is 4. A 5 would mean that the held attempt had also used one
  // up.
  EXPECT_EQ(t.s.D.Config.cod_sig, 4);
}

// A sales import validates every line against one aggregate that takes in each
// stored line: the same answers as a fresh aggregate for each line.
TEST(ImportarPasos, SalesAgainstOneSharedAggregateAnswerAsAFreshOnePerLine) {
  Tienda t;
  t.s.D.Config.bloquear_sin_stock = true;  // Yerba has 9: 10 in, 1 sold
  const std::string hoy = dmy(today());
  std::string archivo = "Fecha;Producto;Cantidad;Medio de pago\n";
  // Of the 9 in stock, 4 and 3 fit and leave 2, so the 5 is refused, the 2 takes the rest and the
  // 1 finds none. The "x" is not a quantity at all.
  for (const char* linea : {"4", "3", "5", "2", "1", "x"})
    archivo += hoy + ";Yerba;" + linea + ";Efectivo\n";
  archivo += hoy + ";Nada;1;Efectivo\n";

  // The reference: each line validated alone, with its own pass, then stored.
  Data d = t.s.D;
  // Filled in the import's own wording, so that the two lists can be compared whole, texts and
  // order included.
  std::vector<std::string> esperados;
  int nuevos = 0;
  auto filas = readCSVBytes(archivo);
  ASSERT_TRUE(filas.ok());
  const Table& ventas = *findTable("ventas");
  // Starts at 1 to pass over the heading. Index i is row i + 1 of the file, the number the errors
  // use.
  for (size_t i = 1; i < filas->size(); ++i) {
    const auto& c = (*filas)[i];
    // The date goes in directly in ISO form, as the import would have converted it. The other
    // cells follow the order of the heading above.
    Row r{{"fecha", today()}, {"producto", c[1]}, {"cantidad", c[2]}, {"medio", c[3]}};
    Validacion v = validarFila(d, ventas, r, {.rol = "admin"});
    if (!v.ok()) {
      esperados.push_back("Fila " + std::to_string(i + 1) + ": " + v.estado.message());
    } else {
      // Each accepted line has to be stored before the next is validated, because the next one's
      // stock depends on it.
      addRow(d, "ventas", r);
      ++nuevos;
    }
  }
  // Without a line refused for stock the two ways could agree by accident, so the file must
  // produce enough refusals to mean something.
  ASSERT_GE(esperados.size(), 3u) << "the file reaches the stock limit";

  // The reference worked on a copy, so this import starts from the same document with none of
  // those sales in it.
  auto r = t.importar("ventas", "v.csv", archivo);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->Errores, esperados);
  EXPECT_EQ(r->Nuevos, nuevos);
}

TEST(ImportarPasos, TheConfirmationDraftBelongsToTheUploader) {
  // The id joins the table and the user's number, so drafts of two users, or of one user in two
  // tables, are kept apart.
  EXPECT_EQ(idBorradorImportacion("productos", 7), "importar:productos:7");
}

}  // namespace
}  // namespace tarvelo
