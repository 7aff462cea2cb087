// What a failed close leaves, step by step, and what a close killed at any
// file step leaves on disk: the old state or the whole new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "exchange/cierre.h"
#include "platform/files.h"
#include "store/archivo_cierre.h"
#include "store/candado.h"
#include "tests/exchange/cierre_tienda.h"
#include "tests/status_asserts.h"

namespace tarvelo {
namespace {

using platform::PasoArchivo;
using prueba::TiendaCierre;
namespace fs = std::filesystem;

// Sits under the very name the close wants to write, so the close has to set it aside first, and
// put it back if it fails.
constexpr std::string_view kViejo = "archivo de un cierre deshecho";

// A missing folder counts as empty, since a close that fails early may not have created backups.
// The names are sorted because directory iteration has no fixed order.
std::vector<std::string> nombresEn(const fs::path& dir, std::string_view prefijo) {
  std::vector<std::string> out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string n = e.path().filename().string();
    if (n.starts_with(prefijo)) out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Two customers whose names differ only in case: the balance of each already
// counts the other's, so carrying it into both rows doubles it and the
// comparison after the close refuses it.
Data datosQueNoCierran() {
  Data d = prueba::datosTienda();
  d.Tables["clientes"].push_back(prueba::fila({{"id", "36"}, {"nombre", "BETO"}}));
  return d;
}

// One row of the failure table. A step matches when its kind is paso and its path contains enRuta;
// only matching steps count towards vez.
struct Falla {
  const char* nombre;
  // A function rather than a value, so each case builds its own fresh data.
  std::function<Data()> datos;
  // Which file step fails (the n-th one matching).
  PasoArchivo paso;
  std::string_view enRuta;
  int vez;
  std::string_view mensaje;  // the start of the error
  bool respaldo;             // the pre-close backup exists afterwards
};

TEST(CierreFallas, EachFailureLeavesWhatTheTableSays) {
  // Rows follow the order of the close. datos.json is saved twice, before the backup and at the
  // end, hence vez 1 and 2 for the same path. The verification row injects no failure: its enRuta
  // is meant to match no path and its data alone makes the close refuse.
  const std::vector<Falla> casos = {
      {"guardado previo", prueba::datosTienda, PasoArchivo::abrir, "datos.json", 1,
       "No se pudo guardar el archivo de datos antes de cerrar: ", false},
      {"copia previa", prueba::datosTienda, PasoArchivo::abrir, "/backups/pre-cierre-2024-", 1,
       "No se pudo hacer la copia de seguridad previa, así que no se cerró nada: ", false},
      {"apartar", prueba::datosTienda, PasoArchivo::mover, "cierre-2024.json", 1,
       "Ya existe el archivo cierre-2024.json y no se pudo apartar: ", true},
      {"escribir el archivo", prueba::datosTienda, PasoArchivo::renombrar, "cierre-2024.json", 1,
       "No se pudo guardar el archivo del año cerrado: ", true},
      {"verificación", datosQueNoCierran, PasoArchivo::abrir, "nada", 1,
       "No se cerró el año: el stock o las deudas no daban igual después de cerrar (clientes \"",
       true},
      {"guardado final", prueba::datosTienda, PasoArchivo::abrir, "datos.json", 2,
       "No se pudo guardar el archivo de datos, así que no se cerró nada: ", true},
  };
  for (const Falla& c : casos) {
    SCOPED_TRACE(c.nombre);
    TiendaCierre t(c.datos());
    t.dir.escribir("cierre-2024.json", kViejo);
    const std::string datos = prueba::contenido(t.dir / "datos.json");
    int vistas = 0;
    // A placeholder error, there so that the result outlives the block holding the hook and the
    // lock.
    Result<CierreHecho> r = Status::Invalid("");
    {
      platform::ScopedFallaArchivos falla([&](PasoArchivo p, const std::string& path) {
        if (p != c.paso || path.find(c.enRuta) == std::string::npos) return 0;
        // 0 lets the step go on; an errno value makes it fail. With vez 2, the first match gives 1
        // and passes, the second gives 2 and fails with EIO, and later ones pass again, so
        // cleaning up after the failure is not hindered.
        return ++vistas == c.vez ? EIO : 0;
      });
      EscrituraGuard g(t.s.mu);
      r = cerrarAnio(t.s, 2024, prueba::adminPrueba(), prueba::marzo2026());
    }
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().starts_with(c.mensaje)) << r.error();
    // The data file, the document in memory, the earlier archive in its place
    // and nothing set aside.
    EXPECT_EQ(prueba::contenido(t.dir / "datos.json"), datos);
    // The document in memory must encode to the same bytes as the file, so a failed close has to
    // undo its changes to both.
    EXPECT_EQ(prueba::json(t.s.D), datos);
    EXPECT_EQ(prueba::contenido(t.dir / "cierre-2024.json"), kViejo);
    EXPECT_EQ(nombresEn(t.dir.dir, "cierre-"), std::vector<std::string>{"cierre-2024.json"});
    EXPECT_EQ(nombresEn(t.dir / "backups", "pre-cierre-2024-").size(), c.respaldo ? 1u : 0u);
    // Nothing half-written is left behind.
    EXPECT_EQ(nombresEn(t.dir / "backups", "pre-cierre-2024-").size(),
              nombresEn(t.dir / "backups", "pre-").size());
    // Store lock first, then the cache, the order the locks enforce.
    LecturaGuard g(t.s.mu);
    CacheArchivos cache(t.s, true);
    EXPECT_TRUE(t.s.archivos.empty());
  }
}

TEST(CierreFallas, TheBackupAndTheArchiveReachTheDiskBeforeDatosJson) {
  TiendaCierre t;
  t.dir.escribir("cierre-2024.json", kViejo);
  std::vector<std::pair<PasoArchivo, std::string>> pasos;
  {
    // Always answers 0, so this hook only records the steps and the close succeeds.
    platform::ScopedFallaArchivos espia([&](PasoArchivo p, const std::string& path) {
      pasos.emplace_back(p, path);
      return 0;
    });
    EscrituraGuard g(t.s.mu);
    ASSERT_OK(cerrarAnio(t.s, 2024, prueba::adminPrueba(), prueba::marzo2026()));
  }
  // Index of the first matching step, or of the last one with ultimo; -1 when there is none.
  auto donde = [&](PasoArchivo p, std::string_view parte, bool ultimo = false) {
    int at = -1;
    for (size_t i = 0; i < pasos.size(); ++i) {
      if (pasos[i].first == p && pasos[i].second.find(parte) != std::string::npos) {
        at = static_cast<int>(i);
        if (!ultimo) break;
      }
    }
    return at;
  };
  const std::string dir = t.dir.str();
  // The last rename is the one that commits the close; an earlier one belongs to the save made
  // before the backup.
  const int datos = donde(PasoArchivo::renombrar, "/datos.json", true);
  ASSERT_GE(datos, 0);
  // Each step must come after the one above it and before the commit. If datos.json changed first,
  // a crash could leave a document without its archived rows and no archive holding them.
  const std::vector<std::pair<PasoArchivo, std::string>> antes = {
      {PasoArchivo::sincronizar, "/backups/pre-cierre-2024-"},
      {PasoArchivo::sincronizarCarpeta, dir + "/backups"},
      {PasoArchivo::mover, "/cierre-2024.json"},
      {PasoArchivo::sincronizar, "/cierre-2024.json.tmp"},
      {PasoArchivo::renombrar, "/cierre-2024.json"},
  };
  int previo = -1;
  for (const auto& [p, parte] : antes) {
    const int at = donde(p, parte);
    EXPECT_GE(at, 0) << parte;
    EXPECT_LT(at, datos) << parte;
    EXPECT_GT(at, previo) << parte;
    previo = at;
  }
  // The folder is flushed after the archive's rename, before datos.json changes.
  bool carpeta = false;
  // The path is compared whole, because a flush of the backups folder would not make the archive's
  // rename durable.
  for (int i = donde(PasoArchivo::renombrar, "/cierre-2024.json"); i < datos; ++i)
    carpeta |= pasos[i].first == PasoArchivo::sincronizarCarpeta && pasos[i].second == dir;
  EXPECT_TRUE(carpeta);
}

// ---- Killed at every step ----------------------------------------------------

std::map<std::string, std::set<std::string>> idsPorTabla(const Tables& ts) {
  // A table without rows gets no entry, so the comparison later goes only over tables that had
  // some.
  std::map<std::string, std::set<std::string>> out;
  for (const auto& [k, rows] : ts)
    for (const Row& r : rows) out[k].insert(r.get("id"));
  return out;
}

// Runs the close in a child that dies at its k-th file step; true when it
// was killed there, false when the close ran to its end.
bool cerrarMuriendo(const std::string& dir, int k) {
  // A separate process is needed because SIGKILL runs no destructors or cleanup, just like a real
  // crash.
  const pid_t pid = ::fork();
  if (pid == 0) {
    auto st = openStoreAt(dir);
    // _exit skips the exit handlers and buffered output inherited from the test process. Codes 3
    // (store not opened) and 4 (close refused) both fail the parent's expectation.
    if (!st.ok()) ::_exit(3);
    prueba::instalarPresuPrueba();
    int n = 0;
    // Installed after the store is opened, so k counts the close's steps alone: k = 3 lets two
    // through and dies at the third.
    platform::ScopedFallaArchivos muerte([&](PasoArchivo, const std::string&) {
      if (++n == k) ::raise(SIGKILL);
      return 0;
    });
    EscrituraGuard g((*st)->mu);
    auto r = cerrarAnio(**st, 2024, prueba::adminPrueba(), prueba::marzo2026());
    ::_exit(r.ok() ? 0 : 4);
  }
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  // Any other ending falls through to the expectation, so a crash of another kind is not taken for
  // the planned kill.
  if (WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) return true;
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "estado " << estado;
  return false;
}

TEST(CierreCaida, KilledAtAnyFileStepTheFolderHoldsTheOldOrTheNewState) {
  const Data original = prueba::datosTienda();
  const std::string bytes = prueba::json(original);
  const FotoSaldos antes = fotoSaldos(original);
  const auto todos = idsPorTabla(original.Tables);
  // The second round starts with a leftover archive, which adds the setting aside to the steps
  // where the close can die.
  for (bool huerfano : {false, true}) {
    int nuevos = 0, viejos = 0;
    // The bound of 200 only stops a runaway loop; the normal way out is the break once a close
    // survives.
    for (int k = 1; k < 200; ++k) {
      SCOPED_TRACE(::testing::Message() << "paso " << k << (huerfano ? " con huérfano" : ""));
      prueba::CarpetaTemporal dir("tarvelo-caida-");
      dir.escribir("datos.json", bytes);
      if (huerfano) dir.escribir("cierre-2024.json", kViejo);
      const bool murio = cerrarMuriendo(dir.str(), k);

      auto st = openStoreAt(dir.str());
      ASSERT_OK(st);
      Store& s = **st;
      prueba::instalarPresuPrueba();
      // Balances must match in either state, since closing a year moves rows without changing
      // stock or debts.
      EXPECT_EQ(difSaldos(s.D, antes, fotoSaldos(s.D)), "");
      // The close listed in datos.json decides which state the folder is in; an archive file on
      // its own does not count as closed.
      const bool cerrado = !s.D.Cierres.empty();
      if (!cerrado) {
        ++viejos;
        EXPECT_EQ(s.D.Tables, original.Tables);
        EXPECT_EQ(s.D.Cambios, original.Cambios);
      } else {
        ++nuevos;
        const Cierre& c = s.D.Cierres[0];
        ArchivoCierre a;
        ASSERT_OK(decodificarArchivo(prueba::contenido(dir / c.Archivo), a));
        EXPECT_EQ(a.cierre.Anio, c.Anio);
        // The moment as well as the year must agree, or the archive would belong to another close.
        EXPECT_EQ(a.cierre.Cuando, c.Cuando);
        // Every row is in exactly one of the two files.
        auto vivos = idsPorTabla(s.D.Tables);
        auto archivados = idsPorTabla(a.tables);
        for (const auto& [tabla, ids] : todos) {
          // With ids {1, 2, 3}, live {3} and archived {1, 2} pass. Archived {1, 3} fails twice:
          // inserting 3 finds it already there, and 2 is missing from the union.
          std::set<std::string> juntos = vivos[tabla];
          for (const auto& id : archivados[tabla]) EXPECT_TRUE(juntos.insert(id).second) << id;
          EXPECT_EQ(juntos, ids) << tabla;
        }
        const auto copias = nombresEn(dir / "backups", "pre-cierre-2024-");
        ASSERT_EQ(copias.size(), 1u);
        EXPECT_EQ(prueba::contenido(dir / "backups" / copias[0]), bytes);
      }
      // And a close goes through afterwards.
      {
        EscrituraGuard g(s.mu);
        // Year 2024 is tried again if it was not closed, otherwise 2025 is next. Either way,
        // leftovers of the killed run must not block the close.
        EXPECT_OK(cerrarAnio(s, cerrado ? 2025 : 2024, prueba::adminPrueba(), prueba::marzo2026()));
      }
      // The close finished before reaching step k, so larger values would only repeat this run.
      if (!murio) break;
    }
    // Guards against a loop that proves nothing: there must be a closed outcome, and more than ten
    // runs that ended in the old state.
    EXPECT_GT(nuevos, 0);
    EXPECT_GT(viejos, 10);
  }
}

}  // namespace
}  // namespace tarvelo
