#include "store/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "platform/arbol.h"
#include "platform/bitacora.h"
#include "platform/files.h"
#include "store/backup.h"
#include "store/medios.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// The file in the data folder whose lock says a copy of the program has it open.
constexpr const char* kArchivoCandado = "tarvelo.lock";

std::string envOr(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The user's configuration folder, or "" when it cannot be told.
std::string configFolder() {
  if (auto x = envOr("XDG_CONFIG_HOME"); !x.empty()) return x;
  if (auto h = envOr("HOME"); !h.empty()) return (fs::path(h) / ".config").string();
  return {};
}

std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) out += '|';
    out += v[i];
  }
  return out;
}

Status mkdirAll(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return Status::Io("no se pudo crear " + dir + ": " + ec.message());
  fs::permissions(dir, fs::perms(0755), fs::perm_options::replace, ec);
  return Status::Ok();
}

constexpr std::string_view kDanado = "el archivo de datos está dañado: ";

// Reads datos.json over d. No file: nothing to read, success.
Status cargar(const std::string& path, Data& d) {
  std::FILE* f = std::fopen(path.c_str(), "rbe");
  if (!f) {
    if (errno == ENOENT) return Status::Ok();
    return Status::Io("no se pudo leer " + path + ": " + std::strerror(errno)).withPrefix(kDanado);
  }
  struct stat st {};
  if (::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return Status::Invalid(path + " es una carpeta, no un archivo").withPrefix(kDanado);
  }
  Status e = decodeDataFile(f, d);
  std::fclose(f);
  return e.withPrefix(kDanado);
}

}  // namespace

// Where a save put a table's rows in the file, and the table's revision then.
struct TramoEscrito {
  uint64_t desde = 0, largo = 0;
  size_t filas = 0;
  Derivados::Marca marca;
};
struct ArchivoEscrito {
  platform::IdArchivo id;  // the file written
  std::map<std::string, TramoEscrito, std::less<>> tablas;
};

Store::Store() {
  mu.alTerminarEscritura = [this] { derivados.cerrarEscritura(); };
}

Store::~Store() {
  if (lockFd >= 0) ::close(lockFd);
}

std::string dataDir() {
  if (auto d = envOr("KELVO_DATA"); !d.empty()) return d;
  if (auto p = envOr("ProgramData"); !p.empty()) return (fs::path(p) / "Tarvelo").string();
  std::string base = configFolder();
  return (fs::path(base.empty() ? "." : base) / "Tarvelo").string();
}

std::string carpetaAntigua() {
  if (auto a = envOr("APPDATA"); !a.empty()) return (fs::path(a) / "SistemaKelvo").string();
  std::string base = configFolder();
  return (fs::path(base.empty() ? "." : base) / "SistemaKelvo").string();
}

MigracionAntigua migrarCarpetaAntigua(const std::string& dir) {
  MigracionAntigua m;
  const std::string antigua = carpetaAntigua();
  if (antigua == dir) return m;
  std::error_code ec;
  if (fs::exists(fs::path(dir) / "datos.json", ec) || ec) return m;
  if (!fs::exists(fs::path(antigua) / "datos.json", ec) || ec) return m;
  fs::path d = fs::path(dir).lexically_normal();
  if (!d.has_filename()) d = d.parent_path();
  const std::string etapa = d.string() + ".migrando";
  platform::CopiaPorEtapa c = platform::copiarPorEtapa(antigua, etapa, dir, "datos.json");
  m.copiado = c.movido;
  if (!c.error.empty()) {
    m.falta = "No pude traer todos los datos de la instalación anterior (" + antigua +
              "): " + c.error + ". Se vuelve a intentar la próxima vez.";
  } else if (!c.apartados.empty()) {
    std::string nombres;
    for (const auto& n : c.apartados) nombres += (nombres.empty() ? "" : ", ") + n;
    m.falta =
        "Algunos archivos de la instalación anterior no se copiaron porque ya había otros "
        "con el mismo nombre (" +
        nombres + "); quedaron en " + etapa + ".";
  }
  return m;
}

Result<std::unique_ptr<Store>> openStore() {
  const std::string dir = dataDir();
  if (envOr("KELVO_DATA").empty()) {
    if (MigracionAntigua m = migrarCarpetaAntigua(dir); !m.falta.empty())
      platform::logLinea(m.falta);
  }
  return openStoreEn(dir);
}

Result<std::unique_ptr<Store>> openStoreEn(const std::string& dir,
                                           std::chrono::milliseconds esperaCandado) {
  if (Status e = mkdirAll((fs::path(dir) / "backups").string()); !e.ok()) return e;

  auto s = std::make_unique<Store>();
  s->dir = dir;
  s->path = (fs::path(dir) / "datos.json").string();
  s->D = Data{};  // defaults, lists freshly copied

  // One running copy per folder: a second one would overwrite the first's saves.
  Result<int> candado = platform::bloquearCarpeta(dir, kArchivoCandado, esperaCandado);
  if (!candado.ok()) {
    if (candado.status().isBusy()) {
      return Status::Busy(std::string(kCarpetaEnUso) + " (" + dir +
                          "). Cerrá la otra copia del programa y volvé a abrirlo.");
    }
    return candado.status();
  }
  s->lockFd = *candado;

  if (Status e = cargar(s->path, s->D); !e.ok()) return e;
  {
    // Nobody else can reach the store yet; the lock is taken so that the
    // functions below find it held, as they do everywhere else.
    EscrituraGuard g(s->mu);
    if (migrar(*s)) {
      // Without the copy of the old version the file is left as it is: the daily
      // copy below then keeps it, and the next change's save writes the new one.
      if (backupNow(*s, "pre-migracion").ok()) {
        (void)save(*s);  // a failed save shows at the next change
      }
    }
    // Only prepared here: a hung extra folder must not hold the start-up.
    if (std::optional<CopiaExtra> extra = dailyBackup(*s))
      s->extraPendiente = std::make_unique<CopiaExtra>(std::move(*extra));
  }
  return Result<std::unique_ptr<Store>>(std::move(s));
}

Status save(Store& s) {
  s.mu.AssertSaveHeld();
  // Checked first, so a document that cannot be encoded writes nothing at all.
  if (Status e = encodeError(s.D); !e.ok()) return e;
  if (s.mu.escribiendo()) {
    // The caller may change the document again under this hold, with no new
    // revision in between: nothing is copied, and nothing kept for the next.
    s.escrito.reset();
    // Streamed to the temporary file: a big document is never whole in memory twice.
    return platform::escribirDurablePorPartes(
        s.path, [&](const platform::Emisor& emit) { return encodeData(s.D, emit); }, 0644);
  }
  // In the save hold the document stands still and each table's revision is
  // the one written: a table at the revision of the last save, or only
  // appended to since, has its old rows' bytes in the file.
  const ArchivoEscrito* antes = s.escrito.get();
  if (antes && !(platform::idArchivo(s.path) == antes->id)) antes = nullptr;
  auto nuevo = std::make_unique<ArchivoEscrito>();
  ReusoTablas reuso;
  reuso.guardadas = [&](const std::string& tabla) -> size_t {
    if (!antes) return 0;
    auto it = antes->tablas.find(tabla);
    if (it == antes->tablas.end() || it->second.largo == 0) return 0;
    if (!s.derivados.soloAnexosDesde(tabla, it->second.marca)) return 0;
    return it->second.filas <= s.D.rows(tabla).size() ? it->second.filas : 0;
  };
  reuso.copiar = [&](const std::string& tabla, const platform::Emisor& emit) {
    const TramoEscrito& t = antes->tablas.find(tabla)->second;
    return platform::leerTramo(s.path, antes->id, t.desde, t.largo, emit);
  };
  reuso.anotar = [&](const std::string& tabla, uint64_t desde, uint64_t largo, size_t filas) {
    nuevo->tablas[tabla] = {desde, largo, filas, s.derivados.marca(tabla)};
  };
  Status e = platform::escribirDurablePorPartes(
      s.path, [&](const platform::Emisor& emit) { return encodeData(s.D, emit, reuso); }, 0644);
  if (!e.ok()) return e;  // the old file stands, and what was kept of it
  nuevo->id = platform::idArchivo(s.path);
  if (nuevo->id == platform::IdArchivo{})
    s.escrito.reset();
  else
    s.escrito = std::move(nuevo);
  return e;
}

bool migrar(Store& s) {
  s.mu.AssertWriteHeld();
  Data& d = s.D;
  Config& c = d.config;
  bool changed = d.Version <= 0;
  if (d.Version <= 0) {
    for (auto& [k, rows] : d.tables) {
      for (Row& r : rows) {
        if (!r.has("_rev")) r.set("_rev", "1");
      }
    }
  }
  if (d.Version < 2) {
    if (c.rev == 0) c.rev = 1;
    changed = true;
  }
  if (d.Version < 3) {
    if (c.conceptos.empty()) c.conceptos = conceptosBase();
    changed = true;
  }
  if (join(c.conceptos) == join(conceptosViejos())) {
    c.conceptos = conceptosBase();
    changed = true;
  }
  if (d.Version < 4) {
    if (c.deuda_dias <= 0) c.deuda_dias = 30;
    if (c.vence_dias <= 0) c.vence_dias = 7;
    changed = true;
  }
  std::set<int64_t> vistos;
  for (User& u : d.Users) {
    if (u.ID <= 0 || vistos.count(u.ID)) {
      int64_t max = 0;
      for (const User& o : d.Users) max = std::max(max, o.ID);
      u.ID = max + 1;
      changed = true;
    }
    vistos.insert(u.ID);
  }
  const int medios =
      cambiarMedios(d.tables, [&c](std::string_view m) { return corregirMedios(c, m); });
  const bool otraVersion = d.Version != Data::kVersion;
  if (otraVersion) d.Version = Data::kVersion;
  return changed || medios > 0 || otraVersion;
}

}  // namespace tarvelo
