// Where the installer puts things for the account that runs it. It needs no
// root: everything goes under that user's home or the folders its
// environment names.
//
// With ProgramFiles and ProgramData both set, the program folder P is
// $ProgramFiles/Tarvelo and the data folder D is $ProgramData/Tarvelo;
// otherwise P is $XDG_DATA_HOME (or ~/.local/share) + "/tarvelo" and D is the
// program's own dataDir(). The program file E is "tarvelo" in P.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace tarvelo::instalador {

inline constexpr std::string_view kUnidad = "tarvelo.service";
inline constexpr std::string_view kEntrada = "tarvelo.desktop";
inline constexpr std::string_view kDesinstalador = "desinstalar.sh";
inline constexpr std::string_view kIcono = "tarvelo.png";

struct Lugares {
  // P, D and E above
  std::string carpetaPrograma, carpetaDatos, archivoPrograma;
  std::string icono;          // the PNG the shortcuts show, in P
  std::string desinstalador;  // desinstalar.sh in P
  std::string unidad;         // $XDG_CONFIG_HOME/systemd/user/tarvelo.service
  std::string autoarranque;   // $XDG_CONFIG_HOME/autostart/tarvelo.desktop
  std::string menu;           // $XDG_DATA_HOME/applications/tarvelo.desktop
  std::string home;           // $HOME ("" when unset)
  std::string puerto;         // the program's port: KELVO_PUERTO or 8080
};

// The places from the environment. Fails with the Spanish text of the first
// step when P or D cannot be told (no absolute folder) or holds a character
// that a unit file, a desktop entry or a shell text can't carry as it is: a
// quote, a backslash, "%", "$", a backtick or a control character.
Result<Lugares> lugares();

// The reason a folder can't be used, or "" when it can.
std::string caracterRechazado(std::string_view carpeta);

}  // namespace tarvelo::instalador
