/*
 * Opens real stores in a temporary folder and checks what they leave on disk: the document, its
 * backups and no stray temporary file. The fixture supplies the paths and a fixed clock, so the
 * names of daily copies are predictable. Write failures come from a hook on the file steps, or
 * from real clashes such as a folder standing where a file should go. The folder tests swap
 * environment variables for the length of a scope, since openStore takes its location from them. A
 * store holds its folder while it lives, so a test that reopens one must first let the earlier
 * store go.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "platform/files.h"
#include "store/registry.h"
#include "store/store.h"
#include "tests/carpeta_temporal.h"
#include "tests/status_asserts.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using prueba::contenido;
using prueba::escribirArchivo;

// A fresh folder per test, removed afterwards.
class StoreCarpeta : public ::testing::Test {
 protected:
  // Gives bare file names, in whatever order the directory is read. The tests expect at most one
  // match per prefix, so they need no sorting.
  std::vector<std::string> backups(const std::string& prefix) {
    std::vector<std::string> out;
    // directory_iterator throws on a missing folder, and some tests look for backups after an open
    // that failed early.
    if (!fs::exists(dir / "backups")) return out;
    for (const auto& e : fs::directory_iterator(dir / "backups")) {
      std::string n = e.path().filename().string();
      if (n.rfind(prefix, 0) == 0) out.push_back(n);
    }
    return out;
  }

  Result<std::unique_ptr<Store>> abrir() { return openStoreAt(dir.string(), 100ms); }

  prueba::CarpetaTemporal carpeta{"tarvelo-store-"};
  // Members are initialised in declaration order, so carpeta must stay above base, and base before
  // dir. Here dir is only a path; nothing in the fixture creates the folder.
  fs::path base = carpeta.dir, dir = base / "datos";
  platform::ScopedClock reloj{platform::fromLocal(2024, 3, 5, 10, 0, 0)};
};

TEST_F(StoreCarpeta, FirstStartCreatesFolderBackupsAndDefaultFile) {
  auto s = abrir();
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_TRUE(fs::is_directory(dir / "backups"));
  const std::string txt = contenido(dir / "datos.json");
  // The searched texts fix the layout too: one blank of indent, version as the last key, and no
  // newline after the closing brace.
  EXPECT_NE(txt.find("\n \"users\": null,"), std::string::npos);
  EXPECT_NE(txt.find("\n \"version\": 4\n}"), std::string::npos);
  EXPECT_EQ(txt.back(), '}');
  EXPECT_EQ(fs::status(dir / "datos.json").permissions() & fs::perms::all, fs::perms(0644));
  EXPECT_FALSE(fs::exists(dir / "datos.json.tmp"));
  // A document created from nothing is not a migration, so it gets the day's copy but no
  // pre-migration one.
  EXPECT_TRUE(backups("pre-migracion").empty());
  EXPECT_EQ(backups("datos-"), std::vector<std::string>{"datos-20240305.json"});
  EXPECT_EQ((*s)->D.Version, 4);
  EXPECT_EQ((*s)->D.Config.rev, 1);
  EXPECT_EQ((*s)->D.Config.medios, mediosBase());
}

TEST_F(StoreCarpeta, VersionThreeIsMigratedWithABackupOfTheOldFile) {
  // deuda_dias is 0 and must become 30, while vence_dias and the shortened list of payment methods
  // are valid choices that must be kept.
  const std::string v3 =
      R"({"config":{"deuda_dias":0,"vence_dias":3,"medios":["Efectivo","Cuenta corriente"]},)"
      R"("users":null,"tables":{},"seq":0,"version":3})";
  escribirArchivo(dir / "datos.json", v3);
  auto s = abrir();
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ((*s)->D.Config.deuda_dias, 30);
  EXPECT_EQ((*s)->D.Config.vence_dias, 3);
  EXPECT_EQ((*s)->D.Config.medios, (std::vector<std::string>{"Efectivo", "Cuenta corriente"}));
  auto pre = backups("pre-migracion-");
  ASSERT_EQ(pre.size(), 1u);
  // The copy holds the old text byte for byte, not a re-encoded version of it.
  EXPECT_EQ(contenido(dir / "backups" / pre[0]), v3);
  // Reading the file back shows that the migrated document reached the disk and not just memory.
  auto again = decodeData(contenido(dir / "datos.json"));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->Version, 4);
  EXPECT_EQ(again->Config.deuda_dias, 30);
}

TEST_F(StoreCarpeta, CurrentFileIsNotRewrittenNorBackedUpAsMigration) {
  {
    // The inner scope destroys this store before the next open, which would otherwise find the
    // folder in use.
    auto s = abrir();
    ASSERT_TRUE(s.ok());
  }
  const std::string before = contenido(dir / "datos.json");
  auto s = abrir();
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(contenido(dir / "datos.json"), before);
  EXPECT_TRUE(backups("pre-migracion").empty());
}

TEST_F(StoreCarpeta, DamagedOrUnreadableFileStopsTheStartAndStaysUntouched) {
  struct Caso {
    const char* nombre;
    // Each case puts something different at the document's path. The last one makes that path a
    // folder with content, so there is no file text to compare afterwards.
    std::function<void(const fs::path&)> preparar;
    const char* motivo;
  } casos[] = {
      {"vacío", [](const fs::path& p) { escribirArchivo(p, ""); }, "vacío"},
      {"cortado", [](const fs::path& p) { escribirArchivo(p, "{\n \"config\": {"); }, "cortado"},
      {"tipo", [](const fs::path& p) { escribirArchivo(p, R"({"config":{"margen":"40"}})"); },
       "config.margen"},
      {"carpeta", [](const fs::path& p) { fs::create_directories(p / "x"); }, "carpeta"},
  };
  for (const auto& c : casos) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.preparar(dir / "datos.json");
    const std::string before =
        fs::is_regular_file(dir / "datos.json") ? contenido(dir / "datos.json") : "";
    auto s = abrir();
    ASSERT_FALSE(s.ok()) << c.nombre;
    // The message is a fixed prefix followed by the reason. For the wrong type, the reason names
    // the key: config.margen holds the text "40" where a number belongs.
    EXPECT_EQ(s.error().rfind("el archivo de datos está dañado: ", 0), 0u) << s.error();
    EXPECT_NE(s.error().find(c.motivo), std::string::npos) << s.error();
    if (fs::is_regular_file(dir / "datos.json")) {
      EXPECT_EQ(contenido(dir / "datos.json"), before) << c.nombre;
    }
    EXPECT_FALSE(fs::exists(dir / "datos.json.tmp")) << c.nombre;
    // A damaged document must not get a daily copy either.
    EXPECT_TRUE(backups("datos-").empty()) << c.nombre;
  }
}

TEST_F(StoreCarpeta, BackupsFolderThatCannotBeMadeStopsBeforeAnythingElse) {
  // A plain file takes the name of the backups folder, so the folder cannot be created. The
  // missing datos.json below shows that this step comes before the first write of the document.
  escribirArchivo(dir / "backups", "soy un archivo");
  auto s = abrir();
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find("backups"), std::string::npos) << s.error();
  EXPECT_FALSE(fs::exists(dir / "datos.json"));
}

TEST_F(StoreCarpeta, SecondOpenOfTheSameFolderIsRefused) {
  auto a = abrir();
  ASSERT_TRUE(a.ok()) << a.error();
  auto b = abrir();
  ASSERT_FALSE(b.ok());
  EXPECT_EQ(b.error().rfind(kCarpetaEnUso, 0), 0u) << b.error();
  // The busy status lets a caller tell this refusal from other failures without reading the text.
  EXPECT_TRUE(b.status().isBusy());
  EXPECT_NE(b.error().find(dir.string()), std::string::npos);

  // Another process is refused too, and its failure writes nothing.
  const std::string before = contenido(dir / "datos.json");
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child reports through its exit code, 0 for the expected refusal. It leaves with _exit,
  // which skips destructors and exit handlers, so it does not tear down the fixture or the store
  // it inherited from the parent.
  if (pid == 0) {
    auto c = openStoreAt(dir.string(), 50ms);
    ::_exit(!c.ok() && c.error().rfind(kCarpetaEnUso, 0) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child killed by a signal has no exit code, so WIFEXITED is tested first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(contenido(dir / "datos.json"), before);

  // Once the first store is gone the folder opens again.
  a = Result<std::unique_ptr<Store>>::Fail("cerrado");
  // Assigning a failed Result to a destroyed the store it owned, which released the folder.
  auto c = abrir();
  EXPECT_TRUE(c.ok()) << c.error();
}

TEST_F(StoreCarpeta, SaveIsStableAndKeepsTheVatCondition) {
  auto s = abrir();
  ASSERT_TRUE(s.ok());
  Store& st = **s;
  EscrituraGuard g(st.mu);
  st.D.rowsMut("productos").push_back(Row{{"nombre", "Yerba"}, {"_rev", "1"}});
  ASSERT_OK(save(st));
  const std::string first = contenido(dir / "datos.json");
  // Saving an unchanged document must give identical bytes, with nothing in the file that varies
  // from one save to the next.
  ASSERT_OK(save(st));
  EXPECT_EQ(contenido(dir / "datos.json"), first);

  // The saved condition, read back, decides whether products carry their VAT rate.
  const Table& productos = *findTable("productos");
  // Tells whether the product table has an "iva" field under the given configuration, since the
  // field list depends on it.
  auto conIVA = [&](const Config& c) {
    for (const Field& f : fieldsOf(productos, c))
      if (f.Key == "iva") return true;
    return false;
  };
  struct Caso {
    const char* iva;
    bool ri;
  } casos[] = {{"Responsable inscripto", true},
               {"responsable inscripto", false},
               {"Monotributista", false},
               {"Responsable inscripto", true},
               {"", false}};
  for (const auto& c : casos) {
    st.D.Config.empresa.IVA = c.iva;
    ASSERT_OK(save(st));
    // A new Data for each round keeps values of the previous case out of the result.
    Data leido;
    ASSERT_OK(decodeDataInto(contenido(dir / "datos.json"), leido));
    EXPECT_EQ(leido.Config.empresa.esRI(), c.ri) << c.iva;
    EXPECT_EQ(conIVA(leido.Config), c.ri) << c.iva;
  }
}

TEST_F(StoreCarpeta, FailedSaveLeavesThePreviousFileByteForByte) {
  auto s = abrir();
  ASSERT_TRUE(s.ok());
  Store& st = **s;
  EscrituraGuard g(st.mu);
  st.D.Config.negocio = "Antes";
  ASSERT_OK(save(st));
  const std::string before = contenido(dir / "datos.json");

  // These are the steps of a durable write: open, write, sync, rename. Whichever one fails, the
  // old file must remain whole.
  for (auto paso : {platform::PasoArchivo::abrir, platform::PasoArchivo::escribir,
                    platform::PasoArchivo::sincronizar, platform::PasoArchivo::renombrar}) {
    st.D.Config.negocio = "Después";
    {
      // The hook returns an errno value to make a step fail, or 0 to let it run. The inner scope
      // removes it before the file is read back and the next step is tried.
      platform::ScopedFallaArchivos falla(
          [paso](platform::PasoArchivo p, const std::string&) { return p == paso ? ENOSPC : 0; });
      Status e = save(st);
      ASSERT_FALSE(e.ok()) << static_cast<int>(paso);
      EXPECT_NE(e.message().find(": el disco está lleno"), std::string::npos) << e.message();
    }
    EXPECT_EQ(contenido(dir / "datos.json"), before) << static_cast<int>(paso);
    EXPECT_EQ(st.D.Config.negocio, "Después");  // memory keeps the change
  }

  // A real fault: the temporary name is taken by a folder.
  fs::create_directories(dir / "datos.json.tmp");
  Status e = save(st);
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(contenido(dir / "datos.json"), before);
  // With the folder gone, the checks below can tell whether a later save left a temporary file of
  // its own.
  fs::remove_all(dir / "datos.json.tmp");

  // A document that cannot be encoded writes nothing at all.
  st.D.Config.margen = std::nan("");
  // JSON has no form for NaN, so encoding fails before the temporary file is opened.
  EXPECT_FALSE(save(st).ok());
  EXPECT_EQ(contenido(dir / "datos.json"), before);
  EXPECT_FALSE(fs::exists(dir / "datos.json.tmp"));
  st.D.Config.margen = 40;

  // The next good save goes through.
  ASSERT_OK(save(st));
  EXPECT_NE(contenido(dir / "datos.json").find("Después"), std::string::npos);
}

// --- Folders ---------------------------------------------------------------------

class Entorno {
 public:
  // Sets variables for the life of the object and remembers their former state. An empty value
  // removes the variable instead of setting it to empty text. A name that was not set is stored as
  // nullopt, so that the destructor unsets it again. Only the pointers to the names are kept, so
  // they must outlive the object, as literals do.
  Entorno(std::initializer_list<std::pair<const char*, std::string>> vars) {
    for (const auto& [k, v] : vars) {
      const char* old = std::getenv(k);
      saved_.push_back({k, old ? std::optional<std::string>(old) : std::nullopt});
      if (v.empty()) {
        ::unsetenv(k);
      } else {
        ::setenv(k, v.c_str(), 1);
      }
    }
  }
  // The environment belongs to the whole process, so without this step the values would leak into
  // later tests.
  ~Entorno() {
    for (const auto& [k, v] : saved_) {
      if (v) {
        ::setenv(k, v->c_str(), 1);
      } else {
        ::unsetenv(k);
      }
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(CarpetaDatos, DataDirAndFormerFolder) {
  // The data folder comes from KELVO_DATA, then ProgramData, XDG_CONFIG_HOME, HOME with .config,
  // and finally the current folder. Only KELVO_DATA is used as it stands; the others get "Tarvelo"
  // appended. The former folder starts from APPDATA and never looks at ProgramData, so the second
  // case gives /pd/Tarvelo beside /cfg/SistemaKelvo.
  struct Caso {
    std::string kelvo, programData, xdg, home, appdata;
    std::string dataDir, antigua;
  } casos[] = {
      {"/srv/x", "/pd", "/cfg", "/home/a", "/ad", "/srv/x", "/ad/SistemaKelvo"},
      {"", "/pd", "/cfg", "/home/a", "", "/pd/Tarvelo", "/cfg/SistemaKelvo"},
      {"", "", "/cfg", "/home/a", "", "/cfg/Tarvelo", "/cfg/SistemaKelvo"},
      {"", "", "", "/home/a", "", "/home/a/.config/Tarvelo", "/home/a/.config/SistemaKelvo"},
      {"", "", "", "", "", "./Tarvelo", "./SistemaKelvo"},
  };
  for (const auto& c : casos) {
    Entorno e{{"KELVO_DATA", c.kelvo},
              {"ProgramData", c.programData},
              {"XDG_CONFIG_HOME", c.xdg},
              {"HOME", c.home},
              {"APPDATA", c.appdata}};
    EXPECT_EQ(dataDir(), c.dataDir);
    EXPECT_EQ(carpetaAntigua(), c.antigua);
  }
}

TEST_F(StoreCarpeta, FormerFolderIsCopiedInNameOrderWithoutOverwriting) {
  const fs::path antigua = base / "viejo" / "SistemaKelvo";
  escribirArchivo(antigua / "datos.json", R"({"config":{"negocio":"Viejo"},"version":4})");
  escribirArchivo(antigua / "backups" / "datos-20230101.json", "{}");
  escribirArchivo(antigua / "fotos" / "1.jpg", "jpg");
  escribirArchivo(antigua / "programa.log", "log");
  ::chmod((antigua / "programa.log").c_str(), 0600);
  // APPDATA names the parent, and the lookup adds SistemaKelvo, which leads to antigua.
  Entorno e{{"APPDATA", (base / "viejo").string()}};

  migrarCarpetaAntigua(dir.string());
  EXPECT_EQ(contenido(dir / "datos.json"), contenido(antigua / "datos.json"));
  EXPECT_EQ(contenido(dir / "backups" / "datos-20230101.json"), "{}");
  EXPECT_EQ(contenido(dir / "fotos" / "1.jpg"), "jpg");
  // The copy does not take over the source's mode, which was 0600.
  EXPECT_EQ(fs::status(dir / "programa.log").permissions() & fs::perms::all, fs::perms(0666));
  // The old folder is copied, not emptied.
  EXPECT_TRUE(fs::exists(antigua / "datos.json"));

  // A folder that already has datos.json is not looked at again.
  escribirArchivo(dir / "datos.json", "mío");
  escribirArchivo(antigua / "nuevo.txt", "x");
  migrarCarpetaAntigua(dir.string());
  EXPECT_EQ(contenido(dir / "datos.json"), "mío");
  EXPECT_FALSE(fs::exists(dir / "nuevo.txt"));

  // A different file already present is kept, the former's version waits in the
  // staging folder beside the data folder, and the rest still comes over (the copy
  // used to stop at the clash, and every later start met it again, silently).
  const fs::path otro = base / "otro";
  escribirArchivo(otro / "fotos" / "1.jpg", "mío");
  MigracionAntigua m = migrarCarpetaAntigua(otro.string());
  // A clash still counts as a completed copy; falta names the file that could not take its place.
  EXPECT_TRUE(m.copiado);
  EXPECT_EQ(contenido(otro / "fotos" / "1.jpg"), "mío");
  EXPECT_EQ(contenido(base / "otro.migrando" / "fotos" / "1.jpg"), "jpg");
  EXPECT_NE(m.falta.find("fotos/1.jpg"), std::string::npos) << m.falta;
  EXPECT_TRUE(fs::exists(otro / "backups" / "datos-20230101.json"));
  EXPECT_TRUE(fs::exists(otro / "datos.json"));
  EXPECT_EQ(contenido(otro / "nuevo.txt"), "x");
  EXPECT_EQ(contenido(otro / "programa.log"), "log");
  // datos.json has left the staging folder for its final place. Its presence in the data folder is
  // what makes later starts skip the copy.
  EXPECT_FALSE(fs::exists(base / "otro.migrando" / "datos.json"));
}

TEST_F(StoreCarpeta, OpenStoreMovesTheFormerFolderOnlyWithoutKelvoData) {
  const fs::path antigua = base / "viejo" / "SistemaKelvo";
  escribirArchivo(antigua / "datos.json", R"({"config":{"negocio":"Viejo"},"version":4})");
  {
    // KELVO_DATA names the folder outright, so the former one is ignored although APPDATA leads to
    // it, and the default business name appears.
    Entorno e{{"KELVO_DATA", dir.string()}, {"APPDATA", (base / "viejo").string()}};
    auto s = openStore();
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ((*s)->D.Config.negocio, "Mi Negocio");
  }
  fs::remove_all(dir);
  {
    // The empty value unsets KELVO_DATA, so the folder becomes base/Tarvelo and the old document
    // is brought over.
    Entorno e{
        {"KELVO_DATA", ""}, {"ProgramData", base.string()}, {"APPDATA", (base / "viejo").string()}};
    auto s = openStore();
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ((*s)->dir, (base / "Tarvelo").string());
    EXPECT_EQ((*s)->D.Config.negocio, "Viejo");
  }
}

TEST_F(StoreCarpeta, FailedPreMigrationCopyLeavesTheOldFileInPlace) {
  const std::string v3 =
      R"({"config":{"deuda_dias":0},"users":null,"tables":{},"seq":0,"version":3})";
  escribirArchivo(dir / "datos.json", v3);
  {
    // Every durable write of a named copy fails; the document's own save would not.
    platform::ScopedFallaArchivos falla([](platform::PasoArchivo p, const std::string& path) {
      // The path test limits the fault to the pre-migration copy, so the daily copy and the
      // document itself could still be written.
      return (p == platform::PasoArchivo::abrir && path.find("pre-migracion") != std::string::npos)
                 ? EIO
                 : 0;
    });
    auto s = abrir();
    // A failed copy does not stop the start: the store opens with the migrated data, and only the
    // write over the old file is withheld.
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ((*s)->D.Version, 4);  // migrated in memory
  }
  EXPECT_EQ(contenido(dir / "datos.json"),
            v3);  // but the only copy of version 3 is not overwritten
  // The day's copy keeps the old version too.
  EXPECT_EQ(contenido(dir / "backups" / "datos-20240305.json"), v3);
}

TEST_F(StoreCarpeta, TheDaysExtraCopyIsPreparedNotWrittenByTheOpen) {
  const fs::path extra = base / "pendrive";
  escribirArchivo(dir / "datos.json", R"({"config":{"backup_extra":")" + extra.string() +
                                          R"("},"users":null,"tables":{},"seq":0,"version":4})");
  auto s = abrir();
  ASSERT_TRUE(s.ok()) << s.error();
  // A hung extra folder must not hold the start-up: the open only prepares it.
  EXPECT_NE((*s)->extraPendiente, nullptr);
  EXPECT_FALSE(fs::exists(extra));
}

}  // namespace
}  // namespace tarvelo
