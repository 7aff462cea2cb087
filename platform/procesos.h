// Starting other programs: the one starter of the system (the installer's
// tools, the program it installs, the browser opener, the self-update).
//
// A program named without a "/" is looked up on PATH, never in the current
// folder: empty and relative entries of PATH are skipped. Arguments are
// handed over one by one (no shell ever sees them). The child gets the
// default action for every signal and an empty signal mask, whatever this
// process blocks or ignores, and its standard input is /dev/null.
//
// A waited-for tool runs in a process group of its own, so a Ctrl-C meant for
// a terminal front end never reaches it. A detached start gets a new session,
// its standard streams on /dev/null and every descriptor from 3 up closed
// (POCO's sockets are not close-on-exec: the child must not inherit the
// listening port); nobody waits for it, and it is reaped in the background.
//
// Errors are Status values with a Spanish text; a tool that ended with a
// non-zero code fails with "exit status " + code. Thread-safe.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace tarvelo::platform {

// The full path of a program on PATH (absolute entries only), or "". A name
// holding a "/" is given back as it is when it can be run.
std::string buscarEnPath(std::string_view programa);

struct OpcionesEjecutar {
  // When set, the child's standard output is collected here; otherwise it
  // goes to /dev/null. The standard error always goes to /dev/null.
  std::string* salida = nullptr;
};

// Runs the program with the arguments and waits for it to end. Fails when it
// cannot be found or started, ends with a non-zero code ("exit status N") or
// is ended by a signal.
Status ejecutarYEsperar(std::string_view programa, const std::vector<std::string>& args,
                        OpcionesEjecutar op = {});

struct OpcionesSeparado {
  // When this process runs inside a systemd service, start the child through
  // `systemd-run --user --scope`, so that stopping the service does not end
  // it too (the self-update's installer stops the service it came from).
  bool fueraDelServicio = false;
};

// Starts the program detached, as described above, and gives its process id.
// Fails only when it cannot be found or started.
Result<pid_t> iniciarSeparado(std::string_view programa, const std::vector<std::string>& args,
                              OpcionesSeparado op = {});

// The systemd unit this process runs in when it is a service
// ("tarvelo.service"), from <raizSistema()>/proc/self/cgroup; "" otherwise.
std::string servicioPropio();

// Ends every process of this user whose executable is `ejecutable` (by
// /proc/<pid>/exe, also when the file was replaced since it started; never by
// name): SIGTERM, up to `espera` for all of them to end, then SIGKILL to those
// left. This process is never among them. Gives how many were found.
int terminarProcesosDe(const std::string& ejecutable,
                       std::chrono::milliseconds espera = std::chrono::seconds(5));

}  // namespace tarvelo::platform
