/*
 * Checks durable writes, whole-file reads and the folder lock on a real temporary folder. Durable
 * writes are looked at from three sides: the file left on disk, the steps reported to a hook that
 * can also make each one fail, and the system calls seen by strace. For the last, this program
 * starts itself again with a filter that runs just one write.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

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
  // This umask would cut 0644 down to 0600, so finding 0644 below proves that the requested bits
  // are set whatever the umask. It belongs to the whole process, hence the restore right after the
  // write.
  const mode_t old = ::umask(077);
  ASSERT_OK(escribirDurable(path, "uno"));
  ::umask(old);
  EXPECT_EQ(contenido(path), "uno");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0644));
  // The length is given because the text holds a zero byte, where a plain C string would end after
  // "dos". The mode must also change from 0644 to 0600 on replacing.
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
    // The hook runs at each step. Returning 0 lets the step go on; an errno value makes it fail
    // with that error.
    ScopedFallaArchivos espia([&](PasoArchivo p, const std::string&) {
      vistos.push_back(p);
      return 0;
    });
    ASSERT_OK(escribirDurable(path, "nuevo"));
  }
  // The order is the guarantee: the data is flushed before the rename, so the final name can't
  // point at unwritten content after a power cut, and the folder is flushed last so the rename
  // itself lasts.
  EXPECT_EQ(vistos, (std::vector<PasoArchivo>{PasoArchivo::abrir, PasoArchivo::escribir,
                                              PasoArchivo::sincronizar, PasoArchivo::renombrar,
                                              PasoArchivo::sincronizarCarpeta}));
  // A failure in any step up to the rename must leave the old content in place and no temporary
  // file. Each hook lasts one turn of the loop.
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
  // Not empty at first, to show that a failed read clears it instead of leaving old text behind.
  std::string out = "previo";
  Status falta = leerArchivo((dir / "nada").string(), out);
  EXPECT_FALSE(falta.ok());
  EXPECT_TRUE(falta.isNotFound());
  EXPECT_TRUE(out.empty());
  // A folder exists but can't be read as a file, so the error must not pass for a missing one.
  Status carpeta = leerArchivo(dir.string(), out);
  EXPECT_FALSE(carpeta.ok());
  EXPECT_FALSE(carpeta.isNotFound());
  // Big enough to catch a reader that stops after one small buffer.
  std::string big(300000, 'z');
  ASSERT_OK(escribirDurable((dir / "big").string(), big));
  EXPECT_TRUE(leerArchivo((dir / "big").string(), out).ok());
  EXPECT_EQ(out, big);
}

TEST_F(Archivos, FolderLockIsExclusiveUntilClosed) {
  Result<int> a = bloquearCarpeta(dir.string(), "x.lock", 0ms);
  ASSERT_TRUE(a.ok()) << a.error();
  ASSERT_GE(*a, 0);
  // Refused within the same process too, so the lock belongs to the open descriptor. The caller
  // owns that descriptor, and closing it is what frees the lock.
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
  // A missing folder must not be reported as busy, or a caller would take it for another program
  // holding the lock.
  Result<int> sinCarpeta = bloquearCarpeta((dir / "no").string(), "x.lock", 0ms);
  EXPECT_FALSE(sinCarpeta.ok());
  EXPECT_FALSE(sinCarpeta.status().isBusy());
  EXPECT_FALSE(sinCarpeta.error().empty());
}

// One durable write and nothing else: what the system-call test below traces.
TEST(EscrituraDurable, WritesOneFile) {
  prueba::CarpetaTemporal carpeta("tarvelo-durable-");
  ASSERT_OK(escribirDurable((carpeta / "uno.json").string(), "uno"));
  EXPECT_EQ(contenido(carpeta / "uno.json"), "uno");
}

// The flushes as the kernel sees them, so a flush taken out of the code (not
// only of the seam above) is caught: this program runs the write above under
// strace, which notes each open, flush and rename with its file.
TEST(EscrituraDurable, TheKernelSeesTheFileFlushedThenRenamedThenTheFolderFlushed) {
  prueba::CarpetaTemporal traza("tarvelo-traza-");
  // readlink adds no final zero; the cleared buffer and the byte held back supply it.
  char yo[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", yo, sizeof yo - 1), 0);
  const std::string salida = (traza / "strace.txt").string();
  // LeakSanitizer can't run under a tracer; the write itself is what is looked at.
  const std::string cmd =
      "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e signal=none "
      "-e trace=open,openat,fsync,fdatasync,rename,renameat,renameat2 -o '" +
      salida + "' '" + yo + "' --gtest_filter=EscrituraDurable.WritesOneFile >/dev/null 2>&1";
  // strace exits with the status of the program it ran, so 0 also means that the inner test
  // passed.
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd << " gave " << rc;

  // Each traced call on the write's folder, its descriptors named by the path
  // they were opened with and the folder itself written <carpeta>.
  const std::regex abre(R"re(^\d+ +open(?:at)?\((?:AT_FDCWD, )?"([^"]*)".*\) = (\d+)$)re");
  const std::regex asienta(R"re(^\d+ +f(?:data)?sync\((\d+)\) += (-?\d+))re");
  const std::regex renombra(
      R"re(^\d+ +rename(?:at2?)?\((?:AT_FDCWD, )?"([^"]*)", (?:AT_FDCWD, )?"([^"]*)")re");
  std::map<std::string, std::string> abiertos;  // descriptor -> path
  std::vector<std::string> llamadas;
  std::string carpeta;
  // Until the folder is known, paths come back unchanged.
  auto nombrar = [&](std::string p) {
    if (!carpeta.empty() && p.starts_with(carpeta)) p.replace(0, carpeta.size(), "<carpeta>");
    return p;
  };
  std::istringstream in(contenido(salida));
  std::smatch m;
  for (std::string l; std::getline(in, l);) {
    if (std::regex_search(l, m, abre)) {
      // Closes aren't traced, so a reused number simply takes its newest path: if the temporary
      // file was 3 and the folder is then opened as 3, the next fsync(3) counts for the folder.
      abiertos[m[2]] = m[1];
      // The inner run picks its own folder, so its name is learnt from the first open of the
      // temporary file. Calls before that are left out.
      if (carpeta.empty() && m[1].str().find("/tarvelo-durable-") != std::string::npos &&
          m[1].str().ends_with("/uno.json.tmp"))
        carpeta = fs::path(m[1].str()).parent_path().string();
    } else if (std::regex_search(l, m, asienta)) {
      // A descriptor whose open wasn't seen gives an empty path, which the next check discards.
      const std::string& p = abiertos[m[1]];
      if (!carpeta.empty() && p.starts_with(carpeta)) llamadas.push_back("fsync " + nombrar(p));
    } else if (std::regex_search(l, m, renombra)) {
      if (!carpeta.empty() && m[1].str().starts_with(carpeta))
        llamadas.push_back("rename " + nombrar(m[1]) + " " + nombrar(m[2]));
    }
  }
  // Tells a trace that never showed the temporary file apart from one with the wrong calls.
  ASSERT_FALSE(carpeta.empty()) << contenido(salida);
  EXPECT_EQ(llamadas, (std::vector<std::string>{
                          "fsync <carpeta>/uno.json.tmp",
                          "rename <carpeta>/uno.json.tmp <carpeta>/uno.json",
                          "fsync <carpeta>",
                      }))
      << contenido(salida);
}

}  // namespace
}  // namespace tarvelo::platform
