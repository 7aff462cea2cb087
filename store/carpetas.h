// Candidate folders for the extra backup copy, and the test of a folder before
// it is stored in backup_extra.
//
// Proposals are always a sub-folder "Copias Tarvelo" of a place found on this
// computer: the mounted drives (platform/drives.h: pen drives and cards, other
// disks, network folders, a Google Drive disk holding "Mi unidad"), then each
// user's Documents/Documentos, Dropbox, Google Drive and OneDrive folders.
// Finding proposals never fails: what cannot be examined is left out. No store
// lock is involved (the callers pass the configured folder they read).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace tarvelo {

struct CarpetaCopia {
  std::string Ruta;    // the full folder path proposed
  std::string Nombre;  // the label shown for it
  bool operator==(const CarpetaCopia&) const = default;
};

inline constexpr std::string_view kCarpetaCopias = "Copias Tarvelo";

// The proposals for a page: the folder now configured (trimmed) first, as
// "La que usás ahora", then unidadesCopia(); a proposal whose cleaned,
// lower-cased path equals an earlier one's is dropped.
std::vector<CarpetaCopia> carpetasCopia(std::string_view actual);

// The proposals found on this computer (under platform::raizSistema()):
// drives in mount-point order, then users in name order, each user's folders
// in the order Documents, Documentos, Dropbox, Google Drive, OneDrive.
std::vector<CarpetaCopia> unidadesCopia();

// The folder the user chose: the trimmed typed text when not empty, else the
// trimmed picked value.
std::string carpetaElegida(std::string_view escrita, std::string_view elegida);

// The path exists, can be examined and is a folder.
bool esDir(const std::string& path);

// Tests a folder before it is stored: it must be absolute (on this system: it
// starts with "/"), it is created with every missing level (0755; never on the
// system disk in the place of an unplugged drive) and a probe file
// ".prueba-HHMMSS" holding "Tarvelo" is written and deleted. Gives ok, or one
// of the three messages, which the callers place inside their own.
Status probarCarpeta(const std::string& carpeta);

}  // namespace tarvelo
