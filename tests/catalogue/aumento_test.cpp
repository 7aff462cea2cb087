/*
 * Follows a price increase from its form to the saved data: reading the fields, the arithmetic and
 * wording, the result for one product, the plan for a category, the confirmation and the preview
 * page. The first tests call the functions on values alone; those built on TiendaAumento use a
 * shop with three products. The preview hands out each product's revision and the confirmation
 * sends it back as rev_ plus the id. A stale revision, a failed backup or a failed save must leave
 * the products and the change log as they were.
 */
#include "catalogue/aumento.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/agg.h"
#include "store/candado.h"
#include "tests/catalogue/variantes_fixture.h"

namespace tarvelo {
namespace {

using prueba::err;
using prueba::ok;
using prueba::TiendaCatalogo;

// Goes through Campos and aumentoParams, so each case is read as form fields and not set directly
// in AumentoParams.
AumentoLeido leer(std::vector<std::pair<std::string, std::string>> campos) {
  Campos f;
  for (auto& [k, v] : campos) f.add(k, v);
  return aumentoParams(f);
}

TEST(AumentoParams, ReadsAndRefuses) {
  struct Caso {
    const char* modo;
    const char* valor;
    const char* err;
    // Compared for refused input too: "-100" is refused as a percentage yet Valor holds -100,
    // while text that isn't a number leaves 0.
    double v;
  };
  // The dot groups thousands and the comma marks decimals. The floor of -100 applies to
  // percentages only, so an amount of -100 passes. The upper limit is inclusive: 1.000.000.000.000
  // is accepted and one more is refused.
  const Caso casos[] = {
      {"pct", "", "Escribí cuánto aumentás.", 0},
      {"pct", "  ", "Escribí cuánto aumentás.", 0},
      {"pct", "diez", "Escribí un número válido en cuánto aumentás (por ejemplo 8, 12,5 o 1.500).",
       0},
      {"pct", "0", "El aumento no puede ser cero.", 0},
      {"pct", "-100", "No se puede bajar 100% o más.", -100},
      {"pct", "-150", "No se puede bajar 100% o más.", -150},
      {"pct", "-99", "", -99},
      {"monto", "-100", "", -100},
      {"monto", "1.000.000.000.001", "El valor es demasiado grande.", 1000000000001},
      {"monto", "1.000.000.000.000", "", 1e12},
      {"pct", "12,5", "", 12.5},
  };
  for (const Caso& c : casos) {
    AumentoLeido l = leer({{"modo", c.modo}, {"valor", c.valor}});
    EXPECT_EQ(l.st.message(), c.err) << c.valor;
    EXPECT_EQ(l.p.Valor, c.v) << c.valor;
  }
  // The category loses its outer blanks but keeps its capitals, and an unknown mode falls back to
  // "pct".
  AumentoLeido l = leer({{"cat", "  Ropa "}, {"afecta", "PRECIO"}, {"modo", "x"}, {"valor", "5"}});
  EXPECT_EQ(l.p.Cat, "Ropa");
  EXPECT_EQ(l.p.Afecta, "costo");  // only exactly "precio" is the price
  EXPECT_EQ(l.p.Modo, "pct");
}

TEST(AumentoParams, ChangeAndWords) {
  AumentoParams p{.Cat = "", .Afecta = "costo", .Modo = "pct", .Valor = 10};
  EXPECT_DOUBLE_EQ(p.aplicarCambio(200), 220);
  EXPECT_EQ(p.descripcion(false), "Subís 10% el costo de todos los productos.");
  // The flag picks the tense, "Subís" before the change and "Bajaste" after it. The sign picks the
  // verb, so the amount is written without its minus. Here 2000 - 1500.5 gives 499.5.
  p = {.Cat = "Ropa", .Afecta = "precio", .Modo = "monto", .Valor = -1500.5};
  EXPECT_DOUBLE_EQ(p.aplicarCambio(2000), 499.5);
  EXPECT_EQ(p.descripcion(true), "Bajaste $ 1.500,50 el precio de venta de los productos de Ropa.");
}

TEST(AumentoQS, KeysInOrderAndTheAmountToCents) {
  // 12.3456 is rounded to 12.35, written with a decimal comma and escaped as 12%2C35. The
  // stale-revision test below relies on this same order and rounding in its redirect.
  AumentoParams p{.Cat = "Ropa y más", .Afecta = "precio", .Modo = "pct", .Valor = 12.3456};
  EXPECT_EQ(aumentoQS(p, true), "afecta=precio&cat=Ropa+y+m%C3%A1s&modo=pct&valor=12%2C35&ver=1");
  EXPECT_EQ(aumentoQS(p, false), "afecta=precio&cat=Ropa+y+m%C3%A1s&modo=pct&valor=12%2C35");
}

TEST(ItemAumento, ThePartsCases) {
  Config c;
  // The general margin, used by products without one of their own: a cost of 1000 sells at 1400.
  // The step of redondeo is set again for each case.
  c.margen = 40;
  c.redondeo = 1;
  struct Caso {
    const char* nombre;
    Row prod;
    AumentoParams p;
    double redondeo;
    // The field the increase writes; empty means the product is left out, and then precioDesp is
    // the price it already had.
    const char* campo;
    const char* nuevo;
    double precioDesp;
    const char* nota;
  };
  const AumentoParams costo10{.Afecta = "costo", .Modo = "pct", .Valor = 10};
  const AumentoParams precio10{.Afecta = "precio", .Modo = "pct", .Valor = 10};
  // The first case raises 1234.56 by 10% to 1358.016, stored as 1358.02; with 40% on top that is
  // 1901.228, rounded up to 1902. A manual price of 1100 becomes 1210, and 1300 with a step of
  // 100. Without a manual price the margin moves instead: 1400 + 55 = 1455 over a cost of 1000 is
  // 45.5%. With a margin of 12.5 on a cost of 100, the start is the rounded price, 113, so adding
  // 10 gives 123 and a margin of 23%.
  const Caso casos[] = {
      {"cost to cents", {{"costo", "1234.56"}}, costo10, 1, "costo", "1358.02", 1902, ""},
      {"cost over a manual price",
       {{"costo", "1234.56"}, {"precio_manual", "1300"}},
       costo10,
       1,
       "costo",
       "1358.02",
       1300,
       "Tiene precio manual: cambia el costo, pero el precio de venta queda igual. Ojo: queda "
       "vendiéndose a pérdida."},
      {"manual price up to the step",
       {{"costo", "500"}, {"precio_manual", "1100"}},
       precio10,
       100,
       "precio_manual",
       "1300",
       1300,
       ""},
      {"margin to the target",
       {{"costo", "1000"}},
       {.Afecta = "precio", .Modo = "monto", .Valor = 55},
       1,
       "margen",
       "45.5",
       1455,
       "Margen: 40% (el general) → 45,5%."},
      {"own margin",
       {{"costo", "100"}, {"margen", " 12.5 "}},
       {.Afecta = "precio", .Modo = "monto", .Valor = 10},
       1,
       "margen",
       "23",
       123,
       "Margen: 12,5% → 23%."},
      {"target below cost",
       {{"costo", "1000"}},
       {.Afecta = "precio", .Modo = "pct", .Valor = -50},
       1,
       "",
       "",
       1400,
       "Ese precio queda por debajo del costo: no cambia. Si querés venderlo así, cargale un "
       "precio manual."},
      {"no price at all",
       {{"precio_manual", ""}, {"costo", ""}, {"margen", ""}},
       {.Afecta = "precio", .Modo = "monto", .Valor = 10},
       1,
       "",
       "",
       0,
       "No tiene precio de venta: no cambia."},
      {"cost to zero",
       {{"costo", "30"}},
       {.Afecta = "costo", .Modo = "monto", .Valor = -50},
       1,
       "",
       "",
       42,
       "El costo quedaría en cero o menos: no cambia."},
      {"no cost",
       {{"costo", "0"}, {"precio_manual", "50"}},
       costo10,
       1,
       "",
       "",
       50,
       "No tiene costo cargado: no cambia."},
      {"manual price without cost",
       {{"precio_manual", "50"}},
       precio10,
       1,
       "precio_manual",
       "55",
       55,
       ""},
  };
  for (const Caso& k : casos) {
    c.redondeo = k.redondeo;
    Row prod = k.prod;
    // Set here for all cases, so that the revision can be checked as carried into the item.
    prod.set("id", "7");
    prod.set("_rev", "3");
    prod.set("nombre", "Remera");
    AumentoItem it = itemAumento(c, k.p, prod);
    EXPECT_EQ(it.Campo, k.campo) << k.nombre;
    EXPECT_EQ(it.Nuevo, k.nuevo) << k.nombre;
    EXPECT_EQ(it.Fuera, std::string(k.campo).empty()) << k.nombre;
    EXPECT_DOUBLE_EQ(it.PrecioDesp, k.precioDesp) << k.nombre;
    EXPECT_EQ(it.Nota, k.nota) << k.nombre;
    EXPECT_EQ(it.Rev, "3");
    // Antes is compared with the product's own field, so a product that uses the general margin
    // must not report 40 as its earlier value.
    if (!it.Campo.empty()) EXPECT_EQ(it.Antes, prod.get(it.Campo)) << k.nombre;
  }
}

TEST(ItemAumento, ALossAfterAPriceChangeIsNoted) {
  Config c;
  c.margen = 40;
  c.redondeo = 1;
  // A manual price lowered under the cost.
  Row prod{{"costo", "100"}, {"precio_manual", "120"}};
  // 120 - 30 = 90, under the cost of 100. A manual price may go below cost and only gets a
  // warning, while a price worked out from the margin is left unchanged in that case.
  AumentoItem it = itemAumento(c, {.Afecta = "precio", .Modo = "monto", .Valor = -30}, prod);
  EXPECT_EQ(it.Nuevo, "90");
  EXPECT_EQ(it.Nota, "Ojo: queda vendiéndose a pérdida.");
}

struct TiendaAumento : TiendaCatalogo {
  std::string remera, buzo, taza;
  TiendaAumento() {
    s.D.Config.margen = 40;
    s.D.Config.redondeo = 1;
    // " ROPA " and "Ropa" are the same category to the plan, so a search for "ropa" has to find
    // both the shirt and the "Buzo", and not the "Taza".
    remera = producto({{"nombre", "Remera"}, {"categoria", " ROPA "}, {"costo", "100"}}).get("id");
    buzo = producto({{"nombre", "Buzo"}, {"categoria", "Ropa"}, {"costo", "200"}}).get("id");
    taza = producto({{"nombre", "Taza"}, {"categoria", "Cocina"}, {"costo", "50"}}).get("id");
  }
  // Posts what the preview form would send: the parameters, then each ticked id with its revision.
  // The revision is the current one unless revRemera is given, which replaces that of remera alone
  // to imitate a preview gone stale.
  std::unique_ptr<Respuesta> confirmar(const std::vector<std::string>& ids,
                                       const std::string& valor = "10",
                                       const std::string& revRemera = "") {
    std::vector<std::pair<std::string, std::string>> f{
        {"cat", "ropa"}, {"afecta", "costo"}, {"modo", "pct"}, {"valor", valor}};
    for (const std::string& id : ids) {
      f.push_back({"id", id});
      f.push_back(
          {"rev_" + id, id == remera && !revRemera.empty() ? revRemera : prod(id).get("_rev")});
    }
    return post(admin, "/productos/aumentar", f);
  }
  size_t copias() {
    size_t n = 0;
    // With the error code, a missing folder gives the end iterator instead of an exception, so the
    // count is 0.
    std::error_code e;
    for (auto it = std::filesystem::directory_iterator(dir / "backups", e);
         it != std::filesystem::directory_iterator(); ++it)
      n += it->path().filename().string().rfind("pre-aumento-", 0) == 0;
    return n;
  }
};

TEST(PlanAumento, ACategoryTypedInLowerCaseMatchesStoredCapitalsAndBlanks) {
  TiendaAumento t;
  // planAumento needs the caller to hold the store's lock, at least for reading; a debug build
  // ends the process without it.
  LecturaGuard g(t.s.mu);
  auto plan = planAumento(t.s, {.Cat = "ropa", .Afecta = "costo", .Modo = "pct", .Valor = 10});
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[0].Nombre, "Buzo");  // name order
  EXPECT_EQ(plan[1].Nombre, "Remera");
  // An empty category takes in every product.
  EXPECT_EQ(planAumento(t.s, {.Afecta = "costo", .Modo = "pct", .Valor = 10}).size(), 3u);
}

TEST(AplicarAumento, ChangesTheTickedProductsAndLogsEach) {
  TiendaAumento t;
  t.guardarYa();  // a datos.json for the backup
  const std::string revBuzo = t.prod(t.buzo).get("_rev");
  auto w = t.confirmar({t.remera});
  EXPECT_EQ(err(*w), "");
  EXPECT_EQ(ok(*w),
            "Listo: se actualizaron 1 producto. Subiste 10% el costo de los productos de ropa. "
            "Quedó anotado en el Registro de cambios.");
  EXPECT_EQ(t.prod(t.remera).get("costo"), "110");
  EXPECT_EQ(t.prod(t.buzo).get("costo"), "200");
  // The "Buzo" is in the same category but wasn't ticked, so neither its cost nor its revision may
  // move.
  EXPECT_EQ(t.prod(t.buzo).get("_rev"), revBuzo);
  ASSERT_EQ(t.s.D.Cambios.size(), 1u);
  EXPECT_EQ(prueba::campos(t.s.D.Cambios[0]),
            (std::vector<std::string>{"admin", "Productos", "Remera",
                                      "Costo ($) (aumento de precios)", "100", "110"}));
  EXPECT_EQ(t.copias(), 1u);
}

TEST(AplicarAumento, AProductChangedSinceThePreviewFailsItAll) {
  TiendaAumento t;
  t.guardarYa();
  const Data antes = t.s.D;
  // The valid product goes first and the stale one second, so a change applied product by product
  // would already have touched the "Buzo". The long amount shows that the redirect rounds it to
  // 12,35.
  auto w = t.confirmar({t.buzo, t.remera}, "12,3456", "0");
  EXPECT_EQ(err(*w),
            "Mientras mirabas la vista previa, alguien cambió \"Remera\". Volvé a ver la vista "
            "previa antes de confirmar.");
  EXPECT_TRUE(
      w->get("Location")
          .starts_with(
              "/productos/aumentar?afecta=costo&cat=ropa&modo=pct&valor=12%2C35&ver=1&err="))
      << w->get("Location");
  EXPECT_EQ(t.s.D.rows("productos"), antes.rows("productos"));
  EXPECT_EQ(t.s.D.Cambios, antes.Cambios);
  // With no id ticked the request is refused rather than taken as the whole category.
  w = t.confirmar({});
  EXPECT_EQ(err(*w), "No hay ningún producto para cambiar: elegí al menos uno en la vista previa.");
}

TEST(AplicarAumento, NoBackupNoChange) {
  TiendaAumento t;
  t.guardarYa();
  const Data antes = t.s.D;
  std::filesystem::remove_all(t.dir / "backups");
  {
    // A regular file with the folder's name keeps the backup from being written. The inner block
    // closes it before the request.
    std::ofstream bloquea(t.dir / "backups");  // a file where the folder goes
  }
  auto w = t.confirmar({t.remera});
  EXPECT_TRUE(err(*w).starts_with(
      "No se cambió ningún precio: no se pudo hacer la copia de seguridad de antes del aumento ("))
      << err(*w);
  EXPECT_EQ(t.s.D.rows("productos"), antes.rows("productos"));
  EXPECT_EQ(t.s.D.Cambios, antes.Cambios);
}

TEST(AplicarAumento, AFailedSavePutsEveryFieldBack) {
  TiendaAumento t;
  t.guardarYa();
  const Data antes = t.s.D;
  // From here saving fails, after the increase has been worked out and the backup could be made,
  // so the changes in memory have to be undone.
  t.romperGuardado();
  auto w = t.confirmar({t.remera, t.buzo});
  EXPECT_TRUE(err(*w).starts_with("No se pudo guardar el archivo de datos: ")) << err(*w);
  // These 24 characters are the path and "?err=" alone: unlike a stale revision, a failed save
  // doesn't lead back to the preview with its parameters.
  EXPECT_EQ(w->get("Location").substr(0, 24), "/productos/aumentar?err=");
  EXPECT_EQ(t.s.D.rows("productos"), antes.rows("productos"));
  EXPECT_EQ(t.s.D.Cambios, antes.Cambios);
  // The sequence counters must go back along with the rows and the log.
  EXPECT_EQ(t.s.D.Seq, antes.Seq);
  // Retried once the disk works: +10 %, not +21 %.
  t.arreglarGuardado();
  // The cost must start again from 100. Had the first increase stayed in memory, this one would
  // give 121.
  w = t.confirmar({t.remera, t.buzo});
  EXPECT_EQ(err(*w), "");
  EXPECT_EQ(t.prod(t.remera).get("costo"), "110");
}

TEST(AumentoPagina, PreviewOrderCountsAndTable) {
  TiendaAumento t;
  // By name it would come first, so its place at the end shows that products that stay the same
  // are listed after those that change. It is also the 1 in the count of those left out, against 2
  // that change.
  t.producto({{"nombre", "Abrigo"}, {"categoria", "Ropa"}});  // no cost: stays
  auto w = t.get(t.admin, "/productos/aumentar?ver=1&cat=ropa&afecta=costo&modo=pct&valor=10");
  ASSERT_EQ(w->status(), 200) << w->escrito();
  const std::string h = w->escrito();
  EXPECT_NE(h.find("Subís 10% el costo de los productos de ropa."), std::string::npos);
  EXPECT_NE(h.find("<b id=\"cambian\">2</b>"), std::string::npos);
  EXPECT_NE(h.find("<span id=\"afuera\">1</span> quedan igual"), std::string::npos);
  // Changing products first, each group by name; the one that stays last.
  const auto buzo = h.find("data-id=\"" + t.buzo + "\""),
             remera = h.find("data-id=\"" + t.remera + "\""),
             abrigo = h.find("No tiene costo cargado");
  EXPECT_LT(buzo, remera);
  EXPECT_LT(remera, abrigo);
  // The revision travels in the form, which is what lets the confirmation notice a product edited
  // in the meantime.
  EXPECT_NE(h.find("name=\"rev_" + t.remera + "\" value=\"1\""), std::string::npos);
  EXPECT_NE(h.find("Confirmar y guardar"), std::string::npos);
  // With no product in the category there is nothing to confirm, so the button must be missing
  // too.
  w = t.get(t.admin, "/productos/aumentar?ver=1&cat=nada&valor=10");
  EXPECT_NE(w->escrito().find("No hay productos en esa categoría."), std::string::npos);
  EXPECT_EQ(w->escrito().find("Confirmar y guardar"), std::string::npos);
  w = t.get(t.admin, "/productos/aumentar?ver=1&valor=0");
  EXPECT_EQ(err(*w), "El aumento no puede ser cero.");
  // A user without the permission is sent to the home page with the error and never sees the form.
  w = t.get(t.deposito, "/productos/aumentar");
  EXPECT_EQ(w->get("Location"), "/?err=No+ten%C3%A9s+permiso+para+entrar+ah%C3%AD.");
}

}  // namespace
}  // namespace tarvelo
