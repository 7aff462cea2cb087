// A table's registered delete steps: its refusals and the rows that keep a
// record, without the generic delete knowing the table.
#include "tables/borrar_pasos.h"

#include <gtest/gtest.h>

#include "tables/borrar.h"
#include "tests/tables/guardar_fixture.h"

namespace tarvelo::prueba {
namespace {

// Replaces the expenses' steps for one test and puts the real ones back.
class BorradoDePrueba : public TiendaEnDisco {
 protected:
  // The registered steps are shared beyond this fixture, so the real ones are kept before a test
  // overwrites them.
  void SetUp() override {
    TiendaEnDisco::SetUp();
    originales_ = pasosBorrado("gastos");
  }
  // Runs even after a failed assertion, so the trial steps do not leak into later tests.
  void TearDown() override { registrarBorrado("gastos", originales_); }

  // Sends the row's current _rev together with the page to return to, as a form would.
  SalidaBorrar borrar(const std::string& id) {
    std::string rev;
    for (const Row& r : s.D.rows("gastos"))
      if (r.get("id") == id) rev = r.get("_rev");
    return borrarRegistro(
        s, usuarioDe("admin"), "gastos",
        campos({{"id", id}, {"_rev", rev}, {"volver", "/variantes/producto?id=7"}}));
  }

 private:
  PasosBorrado originales_;
};

TEST_F(BorradoDePrueba, TheTablesRefusalAndBlockingRowsKeepTheRecord) {
  ASSERT_FALSE(s.D.rows("gastos").empty());
  const std::string id = s.D.rows("gastos").front().get("id");
  struct Caso {
    const char* nombre;
    PasosBorrado pasos;
    std::string url, err;
  };
  // Both refuse through impide and differ in where the user lands: volver by default, the table's
  // list when rechazoALista is set.
  const Caso casos[] = {
      {"its own refusal, back where the user was",
       PasosBorrado{.impide =
                        [](BorradoEnCurso& b) {
                          return Status::Invalid("No se borra " + b.t.Key + " " +
                                                 b.stored.get("id"));
                        }},
       "/variantes/producto?id=7", "No se borra gastos " + id},
      {"its own refusal, to the list",
       PasosBorrado{.impide = [](BorradoEnCurso&) { return Status::Invalid("No."); },
                    .rechazoALista = true},
       "/t/gastos", "No."},
  };
  const Data antes = s.D;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    registrarBorrado("gastos", c.pasos);
    SalidaBorrar r = borrar(id);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.url, c.url);
    // A refusal must leave the whole data as it was, not just the row.
    EXPECT_EQ(s.D, antes);
  }
  // With empty steps nothing objects and the generic delete goes through. It comes last because
  // the cases above need the row to exist.
  registrarBorrado("gastos", PasosBorrado{});
  SalidaBorrar r = borrar(id);
  EXPECT_EQ(r.ok, "Borrado.") << r.err;
  EXPECT_EQ(s.D.rows("gastos").size() + 1, antes.rows("gastos").size());
}

}  // namespace
}  // namespace tarvelo::prueba
