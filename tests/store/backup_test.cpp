/*
 * Exercises the daily, named and extra copies of a store's data file on a real temporary folder,
 * with the clock pinned so that the dates in file names are exact. The fixture's store keeps its
 * write lock held for the test body; tests of tasks that lock for themselves let it go first. An
 * extra copy can be prepared, written and recorded in separate steps, or made in one call by
 * copiarExtraYRegistrar. Its outcome is kept in s.extraErr, which backupExtraWarn turns into the
 * text shown to the user.
 */
#include "store/backup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/bitacora.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "tests/carpeta_temporal.h"
#include "tests/status_asserts.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::fromLocal;
using platform::ScopedClock;
using prueba::contenido;
using prueba::escribirArchivo;

// Sorted because directory iteration has no defined order, so tests can compare whole lists and
// rely on front and back. A folder that does not exist gives an empty list: the error_code
// overload yields an end iterator instead of throwing.
std::vector<std::string> nombres(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Member order matters here. carpeta must exist before raiz copies its path, and escritura comes
// after s so that the guard is destroyed before the mutex it holds.
class BackupTest : public ::testing::Test {
 protected:
  // Creates the backups folder but no datos.json, so each test starts in the state before the
  // first save. A test that wants data calls ponerDatos.
  void SetUp() override {
    datos = raiz / "datos";
    fs::create_directories(datos / "backups");
    s.dir = datos.string();
    s.path = (datos / "datos.json").string();
    escritura.emplace(s.mu);
  }
  // Resetting an empty optional does nothing, so tests that already dropped the lock need no
  // special care.
  void TearDown() override { escritura.reset(); }

  void ponerDatos(const std::string& bytes) { escribirArchivo(datos / "datos.json", bytes); }
  // The path is padded with blanks on purpose: each test that sets an extra folder also checks
  // that the configured text is trimmed, since the expected paths have no padding.
  void ponerExtra(const fs::path& p) { s.D.Config.backup_extra = "  " + p.string() + " "; }

  prueba::CarpetaTemporal carpeta{"tarvelo-backup-"};
  fs::path raiz = carpeta.dir, datos;
  Store s;
  // The functions under test want the caller to hold the write lock; a test of
  // the tasks that take it themselves (copiaPeriodica, escribirExtra) lets it go.
  std::optional<EscrituraGuard> escritura;
};

// Twenty-one days leave one daily copy too many, so the copy of March 1 goes and March 2 becomes
// the oldest. With the foreign file that makes 20 + 1 = 21 names, and "datos-viejo" sorts last
// because letters come after digits.
TEST_F(BackupTest, DailyKeepsTheNewestTwentyAndOnePerDay) {
  escribirArchivo(datos / "backups" / "datos-viejo.json", "mío");  // not one of ours: never deleted
  for (int d = 1; d <= 21; ++d) {
    ScopedClock clock(fromLocal(2024, 3, d, 10, 0, 0));
    ponerDatos("dia " + std::to_string(d));
    EXPECT_FALSE(dailyBackup(s).has_value());  // no extra folder configured
    // Changing the data between the two calls makes an overwrite visible: the copy of day 21 must
    // still read "dia 21" at the end.
    ponerDatos("más tarde");
    (void)dailyBackup(s);  // the day's copy is already there
  }
  auto ns = nombres(datos / "backups");
  ASSERT_EQ(ns.size(), 21u);
  EXPECT_EQ(ns.front(), "datos-20240302.json");
  EXPECT_EQ(ns[19], "datos-20240321.json");
  EXPECT_EQ(ns.back(), "datos-viejo.json");
  EXPECT_EQ(contenido(datos / "backups" / "datos-20240321.json"), "dia 21");
  // Masking with perms::all keeps the nine rwx bits and drops setuid, setgid and sticky, so the
  // comparison is about 0644 alone.
  EXPECT_EQ(fs::status(datos / "backups" / "datos-20240321.json").permissions() & fs::perms::all,
            fs::perms(0644));
}

// With no data file yet, the extra folder being configured changes nothing: no copy is handed back
// to be written and the folder is not even created.
TEST_F(BackupTest, NothingBeforeTheFirstSave) {
  ScopedClock clock(fromLocal(2024, 3, 1, 10, 0, 0));
  ponerExtra(raiz / "extra");
  EXPECT_FALSE(dailyBackup(s).has_value());
  EXPECT_OK(backupNow(s, "pre-import"));  // nothing to protect is not a failure
  EXPECT_TRUE(nombres(datos / "backups").empty());
  EXPECT_FALSE(fs::exists(raiz / "extra"));
}

// Each prefix keeps its own newest five. Six pre-import copies at seconds 0 to 5 lose the one of
// second 0, while the older pre-aumento copy survives because it is not counted among them.
TEST_F(BackupTest, NamedCopiesRotatePerPrefix) {
  ponerDatos("v1");
  {
    ScopedClock clock(fromLocal(2024, 1, 1, 9, 0, 0));
    ASSERT_OK(backupNow(s, "pre-aumento"));
  }
  for (int i = 0; i < 6; ++i) {
    ScopedClock clock(fromLocal(2024, 1, 2, 10, 0, i));
    ponerDatos("import " + std::to_string(i));
    ASSERT_OK(backupNow(s, "pre-import"));
  }
  EXPECT_EQ(nombres(datos / "backups"),
            (std::vector<std::string>{
                "pre-aumento-20240101-090000.json", "pre-import-20240102-100001.json",
                "pre-import-20240102-100002.json", "pre-import-20240102-100003.json",
                "pre-import-20240102-100004.json", "pre-import-20240102-100005.json"}));
  EXPECT_EQ(contenido(datos / "backups" / "pre-import-20240102-100005.json"), "import 5");

  // The same second replaces the earlier copy.
  ScopedClock clock(fromLocal(2024, 1, 2, 10, 0, 5));
  // Names go down to the second, so a repeat within second 5 gives the same name. The total stays
  // at 1 + 5 = 6 and the content is the later one.
  ponerDatos("otra vez");
  ASSERT_OK(backupNow(s, "pre-import"));
  EXPECT_EQ(contenido(datos / "backups" / "pre-import-20240102-100005.json"), "otra vez");
  EXPECT_EQ(nombres(datos / "backups").size(), 6u);
}

TEST_F(BackupTest, NamedCopyFailureIsReported) {
  ScopedClock clock(fromLocal(2024, 1, 2, 10, 0, 0));
  ponerDatos("v1");
  // A plain file where the folder should be makes the write fail for every user, root included,
  // which removing permissions would not do.
  fs::remove_all(datos / "backups");
  escribirArchivo(datos / "backups", "un archivo donde va la carpeta");
  Status e = backupNow(s, "pre-borrado-demo");
  ASSERT_FALSE(e.ok());
  EXPECT_NE(e.message().find("pre-borrado-demo-20240102-100000.json"), std::string::npos)
      << e.message();
}

TEST_F(BackupTest, NamedCopyThatDoesNotReachTheDiskIsReported) {
  ScopedClock clock(fromLocal(2024, 1, 2, 10, 0, 0));
  ponerDatos("v1");
  // The hook is asked at each file step and answers with an errno value. Failing only the sync
  // step lets the bytes be written first, so this covers a copy that looks complete but is not
  // known to be on disk.
  platform::ScopedFallaArchivos falla([](platform::PasoArchivo paso, const std::string&) {
    return paso == platform::PasoArchivo::sincronizar ? EIO : 0;
  });
  EXPECT_FALSE(backupNow(s, "pre-restauracion").ok());
  EXPECT_TRUE(nombres(datos / "backups").empty());  // neither a cut copy nor its .tmp
}

// One call must bring over the data file under the day's name, the photos the folder lacks and the
// yearly archives listed in Cierres. Other files in fotos, such as nota.txt, stay behind.
TEST_F(BackupTest, ExtraCopyCarriesDataPhotosAndArchives) {
  ScopedClock clock(fromLocal(2024, 5, 10, 8, 30, 0));
  fs::path extra = raiz / "pen" / "Copias Tarvelo";
  ponerExtra(extra);
  ponerDatos("{\"v\":1}");
  escribirArchivo(datos / "fotos" / "p1.jpg", "foto1");
  escribirArchivo(datos / "fotos" / "p2.jpg", "foto2");
  escribirArchivo(datos / "fotos" / "nota.txt", "no es foto");
  escribirArchivo(datos / "cierre-2023.json", "archivo 2023");
  s.D.Cierres.push_back(Cierre{.Anio = 2023, .Archivo = "cierre-2023.json"});
  // An Archivo that climbs out of the folder is passed over without failing the whole copy. Joined
  // to the extra folder it would land in pen/fuera.json, which is checked below.
  s.D.Cierres.push_back(Cierre{.Anio = 2022, .Archivo = "../fuera.json"});
  escribirArchivo(extra / "fotos" / "p2.jpg", "foto2 vieja");  // already there: never copied again

  ASSERT_OK(copiarExtraYRegistrar(s));
  EXPECT_EQ(s.extraErr, "");
  EXPECT_EQ(contenido(extra / "tarvelo-20240510.json"), "{\"v\":1}");
  EXPECT_EQ(contenido(extra / "fotos" / "p1.jpg"), "foto1");
  EXPECT_EQ(contenido(extra / "fotos" / "p2.jpg"), "foto2 vieja");
  EXPECT_FALSE(fs::exists(extra / "fotos" / "nota.txt"));
  EXPECT_EQ(contenido(extra / "cierre-2023.json"), "archivo 2023");
  EXPECT_FALSE(fs::exists(raiz / "pen" / "fuera.json"));

  // A later copy the same day replaces the day's file.
  ponerDatos("{\"v\":2}");
  // Unlike the daily copy in backups, an extra copy made through this call overwrites the one of
  // the same day.
  ASSERT_OK(copiarExtraYRegistrar(s));
  EXPECT_EQ(contenido(extra / "tarvelo-20240510.json"), "{\"v\":2}");
}

// The 31 files of January plus today's make 32, and thirty are kept, so January 1 and 2 go. The
// zero padding keeps name order equal to date order.
TEST_F(BackupTest, ExtraKeepsThirty) {
  fs::path extra = raiz / "extra";
  ponerExtra(extra);
  ponerDatos("x");
  for (int d = 1; d <= 31; ++d)
    escribirArchivo(
        extra / ("tarvelo-202401" + std::string(d < 10 ? "0" : "") + std::to_string(d) + ".json"),
        "old");
  ScopedClock clock(fromLocal(2024, 2, 1, 8, 0, 0));
  ASSERT_OK(copiarExtraYRegistrar(s));
  auto ns = nombres(extra);
  ASSERT_EQ(ns.size(), 30u);
  EXPECT_EQ(ns.front(), "tarvelo-20240103.json");
  EXPECT_EQ(ns.back(), "tarvelo-20240201.json");
}

TEST_F(BackupTest, FailedExtraIsRecordedAndALaterSuccessClearsIt) {
  ScopedClock clock(fromLocal(2024, 5, 10, 8, 30, 0));
  fs::path extra = raiz / "bloqueada" / "copias";
  // A file in the place of a parent folder stands for a drive that cannot be written; removing it
  // later lets the folder be created.
  escribirArchivo(raiz / "bloqueada", "un archivo en el camino");
  ponerExtra(extra);
  ponerDatos("d");

  Status e = copiarExtraYRegistrar(s);
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(s.extraErr, e.message());
  EXPECT_EQ(backupExtraWarn(s), "La última copia extra salió mal (" + e.message() +
                                    "). Revisá que el pendrive o la carpeta (" + extra.string() +
                                    ") estén conectados: el sistema vuelve a probar solo.");

  fs::remove(raiz / "bloqueada");  // the drive is back
  // The daily copy of the data is made here, under the lock, and the extra copy comes back as a
  // value still to be written.
  auto c = dailyBackup(s);
  ASSERT_TRUE(c.has_value());
  // escribirExtra takes the lock itself, so calling it with the guard held would block this thread
  // on its own lock. The guard is taken again before extraErr is read.
  escritura.reset();
  EXPECT_OK(escribirExtra(s, *c));
  escritura.emplace(s.mu);
  EXPECT_EQ(s.extraErr, "");
  EXPECT_EQ(backupExtraWarn(s), "");
}

// Here a missing data file is a failure, unlike in dailyBackup and backupNow, which treat it as
// nothing to do. The error is recorded, yet no empty extra folder is left behind.
TEST_F(BackupTest, ExtraWithoutDataFileFails) {
  ponerExtra(raiz / "extra");
  Status e = copiarExtraYRegistrar(s);
  ASSERT_FALSE(e.ok());
  EXPECT_FALSE(s.extraErr.empty());
  EXPECT_FALSE(fs::exists(raiz / "extra"));
}

// What decides is whether the extra folder has a file for today, not whether the backups folder
// does. The second run finds one and skips the copy; the third finds none and writes the current
// data, "tarde", not the morning's daily copy.
TEST_F(BackupTest, DailyTaskCopiesExtraOnlyWhenTheDaysFileIsMissing) {
  escritura.reset();
  ScopedClock clock(fromLocal(2024, 5, 10, 8, 0, 0));
  fs::path extra = raiz / "extra";
  ponerExtra(extra);
  ponerDatos("mañana");
  copiaPeriodica(s);
  EXPECT_EQ(contenido(extra / "tarvelo-20240510.json"), "mañana");

  ponerDatos("tarde");
  s.extraErr = "vieja";  // a copy that was not made leaves extraErr alone
  copiaPeriodica(s);
  EXPECT_EQ(contenido(extra / "tarvelo-20240510.json"), "mañana");
  EXPECT_EQ(s.extraErr, "vieja");

  fs::remove(extra / "tarvelo-20240510.json");
  copiaPeriodica(s);
  EXPECT_EQ(contenido(extra / "tarvelo-20240510.json"), "tarde");
  EXPECT_EQ(s.extraErr, "");
}

// The daily task has nobody to answer: a daily copy that cannot be written
// and an extra copy that fails are written to the log (the extra one also
// stays in extraErr for the home page).
TEST_F(BackupTest, DailyTaskLogsTheCopiesThatFail) {
  escritura.reset();
  ScopedClock clock(fromLocal(2024, 5, 10, 8, 0, 0));
  ponerDatos("hoy");
  // A folder sitting on the temporary name makes opening it for writing fail, so the daily copy
  // breaks while the backups folder itself stays usable.
  fs::create_directories(datos / "backups" / "datos-20240510.json.tmp");  // the write's temp file
  escribirArchivo(raiz / "archivo", "no es carpeta");
  // This path runs through a plain file, so the extra copy fails as well. One run must report
  // both, which shows that the first failure does not stop the second copy.
  ponerExtra(raiz / "archivo" / "extra");
  const fs::path log = raiz / "programa.log";
  ASSERT_TRUE(platform::abrirBitacora(log.string()));
  copiaPeriodica(s);
  // Closed before reading so that the whole log is in the file.
  platform::cerrarBitacora();
  const std::string txt = contenido(log);
  EXPECT_NE(txt.find("copia diaria " + (datos / "backups" / "datos-20240510.json").string() + ": "),
            std::string::npos)
      << txt;
  EXPECT_NE(txt.find("copia extra: "), std::string::npos) << txt;
  EXPECT_FALSE(fs::exists(datos / "backups" / "datos-20240510.json"));
  escritura.emplace(s.mu);
  EXPECT_FALSE(s.extraErr.empty());
}

// The configured folder on a pen drive that is not plugged in: its mount point
// must not be made on the system disk.
TEST_F(BackupTest, UnpluggedDriveIsNotRecreated) {
  // A small fake system tree replaces the real root, so the mount table and the usual mount
  // folders come from the test. The table names /media/juan/PEN without the sys prefix, while the
  // configured folder carries it.
  fs::path sys = raiz / "sys";
  escribirArchivo(sys / "proc" / "mounts", "/dev/sda1 / ext4 rw 0 0\ntmpfs /run tmpfs rw 0 0\n");
  fs::create_directories(sys / "media" / "juan");
  platform::ScopedRaizSistema root(sys.string());
  ScopedClock clock(fromLocal(2024, 5, 10, 8, 0, 0));
  ponerDatos("d");

  for (fs::path carpeta : {sys / "media" / "juan" / "PEN" / "Copias Tarvelo",
                           sys / "run" / "media" / "juan" / "PEN" / "Copias Tarvelo",
                           sys / "mnt" / "usb" / "Copias Tarvelo"}) {
    ponerExtra(carpeta);
    Status e = copiarExtraYRegistrar(s);
    ASSERT_FALSE(e.ok()) << carpeta;
    EXPECT_EQ(e.message(), "no se encuentra el pendrive o disco de esa carpeta: no está conectado");
    // The parent of the configured folder is the mount point itself; creating it would put the
    // copies on the system disk and hide that the drive is absent.
    EXPECT_FALSE(fs::exists(carpeta.parent_path())) << carpeta;
  }

  // Plugged in: the drive is in the mount table.
  escribirArchivo(sys / "proc" / "mounts",
                  "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/juan/PEN vfat rw 0 0\n");
  fs::create_directories(sys / "media" / "juan" / "PEN");
  fs::path enPen = sys / "media" / "juan" / "PEN" / "Copias Tarvelo";
  ponerExtra(enPen);
  EXPECT_OK(copiarExtraYRegistrar(s));
  EXPECT_TRUE(fs::exists(enPen / "tarvelo-20240510.json"));

  // A plain folder the user keeps under /mnt on the system disk still works.
  fs::create_directories(sys / "mnt" / "copias");
  // No mount covers this folder, but it already exists, so it is accepted; mnt/usb above was
  // refused because it did not.
  ponerExtra(sys / "mnt" / "copias");
  EXPECT_OK(copiarExtraYRegistrar(s));
}

// Walks through the states in order: nothing configured, folder missing, folder without copies,
// recent copy, old copy. Each step builds on the folder the previous one left.
TEST_F(BackupTest, WarningTexts) {
  ScopedClock clock(fromLocal(2024, 5, 10, 12, 0, 0));
  fs::path extra = raiz / "extra";
  EXPECT_EQ(backupExtraWarn(s), "");  // no extra folder configured

  ponerExtra(extra);
  EXPECT_EQ(backupExtraWarn(s), "No se pudo acceder a la carpeta de copia extra (" +
                                    extra.string() +
                                    "). Revisá que el pendrive o la carpeta estén conectados.");
  fs::create_directories(extra);
  EXPECT_EQ(backupExtraWarn(s),
            "Todavía no se hizo ninguna copia en la carpeta extra que configuraste.");

  // Writing the file gives it the real time, so its times are then set back from the pinned clock.
  // An ASSERT that fails in here leaves only the lambda, not the test.
  auto ponerEdad = [&](std::chrono::hours h) {
    fs::path f = extra / "tarvelo-20240508.json";
    escribirArchivo(f, "x");
    auto t = std::chrono::system_clock::to_time_t(platform::now() - h);
    struct timespec ts[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), ts, 0), 0);
  };
  // The limit is 48 hours, tried from both sides. From noon on May 10, 47 hours back is 13:00 on
  // May 8 and 49 hours back is 11:00, so both fall on the date in the file's name.
  ponerEdad(47h);
  EXPECT_EQ(backupExtraWarn(s), "");
  ponerEdad(49h);
  EXPECT_EQ(backupExtraWarn(s),
            "La copia extra tiene más de 2 días (la última es del 08/05/2024). Revisá que el "
            "pendrive o la carpeta (" +
                extra.string() + ") estén conectados.");
}

// A slow extra folder must not keep the store locked while it is written.
TEST_F(BackupTest, SlowExtraFolderDoesNotHoldTheLock) {
  escritura.reset();
  ScopedClock clock(fromLocal(2024, 5, 10, 8, 0, 0));
  ponerExtra(raiz / "lenta");
  ponerDatos("d");
  // entro tells the test that a write has begun; soltar lets that write finish. Waiting on them
  // instead of sleeping guarantees that the locks are tried in the middle of the copy.
  std::promise<void> entro, soltar;
  auto soltada = soltar.get_future().share();
  std::atomic<bool> primera{true};
  ScopedEscritorExtra lento([&](const std::string& path, std::string_view bytes) {
    // Only the first write stops here. A second set_value on the same promise would throw, and
    // later files of the copy should just go through.
    if (primera.exchange(false)) {
      entro.set_value();
      soltada.wait();
    }
    std::ofstream(path, std::ios::binary) << bytes;
    return Status::Ok();
  });

  std::thread tarea([&] { copiaPeriodica(s); });
  entro.get_future().wait();  // the copy is being written now

  auto lector = std::async(std::launch::async, [&] {
    LecturaGuard g(s.mu);
    return backupExtraWarn(s);
  });
  // EXPECT, not ASSERT: returning at this point would destroy tarea while it is still joinable,
  // which ends the process, and the writer would never be released.
  EXPECT_EQ(lector.wait_for(5s), std::future_status::ready) << "read lock held during the copy";
  auto escritor = std::async(std::launch::async, [&] { EscrituraGuard g(s.mu); });
  EXPECT_EQ(escritor.wait_for(5s), std::future_status::ready) << "write lock held during the copy";

  // Must come before join, since the task is still waiting for it.
  soltar.set_value();
  tarea.join();
  EXPECT_TRUE(fs::exists(raiz / "lenta" / "tarvelo-20240510.json"));
  EXPECT_EQ(s.extraErr, "");
}

// A copy that finishes late must not overwrite the record of a newer one.
TEST_F(BackupTest, OlderCopyNeverOverwritesANewerRecord) {
  ScopedClock clock(fromLocal(2024, 5, 10, 8, 0, 0));
  ponerDatos("d");
  ponerExtra(raiz / "extra");
  // The order of preparation settles which copy is newer, not the order in which they finish or
  // are recorded.
  CopiaExtra vieja = prepararCopiaExtra(s);
  CopiaExtra nueva = prepararCopiaExtra(s);
  escribirArchivo(raiz / "archivo", "x");
  vieja.carpeta = (raiz / "archivo" / "sub").string();  // cannot be created
  Status ev = vieja.escribir();
  Status en = nueva.escribir();
  ASSERT_FALSE(ev.ok());
  ASSERT_OK(en);
  // The newer copy is recorded first as a success. The late failure of the older one must then be
  // ignored, or the user would be warned although the latest copy is good.
  registrarExtra(s, nueva, en);
  registrarExtra(s, vieja, ev);
  EXPECT_EQ(s.extraErr, "");
}

}  // namespace
}  // namespace tarvelo
