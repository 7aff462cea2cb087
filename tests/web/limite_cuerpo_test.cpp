// A body limit a route declares when it is bound: the guard answers it after
// the session and origin checks and before the handler, and never reads a
// body whose declared length is over it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "marco.h"
#include "web/router.h"

namespace tarvelo::prueba {
namespace {

struct Limitada : Marco {
  std::string tok;
  bool llamado = false, leido = false;
  Limitada() {
    usuario("ana", "admin");
    tok = sesion("ana");
  }
  void ligar(LimiteCuerpo l) {
    r->manejar(
        "POST", "/variantes/asignar",
        [this](Respuesta& w, Pedido& p, const User&) {
          llamado = true;
          w.texto(200, "text/plain", p.form().get("a"));
        },
        std::move(l));
  }
  // A multipart post declaring largo bytes, whose body holds cuerpo.
  std::unique_ptr<Respuesta> enviar(std::optional<std::size_t> largo, std::size_t cuerpo,
                                    bool conSesion = true, bool cortado = false) {
    Pedido p = Pedido::desde("POST", "/variantes/asignar");
    p.cabeceras = {{"Host", "127.0.0.1:8080"}, {"Content-Type", "multipart/form-data; boundary=B"}};
    if (conSesion) p.cabeceras.push_back({"Cookie", "zqx=" + tok});
    if (largo) p.cabeceras.push_back({"Content-Length", std::to_string(*largo)});
    p.remoto = "127.0.0.1:5000";
    leido = llamado = false;
    p.fijarLector([this, cuerpo, cortado](Campos& f, std::vector<Archivo>&, EstadoCuerpo& e) {
      leido = true;
      if (cortado) {
        e.cortado = true;
        return;
      }
      f.add("a", std::string(cuerpo, 'x'));
    });
    auto w = std::make_unique<Respuesta>();
    r->servir(*w, p);
    return w;
  }
};

TEST(LimiteCuerpo, TheGuardRefusesWhatIsOverTheRoutesLimit) {
  Limitada m;
  m.ligar({.bytes = 100, .excedido = [](Respuesta& w, Pedido& p, const User& u) {
             w.texto(200, "text/plain", "pesado " + u.Usuario);
           }});
  struct Caso {
    const char* nombre;
    std::optional<std::size_t> largo;
    std::size_t cuerpo;
    bool cortado;
    const char* respuesta;
    bool leido, llamado;
  };
  const Caso casos[] = {
      {"declared over: never read", 101, 10, false, "pesado ana", false, false},
      {"declared at the limit, holding more", 100, 150, false, "pesado ana", true, false},
      {"no length, holding more", std::nullopt, 150, false, "pesado ana", true, false},
      {"cut", 90, 10, true, "pesado ana", true, false},
      {"within", 100, 98, false, "", true, true},
  };
  for (const Caso& c : casos) {
    auto w = m.enviar(c.largo, c.cuerpo, true, c.cortado);
    if (c.llamado)
      EXPECT_EQ(w->escrito(), std::string(c.cuerpo, 'x')) << c.nombre;
    else
      EXPECT_EQ(w->escrito(), c.respuesta) << c.nombre;
    EXPECT_EQ(m.leido, c.leido) << c.nombre;
    EXPECT_EQ(m.llamado, c.llamado) << c.nombre;
  }
  // The session comes first: no body limit tells a stranger anything.
  auto w = m.enviar(101, 10, false);
  EXPECT_EQ(w->get("Location"), "/login");
  EXPECT_FALSE(m.leido);
}

TEST(LimiteCuerpo, WithoutItsOwnRefusalTheAnswerIs413) {
  Limitada m;
  m.ligar({.bytes = 100});
  auto w = m.enviar(101, 10);
  EXPECT_EQ(w->status(), 413);
  EXPECT_FALSE(m.leido);
  EXPECT_FALSE(m.llamado);
}

}  // namespace
}  // namespace tarvelo::prueba
