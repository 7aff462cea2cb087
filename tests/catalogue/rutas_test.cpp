// GET /foto/{id} as the router runs it: headers, thumbnail choice, 404.
#include "catalogue/rutas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "store/fotos.h"
#include "tests/carpeta_temporal.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// Puts two small files in a temporary photo folder under one id. Their texts differ, so the body
// tells which one the handler chose.
class RutaFoto : public ::testing::Test {
 protected:
  void SetUp() override {
    s.dir = carpeta.str();
    // The store's dir has to be set before the paths are asked for, and the folder has to exist,
    // because ofstream does not create it and would fail without a word.
    fs::create_directories(fotosDir(s));
    std::ofstream(fotoArchivo(s, kId, false)) << "grande";
    std::ofstream(fotoArchivo(s, kId, true)) << "mini";
  }
  prueba::CarpetaTemporal carpeta{"tarvelo-ruta-foto-"};

  Respuesta pedir(const std::string& id, const std::string& query) {
    Pedido p = Pedido::desde("GET", "/foto/" + id + query);
    // The handler is called directly, without the router that fills in the id from the path.
    p.params["id"] = id;
    Respuesta w;
    fotoGet(app, w, p, User{});
    return w;
  }

  static inline const std::string kId = "00112233445566778899";
  Store s;
  App app{s, "8080"};
};

TEST_F(RutaFoto, ServesTheFileWithAYearOfPrivateCache) {
  // m=1 gives the thumbnail; no m, or another value, gives the large photo.
  for (auto [query, cuerpo] : {std::pair{"?m=1", "mini"}, {"", "grande"}, {"?m=2", "grande"}}) {
    Respuesta w = pedir(kId, query);
    EXPECT_EQ(w.status(), 200) << query;
    EXPECT_EQ(w.get("Content-Type"), "image/jpeg");
    EXPECT_EQ(w.get("Cache-Control"), "private, max-age=31536000, immutable");
    EXPECT_EQ(w.escrito(), cuerpo) << query;
  }
}

TEST_F(RutaFoto, AnythingElseIsAPlainNotFound) {
  // One character short, one too long, one that is not a hex digit, and a well-formed id without a
  // file. All get the same answer.
  for (const std::string id : {kId.substr(1), kId + "9", std::string("0011223344556677889x"),
                               std::string("99999999999999999999")}) {
    Respuesta w = pedir(id, "?m=1");
    EXPECT_EQ(w.status(), 404) << id;
    EXPECT_EQ(w.escrito(), "404 page not found") << id;
    EXPECT_EQ(w.get("Content-Type").rfind("text/plain", 0), 0u) << id;
    EXPECT_EQ(w.get("Cache-Control"), "") << "a missing photo may appear later";
  }
}

TEST_F(RutaFoto, RegistersOnTheRouteTable) {
  auto r = routes(app);
  EXPECT_NO_THROW(registrarRutasCatalogo(app, *r));
}

}  // namespace
}  // namespace tarvelo
