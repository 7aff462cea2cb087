#include "store/escribir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "store/candado.h"
#include "store/deshacer.h"
#include "store/json_writer.h"
#include "store/store.h"
#include "tests/carpeta_temporal.h"

namespace tarvelo {
namespace {

// A store on a fresh folder with a file that equals memory, and two kept
// values: one of the products, one of the sales.
class Escribir : public ::testing::Test {
 protected:
  void SetUp() override {
    s.dir = carpeta.str();
    s.path = (carpeta / "datos.json").string();
    s.D.tables["productos"] = {Row{{"id", "1"}, {"nombre", "Yerba"}}};
    s.D.tables["ventas"] = {Row{{"id", "2"}, {"producto", "Yerba"}}};
    s.D.Seq = 2;
    EscrituraGuard g(s.mu);
    ASSERT_TRUE(save(s).ok());
  }

  // How many rows each table has, as kept values of that table alone.
  size_t kept(std::string_view tabla) {
    LecturaGuard g(s.mu);
    return *s.derivados.obtener<size_t>(s.mu, std::string("filas:") + std::string(tabla), {tabla},
                                        [&] { return s.D.rows(tabla).size(); });
  }

  std::string archivo() { return prueba::contenido(carpeta / "datos.json"); }
  std::string memoria() { return *encodeData(s.D); }

  // A sale appended through the one end of a write.
  Status vender() {
    EscrituraGuard g(s.mu);
    Deshacer undo(s.D, s.D.config);
    undo.largo(s.D, "ventas");
    s.D.rowsMut("ventas").push_back(Row{{"id", std::to_string(++s.D.Seq)}});
    return escribirCambio(s, undo);
  }

  prueba::CarpetaTemporal carpeta{"tarvelo-escribir-"};
  Store s;
};

TEST_F(Escribir, ASavedChangeReachesTheFileAndKeepsWhatItDidNotTouch) {
  EXPECT_EQ(kept("productos"), 1u);
  EXPECT_EQ(kept("ventas"), 1u);
  const uint64_t n0 = s.derivados.calculados();
  ASSERT_TRUE(vender().ok());
  EXPECT_EQ(archivo(), memoria());
  EXPECT_EQ(kept("ventas"), 2u);
  EXPECT_EQ(kept("productos"), 1u);
  EXPECT_EQ(s.derivados.calculados(), n0 + 1) << "only the sales' value is computed again";
}

TEST_F(Escribir, AFailedWriteIsUndoneAndReportedOnce) {
  EXPECT_EQ(kept("productos"), 1u);
  EXPECT_EQ(kept("ventas"), 1u);
  const std::string antes = memoria();
  const std::string enDisco = archivo();
  const uint64_t n0 = s.derivados.calculados();
  std::filesystem::create_directory(carpeta / "datos.json.tmp");  // the write cannot start
  Status e = vender();
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(e.message().rfind(std::string(kNoSePudoGuardar), 0), 0u) << e.message();
  EXPECT_EQ(e.message().find("No se pudo guardar", 1), std::string::npos) << e.message();
  EXPECT_EQ(memoria(), antes);
  EXPECT_EQ(archivo(), enDisco);
  EXPECT_EQ(kept("ventas"), 1u);
  EXPECT_EQ(kept("productos"), 1u);
  EXPECT_EQ(s.derivados.calculados(), n0 + 1) << "the products' value survives a failed write";
  // The lock is free again and the next write goes through.
  std::filesystem::remove(carpeta / "datos.json.tmp");
  ASSERT_TRUE(vender().ok());
  EXPECT_EQ(archivo(), memoria());
  EXPECT_EQ(s.D.rows("ventas").size(), 2u);
}

// Readers may read the change while the file is written: the writer is in the
// save hold when the write starts, and holds the write lock again after a failure.
TEST_F(Escribir, ReadersGetInWhileTheFileIsWritten) {
  bool leido = false;
  {
    EscrituraGuard g(s.mu);
    Deshacer undo(s.D, s.D.config);
    undo.fila(s.D, "productos", 0);
    s.D.rowsMut("productos")[0].set("nombre", "Mate");
    ASSERT_TRUE(escribirCambio(s, undo).ok());
    EXPECT_FALSE(s.mu.escribiendo());
    std::thread lector([&] {
      LecturaGuard l(s.mu);
      leido = s.D.rows("productos")[0].get("nombre") == "Mate";
    });
    lector.join();
  }
  EXPECT_TRUE(leido);
}

}  // namespace
}  // namespace tarvelo
