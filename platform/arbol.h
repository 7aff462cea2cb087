// Copying a folder tree into another through a staging folder, for bringing
// the former program's data over (the program's start-up and the installer).
//
// The whole source tree is first copied into the staging folder (emptied
// first); only a complete copy is moved into the destination, entry by entry
// in name order, with the file named `ultimo` (datos.json) moved last: an
// interrupted move leaves the destination without it, so the next attempt
// starts again, and the files it already moved are identical and skipped.
// A destination file of the same name with other contents is kept, and the
// source's version stays in the staging folder (listed in `apartados`), so
// nothing is overwritten and nothing is lost. Only folders and regular files
// are copied; a link or another kind of entry stops the copy. The source is
// never changed. Not thread-safe over the same folders.
#pragma once

#include <string>
#include <vector>

namespace tarvelo::platform {

struct CopiaPorEtapa {
  bool movido = false;  // `ultimo` reached the destination
  // Why the copy or the move stopped (Spanish, the entry and the system's
  // reason); "" when it went through.
  std::string error;
  // Names (relative to the tree) whose source version stayed in the staging
  // folder because the destination had another file by that name.
  std::vector<std::string> apartados;
};

// Copies origen into etapa, then moves it into destino (created with any
// missing parents when missing). etapa must be on destino's disk (beside it),
// so that each move is a rename. The staging folder is
// removed at the end unless something stayed in it. A copy whose tree holds
// no `ultimo` moves everything and reports movido false.
CopiaPorEtapa copiarPorEtapa(const std::string& origen, const std::string& etapa,
                             const std::string& destino, const std::string& ultimo);

}  // namespace tarvelo::platform
