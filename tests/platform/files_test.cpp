#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvelo::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Archivos : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tarvelo-files-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string leer(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir;
};

TEST_F(Archivos, DurableWriteReplacesWithExactBitsAndNoLeftover) {
  const std::string path = (dir / "a.json").string();
  const mode_t old = ::umask(077);
  ASSERT_FALSE(escribirDurable(path, "uno"));
  ::umask(old);
  EXPECT_EQ(leer(path), "uno");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0644));
  ASSERT_FALSE(escribirDurable(path, std::string("dos\0tres", 8), 0600));
  EXPECT_EQ(leer(path), std::string("dos\0tres", 8));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0600));
  EXPECT_FALSE(fs::exists(path + ".tmp"));

  // A leftover temporary file from an earlier failure is simply overwritten.
  std::ofstream(path + ".tmp") << "basura de antes, más larga que lo nuevo";
  ASSERT_FALSE(escribirDurable(path, "tres"));
  EXPECT_EQ(leer(path), "tres");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(Archivos, EachStepIsFlushedAndItsFailureReported) {
  const std::string path = (dir / "a.json").string();
  ASSERT_FALSE(escribirDurable(path, "viejo"));
  std::vector<PasoArchivo> vistos;
  {
    ScopedFallaArchivos espia([&](PasoArchivo p, const std::string&) {
      vistos.push_back(p);
      return 0;
    });
    ASSERT_FALSE(escribirDurable(path, "nuevo"));
  }
  EXPECT_EQ(vistos, (std::vector<PasoArchivo>{PasoArchivo::abrir, PasoArchivo::escribir,
                                              PasoArchivo::sincronizar, PasoArchivo::renombrar,
                                              PasoArchivo::sincronizarCarpeta}));
  for (auto paso : {PasoArchivo::abrir, PasoArchivo::escribir, PasoArchivo::sincronizar,
                    PasoArchivo::renombrar}) {
    ScopedFallaArchivos falla(
        [paso](PasoArchivo p, const std::string&) { return p == paso ? EIO : 0; });
    auto e = escribirDurable(path, "otro");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("a.json"), std::string::npos) << *e;
    EXPECT_EQ(leer(path), "nuevo");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
  }
  // The folder flush fails after the rename: reported, though the file is already replaced.
  ScopedFallaArchivos falla([](PasoArchivo p, const std::string&) {
    return p == PasoArchivo::sincronizarCarpeta ? EIO : 0;
  });
  EXPECT_TRUE(escribirDurable(path, "último"));
  EXPECT_EQ(leer(path), "último");
}

TEST_F(Archivos, MissingFolderIsAnError) {
  auto e = escribirDurable((dir / "no" / "a.json").string(), "x");
  ASSERT_TRUE(e);
  EXPECT_EQ(*e, "no se pudo crear a.json: no existe el archivo o su carpeta");
}

TEST_F(Archivos, ReadTellsMissingFromOtherFailures) {
  std::string out = "previo";
  bool noExiste = false;
  EXPECT_TRUE(leerArchivo((dir / "nada").string(), out, &noExiste));
  EXPECT_TRUE(noExiste);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(leerArchivo(dir.string(), out, &noExiste));
  EXPECT_FALSE(noExiste);
  std::string big(300000, 'z');
  ASSERT_FALSE(escribirDurable((dir / "big").string(), big));
  EXPECT_FALSE(leerArchivo((dir / "big").string(), out, &noExiste));
  EXPECT_EQ(out, big);
}

TEST_F(Archivos, FolderLockIsExclusiveUntilClosed) {
  bool ocupado = true;
  std::string err;
  int a = bloquearCarpeta(dir.string(), "x.lock", 0ms, &ocupado, &err);
  ASSERT_GE(a, 0) << err;
  EXPECT_FALSE(ocupado);
  int b = bloquearCarpeta(dir.string(), "x.lock", 100ms, &ocupado, &err);
  EXPECT_EQ(b, -1);
  EXPECT_TRUE(ocupado);
  // The lock is not inherited by programs started from here.
  EXPECT_TRUE(::fcntl(a, F_GETFD) & FD_CLOEXEC);
  ::close(a);
  b = bloquearCarpeta(dir.string(), "x.lock", 0ms, &ocupado, &err);
  EXPECT_GE(b, 0);
  ::close(b);
  EXPECT_EQ(bloquearCarpeta((dir / "no").string(), "x.lock", 0ms, &ocupado, &err), -1);
  EXPECT_FALSE(ocupado);
  EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace tarvelo::platform
