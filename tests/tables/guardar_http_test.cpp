// The save and delete routes through the router: redirects, the drafts they
// keep, and the body limit of record forms.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/clock.h"
#include "tables/borrador.h"
#include "tables/guardar.h"
#include "tests/carpeta_temporal.h"
#include "tests/web/marco.h"

namespace tarvelo::prueba {
namespace {

// Posts forms through the router as a logged-in administrator and reads the answer from the
// redirect's Location. The document and the kept drafts are then checked directly in m.s.D and
// m.a->borr, so a test sees both what the browser is told and what the server holds.
class GuardarHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    m.s.dir = dir.string();
    m.s.path = (dir / "datos.json").string();
    registrarRutasGuardar(*m.a, *m.r);
    m.usuario("ana", "admin");
    cookie = "zqx=" + m.sesion("ana");
    // The row goes straight into the document, not through a save. Its "_rev" of 1 is what a form
    // has to send back as _rev to edit or delete it.
    m.s.D.rowsMut("clientes").push_back(Row({{"id", "5"}, {"_rev", "1"}, {"nombre", "Dora"}}));
  }
  std::unique_ptr<Respuesta> post(const std::string& ruta, const std::string& cuerpo) {
    return m.pedir("POST", ruta, {{"Cookie", cookie}}, cuerpo);
  }

  // Declared first, so the time is fixed before Marco is built and until after it is destroyed. In
  // the same way carpeta has to stand above dir, which is initialised from it.
  platform::ScopedClock reloj{platform::fromLocal(2025, 6, 15, 12, 0, 0)};
  Marco m;
  CarpetaTemporal carpeta{"tarvelo-guardar-http-"};
  std::filesystem::path dir = carpeta.dir;
  std::string cookie;
};

TEST_F(GuardarHttp, SavedAnswersWithOk) {
  auto w = post("/t/clientes/save", "nombre=Eva");
  EXPECT_EQ(w->status(), 303);
  EXPECT_EQ(w->get("Location"), "/t/clientes?ok=Guardado.");
  EXPECT_EQ(m.s.D.rows("clientes").back().get("nombre"), "Eva");
  // An unknown table has no page of its own to return to, so the refusal goes to "/" instead of
  // "/t/nada".
  w = post("/t/nada/save", "nombre=Eva");
  EXPECT_EQ(w->get("Location"), "/?err=Secci%C3%B3n+inexistente.");
}

TEST_F(GuardarHttp, RefusalKeepsADraftForTheDialog) {
  // The empty name causes the refusal. Since an id was posted, the redirect reopens that record
  // with edit=5, and the telephone typed has to survive in the draft.
  auto w = post("/t/clientes/save", "id=5&_rev=1&nombre=&telefono=123");
  ASSERT_EQ(w->status(), 303);
  std::string loc = w->get("Location");
  ASSERT_TRUE(loc.starts_with("/t/clientes?edit=5&conf=")) << loc;
  // The token is the 48 characters after the prefix. It is cut by length because "&err=" follows
  // it here.
  std::string tok = loc.substr(std::string("/t/clientes?edit=5&conf=").size(), 48);
  EXPECT_EQ(loc.substr(loc.find("&err=")), "&err=Cliente+es+obligatorio.");
  // The drafts are read under smu. The lock is taken after post has returned, so no request runs
  // while the test holds it.
  std::lock_guard g(m.a->smu);
  ASSERT_TRUE(m.a->borr.count(tok));
  const BorradorForm& b = m.a->borr[tok];
  EXPECT_EQ(b.id, "5");
  EXPECT_EQ(b.err, "Cliente es obligatorio.");
  EXPECT_EQ(b.vals.at("telefono"), "123");
  // The record's id is held in b.id and is not repeated among the typed values.
  EXPECT_EQ(b.vals.count("id"), 0u);
}

TEST_F(GuardarHttp, ConfirmationDraftCarriesItsTitle) {
  // Dora has no sales on credit here, so collecting 10 is more than she owes and the save asks
  // first.
  auto w = post("/t/cobros/save", "fecha=2025-06-15&cliente=Dora&medio=Efectivo&monto=10");
  std::string loc = w->get("Location");
  ASSERT_TRUE(loc.starts_with("/t/cobros?conf=")) << loc;
  // A question carries no error text, so the token is the rest of the address.
  std::string tok = loc.substr(std::string("/t/cobros?conf=").size());
  std::lock_guard g(m.a->smu);
  ASSERT_TRUE(m.a->borr.count(tok));
  EXPECT_EQ(m.a->borr[tok].tit, "Ojo: es más de lo que te debe. ¿Está bien?");
  EXPECT_EQ(m.a->borr[tok].conf.size(), 1u);
  EXPECT_TRUE(m.s.D.rows("cobros").empty());
}

TEST_F(GuardarHttp, OversizedDeclaredPhotoFormIsRefused) {
  Pedido p = Pedido::desde("POST", "/t/productos/save");
  // Built by hand because post() cannot declare a length or replace the body reader. The declared
  // length is one byte over the limit.
  p.cabeceras = {{"Host", "127.0.0.1:8080"},
                 {"Cookie", cookie},
                 {"Content-Type", "multipart/form-data; boundary=x"},
                 {"Content-Length", std::to_string(kLimiteFormFoto + 1)}};
  p.remoto = "127.0.0.1:5000";
  // The route's limit is checked before the body is read.
  bool leido = false;
  p.fijarLector([&](Campos& f, std::vector<Archivo>&, EstadoCuerpo&) {
    leido = true;
    f.add("nombre", "Grande");
  });
  Respuesta w;
  m.r->servir(w, p);
  EXPECT_FALSE(leido);
  EXPECT_EQ(w.status(), 303);
  EXPECT_EQ(w.get("Location"),
            "/t/productos?err=La+foto+es+muy+pesada+%28m%C3%A1ximo+15+MB%29.+No+se+guard%C3%B3+"
            "nada.");
  EXPECT_TRUE(m.s.D.rows("productos").empty());
}

TEST_F(GuardarHttp, OversizedBodyWithoutLengthIsRefusedAfterReading) {
  Pedido p = Pedido::desde("POST", "/t/productos/save");
  p.cabeceras = {{"Host", "127.0.0.1:8080"},
                 {"Cookie", cookie},
                 {"Content-Type", "multipart/form-data; boundary=x"}};
  p.remoto = "127.0.0.1:5000";
  // With no Content-Length the size is known once the reader has delivered the photo, 10 bytes
  // over the limit. Name and cost are filled in, so the size is what gets refused.
  p.fijarLector([&](Campos& f, std::vector<Archivo>& a, EstadoCuerpo&) {
    f.add("nombre", "Grande");
    f.add("costo", "1");
    a.push_back({"foto", "f.jpg", "image/jpeg", std::string(kLimiteFormFoto + 10, 'x')});
  });
  Respuesta w;
  m.r->servir(w, p);
  EXPECT_TRUE(w.get("Location").starts_with("/t/productos?err=La+foto+es+muy+pesada"));
  EXPECT_TRUE(m.s.D.rows("productos").empty());
}

TEST_F(GuardarHttp, DeleteAnswers) {
  auto w = post("/t/clientes/del", "id=5&_rev=1");
  EXPECT_EQ(w->get("Location"), "/t/clientes?ok=Borrado.");
  EXPECT_TRUE(m.s.D.rows("clientes").empty());
  // Even the administrator may not delete sales. The answer goes to "/" and speaks of permission,
  // not of a missing record.
  w = post("/t/ventas/del", "id=5&_rev=1");
  EXPECT_EQ(w->get("Location"), "/?err=No+ten%C3%A9s+permiso+para+borrar.");
}

}  // namespace
}  // namespace tarvelo::prueba

namespace tarvelo::prueba {
namespace {

TEST_F(GuardarHttp, HugeTypedValuesAreRefusedWithAShortAddress) {
  const std::string millon(1000000, '7');
  struct {
    const char* caso;
    std::string ruta, cuerpo, err;
  } casos[] = {
      {.caso = "note",
       .ruta = "/t/clientes/save",
       .cuerpo = "nombre=Eva&notas=" + millon,
       .err = "Notas es demasiado largo: como máximo 5.000 caracteres."},
      {.caso = "phone",
       .ruta = "/t/clientes/save",
       .cuerpo = "nombre=Eva&telefono=" + millon,
       .err = "Teléfono es demasiado largo: como máximo 40 caracteres."},
      {.caso = "name",
       .ruta = "/t/proveedores/save",
       .cuerpo = "nombre=" + millon,
       .err = "Proveedor es demasiado largo: como máximo 200 caracteres."},
  };
  for (const auto& c : casos) {
    auto w = post(c.ruta, c.cuerpo);
    ASSERT_EQ(w->status(), 303) << c.caso;
    const std::string loc = w->get("Location");
    // The redirect has to stay under 4096 bytes although a million characters were typed: the
    // message names the field and its limit without repeating the value.
    EXPECT_LT(loc.size(), 4096u) << c.caso;
    EXPECT_NE(loc.find("err=" + escaparQuery(c.err)), std::string::npos) << c.caso << ": " << loc;
    EXPECT_TRUE(m.s.D.rows("proveedores").empty()) << c.caso;
    EXPECT_EQ(m.s.D.rows("clientes").size(), 1u) << c.caso;
  }
  // The drafts keep what was typed, but no more of them than their bound.
  std::lock_guard g(m.a->smu);
  EXPECT_LE(m.a->borr.size(), kBorradoresPorSesion);
}

}  // namespace
}  // namespace tarvelo::prueba
