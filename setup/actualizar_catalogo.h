// The update catalogue: the maker's signed list of releases ("/version.json"
// on the update server), the process-wide state holding its last answer, the
// refresh that fills it, the comparison of version texts, the check of a
// release's signature and the wording of network failures.
//
// The feature is on only when the build names the update server, the two
// probe targets and the maker's key (a Debug build's test switch may supply
// them); otherwise nothing here touches the network.
//
// The state's mutex is held only to copy or replace its three values; no
// other lock is ever taken with it and the refresh takes none. Thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/status.h"

namespace tarvelo {

// This program's member of the catalogue.
inline constexpr std::string_view kPlataforma = "linux_amd64";
// The running version's publication instant (2026-12-21 00:00 UTC).
inline constexpr int64_t kPublicadaVersion = 1797811200;

// A release record of the catalogue.
struct RelEntry {
  std::string version;
  int64_t fecha = 0;  // seconds since 1970-01-01 UTC
  std::string url, sha256, firma;
};
using Releases = std::map<std::string, RelEntry>;

// Where the refresh and the download go, and their limits.
struct AjustesActualizacion {
  std::string url;                  // base address of the update server ("https://host[:port]")
  std::vector<std::string> sondeo;  // the internet probe's two "host:port" targets
  std::string caPem;                // "" trusts the system's store (tests give their CA)
  std::chrono::milliseconds plazo{10000};
  std::chrono::milliseconds plazoSondeo{3000};  // per target
  uint64_t tope = 1u << 20;
  std::chrono::milliseconds plazoDescarga{300000};
  uint64_t topeDescarga = 314572800;
};

// The build's settings (TARVELO_UPDATE_URL, TARVELO_PROBE_URL), or what the
// test switch put in their place.
AjustesActualizacion ajustesActualizacion();
void fijarAjustesActualizacion(AjustesActualizacion a);
// The two "host:port" entries of a probe setting (commas or blanks between).
std::vector<std::string> leerSondeo(std::string_view texto);

// True when the server, both probe targets and the maker's key are all set.
bool actualizacionesActivas(const AjustesActualizacion& a);
inline constexpr std::string_view kSinActualizaciones =
    "Esta instalación no busca actualizaciones.";

// The update state of the process.
struct FotoActualizacion {
  std::optional<Releases> releases;  // none after a failed refresh
  std::string error;                 // the last failure's sentence, "" after a success
  platform::TimePoint checado{};     // end of the last refresh; zero before the first
};
class UpdState {
 public:
  FotoActualizacion snapshot() const;
  void poner(FotoActualizacion f);

 private:
  mutable std::mutex mu_;
  FotoActualizacion f_;
};
UpdState& estadoActualizaciones();

// One refresh of the state from the catalogue (up to the deadline plus both
// probes). Does nothing when the feature is off.
void refrescarActualizaciones(UpdState& st, const AjustesActualizacion& a);
void refrescarActualizaciones();  // the process's state and settings

// Decodes the catalogue: one JSON object of release records of the exact types.
std::optional<Releases> leerCatalogo(std::string_view cuerpo);

// The user's sentence for a failed request (runs the probe), or the error's
// own text for any other failure.
std::string errRed(const Status& e, const AjustesActualizacion& a);
// True when one of the targets opens a TCP connection.
bool hayInternet(const AjustesActualizacion& a);

// True when version a is newer than version b.
bool versionMayor(std::string_view a, std::string_view b);

// The bytes the maker signs for a release; none when a text is not UTF-8.
std::optional<std::string> mensajePublicacion(std::string_view version, int64_t fecha,
                                              std::string_view url, std::string_view sha256);
// True when firma (URL-safe base64, no padding, 86 characters) is the maker's
// Ed25519 signature of the release's message under llave.
bool VerifyRelease(std::string_view llave, std::string_view firma, std::string_view version,
                   int64_t fecha, std::string_view url, std::string_view sha256);

}  // namespace tarvelo
