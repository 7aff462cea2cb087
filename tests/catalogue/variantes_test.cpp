/*
 * Tests making a product's variants from two lists of values, moving stock to a variant, the
 * page's model and the photos, first by calling the functions and then through the router. The
 * shops build on one another: TiendaVar has a product sold by the unit and one by the kilo,
 * TiendaPasar gives the first one stock and the variants S and M, and TiendaFotos sends uploads.
 * Most refusals and failed saves are checked against a copy of the document taken just before the
 * call. A save is broken after the shop's setup, because making the variants there saves as well.
 */
#include "catalogue/variantes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "store/agg.h"
#include "store/candado.h"
#include "store/formats.h"
#include "store/fotos.h"
#include "store/variantes.h"
#include "tests/catalogue/imagenes_prueba.h"
#include "tests/catalogue/variantes_fixture.h"

namespace tarvelo {
namespace {

using prueba::err;
using prueba::ok;
using prueba::TiendaCatalogo;

// Remera has to be the first product added, because the tests reach it as row 0 of productos.
// Queso is sold by the kilo and so refuses variants.
struct TiendaVar : TiendaCatalogo {
  std::string remera, kilo;
  TiendaVar() {
    remera = producto({{"nombre", "Remera"}, {"costo", "1000"}, {"stock_inicial", "0"}}).get("id");
    kilo = producto({{"nombre", "Queso"}, {"unidad", "Kilo"}}).get("id");
  }
  // Fills in what a test leaves out: no id means Remera, and no revision means the product's
  // current one, as if the page had just been opened. A test that wants a conflict passes its own,
  // such as 99. The request is taken by value, so the case it came from stays as written.
  SalidaVariantes generar(std::string_view login, PedidoGenerar p) {
    if (p.id.empty()) p.id = remera;
    // An id that is not found leaves the revision empty, and generarVariantes has to answer for
    // the missing product itself.
    if (const Row* r = val::porId(s.D, tabla::productos, p.id); r && p.rev.empty())
      p.rev = r->get("_rev");
    return generarVariantes(s, user(login), p);
  }
  // The labels come in the order variantesDe gives, so comparing them checks the order of the
  // variants as well as their values.
  std::vector<std::string> etiquetas(std::string_view nombre = "Remera") {
    std::vector<std::string> out;
    for (const Row* v : variantesDe(s.D, nombre)) out.push_back(varLabel(*v));
    return out;
  }
  // Adds up the totals afresh on each call, so the figure reflects what the test has just changed.
  double stockTotal(std::string_view id) { return stock(agg(s.D), prod(id)); }
};

// Commas, semicolons and line feeds separate values, and blank ones are dropped. Repeats are found
// ignoring case and the first spelling stays: l is kept as typed, while the later s and m go
// because S and M came first. Runs of blanks inside a value shrink to one.
TEST(ValoresDe, SplitsTrimsAndDropsRepeatsKeepingOrder) {
  EXPECT_EQ(valoresDe("S, M;l\nXL\r\n, s ,  ,m  "),
            (std::vector<std::string>{"S", "M", "l", "XL"}));
  EXPECT_EQ(valoresDe("  Azul   marino , AZUL MARINO"), (std::vector<std::string>{"Azul marino"}));
  EXPECT_TRUE(valoresDe(" , ;\n").empty());
}

// The first list turns slowest: S with each colour, then M, then L, so 3 sizes and 2 colours give
// 6 variants.
TEST(GenerarVariantes, CreatesEveryCombinationInTypedOrderAndNoneTwice) {
  TiendaVar t;
  auto o = t.generar(
      "admin", {.atr1 = "Talle", .valores1 = "S, M, L", .atr2 = "Color", .valores2 = "Rojo, Azul"});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.ok, "Listo: se crearon 6 variantes nuevas.");
  EXPECT_EQ(o.url, "/variantes/producto?id=" + t.remera);
  EXPECT_EQ(t.etiquetas(), (std::vector<std::string>{"S / Rojo", "S / Azul", "M / Rojo", "M / Azul",
                                                     "L / Rojo", "L / Azul"}));
  EXPECT_EQ(t.prod(t.remera).get("atr1"), "Talle");
  EXPECT_EQ(t.prod(t.remera).get("atr2"), "Color");

  // The same lists again, in other spellings: nothing new.
  const size_t cambios = t.s.D.Cambios.size();
  o = t.generar(
      "admin", {.atr1 = "Talle", .valores1 = "s; m; l", .atr2 = "Color", .valores2 = "rojo, azul"});
  EXPECT_EQ(o.ok, "No había combinaciones nuevas para crear: ya estaban todas.");
  EXPECT_EQ(t.s.D.rows("variantes").size(), 6u);
  EXPECT_EQ(t.s.D.Cambios.size(), cambios);

  // Typed in another order, the variants follow it.
  o = t.generar(
      "admin", {.atr1 = "Talle", .valores1 = "L, M, S", .atr2 = "Color", .valores2 = "Azul, Rojo"});
  EXPECT_EQ(o.ok, "No había combinaciones nuevas para crear: ya estaban todas.");
  EXPECT_EQ(t.etiquetas(), (std::vector<std::string>{"L / Azul", "L / Rojo", "M / Azul", "M / Rojo",
                                                     "S / Azul", "S / Rojo"}));
}

// A request made from an old revision is refused before a variant is made. An accepted one writes
// one log entry for each attribute name that changes.
TEST(GenerarVariantes, AttributeNamesChangeUnderTheRevisionWithTwoLogEntries) {
  TiendaVar t;
  // Kept before the calls, since the accepted one moves the revision on.
  const std::string rev = t.prod(t.remera).get("_rev");
  auto o = t.generar("admin", {.rev = "99", .atr1 = "Talle", .valores1 = "S"});
  EXPECT_EQ(o.err,
            "Otra persona cambió este producto mientras lo tenías abierto. Recargá para ver lo "
            "último.");
  EXPECT_TRUE(t.s.D.rows("variantes").empty());
  o = t.generar("admin", {.atr1 = "Talle", .valores1 = "S", .atr2 = "Color", .valores2 = "Rojo"});
  ASSERT_EQ(o.err, "");
  // Both names change in a single revision step, although the log gets two entries.
  EXPECT_EQ(t.prod(t.remera).get("_rev"), nextRev(rev));
  // Exactly two: the new variant S / Rojo has no entry of its own.
  ASSERT_EQ(t.s.D.Cambios.size(), 2u);
  EXPECT_EQ(prueba::campos(t.s.D.Cambios[0]),
            (std::vector<std::string>{"admin", "Productos", "Remera", "Variantes: 1er atributo", "",
                                      "Talle"}));
  EXPECT_EQ(prueba::campos(t.s.D.Cambios[1]),
            (std::vector<std::string>{"admin", "Productos", "Remera", "Variantes: 2do atributo", "",
                                      "Color"}));
}

struct CasoRechazo {
  const char* nombre;
  PedidoGenerar p;
  const char* err;
};

TEST(GenerarVariantes, RefusalsChangeNothing) {
  // The values v0 to v500, one more than the limit, in a single list. The comma at the end adds
  // nothing, because blank values are dropped.
  const std::string muchos = [] {
    std::string s;
    for (int i = 0; i < 501; ++i) s += "v" + std::to_string(i) + ",";
    return s;
  }();
  const CasoRechazo casos[] = {
      {"no first list",
       {.atr1 = "Talle", .valores1 = " , "},
       "Escribí al menos un valor del primer atributo (por ejemplo, los talles: S, M, L)."},
      {"second list without its name",
       {.atr1 = "Talle", .valores1 = "S", .valores2 = "Rojo"},
       "Escribiste valores del segundo atributo: poné también su nombre (por ejemplo, Color)."},
      {"negative stock",
       {.atr1 = "Talle", .valores1 = "S", .stock = "-1"},
       "Stock inicial de cada variante nueva: escribí un número (0 o más), o dejalo vacío."},
      {"unreadable stock",
       {.atr1 = "Talle", .valores1 = "S", .stock = "dos"},
       "Stock inicial de cada variante nueva: escribí un número (0 o más), o dejalo vacío."},
      {"501 combinations",
       {.atr1 = "Talle", .valores1 = muchos},
       "Son demasiadas combinaciones de una vez (más de 500). Cargalas en partes."},
      // A later combination refused: the earlier ones and the names stay unmade.
      {"a value with a slash",
       {.atr1 = "Medida", .valores1 = "36, 38/40"},
       "Los valores de una variante no pueden llevar \"/\" ni \"·\" (se usan para separar): "
       "escribí por ejemplo 38-40 en vez de 38/40."},
      {"a fractional stock of a unit product",
       {.atr1 = "Talle", .valores1 = "S, M", .stock = "1,5"},
       "\"Remera\" se vende por unidad: el stock inicial tiene que ser un número entero "
       "(escribiste 1,5)."},
  };
  // A new shop for each case, so what one leaves behind cannot hide a fault in the next.
  for (const auto& c : casos) {
    TiendaVar t;
    // A full copy of the document, against which the rows, the log and the sequence are compared.
    const Data antes = t.s.D;
    auto o = t.generar("admin", c.p);
    EXPECT_EQ(o.err, c.err) << c.nombre;
    EXPECT_EQ(o.ok, "") << c.nombre;
    EXPECT_EQ(t.s.D.rows("variantes").size(), 0u) << c.nombre;
    // Compares the whole row, so the attribute names and the revision have to be untouched too.
    EXPECT_EQ(t.prod(t.remera), antes.rows("productos")[0]) << c.nombre;
    EXPECT_EQ(t.s.D.Cambios, antes.Cambios) << c.nombre;
    // The sequence counts as well: in the slash case 36 comes before the refused 38/40, and no
    // number may stay used up for it.
    EXPECT_EQ(t.s.D.Seq, antes.Seq) << c.nombre;
  }
}

// 25 sizes by 20 colours is exactly 500, the largest request accepted. Together with the 501 above
// it fixes the limit.
TEST(GenerarVariantes, FiveHundredCombinationsAreAccepted) {
  TiendaVar t;
  std::string v1, v2;
  for (int i = 0; i < 25; ++i) v1 += "t" + std::to_string(i) + ",";
  for (int i = 0; i < 20; ++i) v2 += "c" + std::to_string(i) + ",";
  auto o = t.generar("admin", {.atr1 = "Talle", .valores1 = v1, .atr2 = "Color", .valores2 = v2});
  EXPECT_EQ(o.ok, "Listo: se crearon 500 variantes nuevas.");
}

// Covers who may create variants and on which products. The sales role is refused, while
// administrators and the deposito role may.
TEST(GenerarVariantes, RightsAndTheProductGone) {
  TiendaVar t;
  auto o = t.generar("vero", {.atr1 = "Talle", .valores1 = "S"});
  EXPECT_EQ(o.err, "No tenés permiso para cargar variantes.");
  o = t.generar("admin", {.id = "no-existe", .atr1 = "Talle", .valores1 = "S"});
  // Without a product there is no variant page to return to, so the answer leads to the product
  // list.
  EXPECT_EQ(o.url, "/t/productos");
  EXPECT_EQ(o.err, "Ese producto ya no existe.");
  // A kilo product takes no variants: the validator's words.
  o = t.generar("admin", {.id = t.kilo, .atr1 = "Talle", .valores1 = "S"});
  EXPECT_EQ(o.err, "\"Queso\" se vende por kilo: no lleva variantes.");
  // An empty typed first name leaves the stored names alone.
  t.s.D.rowsMut("productos")[0].set("atr1", "Talle");
  // With the first name blank neither stored name changes: atr2 stays empty although Color came
  // with the request. The variant is created all the same.
  o = t.generar("depo", {.atr1 = " ", .valores1 = "S", .atr2 = "Color", .valores2 = "Rojo"});
  EXPECT_EQ(o.ok, "Listo: se crearon 1 variantes nuevas.");
  EXPECT_EQ(t.prod(t.remera).get("atr1"), "Talle");
  EXPECT_EQ(t.prod(t.remera).get("atr2"), "");
}

// The product has 10 in stock from before its variants, and asking for 2 in each new one is
// ambiguous: they may be part of the 10 or come on top. Without an answer nothing is created and
// the question comes back. With sumar they are added, 10 + 2 * 2 = 14. With mismas and a blank
// stock the variants start at 0 and the total stays 10.
TEST(GenerarVariantes, StockFromBeforeTheVariants) {
  struct Caso {
    const char* previo;
    const char* stock;
    const char* err;
    double cadaUna;
  };
  const char* kPregunta =
      "Este producto ya tiene 10 en stock, cargado antes de las variantes. Si esas ya son estas "
      "variantes, creálas con el stock vacío y repartilas con Pasar; si son otras, volvé a "
      "intentar "
      "y elegí sumarlas.";
  const char* kOjo =
      "Listo: se crearon 2 variantes nuevas. Ojo: el producto ya tenía stock de antes, que quedó "
      "\"sin variante\". Repartilo entre las variantes con el botón Pasar, abajo.";
  // A null err marks the cases that are accepted and go on to the checks after the loop's first
  // block.
  for (const Caso& c : {Caso{"", "2", kPregunta, 0}, Caso{"sumar", "2", nullptr, 2},
                        Caso{"mismas", "", nullptr, 0}}) {
    TiendaVar t;
    // Set straight in the row, before the variants exist, so that it counts as stock without a
    // variant.
    t.s.D.rowsMut("productos")[0].set("stock_inicial", "10");
    auto o = t.generar("admin",
                       {.atr1 = "Talle", .valores1 = "S, M", .stock = c.stock, .previo = c.previo});
    if (c.err) {
      EXPECT_EQ(o.err, c.err) << c.previo;
      EXPECT_TRUE(t.s.D.rows("variantes").empty());
      continue;
    }
    EXPECT_EQ(o.ok, kOjo) << c.previo;
    for (const Row& v : t.s.D.rows("variantes")) EXPECT_EQ(num(v.get("stock_inicial")), c.cadaUna);
    EXPECT_EQ(t.stockTotal(t.remera), 10 + 2 * c.cadaUna) << c.previo;
  }
}

// The failing request would do several things at once: rename Talle to Medida, add Color, make two
// variants and log the names. Comparing whole tables with the copy shows that all of it was taken
// back, the order of the rows included.
TEST(GenerarVariantes, AFailedSaveUndoesVariantsNamesAndLog) {
  TiendaVar t;
  // Has to succeed first, so that there is a variant and a stored name to go back to.
  ASSERT_EQ(t.generar("admin", {.atr1 = "Talle", .valores1 = "S"}).err, "");
  const Data antes = t.s.D;
  t.romperGuardado();
  auto o = t.generar("admin",
                     {.atr1 = "Medida", .valores1 = "M, S", .atr2 = "Color", .valores2 = "Rojo"});
  EXPECT_EQ(o.err.substr(0, 20), "No se pudo guardar: ");
  // The prefix is 20 bytes long, so a longer text means that a reason follows it.
  EXPECT_GT(o.err.size(), 20u);
  EXPECT_EQ(t.s.D.rows("variantes"), antes.rows("variantes"));
  EXPECT_EQ(t.s.D.rows("productos"), antes.rows("productos"));
  EXPECT_EQ(t.s.D.Cambios, antes.Cambios);
  EXPECT_EQ(t.s.D.Seq, antes.Seq);
}

// Remera with 4 in stock and the variants S and M, both still empty, so all 4 are without a
// variant.
struct TiendaPasar : TiendaVar {
  std::string m;
  TiendaPasar() {
    // The stock has to be there before the variants are made. The answer mismas with a blank stock
    // then leaves it on the product, where asignarStock can take it from.
    s.D.rowsMut("productos")[0].set("stock_inicial", "4");
    generar("admin", {.atr1 = "Talle", .valores1 = "S, M", .previo = "mismas"});
    m = findVar(s.D, "Remera", "M")->get("id");
  }
};

// Moving 3 of the 4 leaves 1 on the product and puts 3 on M, and the total stays 4. Two entries
// are logged, the product's first and then the variant's.
TEST(AsignarStock, MovesStockWithoutVariantAndLogsBothSides) {
  TiendaPasar t;
  // The setup has already logged the attribute name, so the new entries are counted from here.
  const size_t log = t.s.D.Cambios.size();
  auto o = asignarStock(t.s, t.user("admin"), t.remera, "3", t.m);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.ok, "Se pasaron 3 a \"M\".");
  EXPECT_EQ(t.prod(t.remera).get("stock_inicial"), "1");
  EXPECT_EQ(findVar(t.s.D, "Remera", "M")->get("stock_inicial"), "3");
  EXPECT_EQ(t.stockTotal(t.remera), 4);
  ASSERT_EQ(t.s.D.Cambios.size(), log + 2);
  EXPECT_EQ(prueba::campos(t.s.D.Cambios[log]),
            (std::vector<std::string>{"admin", "Productos", "Remera",
                                      "Stock inicial (pasado a la variante M)", "4", "1"}));
  // The old value is empty rather than 0, because M was created with a blank stock.
  EXPECT_EQ(prueba::campos(t.s.D.Cambios[log + 1]),
            (std::vector<std::string>{"admin", "Variantes", "Remera · M",
                                      "Stock inicial (desde el stock sin variante)", "", "3"}));
}

// The amount has to be a number above 0, no more than the 4 left without a variant, and whole for
// a product sold by the unit. The variant has to belong to the product named in the request.
TEST(AsignarStock, Refusals) {
  struct Caso {
    const char* login;
    const char* cantidad;
    bool otraVariante;
    const char* err;
  };
  const Caso casos[] = {
      {"vero", "1", false, "No tenés permiso para repartir el stock."},
      {"admin", "0", false, "Escribí cuánto pasás a la variante (un número mayor a 0)."},
      {"admin", "x", false, "Escribí cuánto pasás a la variante (un número mayor a 0)."},
      {"admin", "5", false, "Sin variante quedan 4: no podés pasar más que eso."},
      {"admin", "1,5", false,
       "\"Remera\" se vende por unidad: lo que pasás tiene que ser un número entero (escribiste "
       "1,5)."},
      {"admin", "1", true, "Ese producto o esa variante ya no existe."},
  };
  for (const Caso& c : casos) {
    TiendaPasar t;
    std::string var = t.m;
    // Makes a variant that does exist but belongs to Buzo, so finding its id is not enough to
    // accept it.
    if (c.otraVariante) {
      Row& otro = t.producto({{"nombre", "Buzo"}});
      var = addRow(t.s.D, "variantes", Row{{"producto", otro.get("nombre")}, {"valor1", "S"}})
                .get("id");
    }
    // Taken after Buzo is added, so the comparison below sees just what asignarStock did.
    const Data antes = t.s.D;
    auto o = asignarStock(t.s, t.user(c.login), t.remera, c.cantidad, var);
    EXPECT_EQ(o.err, c.err) << c.cantidad;
    EXPECT_EQ(t.s.D.rows("productos"), antes.rows("productos")) << c.cantidad;
    EXPECT_EQ(t.s.D.rows("variantes"), antes.rows("variantes")) << c.cantidad;
    EXPECT_EQ(t.s.D.Cambios, antes.Cambios) << c.cantidad;
  }
}

// A move touches a row in each of two tables and the log. If one of the three were not put back,
// stock would be lost or doubled, or the log would tell of a move that did not happen.
TEST(AsignarStock, AFailedSaveUndoesBothRowsAndTheLog) {
  TiendaPasar t;
  const Data antes = t.s.D;
  t.romperGuardado();
  auto o = asignarStock(t.s, t.user("admin"), t.remera, "3", t.m);
  EXPECT_EQ(o.err.substr(0, 20), "No se pudo guardar: ");
  EXPECT_EQ(t.s.D.rows("productos"), antes.rows("productos"));
  EXPECT_EQ(t.s.D.rows("variantes"), antes.rows("variantes"));
  EXPECT_EQ(t.s.D.Cambios, antes.Cambios);
}

// The page's model: the product's own figures and each variant's.
TEST(VarData, FillsThePageModel) {
  TiendaPasar t;
  // The second variant, since they were made in the order S, M. The label is checked at once,
  // because the photo and code set here are expected on Vars[1].
  Row& m = t.s.D.rowsMut("variantes")[1];
  ASSERT_EQ(varLabel(m), "M");
  m.set("_foto", "abcdefabcdefabcdefab");
  m.set("codigo", "779");
  t.s.D.rowsMut("productos")[0].set("_foto", "0123456789abcdef0123");
  // Taken after the rows have been changed, and held while the totals and the model are read.
  LecturaGuard g(t.s.mu);
  const Agg ag = agg(t.s.D);
  VarData v = varData(t.s, ag, t.prod(t.remera), "vendedor");
  EXPECT_EQ(v.Nombre, "Remera");
  EXPECT_EQ(v.Stock, 4);
  // Nothing has been moved yet, so the whole stock of 4 is still without a variant.
  EXPECT_EQ(v.SinVar, 4);
  ASSERT_EQ(v.Vars.size(), 2u);
  // The variants' values are joined again into a list, in the form in which they can be typed.
  EXPECT_EQ(v.Vals1, "S, M");
  EXPECT_EQ(v.Vals2, "");
  // S has no photo of its own and shows the product's, with Propia false. M shows its own.
  EXPECT_EQ(v.Vars[0].Foto, "0123456789abcdef0123");
  EXPECT_FALSE(v.Vars[0].Propia);
  EXPECT_EQ(v.Vars[1].Foto, "abcdefabcdefabcdefab");
  EXPECT_TRUE(v.Vars[1].Propia);
  EXPECT_EQ(v.Vars[1].Cod, "779");
  EXPECT_FALSE(v.CanAdd || v.CanEdit || v.CanDel || v.CanAtr || v.CanFotoProd);
  EXPECT_EQ(v.Volver, "/variantes/producto?id=" + t.remera);
  // The admin keeps the rights on a kilo product. NoVar says why it takes no variants, and the
  // page leaves the form out for that reason, as the last test of the file shows.
  VarData q = varData(t.s, ag, t.prod(t.kilo), "admin");
  EXPECT_EQ(q.NoVar, "Se vende por kilo: no lleva variantes.");
  EXPECT_TRUE(q.CanAdd && q.CanEdit && q.CanDel && q.CanAtr && q.CanFotoProd);
}

// ---- through the routes -----------------------------------------------------

std::string multipart(const std::vector<std::pair<std::string, std::string>>& campos,
                      const std::string* foto) {
  // Writes the body by hand with the boundary B, first the plain fields and then the photo. With a
  // null foto the file part is missing, which is a form sent without a choice of file.
  std::string b;
  for (const auto& [k, v] : campos)
    b += "--B\r\nContent-Disposition: form-data; name=\"" + k + "\"\r\n\r\n" + v + "\r\n";
  if (foto)
    b += "--B\r\nContent-Disposition: form-data; name=\"foto\"; filename=\"f.jpg\"\r\n"
         "Content-Type: image/jpeg\r\n\r\n" +
         *foto + "\r\n";
  return b + "--B--\r\n";
}

// Sends uploads through the router with a session cookie, so that the rights, the length limit and
// the reading of the body take part as in a real request.
struct TiendaFotos : TiendaPasar {
  bool leido = false;  // the last upload's body was read
  // A multipart upload as the server hands it over: the body read from a
  // stream against its declared length (largo, the real one when empty).
  std::unique_ptr<Respuesta> subir(const std::string& tok,
                                   const std::vector<std::pair<std::string, std::string>>& campos,
                                   const std::string* foto, std::string largo = "") {
    const std::string cuerpo = multipart(campos, foto);
    const std::string tipo = "multipart/form-data; boundary=B";
    // A test may declare another length than the real one, to act out a body that was cut short or
    // one over the limit.
    if (largo.empty()) largo = std::to_string(cuerpo.size());
    Pedido p = Pedido::desde("POST", "/variantes/foto");
    p.cabeceras = {{"Host", "127.0.0.1:8080"},
                   {"Cookie", "zqx=" + tok},
                   {"Content-Type", tipo},
                   {"Content-Length", largo}};
    p.remoto = "127.0.0.1:5000";
    // Reset for each upload, so the flag speaks of the latest one.
    leido = false;
    const std::size_t n = std::stoull(largo);
    // Runs just when the body is asked for, which is how leido can tell a refusal made from the
    // headers alone. It gets the declared length, not the size of the text.
    p.fijarLector([this, cuerpo, tipo, n](Campos& f, std::vector<Archivo>& a, EstadoCuerpo& e) {
      leido = true;
      std::istringstream in(cuerpo);
      leerCuerpo(in, tipo, n, f, a, e);
    });
    auto w = std::make_unique<Respuesta>();
    r->servir(*w, p);
    return w;
  }
  size_t archivosDeFotos() {
    size_t n = 0;
    // With an error code a missing fotos folder gives the end iterator and a count of 0; without
    // it the iterator would throw in a shop that has not stored a photo yet.
    std::error_code e;
    for (auto it = std::filesystem::directory_iterator(dir / "fotos", e);
         it != std::filesystem::directory_iterator(); ++it)
      ++n;
    return n;
  }
};

TEST(FotoVariante, SetAndRemoveAVariantsOwnPhoto) {
  TiendaFotos t;
  const std::string jpg = prueba::jpeg(prueba::degrade(40, 30));
  auto w = t.subir(t.admin, {{"tipo", "variante"}, {"id", t.m}, {"producto", t.remera}}, &jpg);
  EXPECT_EQ(err(*w), "");
  EXPECT_EQ(ok(*w), "Foto guardada.");
  const std::string id = findVar(t.s.D, "Remera", "M")->get("_foto");
  // Asserted because the id is cut to its first six characters below for the log's text.
  ASSERT_TRUE(fotoIdValido(id));
  EXPECT_TRUE(fotoExiste(t.s, id));
  EXPECT_EQ(prueba::campos(t.s.D.Cambios.back()),
            (std::vector<std::string>{"admin", "Variantes", "Remera · M", "Foto", "",
                                      "foto " + id.substr(0, 6)}));
  w = t.subir(t.admin, {{"tipo", "variante"}, {"id", t.m}, {"producto", t.remera}, {"quitar", "1"}},
              nullptr);
  EXPECT_EQ(ok(*w), "Foto quitada. Ahora esta variante muestra la foto general del producto.");
  // The field is removed and not left blank, and that makes the variant fall back to the product's
  // photo.
  EXPECT_FALSE(findVar(t.s.D, "Remera", "M")->has("_foto"));
  EXPECT_EQ(prueba::campos(t.s.D.Cambios.back()),
            (std::vector<std::string>{"admin", "Variantes", "Remera · M", "Foto",
                                      "foto " + id.substr(0, 6), ""}));
  // The old photo's files stay: another row may share them.
  EXPECT_TRUE(fotoExiste(t.s, id));
}

// The photo is stored before the row is changed, so an upload that fails later has files to clear
// away. They may go just when no other row names the same picture.
TEST(FotoVariante, AStoredPhotoNoRowTookIsDeleted) {
  TiendaFotos t;
  const std::string jpg = prueba::jpeg(prueba::degrade(40, 30));
  // The variant is gone by the time the lock is taken.
  auto w = t.subir(t.admin, {{"tipo", "variante"}, {"id", "999"}, {"producto", t.remera}}, &jpg);
  EXPECT_EQ(err(*w), "Eso ya no existe: puede que otra persona lo haya borrado.");
  EXPECT_EQ(t.archivosDeFotos(), 0u);
  // The save fails: the row is put back and the files go.
  const Data antes = t.s.D;
  // The save breaks after the copy is taken; storing the photo's files is a separate step that
  // still works.
  t.romperGuardado();
  w = t.subir(t.admin, {{"tipo", "producto"}, {"id", t.remera}, {"producto", t.remera}}, &jpg);
  EXPECT_EQ(err(*w).substr(0, 20), "No se pudo guardar: ");
  EXPECT_EQ(t.s.D.rows("productos"), antes.rows("productos"));
  EXPECT_EQ(t.s.D.Cambios, antes.Cambios);
  EXPECT_EQ(t.archivosDeFotos(), 0u);
  // A picture another row already names stays.
  t.arreglarGuardado();
  // The product has to own the picture first; then the same bytes are sent for the variant while
  // saving fails.
  w = t.subir(t.admin, {{"tipo", "producto"}, {"id", t.remera}, {"producto", t.remera}}, &jpg);
  ASSERT_EQ(ok(*w), "Foto guardada.");
  t.romperGuardado();
  w = t.subir(t.admin, {{"tipo", "variante"}, {"id", t.m}, {"producto", t.remera}}, &jpg);
  EXPECT_EQ(err(*w).substr(0, 20), "No se pudo guardar: ");
  // The large photo and its thumbnail are still there, because the product uses them.
  EXPECT_EQ(t.archivosDeFotos(), 2u);
}

TEST(FotoVariante, RefusalsStoreNothing) {
  TiendaFotos t;
  const std::string jpg = prueba::jpeg(prueba::degrade(40, 30));
  const std::string basura = "no es una foto";
  const std::string volver = "/variantes/producto?id=" + t.remera;
  struct Caso {
    const char* nombre;
    std::unique_ptr<Respuesta> w;
    const char* url;
    const char* err;
  };
  // The elements are initialised from first to last, so each upload has run by the end of the
  // array and leido belongs to the last one.
  Caso casos[] = {
      {"no right",
       t.subir(t.vendedor, {{"tipo", "variante"}, {"id", t.m}, {"producto", t.remera}}, &jpg),
       nullptr, "No tenés permiso para cambiar fotos."},
      {"no file",
       t.subir(t.admin, {{"tipo", "variante"}, {"id", t.m}, {"producto", t.remera}}, nullptr),
       nullptr, "Elegí una foto (JPG o PNG)."},
      {"not a picture",
       t.subir(t.admin, {{"tipo", "variante"}, {"id", t.m}, {"producto", t.remera}}, &basura),
       nullptr, "No se pudo guardar la foto: no se pudo leer la imagen: usá PNG o JPG."},
      // A body cut before its declared length.
      {"cut body",
       t.subir(t.admin, {{"tipo", "variante"}, {"id", t.m}, {"producto", t.remera}}, &jpg,
               std::to_string(jpg.size() + 5000)),
       "/t/productos", "La foto es muy pesada (máximo 15 MB)."},
      // Refused by its declared length, before the body is read.
      {"over 16 MiB",
       t.subir(t.admin, {{"tipo", "variante"}, {"id", t.m}, {"producto", t.remera}}, &jpg,
               std::to_string((16u << 20) + 1)),
       "/t/productos", "La foto es muy pesada (máximo 15 MB)."},
  };
  EXPECT_FALSE(t.leido);  // the last one, over the limit, was never read
  for (const Caso& c : casos) {
    EXPECT_EQ(err(*c.w), c.err) << c.nombre;
    // An answer for the product's page adds to a query that already holds the id, hence the
    // ampersand. The two length cases go to the product list, which has no query yet.
    const std::string donde = c.url ? std::string(c.url) + "?err=" : volver + "&err=";
    EXPECT_TRUE(c.w->get("Location").starts_with(donde))
        << c.nombre << ": " << c.w->get("Location");
  }
  EXPECT_EQ(t.archivosDeFotos(), 0u);
  EXPECT_FALSE(findVar(t.s.D, "Remera", "M")->has("_foto"));
}

// The id from the form goes back into the Location header. A raw carriage return and line feed
// would end that header line and begin a new one, and a raw ampersand would begin another
// parameter, so all of them have to arrive percent-encoded within the id.
TEST(VariantesRutas, TheWayBackIsEscaped) {
  TiendaFotos t;
  auto w = t.post(t.admin, "/variantes/asignar",
                  {{"id", "1\r\nSet-Cookie: x=1&a=b"}, {"cantidad", "1"}, {"variante", t.m}});
  EXPECT_TRUE(w->get("Location")
                  .starts_with("/variantes/producto?id=1%0D%0ASet-Cookie%3A+x%3D1%26a%3Db&err="))
      << w->get("Location");
}

// The admin gets the forms to create variants and to move stock. The sales role opens the same
// page without them and is told whom to ask for the photo.
TEST(VariantesRutas, ThePageShowsFormsByRight) {
  TiendaFotos t;
  auto w = t.get(t.admin, "/variantes/producto?id=" + t.remera);
  ASSERT_EQ(w->status(), 200) << w->escrito();
  EXPECT_NE(w->escrito().find("id=\"f-generar\""), std::string::npos);
  EXPECT_NE(w->escrito().find("id=\"f-pasar\""), std::string::npos);
  w = t.get(t.vendedor, "/variantes/producto?id=" + t.remera);
  ASSERT_EQ(w->status(), 200);
  EXPECT_EQ(w->escrito().find("id=\"f-generar\""), std::string::npos);
  EXPECT_EQ(w->escrito().find("id=\"f-foto-prod\""), std::string::npos);
  EXPECT_NE(w->escrito().find("Pedile a un administrador que cargue la foto."), std::string::npos);
  w = t.get(t.admin, "/variantes/producto?id=nada");
  // An unknown product gives no page but a redirect that carries the message.
  EXPECT_EQ(err(*w), "Ese producto ya no existe.");
  w = t.get(t.admin, "/variantes/producto?id=" + t.kilo);
  // The kilo product's page opens normally, with the reason in place of the form.
  ASSERT_EQ(w->status(), 200);
  EXPECT_NE(w->escrito().find("Se vende por kilo: no lleva variantes."), std::string::npos);
  EXPECT_EQ(w->escrito().find("id=\"f-generar\""), std::string::npos);
}

}  // namespace
}  // namespace tarvelo
