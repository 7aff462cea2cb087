// The process log: programa.log in the data folder, one line per event, each
// beginning with the local date and time ("2025/03/14 09:05:01 ").
//
// Until abrirBitacora succeeds (or after it fails) lines go to the standard
// error. Any thread may write; each line is written whole with one write, so
// lines of different threads never mix. Never log a password, a hash or a token.
#pragma once

#include <string>
#include <string_view>

namespace tarvelo::platform {

// Opens (creating, 0644) the file for appending; from then on lines go there.
// False when it cannot be opened: lines keep going to the standard error.
bool abrirBitacora(const std::string& path);
// Back to the standard error (tests).
void cerrarBitacora();

// Writes one line with the date and time prefix; a line end is added.
void logLinea(std::string_view texto);

// The prefix of a line written at this moment: "YYYY/MM/DD HH:MM:SS ".
std::string prefijoBitacora();

}  // namespace tarvelo::platform
