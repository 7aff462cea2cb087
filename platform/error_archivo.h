// The one place where an operating-system error of a file operation becomes
// the text the user reads.
//
// errorArchivo gives a Status whose code follows the cause (a full disk is
// kIo, a read-only disk or a refused permission kDenied, a missing file or
// folder kNotFound, a file held by another program kBusy) and whose text is
// Spanish: what was being done, the file's name without its folder, and the
// cause ("no se pudo escribir datos.json: el disco está lleno"). A temporary
// file is named as the file it becomes (".tmp" dropped). The system's own
// text, the errno and the full path go to programa.log instead, where
// whoever mends the machine reads them. Thread-safe.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace tarvelo::platform {

// The Spanish cause of an errno: "el disco está lleno", "el disco es de solo
// lectura", "no hay permiso para usar ese archivo o carpeta", "no existe el
// archivo o su carpeta", ...; an unknown number reads "error del sistema N".
std::string causaArchivo(int err);

// The code that a caller can test for the errno.
Status::Code codigoArchivo(int err);

// accion is the failed step in Spanish ("no se pudo escribir"); logs the
// details (unless registrar is false: a caller for whom the failure is an
// expected answer, such as a file not there yet) and gives the Status
// described above. err must not be 0.
Status errorArchivo(std::string_view accion, const std::string& path, int err,
                    bool registrar = true);

}  // namespace tarvelo::platform
