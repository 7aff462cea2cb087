/*
 * Shows the state of updates, installs a newer published release and goes back to a saved earlier
 * program. Both changes follow one path: the request handler prepares what it needs, backs up the
 * data, signs everybody out and answers with a redirect, while a delayed thread later stops the
 * server and replaces the process. Installing hands over to the downloaded installer; going back
 * swaps the executable file and starts it in place. The stop leaves the store's write lock held,
 * so what follows must either end the process or call reabrir. The calls that end or replace the
 * process go through a replaceable set of functions, guarded by finMu.
 */
#include "setup/actualizar.h"

#include <Poco/URI.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <thread>

#include "platform/bitacora.h"
#include "platform/https.h"
#include "platform/procesos.h"
#include "platform/relanzar.h"
#include "platform/versiones_anteriores.h"
#include "store/backup.h"
#include "store/candado.h"
#include "web/proceso.h"
#include "web/recuperar_llave.h"
#include "web/servidor.h"
#include "web/vista.h"

namespace tarvelo {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::mutex finMu;
std::optional<FinProceso> finPuesto;
Router* routerDelProceso = nullptr;  // set once at registration, for reopening the server

// Gives a copy, so a task that fetched its set at the start keeps using it even if another is put
// in place meanwhile.
FinProceso fin() {
  std::lock_guard g(finMu);
  return finPuesto ? *finPuesto : finProcesoReal();
}

// Pads single digits only: 7 gives "07" and 12 gives "12".
std::string dosDigitos(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string fechaLocal(platform::TimePoint t) {
  auto l = platform::toLocal(t);
  return dosDigitos(l.day) + "/" + dosDigitos(l.month) + "/" + std::to_string(l.year);
}
std::string fechaHoraLocal(platform::TimePoint t) {
  auto l = platform::toLocal(t);
  return fechaLocal(t) + " " + dosDigitos(l.hour) + ":" + dosDigitos(l.minute);
}
platform::TimePoint desdeUnix(int64_t s) { return platform::TimePoint(std::chrono::seconds(s)); }

// Changes ASCII letters only, whatever the locale, which is enough for the hex digest it is used
// on.
std::string minusculas(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string carpetaVersiones(const App& a) {
  return (fs::path(a.s.dir) / platform::kCarpetaVersiones).string();
}

// Poco::URI throws on text it cannot parse; the page then shows an empty host instead of failing.
std::string hostDe(const std::string& url) {
  try {
    return Poco::URI(url).getHost();
  } catch (...) {
    return {};
  }
}

// Signs everybody out, the administrator included, each session leaving the
// notice its next page shows on the login (the poster's too: its redirect
// meets no session). Takes smu only.
void echarATodos(App& a, const std::string& aviso) {
  std::lock_guard g(a.smu);
  const auto exp = platform::now() + std::chrono::minutes(10);
  // The notices are written from the session table, so this has to come before the table is
  // emptied.
  for (const auto& [tok, _] : a.sess) a.echados[tok] = Echado{aviso, exp};
  a.sess = {};
  a.pending = {};
}

// The clean stop: no new requests, those under way finish, then the store's
// write lock, so no save is cut in half. Gives whether a server was stopped.
bool pararLimpio(App& a) {
  auto srv = servidorDelProceso();
  // Waits up to 30 seconds for requests under way; a false result means some were cut, which is
  // logged, and the stop goes on regardless.
  if (srv && !pararServidorTrasPedidos(*srv, 30s))
    platform::logLinea("se cortaron pedidos que seguían en curso");
  // Taken without a guard on purpose of lasting beyond this function: the lock is released by
  // reabrir or ends with the process.
  a.s.mu.Lock();
  // Neither _Exit nor replacing the process image flushes C++ streams, so buffered output would be
  // lost.
  std::cout.flush();
  return srv != nullptr;
}

// Undoes pararLimpio: the store unlocked and, when one was stopped, a new server.
void reabrir(App& a, bool habiaServidor) {
  // Unlocked before the server opens again, so that its first requests do not wait on the store.
  // This must be paired with a pararLimpio on the same thread.
  a.s.mu.Unlock();
  if (!habiaServidor || !routerDelProceso) return;
  auto srv = iniciarServidor(*routerDelProceso, a.port);
  if (!srv.ok()) {
    platform::logLinea("ERROR: no se pudo volver a abrir el puerto " + a.port + " : " +
                       srv.error());
    return;
  }
  fijarServidorDelProceso(*srv);
  platform::logLinea("se volvió a abrir el servidor en el puerto " + a.port);
}

std::atomic<int> enCurso{0};

void despues(std::chrono::milliseconds demora, std::function<void()> f) {
  // Counted before the thread exists, so the task already shows in tareasActualizacionEnCurso when
  // despues returns. The thread lowers the count after f, which is never reached if f ends the
  // process.
  ++enCurso;
  std::thread([demora, f = std::move(f)] {
    std::this_thread::sleep_for(demora);
    f();
    --enCurso;
  }).detach();
}

// Removes the whole folder that holds the file, so it must be given only a path made by descargar,
// which creates a private folder for each download.
void borrarDescarga(const std::string& ruta) {
  std::error_code ec;
  fs::remove_all(fs::path(ruta).parent_path(), ec);
}

}  // namespace

int tareasActualizacionEnCurso() { return enCurso; }

// The real set leaves by _Exit, which runs no destructors or exit handlers; at that point other
// threads may still be running and the store is locked.
FinProceso finProcesoReal() {
  FinProceso f;
  f.salir = [](int c) { std::_Exit(c); };
  f.reemplazar = platform::reemplazarProceso;
  f.argumentos = platform::argumentosPropios;
  f.ejecutable = platform::ejecutablePropio;
  f.imagen = platform::procImagen;
  return f;
}

// A set without salir counts as empty and brings the real functions back.
void fijarFinProcesoParaPruebas(FinProceso f) {
  std::lock_guard g(finMu);
  if (f.salir)
    finPuesto = std::move(f);
  else
    finPuesto.reset();
}

// Gives nothing when no list has been fetched, when the list lacks this platform, or when its
// version is not greater than the running one. The same version is therefore not offered again.
std::optional<RelEntry> publicacionNueva(const FotoActualizacion& f) {
  if (!f.releases) return std::nullopt;
  auto it = f.releases->find(std::string(kPlataforma));
  if (it == f.releases->end() || !versionMayor(it->second.version, kVersion)) return std::nullopt;
  return it->second;
}

std::string textoVersionNueva() {
  if (!actualizacionesActivas(ajustesActualizacion())) return {};
  auto r = publicacionNueva(estadoActualizaciones().snapshot());
  if (!r) return {};
  return "Hay una versión nueva (" + r->version + "). Mirá Sistema → Actualizar.";
}

// Takes the first regular file in the order copiasGuardadas gives. symlink_status does not follow
// links, so a link is refused both as the folder and as a copy.
std::string copiaElegida(const std::string& carpeta) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(carpeta, ec))) return {};
  for (const std::string& n : platform::copiasGuardadas(carpeta)) {
    fs::path p = fs::path(carpeta) / n;
    if (fs::is_regular_file(fs::symlink_status(p, ec))) return p.string();
  }
  return {};
}

ActualizarData actualizarData(App& a) {
  ActualizarData d;
  const AjustesActualizacion aj = ajustesActualizacion();
  d.Activas = actualizacionesActivas(aj);
  d.VersionActual = std::string(kVersion);
  d.Publicada = fechaLocal(desdeUnix(kPublicadaVersion));
  if (d.Activas) {
    FotoActualizacion f = estadoActualizaciones().snapshot();
    d.ErrorConsulta = f.error;
    // A default time point means no check has been made. Checado then stays empty, which the page
    // turns into NuncaConsultado.
    if (f.checado != platform::TimePoint{}) d.Checado = fechaHoraLocal(f.checado);
    if (auto r = publicacionNueva(f)) {
      d.Disponible = true;
      d.NuevaVersion = r->version;
      d.NuevaFecha = fechaLocal(desdeUnix(r->fecha));
    }
  }
  const std::string carpeta = carpetaVersiones(a);
  std::error_code ec;
  // Applies the same regular-file test as copiaElegida, so the names listed are ones that going
  // back could take.
  for (const std::string& n : platform::copiasGuardadas(carpeta))
    if (fs::is_regular_file(fs::symlink_status(fs::path(carpeta) / n, ec)))
      d.Anteriores.push_back(n);
  return d;
}

// The signature is checked before anything is fetched, and it covers the url and the sha256. The
// digest of the received bytes is then compared with that signed value, which ties the file to the
// release. Every failure after the file path is set removes the download folder; success leaves
// the file to the caller.
Result<std::string> descargar(const RelEntry& rel, const AjustesActualizacion& a) {
  if (!VerifyRelease(llaveFabricante(), rel.firma, rel.version, rel.fecha, rel.url, rel.sha256))
    return Status::Invalid("la firma de la actualización no es válida");
  auto carpeta = platform::carpetaPrivada("tarvelo-update-");
  if (!carpeta.ok()) return carpeta.status();
  const std::string ruta = (fs::path(*carpeta) / "tarvelo-update").string();
  // O_EXCL refuses a name that already exists, and the mode lets the owner run the file, since it
  // is launched as the installer.
  int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
  if (fd < 0) {
    Status e = Status::Io(ruta + ": " + std::strerror(errno));
    borrarDescarga(ruta);
    return e;
  }
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_DigestInit_ex(md.get(), EVP_sha256(), nullptr);
  auto r = platform::getHttps(rel.url,
                              {.plazo = a.plazoDescarga, .tope = a.topeDescarga, .caPem = a.caPem},
                              [&](std::string_view p) {
                                EVP_DigestUpdate(md.get(), p.data(), p.size());
                                // write may take fewer bytes than asked. With a 10000-byte piece
                                // of which 4096 are taken, the remaining 5904 go round again; an
                                // interrupted call is simply repeated.
                                while (!p.empty()) {
                                  ssize_t n = ::write(fd, p.data(), p.size());
                                  if (n < 0 && errno == EINTR) continue;
                                  if (n <= 0) return Status::Io(ruta + ": " + std::strerror(errno));
                                  p.remove_prefix(static_cast<size_t>(n));
                                }
                                return Status::Ok();
                              });
  // Closed before any result is examined, so no exit path leaks the descriptor. Linux also refuses
  // to execute a file that is still open for writing.
  const int cierre = ::close(fd);
  // Saved at once, because the clean-up that follows can overwrite errno.
  const int errCierre = errno;
  if (!r.ok()) {
    borrarDescarga(ruta);
    return r.status();
  }
  if (r->status != 200) {
    borrarDescarga(ruta);
    return Status::Invalid("no se pudo descargar (código " + std::to_string(r->status) + ")");
  }
  if (cierre != 0) {
    borrarDescarga(ruta);
    return Status::Io(ruta + ": " + std::strerror(errCierre));
  }
  unsigned char dig[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_DigestFinal_ex(md.get(), dig, &n);
  static const char* hex = "0123456789abcdef";
  std::string texto;
  // Each byte gives two digits, high half first: 0x3f becomes "3f". The digits are lower case,
  // hence minusculas on the signed value below.
  for (unsigned i = 0; i < n; ++i) texto += {hex[dig[i] >> 4], hex[dig[i] & 15]};
  // A response marked as cut is refused whatever its digest.
  if (r->cortado || texto != minusculas(rel.sha256)) {
    borrarDescarga(ruta);
    return Status::Invalid("el archivo descargado no coincide con lo firmado");
  }
  return ruta;
}

// The installer is launched while the server is still up, so a failed launch only drops the
// download and the program keeps serving. On success the file stays, as the installer is running
// from it, and salir must not return because the store is left locked.
void aplicarActualizacion(App& a, const std::string& ruta) {
  const FinProceso f = fin();
  auto pid = platform::iniciarSeparado(ruta, {"-auto"}, {.fueraDelServicio = true});
  if (!pid.ok()) {
    platform::logLinea("ERROR al lanzar el instalador de la actualización: " + pid.error());
    borrarDescarga(ruta);
    return;
  }
  platform::logLinea("instalador de la actualización iniciado");
  pararLimpio(a);
  f.salir(0);
}

// guardarCopia does not give back a name, so the new copy is found by comparing the folder before
// and after. An empty result means no copy can be named.
std::string respaldarBinario(App& a) {
  const FinProceso f = fin();
  const std::string carpeta = carpetaVersiones(a);
  const auto antes = platform::copiasGuardadas(carpeta);
  const std::set<std::string> previas(antes.begin(), antes.end());
  if (Status st = platform::guardarCopia(a.s.dir, f.imagen(), kVersion); !st.ok()) {
    platform::logLinea("ERROR al guardar una copia del programa: " + st.message());
    return {};
  }
  // The closing dash keeps versions apart: the prefix for 1.2 does not match a copy of 1.20.
  const std::string propio = "tarvelo-" + std::string(kVersion) + "-";
  for (const std::string& n : platform::copiasGuardadas(carpeta))
    if (!previas.count(n) && n.starts_with(propio)) return (fs::path(carpeta) / n).string();
  // The same second as an earlier copy: the name was replaced, not added.
  for (const std::string& n : platform::copiasGuardadas(carpeta))
    if (n.starts_with(propio)) return (fs::path(carpeta) / n).string();
  return {};
}

// The running program is copied and the chosen one renamed over it while the server still works,
// so a failure in those steps returns without any stop. Only then does it stop and relaunch. If
// the relaunch fails, it puts the old program back and tries that one; if this fails too, the
// current process opens its server again.
void swapAndRelaunch(App& a, const std::string& elegido) {
  const FinProceso f = fin();
  auto hallado = f.ejecutable();
  if (!hallado.ok()) {
    platform::logLinea("ERROR: no se pudo ubicar el ejecutable actual: " + hallado.error());
    return;
  }
  std::error_code ec;
  std::string actual = *hallado;
  // Resolves links, so that the rename below replaces the real file and not a link pointing to it.
  if (fs::path c = fs::canonical(actual, ec); !ec) actual = c.string();
  const std::string copia = respaldarBinario(a);
  fs::permissions(elegido, fs::perms(0755), fs::perm_options::replace, ec);
  // A rename swaps the name in one step, and the running process keeps its already open image. It
  // also moves the chosen copy out of the versions folder.
  fs::rename(elegido, actual, ec);
  if (ec) {
    platform::logLinea("ERROR al reemplazar el programa: " + ec.message());
    return;
  }
  const std::vector<std::string> args = f.argumentos();
  const bool habiaServidor = pararLimpio(a);
  // Returns only when the process could not be replaced, so everything from here on is the failure
  // path.
  Status st = f.reemplazar(actual, args);
  platform::logLinea("ERROR al relanzar el programa actualizado: " + st.message());
  // The shop must not stay down: the replaced program goes back and starts.
  if (!copia.empty()) {
    // The copy is written beside the target and then renamed, so the program's path never holds a
    // half-written file. The temporary name in the same folder keeps the rename within one file
    // system.
    const std::string tmp = actual + ".tmp";
    fs::copy_file(copia, tmp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::permissions(tmp, fs::perms(0755), fs::perm_options::replace, ec);
    if (!ec) fs::rename(tmp, actual, ec);
    if (ec) {
      platform::logLinea("ERROR al volver a poner el programa reemplazado: " + ec.message());
      fs::remove(tmp, ec);
    } else {
      st = f.reemplazar(actual, args);
      platform::logLinea("ERROR al relanzar el programa reemplazado: " + st.message());
    }
  }
  // Reached when nothing could be relaunched; the old code still in memory goes on serving the
  // shop.
  reabrir(a, habiaServidor);
}

void registrarRutasActualizar(App& a, Router& r) {
  // Only the address is kept and the handlers hold a by reference, so both the router and the app
  // must outlive the server and any delayed task.
  routerDelProceso = &r;
  fijarRefrescoActualizaciones([] { refrescarActualizaciones(); });
  a.versionNueva = textoVersionNueva;

  r.manejar("GET", "/actualizar", [&a](Respuesta& w, Pedido& p, const User& u) {
    ActualizarData d = actualizarData(a);
    Vista v;
    v.set("VersionActual", d.VersionActual).set("Publicada", d.Publicada);
    v.si("Activas", d.Activas).si("SinActivas", !d.Activas);
    if (!d.Checado.empty())
      v.fila("ConChecado")
          .set("Sitio", hostDe(ajustesActualizacion().url))
          .set("Checado", d.Checado);
    if (!d.ErrorConsulta.empty()) v.fila("ConError").set("ErrorConsulta", d.ErrorConsulta);
    // An available version wins over the other states. With none, NuncaConsultado or AlDia appears
    // only if updates are active and the last check left no error, so a failed check is not shown
    // as being up to date.
    if (d.Disponible)
      v.fila("Disponible").set("NuevaVersion", d.NuevaVersion).set("NuevaFecha", d.NuevaFecha);
    else if (d.Activas && d.ErrorConsulta.empty())
      v.si(d.Checado.empty() ? "NuncaConsultado" : "AlDia");
    if (!d.Anteriores.empty()) {
      Vista& c = v.fila("ConAnteriores");
      for (const auto& n : d.Anteriores) c.fila("Anteriores").set("Nombre", n);
    }
    render(a, w, p, &u, {.tpl = "actualizar", .title = "Actualizar", .active = "actualizar"}, v);
  });

  r.manejar("POST", "/actualizar/buscar", [](Respuesta& w, Pedido& p, const User&) {
    const AjustesActualizacion aj = ajustesActualizacion();
    if (!actualizacionesActivas(aj)) return redir(w, p, "/actualizar", "", kSinActualizaciones);
    refrescarActualizaciones(estadoActualizaciones(), aj);
    // The refresh leaves its outcome in the shared state, so the error is read back from there;
    // empty means success.
    const std::string e = estadoActualizaciones().snapshot().error;
    redir(w, p, "/actualizar", e.empty() ? "Verificado." : "", e);
  });

  r.manejar("POST", "/actualizar", [&a](Respuesta& w, Pedido& p, const User&) {
    const AjustesActualizacion aj = ajustesActualizacion();
    if (!actualizacionesActivas(aj)) return redir(w, p, "/actualizar", "", kSinActualizaciones);
    auto rel = publicacionNueva(estadoActualizaciones().snapshot());
    if (!rel) return redir(w, p, "/actualizar", "", "No hay una versión más nueva para instalar.");
    // Fetched before the store is locked, so a slow download does not hold up sales.
    auto ruta = descargar(*rel, aj);
    if (!ruta.ok()) {
      platform::logLinea("actualizar: " + ruta.error());
      return redir(w, p, "/actualizar", "",
                   "No se pudo descargar la actualización: " + errRed(ruta.status(), aj));
    }
    // The inner block releases the write lock right after the backup. It must be free again by the
    // time the delayed task calls pararLimpio, which takes it.
    Status copia;
    {
      EscrituraGuard g(a.s.mu);
      copia = backupNow(a.s, "pre-actualizacion");
    }
    if (!copia.ok()) {
      borrarDescarga(*ruta);
      platform::logLinea("actualizar: " + copia.message());
      return redir(w, p, "/actualizar", "",
                   "No se pudo guardar la copia de tus datos antes de actualizar: " +
                       copia.message() + ". No se instaló nada.");
    }
    const std::string aviso =
        "Actualizando a la versión " + rel->version +
        ". El sistema se reinicia solo en unos segundos: esperá y volvé a cargar la página.";
    echarATodos(a, aviso);
    // Delayed on another thread so the redirect can go out first. Run here, the stop would wait
    // for requests under way, this one among them. The path is captured by value because the
    // handler's locals are gone by then.
    despues(fin().demora, [&a, r = *ruta] { aplicarActualizacion(a, r); });
    redir(w, p, "/actualizar", aviso, "");
  });

  // Does not ask whether updates are active: going back uses only copies saved on this machine.
  r.manejar("POST", "/actualizar/volver", [&a](Respuesta& w, Pedido& p, const User&) {
    const std::string elegido = copiaElegida(carpetaVersiones(a));
    if (elegido.empty())
      return redir(w, p, "/actualizar", "",
                   "No hay ninguna versión anterior guardada para volver.");
    Status copia;
    {
      EscrituraGuard g(a.s.mu);
      copia = backupNow(a.s, "pre-version-anterior");
    }
    if (!copia.ok()) {
      platform::logLinea("volver a la versión anterior: " + copia.message());
      return redir(w, p, "/actualizar", "",
                   "No se pudo guardar la copia de tus datos antes de volver: " + copia.message() +
                       ". No se cambió nada.");
    }
    const std::string aviso =
        "Volviendo a la versión anterior. El sistema se reinicia solo en unos segundos: esperá y "
        "volvé a cargar la página.";
    echarATodos(a, aviso);
    // The chosen path is fixed now, before respaldarBinario adds another copy to the folder;
    // choosing later could pick the very program being replaced.
    despues(fin().demora, [&a, elegido] { swapAndRelaunch(a, elegido); });
    redir(w, p, "/actualizar", aviso, "");
  });
}

}  // namespace tarvelo
