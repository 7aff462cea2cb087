// The executables kept from earlier versions, shared by the installer and the
// program's self-update: the folder "versiones-anteriores" in the data folder.
//
// A kept copy is named "tarvelo-" + the local date and time YYYYMMDD-HHMMSS
// (the installer's form) or "tarvelo-" + version + "-" + date and time (the
// program's form), followed by kSufijoEjecutable. Both forms are ordered by the
// date and time they carry, never by the name as a whole ("tarvelo-2..." would
// otherwise sort after every "tarvelo-1.24-..." whatever the dates), and the
// three newest stay. Names of neither form are left alone and not counted.
// Thread-compatible: one writer of the folder at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/status.h"

namespace tarvelo::platform {

// Ending of an executable's file name on this system (".exe" elsewhere).
inline constexpr std::string_view kSufijoEjecutable = "";
inline constexpr std::string_view kCarpetaVersiones = "versiones-anteriores";
inline constexpr size_t kCopiasQueQuedan = 3;

// The name of a copy made at t; version "" gives the installer's form.
std::string nombreCopia(TimePoint t, std::string_view version);

// The date and time "YYYYMMDD-HHMMSS" a kept copy's name carries; "" when
// the name is of neither form.
std::string fechaDeCopia(std::string_view nombre);

// The kept copies in the folder, newest first (ties by name, greatest first);
// empty when the folder is missing.
std::vector<std::string> copiasGuardadas(const std::string& carpeta);

// Keeps a copy of the file `ejecutable` in datos/versiones-anteriores (made
// 0700 when missing, with any missing parents) named nombreCopia(now(),
// version), mode 0755, replacing a copy of the same name; then podarCopias.
// A missing `ejecutable` keeps nothing and creates nothing (ok). A failure to
// read or write is returned; the pruning's failures are not.
Status guardarCopia(const std::string& datos, const std::string& ejecutable,
                    std::string_view version);

// Deletes the oldest kept copies until three remain.
void podarCopias(const std::string& carpeta);

}  // namespace tarvelo::platform
