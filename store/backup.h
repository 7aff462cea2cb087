// Backups of datos.json: the daily copy, named copies before destructive
// operations, and the extra copy into a folder the user chose.
//
// Callers hold the store's write lock (openStore apart, which runs alone).
#pragma once

#include <string>
#include <string_view>

#include "store/result.h"
#include "store/store.h"

namespace tarvelo {

// The day's copy backups/datos-YYYYMMDD.json (once a day, newest 20 kept), then
// the extra copy when the day's one is missing there. Failures are ignored.
void dailyBackup(Store& s);

// Copies datos.json as it is on disk to backups/<prefix>-YYYYMMDD-HHMMSS.json
// (newest 5 per prefix kept). Nothing to copy (no datos.json yet) is success.
// A failed copy is reported: callers about to destroy data must not go on.
Error backupNow(Store& s, std::string_view prefix);

}  // namespace tarvelo
