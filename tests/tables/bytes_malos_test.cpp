// Bytes that are not UTF-8, posted into text fields of three tables: memory
// and file hold the same U+FFFD, so every page that shows them answers, before
// and after a restart.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/clock.h"
#include "store/store.h"
#include "tables/guardar.h"
#include "tables/rutas.h"
#include "tests/carpeta_temporal.h"
#include "tests/web/marco.h"

namespace tarvelo::prueba {
namespace {

using namespace std::chrono_literals;

// U+FFFD written out as its three UTF-8 bytes, so the search in the pages works on raw bytes.
const std::string kReemplazo = "\xEF\xBF\xBD";

// Router, tables and a logged-in administrator over a given store.
struct Paginas {
  std::unique_ptr<App> a;
  std::unique_ptr<Router> r;
  std::string cookie;
  // Logs in without the login form: entrar writes the session cookie into a throwaway response.
  // The lock on smu is taken first and handed over, as entrar expects it held. The store must
  // already contain the user "ana".
  explicit Paginas(Store& s) {
    a = newApp(s, "8080");
    r = routes(*a);
    registrarRutasTablas(*a, *r);
    registrarRutasGuardar(*a, *r);
    Pedido p = Pedido::desde("GET", "/");
    p.remoto = "127.0.0.1:5000";
    Respuesta w;
    const int64_t uid = uidDe(*a, "ana");
    std::lock_guard g(a->smu);
    entrar(*a, g, w, p, "ana", uid);
    std::string c = w.get("Set-Cookie");
    // Keeps just the name=value pair, the part a browser sends back; attributes after the first
    // ';' are dropped. With no ';' the whole text stays.
    cookie = c.substr(0, c.find(';'));
  }
  // Serves the request directly through the router, with no socket, and sends the session cookie
  // each time so that the pages see a logged-in administrator.
  std::unique_ptr<Respuesta> pedir(const std::string& metodo, const std::string& destino,
                                   const std::string& cuerpo = "") {
    Pedido p = Pedido::desde(metodo, destino);
    p.cabeceras = {{"Host", "127.0.0.1:8080"}, {"Cookie", cookie}};
    p.remoto = "127.0.0.1:5000";
    p.fijarCuerpo(cuerpo);
    auto w = std::make_unique<Respuesta>();
    r->servir(*w, p);
    return w;
  }
};

// Posts six kinds of malformed bytes to three tables, checks the list pages, then opens a second
// store on the same folder and checks them again. Comparing the names of both stores shows that
// the repair happened before saving and not just when drawing.
TEST(BytesMalos, EveryPageShowsTheReplacementBeforeAndAfterARestart) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 6, 15, 12, 0, 0)};
  Marco m;
  CarpetaTemporal carpeta("tarvelo-bytes-");
  const std::filesystem::path dir = carpeta.dir;
  m.s.dir = dir.string();
  m.s.path = (dir / "datos.json").string();
  m.usuario("ana", "admin");
  Paginas antes(m.s);

  // Percent-encoded as a browser sends what it was given.
  const char* malos[] = {"%C3",           // cut sequence
                         "%C0%AF",        // overlong
                         "%ED%A0%80",     // surrogate
                         "%F4%90%80%80",  // past U+10FFFF
                         "%FF",          "%80"};
  int i = 0;
  for (const char* b : malos) {
    // The number keeps names distinct between rounds, because different bad bytes can end up as
    // the same replacement text.
    std::string n = std::to_string(i++);
    // The bytes go in the middle of a name, before the "z", and at the very end of notas, where a
    // cut sequence has nothing after it.
    for (auto [tabla, cuerpo] :
         {std::pair{"clientes", "nombre=Ana" + n + b + "z&notas=x" + b},
          std::pair{"proveedores", "nombre=Prov" + n + b + "z"},
          std::pair{"productos", "nombre=Prod" + n + b +
                                     "z&categoria=Almac%C3%A9n&"
                                     "subcategoria=Sub" +
                                     n + b + "&costo=100&precio_manual=150"}}) {
      auto w = antes.pedir("POST", std::string("/t/") + tabla + "/save", cuerpo);
      ASSERT_EQ(w->status(), 303) << tabla << " " << b;
      // A 303 alone proves little, since a refused form can redirect as well; ok= in the address
      // is what tells that the record was saved.
      EXPECT_NE(w->get("Location").find("ok="), std::string::npos)
          << tabla << " " << b << ": " << w->get("Location");
    }
  }
  for (const auto& row : m.s.D.rows("clientes"))
    EXPECT_EQ(repararUtf8(row.get("nombre")), row.get("nombre"));

  auto mostrar = [&](Paginas& p, const char* cuando) {
    for (const char* t : {"/t/clientes", "/t/proveedores", "/t/productos"}) {
      auto w = p.pedir("GET", t);
      EXPECT_EQ(w->status(), 200) << t << " " << cuando << ": " << w->escrito().substr(0, 300);
      EXPECT_NE(w->escrito().find(kReemplazo), std::string::npos) << t << " " << cuando;
    }
  };
  mostrar(antes, "antes");

  auto otro = openStoreAt(dir.string(), 100ms);
  ASSERT_TRUE(otro.ok()) << otro.error();
  EXPECT_EQ((*otro)->D.rows("clientes").size(), m.s.D.rows("clientes").size());
  for (size_t k = 0; k < m.s.D.rows("clientes").size(); ++k)
    EXPECT_EQ((*otro)->D.rows("clientes")[k].get("nombre"),
              m.s.D.rows("clientes")[k].get("nombre"));
  // Logs in again on the reopened store, so the user too has to have come back from the file.
  Paginas despues(**otro);
  mostrar(despues, "después");
}

}  // namespace
}  // namespace tarvelo::prueba
