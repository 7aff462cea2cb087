// Closing a year: every movement dated up to 31 December of a finished year
// (and of any older year never closed) leaves the live document for the
// archive "cierre-<year>.json" beside datos.json, while the stock of every
// product and variant and the balance of every customer and supplier pass
// into their rows as initial values. The close is checked against a snapshot
// of stock and balances taken before it and undone when anything moved.
//
// A close leaves, in this order on disk: the pre-close backup (never
// rotated), the archive, then datos.json with the close. A crash at any
// moment leaves either the old state (an archive then left behind is an
// orphan the next close of that year sets aside) or the whole new one.
//
// Locks: none taken here. cerrarAnio runs under the caller's write lock and
// ends in the read hold escribirCambio leaves (store/escribir.h): the caller
// changes nothing more and releases it. The other functions taking a Store
// need at least the read lock (respaldo the write lock), and assert it; those
// taking Data read the document given.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/status.h"
#include "store/data.h"
#include "store/store.h"

namespace tarvelo {

// A year that is not one to pick (also the preview's answer to a year that is not a number).
inline constexpr std::string_view kElegiAnioDeLaLista = "Elegí un año de la lista.";

// "%04d-12-31" of the year: the close's cut-off.
std::string hastaDe(int64_t anio);

// The year of the earliest real YYYY-MM-DD fecha of the movement tables; 0 without one.
int64_t primerAnio(const Store& s);

// The years offered for closing, newest first: from the year before now's
// down to the first year with movements (or the year after the last close).
std::vector<int64_t> aniosCerrables(const Store& s, platform::TimePoint now);

// What a close up to hasta would archive.
struct CuentaCierre {
  std::map<std::string, int64_t> porTabla;  // only tables with rows counted
  int64_t total = 0;                        // movement rows and quote lines
  int64_t cambios = 0;                      // change-log entries
};
CuentaCierre contarCierre(const Store& s, std::string_view hasta);

// Ok when the year may be closed, else why not (the first check that applies).
Status puedeCerrar(const Store& s, int64_t anio, platform::TimePoint now);

// Table key (productos, variantes, clientes, proveedores) -> row id -> stock
// or balance.
using FotoSaldos = std::map<std::string, std::map<std::string, double>>;
FotoSaldos fotoSaldos(const Data& d);

// "" when every value of antes agrees with despues within 1e-6; else the
// first disagreement: `clientes "Ana": antes 10, después 12`.
std::string difSaldos(const Data& d, const FotoSaldos& antes, const FotoSaldos& despues);

// A full copy of datos.json as it is on disk into backups/ (made when
// missing) as prefijo-YYYYMMDD-HHMMSS.json, written durably; nothing is
// rotated. Gives the path. Caller holds the write lock.
Result<std::string> respaldo(Store& s, std::string_view prefijo);

// What a successful close made.
struct CierreHecho {
  Cierre cierre;
  // The name an earlier file of the archive's name was set aside under
  // ("cierre-2024-anterior-YYYYMMDD-HHMMSS.json"); "" when there was none.
  std::string apartado;
  std::string respaldo;  // path of the pre-close backup
};

// Closes the year for the user at the moment now. After the final
// write the caller holds the read lock (see above), on failure with the
// close undone and the error's text for the user; a refusal before it leaves
// the write lock, with the document as datos.json holds it.
// tiempos, when given, gets the milliseconds each part took (the benchmark).
using TiemposCierre = std::vector<std::pair<std::string, double>>;
Result<CierreHecho> cerrarAnio(Store& s, int64_t anio, const User& u, platform::TimePoint now,
                               TiemposCierre* tiempos = nullptr);

}  // namespace tarvelo
