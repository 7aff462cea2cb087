#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/carpeta_temporal.h"
#include "tests/status_asserts.h"

namespace tarvelo::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using prueba::contenido;

class Archivos : public ::testing::Test {
 protected:
  prueba::CarpetaTemporal carpeta{"tarvelo-files-"};
  fs::path dir = carpeta.dir;
};

TEST_F(Archivos, DurableWriteReplacesWithExactBitsAndNoLeftover) {
  const std::string path = (dir / "a.json").string();
  const mode_t old = ::umask(077);
  ASSERT_OK(escribirDurable(path, "uno"));
  ::umask(old);
  EXPECT_EQ(contenido(path), "uno");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0644));
  ASSERT_OK(escribirDurable(path, std::string("dos\0tres", 8), 0600));
  EXPECT_EQ(contenido(path), std::string("dos\0tres", 8));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0600));
  EXPECT_FALSE(fs::exists(path + ".tmp"));

  // A leftover temporary file from an earlier failure is simply overwritten.
  std::ofstream(path + ".tmp") << "basura de antes, más larga que lo nuevo";
  ASSERT_OK(escribirDurable(path, "tres"));
  EXPECT_EQ(contenido(path), "tres");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(Archivos, EachStepIsFlushedAndItsFailureReported) {
  const std::string path = (dir / "a.json").string();
  ASSERT_OK(escribirDurable(path, "viejo"));
  std::vector<PasoArchivo> vistos;
  {
    ScopedFallaArchivos espia([&](PasoArchivo p, const std::string&) {
      vistos.push_back(p);
      return 0;
    });
    ASSERT_OK(escribirDurable(path, "nuevo"));
  }
  EXPECT_EQ(vistos, (std::vector<PasoArchivo>{PasoArchivo::abrir, PasoArchivo::escribir,
                                              PasoArchivo::sincronizar, PasoArchivo::renombrar,
                                              PasoArchivo::sincronizarCarpeta}));
  for (auto paso : {PasoArchivo::abrir, PasoArchivo::escribir, PasoArchivo::sincronizar,
                    PasoArchivo::renombrar}) {
    ScopedFallaArchivos falla(
        [paso](PasoArchivo p, const std::string&) { return p == paso ? EIO : 0; });
    Status e = escribirDurable(path, "otro");
    ASSERT_FALSE(e.ok());
    EXPECT_NE(e.message().find("a.json"), std::string::npos) << e.message();
    EXPECT_EQ(contenido(path), "nuevo");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
  }
  // The folder flush fails after the rename: reported, though the file is already replaced.
  ScopedFallaArchivos falla([](PasoArchivo p, const std::string&) {
    return p == PasoArchivo::sincronizarCarpeta ? EIO : 0;
  });
  EXPECT_FALSE(escribirDurable(path, "último").ok());
  EXPECT_EQ(contenido(path), "último");
}

TEST_F(Archivos, MissingFolderIsAnError) {
  Status e = escribirDurable((dir / "no" / "a.json").string(), "x");
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(e.code(), Status::Code::kNotFound);
  EXPECT_EQ(e.message(), "no se pudo crear a.json: no existe el archivo o su carpeta");
}

TEST_F(Archivos, ReadTellsMissingFromOtherFailures) {
  std::string out = "previo";
  Status falta = leerArchivo((dir / "nada").string(), out);
  EXPECT_FALSE(falta.ok());
  EXPECT_TRUE(falta.isNotFound());
  EXPECT_TRUE(out.empty());
  Status carpeta = leerArchivo(dir.string(), out);
  EXPECT_FALSE(carpeta.ok());
  EXPECT_FALSE(carpeta.isNotFound());
  std::string big(300000, 'z');
  ASSERT_OK(escribirDurable((dir / "big").string(), big));
  EXPECT_TRUE(leerArchivo((dir / "big").string(), out).ok());
  EXPECT_EQ(out, big);
}

TEST_F(Archivos, FolderLockIsExclusiveUntilClosed) {
  Result<int> a = bloquearCarpeta(dir.string(), "x.lock", 0ms);
  ASSERT_TRUE(a.ok()) << a.error();
  ASSERT_GE(*a, 0);
  Result<int> b = bloquearCarpeta(dir.string(), "x.lock", 100ms);
  EXPECT_FALSE(b.ok());
  EXPECT_TRUE(b.status().isBusy());
  // The lock is not inherited by programs started from here.
  EXPECT_TRUE(::fcntl(*a, F_GETFD) & FD_CLOEXEC);
  ::close(*a);
  b = bloquearCarpeta(dir.string(), "x.lock", 0ms);
  ASSERT_TRUE(b.ok());
  EXPECT_GE(*b, 0);
  ::close(*b);
  Result<int> sinCarpeta = bloquearCarpeta((dir / "no").string(), "x.lock", 0ms);
  EXPECT_FALSE(sinCarpeta.ok());
  EXPECT_FALSE(sinCarpeta.status().isBusy());
  EXPECT_FALSE(sinCarpeta.error().empty());
}

}  // namespace
}  // namespace tarvelo::platform
