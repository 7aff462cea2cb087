// The administrator's page "Actualizar": the installed version, what the
// update catalogue last said and the kept executables; checking the catalogue
// on demand, installing a newer release and going back to a kept executable.
//
// Installing: the release's signature is checked before any byte is fetched;
// the installer is downloaded into a private folder through SHA-256 (300 MiB,
// 300 s at most); then the "pre-actualizacion" backup, under the store's write
// lock only; then everybody is signed out under smu only; two seconds after
// the answer the installer starts with "-auto" outside our service, and the
// program stops cleanly and ends with 0. Going back: the newest kept copy (by
// the date in its name) after the "pre-version-anterior" backup; it takes the
// running file's place and the process becomes it by execv, with the same
// arguments. A relaunch that fails puts the replaced executable back and
// starts it; when that fails too, the server is opened again.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/status.h"
#include "setup/actualizar_catalogo.h"
#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

// The page's record.
struct ActualizarData {
  std::string VersionActual, Publicada, Checado, ErrorConsulta;
  bool Disponible = false;
  std::string NuevaVersion, NuevaFecha;
  std::vector<std::string> Anteriores;  // kept copies, newest first
  bool Activas = false;                 // the build (or the test switch) looks for updates
};
ActualizarData actualizarData(App& a);

// The newer release of this platform in a snapshot, if any.
std::optional<RelEntry> publicacionNueva(const FotoActualizacion& f);
// The banner text for an administrator; "" without a newer release.
std::string textoVersionNueva();

// Downloads a signed release's installer: the path of the file, 0700, alone
// in a new private folder. On any failure nothing is left behind.
Result<std::string> descargar(const RelEntry& rel, const AjustesActualizacion& a);

// The kept copy a roll-back starts: the newest by date of the regular files
// with a kept name; "" when there is none.
std::string copiaElegida(const std::string& carpeta);

// What ends or replaces the process; tests put recorders in its place.
struct FinProceso {
  std::chrono::milliseconds demora{2000};  // between the answer and the start
  std::function<void(int)> salir;
  std::function<Status(const std::string&, const std::vector<std::string>&)> reemplazar;
  std::function<std::vector<std::string>()> argumentos;
  std::function<Result<std::string>()> ejecutable;  // the running file's path
  std::function<std::string()> imagen;              // a readable link to the running image
};
FinProceso finProcesoReal();
void fijarFinProcesoParaPruebas(FinProceso f);  // an empty salir restores the real one
// The delayed starts not yet returned (a test waits for them before its App goes).
int tareasActualizacionEnCurso();

// Starts the downloaded installer and ends the program; returns only when the
// start failed (logged; the program goes on serving).
void aplicarActualizacion(App& a, const std::string& ruta);
// Puts the kept executable in place of the running one and becomes it;
// returns only when that failed (logged; the program serves again).
void swapAndRelaunch(App& a, const std::string& elegido);
// Keeps a copy of the running image in versiones-anteriores; the copy's path,
// "" when none was written.
std::string respaldarBinario(App& a);

// GET /actualizar, POST /actualizar/buscar, POST /actualizar, POST
// /actualizar/volver; also the start-up's refresh and the banner's hook.
void registrarRutasActualizar(App& a, Router& r);

}  // namespace tarvelo
