// POST /bolsa/abrir: the JSON answer, the right checked before any lock, the
// row it stores, refusals that change nothing, a failed save undone, and two
// openings at once each checked against the bags the other left.
#include "sales/bolsa.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "sales/firma_precio.h"
#include "store/json_reader.h"
#include "tests/sales/tienda_compras.h"

namespace tarvelo::prueba {
namespace {

// Opens bags by posting to the route, then checks both the JSON text and the in-memory document
// m.s.D, which the tests also edit directly to set the scene. Those edits address productos by
// index: 1 is the loose product Maní and 2 the bag that feeds it, so the order of rows in the
// inherited shop matters. Tests that expect no change copy the whole document first and compare it
// afterwards. Where two openings run at once, m.s.D is touched only before they start or after
// both have answered.
class Bolsa : public TiendaCompras {
 protected:
  std::unique_ptr<Respuesta> abrir(const std::string& rol, const std::string& bolsa) {
    return post(rol, "/bolsa/abrir", {{"bolsa", bolsa}});
  }
  const Row& mani() { return m.s.D.rows("productos")[1]; }
};

TEST_F(Bolsa, AnswerInTheKeyOrder) {
  AbrirResp r;
  // ok, s, p, v, fi and bs are written even when zero or empty, while msg, err, suelto and bolsa
  // drop out when empty.
  EXPECT_EQ(abrirRespJSON(r), "{\"ok\":false,\"s\":0,\"p\":0,\"v\":\"\",\"fi\":\"\",\"bs\":0}\n");
  r = AbrirResp{.ok = true,
                .msg = "m",
                .err = "e",
                .suelto = "Maní",
                .s = 1.5,
                .p = 2,
                .v = "4",
                .fi = "ab",
                .bolsa = "B</script>",
                .bs = -1};
  EXPECT_EQ(abrirRespJSON(r),
            "{\"ok\":true,\"msg\":\"m\",\"err\":\"e\",\"suelto\":\"Maní\",\"s\":1.5,\"p\":2,"
            "\"v\":\"4\",\"fi\":\"ab\",\"bolsa\":\"B\\u003c/script\\u003e\",\"bs\":-1}\n");
}

TEST_F(Bolsa, OpensOneBagAndAnswersTheNewFigures) {
  // Outer spaces and letter case, the accented Í included, don't stop the match; the answer and
  // the stored row use the product's own spelling.
  auto w = abrir("gerente", "  bolsa MANÍ 10kg ");
  EXPECT_EQ(w->status(), 200);
  EXPECT_EQ(w->get("Content-Type"), "application/json; charset=utf-8");
  // 5.12345 kg at 48 plus 10 kg at 60: 55.93 a kilo, sold at 84 (50 % over, rounded up).
  const Row& p = mani();
  EXPECT_EQ(p.get("costo"), "55.93");
  EXPECT_EQ(p.get("_rev"), "4");
  // s is 5.12345 + 10 = 15.12345 kg, v repeats the _rev checked above, and bs counts the bags left
  // after this opening, so 1 means there were 2. The signature comes from firmaPrecio over the
  // same name and price, so this test ties fi to 84 without fixing its text.
  std::string esperado =
      "{\"ok\":true,\"msg\":\"Se abrió 1 bolsa de \\\"Bolsa maní 10kg\\\": entraron 10 kg a "
      "\\\"Maní\\\". Costo del kilo suelto: $ 55,93, precio de venta: $ 84 el kg.\","
      "\"suelto\":\"Maní\",\"s\":15.12345,\"p\":84,\"v\":\"4\",\"fi\":\"" +
      firmaPrecio("Maní", 84) + "\",\"bolsa\":\"Bolsa maní 10kg\",\"bs\":1}\n";
  EXPECT_EQ(w->escrito(), esperado);
  ASSERT_EQ(m.s.D.rows("aperturas").size(), 1u);
  const Row& a = m.s.D.rows("aperturas")[0];
  EXPECT_EQ(a.get("fecha"), kHoy);
  EXPECT_EQ(a.get("bolsa"), "Bolsa maní 10kg");
  EXPECT_EQ(a.get("cantidad"), "1");
  EXPECT_EQ(a.get("nota"), "Abierta desde la venta rápida");
  EXPECT_EQ(a.get("suelto"), "Maní");
  EXPECT_EQ(a.get("kg"), "10");
  EXPECT_EQ(a.get("costo_kg"), "60");
  EXPECT_EQ(a.get("usuario"), "gerente");
  EXPECT_TRUE(m.s.D.Cambios.empty());
  // What the answer says is what the file holds.
  auto leido = decodeData(contenido(m.dir / "datos.json"));
  ASSERT_TRUE(leido.ok());
  EXPECT_TRUE(*leido == m.s.D);
}

TEST_F(Bolsa, RolesThatDontSeeCostsGetNoCostSentence) {
  // The three roles open bags from one document, one after another. With the usual 2 bags the
  // third opening would find 0 and add the shortage warning, which breaks the prefix expected
  // below.
  m.s.D.rowsMut("productos")[2].set("stock_inicial", "10");
  for (const char* rol : {"vendedor", "cajero", "deposito"}) {
    auto w = abrir(rol, "Bolsa maní 10kg");
    // The prefix runs past the end of msg into the suelto key, so a cost sentence after the kilos
    // would fail the match.
    EXPECT_TRUE(w->escrito().starts_with(
        "{\"ok\":true,\"msg\":\"Se abrió 1 bolsa de \\\"Bolsa maní 10kg\\\": entraron 10 kg a "
        "\\\"Maní\\\".\",\"suelto\""))
        << rol << ": " << w->escrito();
  }
}

TEST_F(Bolsa, RefusalsAnswerTheErrorAndChangeNothing) {
  struct Caso {
    const char* nombre;
    const char* rol;
    const char* bolsa;
    bool bloquear;
    std::string err;
  };
  const Caso casos[] = {
      {"no right", "contador", "Bolsa maní 10kg", false, "No tenés permiso para abrir bolsas."},
      {"read-only", "consulta", "Bolsa maní 10kg", false, "No tenés permiso para abrir bolsas."},
      {"unknown bag", "cajero", "Bolsa nada", false,
       "La bolsa \"Bolsa nada\" no existe. Cargala primero en Productos."},
      {"not a bag", "cajero", "Yerba", false,
       "\"Yerba\" no está cargada como bolsa: en Productos completá 'Contenido en kg' y 'Alimenta "
       "al suelto'."},
      {"no bags left and blocking on", "cajero", "Bolsa maní 10kg", true,
       "No quedan bolsas de \"Bolsa maní 10kg\" para abrir (hay 0). Cargá primero la compra."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    m.s.D.Config.bloquear_sin_stock = c.bloquear;
    if (c.bloquear) m.s.D.rowsMut("productos")[2].set("stock_inicial", "0");
    // Copied after the case's own settings are in place, so the comparison sees only what the
    // request did.
    const Data antes = m.s.D;
    auto w = abrir(c.rol, c.bolsa);
    EXPECT_EQ(w->status(), 200);
    // Building the expected text from an AbrirResp with just err set also requires every other
    // field to keep its default: a refusal carries no stock, price or signature.
    EXPECT_EQ(w->escrito(), abrirRespJSON(AbrirResp{.err = c.err}));
    EXPECT_TRUE(m.s.D == antes);
    EXPECT_FALSE(std::filesystem::exists(m.dir / "datos.json"));
  }
}

TEST_F(Bolsa, TheRightIsCheckedBeforeTheWriteLock) {
  // A reader holds the store: an opening would wait for it, a refusal does not.
  m.s.mu.RLock();
  // launch::async is needed: a deferred task would not start until get(), and wait_for would
  // report deferred instead of ready.
  auto respuesta =
      std::async(std::launch::async, [&] { return abrir("consulta", "Bolsa maní 10kg"); });
  bool contesto = respuesta.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // Released before the ASSERT on purpose. If the request were stuck on the lock, leaving the test
  // early would run the future's destructor, which waits for the task, and the test would hang
  // instead of failing.
  m.s.mu.RUnlock();
  ASSERT_TRUE(contesto) << "the refusal waited for the store lock";
  EXPECT_NE(respuesta.get()->escrito().find("No tenés permiso para abrir bolsas."),
            std::string::npos);
}

TEST_F(Bolsa, ShortOfBagsWithoutBlockingWarnsInTheMessage) {
  m.s.D.rowsMut("productos")[2].set("stock_inicial", "0");
  auto w = abrir("cajero", "Bolsa maní 10kg");
  EXPECT_NE(w->escrito().find("a \\\"Maní\\\". Ojo: de \\\"Bolsa maní 10kg\\\" quedaban 0 y "
                              "abriste 1. El stock de bolsas quedó en negativo.\""),
            std::string::npos)
      << w->escrito();
  // bs may go below zero: 0 bags less the 1 opened gives -1.
  EXPECT_NE(w->escrito().find("\"bs\":-1}"), std::string::npos);
}

TEST_F(Bolsa, FailedSaveUndoesTheOpening) {
  romperGuardado();
  const Data antes = m.s.D;
  auto w = abrir("admin", "Bolsa maní 10kg");
  const std::string& txt = w->escrito();
  EXPECT_TRUE(txt.starts_with("{\"ok\":false,\"err\":\"No se pudo guardar: ")) << txt;
  EXPECT_TRUE(m.s.D == antes) << "the row or the cost it moved stayed in memory";
  arreglarGuardado();
  // Repeating the opening shows that nothing of the failed one lingers. Had its 10 kg and its cost
  // stayed, this one would blend 15.12345 kg at 55.93 with 10 kg at 60 and store about 57.55
  // instead of 55.93, with two rows in aperturas.
  w = abrir("admin", "Bolsa maní 10kg");
  EXPECT_TRUE(w->escrito().starts_with("{\"ok\":true")) << w->escrito();
  EXPECT_EQ(m.s.D.rows("aperturas").size(), 1u);
  EXPECT_EQ(mani().get("costo"), "55.93");
}

TEST_F(Bolsa, TwoOpeningsAtOnceEachSeeTheOthersBags) {
  m.s.D.Config.bloquear_sin_stock = true;
  m.s.D.rowsMut("productos")[2].set("stock_inicial", "1");
  auto uno = std::async(std::launch::async, [&] { return abrir("cajero", "Bolsa maní 10kg"); });
  auto dos = std::async(std::launch::async, [&] { return abrir("vendedor", "Bolsa maní 10kg"); });
  // The texts are copied because each response is destroyed at the end of this statement.
  std::string a = uno.get()->escrito(), b = dos.get()->escrito();
  // Comparing the two booleans for inequality demands exactly one success, whichever thread gets
  // there first. If both could check the stock before either stored its row, both would see the
  // single bag and succeed.
  EXPECT_NE(a.starts_with("{\"ok\":true"), b.starts_with("{\"ok\":true")) << a << b;
  EXPECT_EQ(m.s.D.rows("aperturas").size(), 1u);
  // Without blocking both open, the second on a negative bag stock.
  m.s.D.Config.bloquear_sin_stock = false;
  // The first round left 0 bags, so these two leave -1 and -2, and aperturas grows from 1 row to
  // 3.
  uno = std::async(std::launch::async, [&] { return abrir("cajero", "Bolsa maní 10kg"); });
  dos = std::async(std::launch::async, [&] { return abrir("vendedor", "Bolsa maní 10kg"); });
  a = uno.get()->escrito(), b = dos.get()->escrito();
  EXPECT_TRUE(a.starts_with("{\"ok\":true") && b.starts_with("{\"ok\":true")) << a << b;
  EXPECT_EQ(m.s.D.rows("aperturas").size(), 3u);
  // Either request may come second, so the -2 is looked for in both answers joined.
  EXPECT_NE((a + b).find("\"bs\":-2}"), std::string::npos);
}

}  // namespace
}  // namespace tarvelo::prueba
