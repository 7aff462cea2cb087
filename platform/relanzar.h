// What the self-update needs of the process itself: where its executable is,
// the arguments it was started with, a private temporary folder, and the
// replacement of the running image by another program file (execv).
// Thread-safe; no shared state.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"

namespace tarvelo::platform {

// The running executable: <raizSistema()>/proc/self/exe resolved. Reading
// through the link itself (procImagen) works even after the file was replaced.
Result<std::string> ejecutablePropio();
std::string procImagen();

// This process's arguments, its own name excluded (/proc/self/cmdline).
std::vector<std::string> argumentosPropios();

// A new folder prefijo + random part in the system's temporary folder
// ($TMPDIR, else /tmp), mode 0700, readable only by this user.
Result<std::string> carpetaPrivada(const std::string& prefijo);

// Replaces this process by `programa` with `args` (argv[0] = programa): the
// process id stays. Every descriptor from 3 up is closed on exec and the
// signal mask of the calling thread is cleared first. Returns only on failure.
Status reemplazarProceso(const std::string& programa, const std::vector<std::string>& args);

}  // namespace tarvelo::platform
