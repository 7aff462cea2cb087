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
#include <functional>
#include <map>
#include <set>

#include "platform/arbol.h"
#include "platform/bitacora.h"
#include "platform/files.h"
#include "store/backup.h"
#include "store/grupo.h"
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

Store::Store() : cola(std::make_unique<ColaEscritura>()) {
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
  return openStoreAt(dir);
}

Result<std::unique_ptr<Store>> openStoreAt(const std::string& dir,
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

namespace {

// The bytes of one revision of the document, taken under the lock and
// written after it: encoded pieces, and spans of the file as it stood then
// (the rows of tables that did not change since, copied when written).
struct Pieza {
  std::string bytes;
  uint64_t desde = 0, largo = 0;  // a span of the file, when bytes is empty
  bool tramo = false;
};
struct Instantanea {
  std::vector<Pieza> piezas;
  platform::IdArchivo de;  // the file the spans are of
  std::unique_ptr<ArchivoEscrito> nuevo;
};

// The tables whose first rows the file already holds as an encoding of memory
// would write them, from the layout of the last save (none when the file is
// another one by now). Under the read lock or stronger.
ReusoTablas reusoDe(Store& s, const ArchivoEscrito* antes, ArchivoEscrito& nuevo) {
  ReusoTablas reuso;
  reuso.guardadas = [&s, antes](const std::string& tabla) -> size_t {
    if (!antes) return 0;
    auto it = antes->tablas.find(tabla);
    if (it == antes->tablas.end() || it->second.largo == 0) return 0;
    if (!s.derivados.soloAnexosDesde(tabla, it->second.marca)) return 0;
    return it->second.filas <= s.D.rows(tabla).size() ? it->second.filas : 0;
  };
  reuso.anotar = [&s, &nuevo](const std::string& tabla, uint64_t desde, uint64_t largo,
                              size_t filas) {
    nuevo.tablas[tabla] = {desde, largo, filas, s.derivados.marca(tabla)};
  };
  return reuso;
}

const ArchivoEscrito* vigente(const Store& s) {
  const ArchivoEscrito* antes = s.escrito.get();
  if (antes && !(platform::idArchivo(s.path) == antes->id)) antes = nullptr;
  return antes;
}

void guardarLayout(Store& s, std::unique_ptr<ArchivoEscrito> nuevo) {
  nuevo->id = platform::idArchivo(s.path);
  if (nuevo->id == platform::IdArchivo{})
    s.escrito.reset();
  else
    s.escrito = std::move(nuevo);
}

// Under the read lock: the pieces of the document with the spans the file
// already holds left to copy at write time (only the tables changed since the
// last save are encoded, and the rows appended to the others).
Status tomarInstantanea(Store& s, const ArchivoEscrito& antes, Instantanea& out) {
  out.de = antes.id;
  out.nuevo = std::make_unique<ArchivoEscrito>();
  ReusoTablas reuso = reusoDe(s, &antes, *out.nuevo);
  // The encoder counts only the bytes it hands on: each table's place in the
  // file also counts the spans before it.
  uint64_t tramos = 0;
  std::map<std::string, uint64_t, std::less<>> tramoDe;
  auto emit = [&out](std::string_view p) {
    if (p.empty()) return true;
    if (out.piezas.empty() || out.piezas.back().tramo) out.piezas.emplace_back();
    out.piezas.back().bytes.append(p);
    return true;
  };
  reuso.copiar = [&](const std::string& tabla, const platform::Emisor& pasar) {
    const TramoEscrito& t = antes.tablas.find(tabla)->second;
    if (!pasar({})) return Status::Io("no se pudo escribir");  // what came before goes first
    out.piezas.push_back(Pieza{{}, t.desde, t.largo, true});
    tramos += t.largo;
    tramoDe[tabla] = t.largo;
    return Status::Ok();
  };
  auto anotar = reuso.anotar;
  reuso.anotar = [&](const std::string& tabla, uint64_t desde, uint64_t largo, size_t filas) {
    const uint64_t propio = tramoDe.count(tabla) ? tramoDe[tabla] : 0;
    anotar(tabla, desde + tramos - propio, largo + propio, filas);
  };
  return encodeData(s.D, emit, reuso);
}

// A durable write of datos.json. When only the folder's flush failed, the
// rename is done: the folder names the new file, which holds these bytes and is
// what the next start reads. Undoing the changes in memory then would report
// as refused changes that come back on restart, so the flush is tried again
// and the write counts as done; a flush that still fails is logged (the next
// write flushes the folder again).
Status escribirDatos(Store& s, const std::function<Status(const platform::Emisor&)>& produce) {
  const platform::IdArchivo antes = platform::idArchivo(s.path);
  Status e = platform::escribirDurablePorPartes(s.path, produce, 0644);
  if (e.ok() || platform::idArchivo(s.path) == antes) return e;  // the old file stands
  for (int intento = 0; intento < 2; ++intento)
    if (platform::sincronizarCarpetaDe(s.path).ok()) return Status::Ok();
  platform::logLinea("El archivo de datos quedó guardado, pero " + e.message() +
                     ": un corte de luz ahora podría devolver la versión anterior.");
  return Status::Ok();
}

Status escribirInstantanea(Store& s, Instantanea& inst) {
  Status e = escribirDatos(s, [&](const platform::Emisor& emit) -> Status {
    for (const Pieza& p : inst.piezas) {
      if (!p.tramo) {
        if (!emit(p.bytes)) return Status::Ok();  // the write's own error is given
        continue;
      }
      if (Status e = platform::leerTramo(s.path, inst.de, p.desde, p.largo, emit); !e.ok())
        return e;
    }
    return Status::Ok();
  });
  if (!e.ok()) return e;  // the old file stands, and what was kept of it
  guardarLayout(s, std::move(inst.nuevo));
  return e;
}

// The whole document streamed to the file (never whole in memory twice),
// noting where each table went.
Status escribirEntero(Store& s) {
  auto nuevo = std::make_unique<ArchivoEscrito>();
  ReusoTablas reuso = reusoDe(s, nullptr, *nuevo);
  reuso.copiar = [](const std::string&, const platform::Emisor&) { return Status::Ok(); };
  Status e =
      escribirDatos(s, [&](const platform::Emisor& emit) { return encodeData(s.D, emit, reuso); });
  if (!e.ok()) return e;
  guardarLayout(s, std::move(nuevo));
  return e;
}

}  // namespace

Status escribirDesdeLectura(Store& s) {
  s.mu.AssertReadHeld();
  if (Status e = encodeError(s.D); !e.ok()) {
    s.mu.RUnlock();
    return e;
  }
  if (const ArchivoEscrito* antes = vigente(s)) {
    Instantanea inst;
    Status e = tomarInstantanea(s, *antes, inst);
    s.mu.RUnlock();
    if (!e.ok()) return e;
    return escribirInstantanea(s, inst);
  }
  // No layout to copy from (the first write, or the file replaced): encoded
  // while it is written, readers still in.
  Status e = escribirEntero(s);
  s.mu.RUnlock();
  return e;
}

void conocerArchivo(Store& s) {
  ColaEscritura& q = *s.cola;
  LecturaGuard lectura(s.mu);
  {
    std::lock_guard g(q.mu);
    // A write in progress or done knows the file better already.
    if (q.escribiendo || s.escrito || !encodeError(s.D).ok()) return;
    q.escribiendo = true;
  }
  const platform::IdArchivo id = platform::idArchivo(s.path);
  auto nuevo = std::make_unique<ArchivoEscrito>();
  ReusoTablas reuso = reusoDe(s, nullptr, *nuevo);
  reuso.copiar = [](const std::string&, const platform::Emisor&) { return Status::Ok(); };
  bool igual = false;
  if (std::FILE* f = std::fopen(s.path.c_str(), "rbe")) {
    // The document encoded against the file's bytes, a piece at a time.
    std::string leido;
    bool distinto = false;
    Status e = encodeData(
        s.D,
        [&](std::string_view p) {
          leido.resize(p.size());
          distinto = std::fread(leido.data(), 1, p.size(), f) != p.size() || leido != p;
          return !distinto;
        },
        reuso);
    igual = e.ok() && !distinto && std::fgetc(f) == EOF;
    std::fclose(f);
  }
  std::lock_guard g(q.mu);
  if (igual && platform::idArchivo(s.path) == id) {
    nuevo->id = id;
    s.escrito = std::move(nuevo);
  }
  q.escribiendo = false;
  // A leader that found the turn taken left its writers for the next one.
  if (!q.pendientes.empty()) q.pendientes.front()->lider = true;
  q.aviso.notify_all();
}

Status save(Store& s) {
  s.mu.AssertSaveHeld();
  // Checked first, so a document that cannot be encoded writes nothing at all.
  if (Status e = encodeError(s.D); !e.ok()) return e;
  if (!s.mu.escribiendo()) {
    // In the save hold the document stands still and no writer queues; a
    // group write in progress ends first.
    ColaEscritura& q = *s.cola;
    {
      std::unique_lock g(q.mu);
      q.aviso.wait(g, [&] { return !q.escribiendo; });
      q.escribiendo = true;
    }
    Status e;
    if (const ArchivoEscrito* antes = vigente(s)) {
      Instantanea inst;
      e = tomarInstantanea(s, *antes, inst);
      if (e.ok()) e = escribirInstantanea(s, inst);
    } else {
      e = escribirEntero(s);
    }
    std::lock_guard g(q.mu);
    q.escribiendo = false;
    q.aviso.notify_all();
    return e;
  }
  // Under the write lock the changes still queued for the file go with this
  // write. All is encoded: the caller may have changed the document under this
  // hold with no new revision yet. Where each table went is kept with the
  // tables' revisions as the hold found them, so a table this hold changes
  // (declared when it ends) is not copied from the file later.
  std::vector<EnEspera*> escritos = tomarTurnoArchivo(s);
  Status e = escribirEntero(s);
  soltarTurno(s, escritos, e);
  return e;
}

bool migrar(Store& s) {
  s.mu.AssertWriteHeld();
  Data& d = s.D;
  Config& c = d.Config;
  bool changed = d.Version <= 0;
  if (d.Version <= 0) {
    for (auto& [k, rows] : d.Tables) {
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
      cambiarMedios(d.Tables, [&c](std::string_view m) { return corregirMedios(c, m); });
  const bool otraVersion = d.Version != Data::kVersion;
  if (otraVersion) d.Version = Data::kVersion;
  return changed || medios > 0 || otraVersion;
}

}  // namespace tarvelo
