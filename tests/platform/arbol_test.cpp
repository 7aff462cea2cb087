/*
 * Checks the staged copy of a data folder on a real temporary tree: nothing may reach the
 * destination unless the whole copy succeeded. The fixture fills the source before each test,
 * copiar() makes one attempt, and the tests then read all three folders from disk. A second
 * attempt over the same folders shows how a retry treats files already in place.
 */
#include "platform/arbol.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/carpeta_temporal.h"

namespace tarvelo::platform {
namespace {

namespace fs = std::filesystem;
using prueba::contenido;
using prueba::escribirArchivo;

class Arbol : public ::testing::Test {
 protected:
  void SetUp() override {
    escribirArchivo(origen / "datos.json", "{}");
    escribirArchivo(origen / "backups" / "datos-20230101.json", "viejo");
    escribirArchivo(origen / "fotos" / "1.jpg", "jpg");
    escribirArchivo(origen / "programa.log", "log");
  }
  CopiaPorEtapa copiar() {
    return copiarPorEtapa(origen.string(), etapa.string(), destino.string(), "datos.json");
  }
  // Declared before the paths below, which are built from it: members are initialised in
  // declaration order.
  prueba::CarpetaTemporal d{"tarvelo-arbol-"};
  fs::path origen = d.dir / "viejo", destino = d.dir / "Tarvelo",
           etapa = d.dir / "Tarvelo.migrando";
};

TEST_F(Arbol, ACompleteCopyIsMovedInAndTheStagingFolderGoes) {
  CopiaPorEtapa r = copiar();
  EXPECT_TRUE(r.movido);
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(r.apartados.empty());
  EXPECT_EQ(contenido(destino / "datos.json"), "{}");
  EXPECT_EQ(contenido(destino / "backups" / "datos-20230101.json"), "viejo");
  EXPECT_EQ(contenido(destino / "fotos" / "1.jpg"), "jpg");
  EXPECT_FALSE(fs::exists(etapa));
  EXPECT_EQ(contenido(origen / "datos.json"), "{}");  // the source is left as it was
}

TEST_F(Arbol, AnIncompleteCopyMovesNothingAndTheNextAttemptSkipsWhatIsAlreadyThere) {
  // One symbolic link makes the copy incomplete. The error names it, and even datos.json, a plain
  // file, must stay out of the destination.
  fs::create_symlink("/etc/passwd", origen / "fotos" / "enlace");
  CopiaPorEtapa r = copiar();
  EXPECT_FALSE(r.movido);
  EXPECT_NE(r.error.find("enlace"), std::string::npos) << r.error;
  EXPECT_FALSE(fs::exists(destino / "datos.json"));
  EXPECT_FALSE(fs::exists(destino / "backups"));
  EXPECT_FALSE(fs::exists(etapa));

  // A move cut short earlier left identical files behind: they are skipped.
  fs::remove(origen / "fotos" / "enlace");
  escribirArchivo(destino / "fotos" / "1.jpg", "jpg");
  // Unlike the photo, this differs from the source's copy. The destination's text wins, and the
  // source's version waits in the staging folder, which therefore survives this time.
  escribirArchivo(destino / "programa.log", "log del programa nuevo");
  r = copiar();
  EXPECT_TRUE(r.movido);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.apartados, std::vector<std::string>{"programa.log"});
  EXPECT_EQ(contenido(destino / "programa.log"), "log del programa nuevo");
  EXPECT_EQ(contenido(etapa / "programa.log"), "log");
  EXPECT_FALSE(fs::exists(etapa / "fotos"));
  EXPECT_EQ(contenido(destino / "datos.json"), "{}");
}

}  // namespace
}  // namespace tarvelo::platform
