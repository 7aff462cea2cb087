// The texts of the files the installer writes for other programs: the
// systemd user unit, the desktop entries and the uninstaller. P and D hold
// none of the characters lugares() refuses, so quoting them is enough in each
// format: double quotes in ExecStart and Exec lines, single quotes in sh.
#pragma once

#include <string>
#include <string_view>

#include "installer/lugares.h"

namespace tarvelo::instalador {

// The unit: ExecStart "E" -servidor -datos "D", restarted on failure,
// wanted by default.target.
std::string textoUnidad(const Lugares& l);

// The shortcut: Exec "E" -abrir, Path P, Icon the PNG in P.
std::string textoAcceso(const Lugares& l);

// The autostart entry used without a user service manager: Exec "E"
// -servidor -datos "D".
std::string textoAutoarranque(const Lugares& l);

// desinstalar.sh (POSIX sh): shows the two lines and waits for Enter, stops
// and disables the unit, ends E's processes (this user's, by
// /proc/<pid>/exe), removes the unit, autostart and desktop entries
// (`escritorio` is the one on the desktop, "" when none was made), then P,
// only when it is absolute and ends in "/Tarvelo" or "/tarvelo". D is never
// touched.
std::string textoDesinstalador(const Lugares& l, const std::string& escritorio);

// s as one single-quoted sh word ("'" written as '\'').
std::string comillasSh(std::string_view s);

}  // namespace tarvelo::instalador
