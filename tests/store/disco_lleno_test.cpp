// A save on a disk that fills up: refused in Spanish, the file byte for byte,
// and saves resume once there is room again.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "platform/files.h"
#include "store/candado.h"
#include "store/store.h"
#include "tests/carpeta_temporal.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using prueba::contenido;

class DiscoLleno : public ::testing::Test {
 protected:
  void SetUp() override {
    // A real small disk when the tests may mount one (root); else the file seam.
    montado = ::mount("tmpfs", base.c_str(), "tmpfs", 0, "size=384k") == 0;
    dir = base / "datos";
  }
  // The small disk goes before the folder it sits on.
  void TearDown() override {
    if (montado) ::umount(base.c_str());
  }
  prueba::CarpetaTemporal carpeta{"tarvelo-lleno-"};
  fs::path base = carpeta.dir, dir;
  bool montado = false;
  platform::ScopedClock reloj{platform::fromLocal(2024, 3, 5, 10, 0, 0)};
};

TEST_F(DiscoLleno, RefusedInSpanishFileUnchangedAndSavesResume) {
  auto s = openStoreAt(dir.string(), 100ms);
  ASSERT_TRUE(s.ok()) << s.error();
  Store& st = **s;
  EscrituraGuard g(st.mu);
  st.D.Config.negocio = "Antes";
  ASSERT_TRUE(save(st).ok());
  const std::string antes = contenido(dir / "datos.json");

  // A note far bigger than the disk's room.
  st.D.rowsMut("productos")
      .push_back(Row{{"nombre", "Yerba"}, {"notas", std::string(600 * 1024, 'x')}, {"_rev", "1"}});
  Status e;
  {
    std::optional<platform::ScopedFallaArchivos> falla;
    if (!montado)
      falla.emplace([](platform::PasoArchivo p, const std::string&) {
        return p == platform::PasoArchivo::escribir ? ENOSPC : 0;
      });
    e = save(st);
  }
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(e.code(), Status::Code::kIo);
  EXPECT_EQ(e.message(), "no se pudo escribir datos.json: el disco está lleno") << montado;
  EXPECT_EQ(e.message().find(std::strerror(ENOSPC)), std::string::npos);
  EXPECT_EQ(contenido(dir / "datos.json"), antes);
  EXPECT_FALSE(fs::exists(dir / "datos.json.tmp"));

  // Room again: the same document saves, whole.
  st.D.rowsMut("productos").back().set("notas", "corta");
  ASSERT_TRUE(save(st).ok());
  EXPECT_NE(contenido(dir / "datos.json").find("\"corta\""), std::string::npos);
}

}  // namespace
}  // namespace tarvelo
