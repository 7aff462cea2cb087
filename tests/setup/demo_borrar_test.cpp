// Deleting the example business through the router: who and what word, the
// refusal while real movements use it, the categories of the chosen kind,
// the backup before it and a failed save. And the setup's example box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "setup/demo.h"
#include "setup/demo_rutas.h"
#include "store/candado.h"
#include "store/store.h"
#include "tests/web/fixture_web.h"
#include "web/primer_admin.h"

namespace tarvelo::prueba {
namespace {

namespace fs = std::filesystem;

// Tests compare the whole sentence, so new wording in the handler has to be copied here; {} is
// where the number of deleted rows goes.
constexpr const char* kBorrado =
    "Se borraron los datos de ejemplo ({} en total, entre productos, clientes, ventas y demás). "
    "Se guardó una copia previa, por si hace falta.";

// Replaces the two characters {} with the count, so borrado(42) reads "(42 en total". If the text
// had no {}, find would give npos and replace would throw.
std::string borrado(int n) {
  std::string s = kBorrado;
  return s.replace(s.find("{}"), 2, std::to_string(n));
}

// A dietetics shop created with the example box ticked, as the setup leaves it.
struct BorrarDemo : ::testing::Test {
  MarcoEnCarpeta m{"tarvelo-borrar-demo-"};
  std::string ana, vero;

  // The users come before the sessions opened for them. The write guard lasts until SetUp returns,
  // so it is released before a test posts, and the save at the end puts the seeded document on
  // disk.
  void SetUp() override {
    fs::create_directory(m.dir / "backups");
    registrarRutasDemo(*m.a, *m.r);
    m.usuario("ana", "admin");
    m.usuario("vero", "vendedor");
    ana = m.sesion("ana");
    vero = m.sesion("vero");
    EscrituraGuard g(m.s.mu);
    ASSERT_TRUE(seedDemo(m.s).ok());
    // Records every seeded category as the example's, the list ordenarCatsDemo works from. The
    // rubro set next decides which of them belong to the chosen kind and stay.
    m.s.D.Config.cat_demo = m.s.D.Config.cat_prod;
    m.s.D.Config.rubro = "dietetica";
    ASSERT_TRUE(save(m.s).ok());
  }

  // A real movement, as a user would have loaded it.
  void real(std::string_view tabla, Row r) {
    // The row gets the next id and no _demo mark, which is what makes it count as real. A failed
    // ASSERT here leaves only this helper, not the calling test.
    EscrituraGuard g(m.s.mu);
    r.set("id", std::to_string(++m.s.D.Seq));
    r.set("_rev", "1");
    m.s.D.rowsMut(tabla).push_back(std::move(r));
    ASSERT_TRUE(save(m.s).ok());
  }
  // An empty tok stands for ana, because a default argument cannot name a non-static member.
  std::unique_ptr<Respuesta> borrar(const std::string& confirmo, const std::string& tok = "") {
    return m.post(tok.empty() ? ana : tok, "/config/borrar-demo", {{"confirmo", confirmo}});
  }
  // Counts by the start of the name: rfind at position 0 gives 0 only on a match, and the
  // comparison adds 1 or 0.
  size_t backups() {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(m.dir / "backups"))
      n += e.path().filename().string().rfind("pre-borrado-demo-", 0) == 0;
    return n;
  }
};

TEST_F(BorrarDemo, RefusalsChangeNothing) {
  const Data antes = m.s.D;
  // The page key lets only administrators in; the handler checks again by itself.
  EXPECT_EQ(err(*borrar("BORRAR", vero)), "No tenés permiso para entrar ahí.");
  // Built by hand and given straight to the handler, so the router cannot refuse it first.
  // Users[1] is vero, the second user created.
  Pedido p = Pedido::desde("POST", "/config/borrar-demo");
  p.cabeceras = {{"Content-Type", "application/x-www-form-urlencoded"}};
  p.fijarCuerpo("confirmo=BORRAR");
  Respuesta w;
  borrarDemoPost(*m.a, w, p, m.s.D.Users[1]);
  EXPECT_EQ(err(w), "Solo un administrador puede borrar los datos de ejemplo.");
  EXPECT_EQ(err(*borrar("BORRA")),
            "Para borrar los datos de ejemplo escribí BORRAR en el casillero.");
  EXPECT_EQ(m.s.D, antes);
  EXPECT_EQ(backups(), 0u);
}

TEST_F(BorrarDemo, RealLiveMovementsOnExampleDataAreNamedUpToFive) {
  // Five sales hold four different names, since the almonds come twice. The customer of the cobros
  // row is the fifth, so Frutos del Sur would be the sixth and is left out of the message.
  for (const char* p : {"Almendras x 100 g", "Granola x 500 g", "Miel pura x 350 g",
                        "Almendras x 100 g", "Yerba orgánica x 500 g"})
    real("ventas", Row{{"producto", p}, {"cantidad", "1"}});
  real("cobros", Row{{"cliente", "Dietética La Espiga"}, {"monto", "10"}});
  real("pagos", Row{{"proveedor", "Frutos del Sur"}, {"monto", "10"}});
  const Data antes = m.s.D;
  auto w = borrar("BORRAR");
  EXPECT_EQ(w->get("Location").rfind("/config?", 0), 0u);
  EXPECT_EQ(err(*w),
            "No se puede borrar: hay movimientos reales cargados sobre datos de ejemplo (Almendras "
            "x 100 g, Granola x 500 g, Miel pura x 350 g, Yerba orgánica x 500 g, Dietética La "
            "Espiga). Anulá esos movimientos primero (lo anulado se borra junto con los datos de "
            "ejemplo).");
  EXPECT_EQ(m.s.D, antes);
  EXPECT_EQ(backups(), 0u);
}

TEST_F(BorrarDemo, AfterTheVoidItTakesTheExampleAndKeepsTheKindsCategories) {
  // Being voided, this sale blocks nothing and goes with the example: 41 seeded rows plus this one
  // give 42.
  real("ventas", Row{{"producto", "Granola x 500 g"}, {"anulada", "2025-06-15 10:00"}});
  real("productos", Row{{"nombre", "Avena propia"}, {"categoria", "Cereales"}});
  const int64_t rev = m.s.D.Config.rev;
  auto w = borrar(" borrar ");
  EXPECT_EQ(ok(*w), borrado(42)) << err(*w);
  EXPECT_FALSE(hayDemo(m.s.D));
  EXPECT_TRUE(m.s.D.rows("ventas").empty());
  ASSERT_EQ(m.s.D.rows("productos").size(), 1u);
  const Config& c = m.s.D.Config;
  // Almacén and Limpieza are not the kind's and nobody uses them; Cereales has a real product.
  EXPECT_EQ(c.cat_prod, (std::vector<std::string>{"Frutos secos", "Aceites", "Cereales", "Snacks",
                                                  "Bebidas", "Otros"}));
  EXPECT_TRUE(c.sub_cat.empty()) << "no product has the example's subcategories any more";
  EXPECT_TRUE(c.cat_demo.empty());
  EXPECT_EQ(c.rev, rev + 1);
  EXPECT_EQ(backups(), 1u);
  // The file holds it.
  auto abierto = openStoreAt(m.dir.string());
  // A second store opened from the folder shows that the deletion reached the disk, not just
  // memory.
  ASSERT_TRUE(abierto.ok()) << abierto.error();
  EXPECT_EQ((*abierto)->D.Tables, m.s.D.Tables);
  EXPECT_EQ((*abierto)->D.Config.cat_prod, c.cat_prod);
}

TEST_F(BorrarDemo, CategoriesWhenEveryExampleOneIsTheKindsOrNoKindIsChosen) {
  Data d = m.s.D;
  // Both names belong to the kind, "aceites" despite its small letter, so no category goes and
  // only cat_demo is emptied.
  d.Config.cat_demo = {"Frutos secos", "aceites"};
  d.Config.rev = 7;
  ordenarCatsDemo(d);
  EXPECT_EQ(d.Config.rev, 7) << "nothing to take out: the revision stays";
  EXPECT_EQ(d.Config.cat_prod, m.s.D.Config.cat_prod);
  EXPECT_EQ(d.Config.sub_cat.size(), 1u);
  EXPECT_TRUE(d.Config.cat_demo.empty());

  Data sin = m.s.D;
  // The rows go first, because a category that a product still uses is kept, as Cereales is in the
  // test above.
  borrarDatosDemo(sin);
  sin.Config.rubro = "";
  sin.Config.rev = 7;
  ordenarCatsDemo(sin);
  EXPECT_TRUE(sin.Config.cat_prod.empty()) << "with no kind every example category may go";
  EXPECT_EQ(sin.Config.rev, 8);
}

TEST_F(BorrarDemo, AFailedSavePutsTheExampleBack) {
  const Data antes = m.s.D;
  // A folder under the temporary file's name makes the save fail.
  fs::create_directory(m.dir / "datos.json.tmp");
  auto w = borrar("BORRAR");
  EXPECT_EQ(err(*w).rfind("No se pudo guardar: ", 0), 0u) << err(*w);
  EXPECT_EQ(m.s.D, antes);
  fs::remove(m.dir / "datos.json.tmp");
  // The full 41 are still there to delete, so the failed try lost no row.
  EXPECT_EQ(ok(*borrar("BORRAR")), borrado(41));
}

TEST_F(BorrarDemo, WithoutTheBackupBeforeItNothingIsDeleted) {
  const Data antes = m.s.D;
  fs::remove_all(m.dir / "backups");
  std::ofstream(m.dir / "backups") << "a file where the folder belongs";
  auto w = borrar("BORRAR");
  EXPECT_EQ(err(*w).rfind("No se borró nada: no se pudo guardar antes una copia", 0), 0u)
      << err(*w);
  EXPECT_EQ(m.s.D, antes);
}

// The setup's example box loads the seed once the routes are bound.
TEST(SetupConEjemplo, TheBoxLoadsTheExampleBusiness) {
  MarcoEnCarpeta m{"tarvelo-setup-demo-"};
  fs::create_directory(m.dir / "backups");
  registrarRutasPrimerAdmin(*m.a, *m.r);
  registrarRutasDemo(*m.a, *m.r);
  // In a form body + is a blank, and ejemplo=1 is the ticked box.
  auto w = m.pedir("POST", "/setup", {{"Content-Type", "application/x-www-form-urlencoded"}},
                   "negocio=La+Huerta&usuario=ana&clave=clave123&ejemplo=1");
  ASSERT_EQ(w->status(), 303) << w->escrito();
  EXPECT_EQ(m.s.D.rows("productos").size(), 11u);
  EXPECT_EQ(m.s.D.rows("ventas").size(), 14u);
  // The fixture above sets cat_demo by hand; here the setup has to do it, or a later deletion
  // could not tell which categories came with the example.
  EXPECT_EQ(m.s.D.Config.cat_demo, m.s.D.Config.cat_prod);
  EXPECT_TRUE(m.s.D.Cambios.empty());
}

}  // namespace
}  // namespace tarvelo::prueba
