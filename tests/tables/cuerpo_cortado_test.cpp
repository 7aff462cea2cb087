// A record form whose body is cut on the way (the connection dropped, or a
// multipart body without its closing boundary) saves nothing: through a real
// server over raw sockets, the file and the document stay as they were.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/clock.h"
#include "store/candado.h"
#include "tables/guardar.h"
#include "tests/carpeta_temporal.h"
#include "tests/web/cliente_crudo.h"
#include "tests/web/marco.h"
#include "web/servidor.h"

namespace tarvelo::prueba {
namespace {

using namespace std::chrono_literals;

// Runs a real server on a free port over a store with one saved product, so that a cut body
// travels the whole way from the socket to the form handler. Each test calls recordar(), sends its
// cut requests through cortado() and checks after each that nadaCambio() still holds.
class CuerpoCortado : public ::testing::Test {
 protected:
  void SetUp() override {
    m.s.dir = dir.string();
    m.s.path = (dir / "datos.json").string();
    registrarRutasGuardar(*m.a, *m.r);
    m.usuario("ana", "admin");
    cookie = "zqx=" + m.sesion("ana");
    m.s.D.rowsMut("productos")
        .push_back(Row({{"id", "5"},
                        {"_rev", "1"},
                        {"nombre", "Yerba"},
                        {"costo", "100"},
                        {"stock_inicial", "3"}}));
    {
      // save is called with the write lock held; the inner block releases it before the server
      // starts to take requests.
      EscrituraGuard g(m.s.mu);
      ASSERT_TRUE(save(m.s).ok());
    }
    OpcionesServidor o;
    o.soloLocal = true;
    o.plazoCabeza = 1s;
    // Port "0" lets the system choose a free one, which cortado() later asks for with puertoDe, so
    // runs do not collide.
    auto r = iniciarServidor([this](Respuesta& w, Pedido& p) { m.r->servir(w, p); }, "0", o);
    ASSERT_TRUE(r.ok()) << r.error();
    srv = *r;
  }
  // The handler uses m through this, so the server has to stop before the members are destroyed.
  void TearDown() override { cortarServidor(*srv); }

  // Sends the head and the first `hasta` bytes of a body that declares its
  // whole length, then ends the sending side (or not) and gives the answer.
  std::optional<Respondido> cortado(const std::string& tipo, const std::string& cuerpo,
                                    size_t hasta, bool cerrar) {
    Crudo c(puertoDe(*srv));
    std::string p = pedidoPost("/t/productos/save", tipo, cuerpo, "Cookie: " + cookie + "\r\n");
    // The request is built whole, so its head declares the full length, and then shortened: its
    // size minus the body's is the head, plus the bytes of body to let through.
    c.enviar(p.substr(0, p.size() - cuerpo.size() + hasta));
    if (cerrar) c.cerrarEnvio();
    return c.leer(4s);
  }

  // Checks file and memory separately, since a handler could alter one without the other. The
  // stock must still be 3, and the sequence, log and revision must not have moved either.
  void nadaCambio() {
    EXPECT_EQ(contenido(dir / "datos.json"), archivo);
    ASSERT_EQ(m.s.D.rows("productos").size(), 1u);
    EXPECT_EQ(m.s.D.rows("productos")[0].get("stock_inicial"), "3");
    EXPECT_EQ(m.s.D.rows("productos")[0].get("_rev"), "1");
    EXPECT_EQ(m.s.D.Seq, seq);
    EXPECT_EQ(m.s.D.Cambios.size(), cambios);
    EXPECT_EQ(m.s.D.Config.rev, rev);
  }

  platform::ScopedClock reloj{platform::fromLocal(2025, 6, 15, 12, 0, 0)};
  Marco m;
  CarpetaTemporal carpeta{"tarvelo-cortado-"};
  // Initialised from carpeta, so it has to stay declared after it.
  std::filesystem::path dir = carpeta.dir;
  std::string cookie;
  std::shared_ptr<Servidor> srv;
  std::string archivo;
  int64_t seq = 0;
  size_t cambios = 0;
  int64_t rev = 0;

  // Call it before the first request; otherwise nadaCambio() compares against an empty file and
  // zeros.
  void recordar() {
    archivo = contenido(dir / "datos.json");
    seq = m.s.D.Seq;
    cambios = m.s.D.Cambios.size();
    rev = m.s.D.Config.rev;
  }
};

TEST_F(CuerpoCortado, AUrlEncodedFormCutInsideAValueIs400AndSavesNothing) {
  recordar();
  // 51 of the 52 bytes are sent, so the last field arrives as stock_inicial=12: a valid number,
  // and wrong. Nothing in the text gives the cut away, just the declared length does.
  const std::string cuerpo = "id=5&_rev=1&nombre=Yerba&costo=100&stock_inicial=120";
  // Once with the sending side closed, and once left open, where the server has to stop waiting by
  // itself.
  for (bool cerrar : {true, false}) {
    auto r = cortado("application/x-www-form-urlencoded", cuerpo, cuerpo.size() - 1, cerrar);
    ASSERT_TRUE(r) << cerrar;
    EXPECT_EQ(r->status, 400) << cerrar;
    EXPECT_NE(r->cuerpo.find("El pedido llegó cortado"), std::string::npos) << r->cuerpo;
    nadaCambio();
  }
}

TEST_F(CuerpoCortado, AMultipartFormWithoutItsLastBoundaryIsThePhotoRefusal) {
  recordar();
  // Builds one field of a multipart body with B as the boundary. The closing "--B--" is left to
  // the cases, as its absence is what the first one tests.
  auto parte = [](const std::string& k, const std::string& v) {
    return "--B\r\nContent-Disposition: form-data; name=\"" + k + "\"\r\n\r\n" + v + "\r\n";
  };
  const std::string campos = parte("id", "5") + parte("_rev", "1") + parte("nombre", "Yerba") +
                             parte("costo", "100") + parte("stock_inicial", "120");
  struct Caso {
    const char* caso;
    std::string cuerpo;
    size_t hasta;
    bool cerrar;
  } casos[] = {
      {"no closing boundary, whole length sent", campos, campos.size(), false},
      {"cut inside a value", campos + "--B--\r\n", campos.size() - 6, true},
      {"cut inside a big photo", campos + parte("foto", std::string(2 << 20, 'j')) + "--B--\r\n",
       campos.size() + 100000, true},
  };
  for (const auto& c : casos) {
    auto r = cortado("multipart/form-data; boundary=B", c.cuerpo, c.hasta, c.cerrar);
    ASSERT_TRUE(r) << c.caso;
    EXPECT_EQ(r->status, 303) << c.caso;
    // Unlike the 400 of the other form type, a cut multipart body is answered with a redirect to
    // the list that carries the refusal in err.
    EXPECT_EQ(r->cabecera("Location"),
              "/t/productos?err=La+foto+es+muy+pesada+%28m%C3%A1ximo+15+MB%29.+No+se+guard%C3%B3+"
              "nada.")
        << c.caso;
    nadaCambio();
  }
}

}  // namespace
}  // namespace tarvelo::prueba
