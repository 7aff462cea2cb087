// The chooser of the extra backup folder, shown on the settings page's
// "Códigos y copias" tab and in the first-run wizard's copy step, and the
// example path both show in its typed-folder input.
//
// The template "carpetas" (web/templates/carpetas.tpl) draws a CarpetasData:
// include it with vistaCarpetas at a {{>CARPETAS}} marker inside the page's
// form. The radio buttons and the text input are named backup_extra and
// backup_otra (read back with carpetaElegida, store/carpetas.h).
// No store lock is involved: the caller passes the folder it read.
#pragma once

#include <string>
#include <vector>

#include "store/carpetas.h"
#include "web/vista.h"

namespace tarvelo {

struct CarpetasData {
  std::vector<CarpetaCopia> Lista;  // candidate folders
  std::string Actual;               // the folder now stored ("" = none)
  bool Apagar = false;              // offer "No hacer copia extra"
  std::string Ejemplo;              // shown as "Ej: " + Ejemplo in the typed input
  std::string Buscar;               // the address of "🔄 Buscar de nuevo"
};

// The chooser for a stored folder: Lista = carpetasCopia(actual), Actual =
// actual, Ejemplo = ejemploCarpetaCopia(); Apagar and Buscar as given. Walks
// the drives and home folders (no lock held: the caller copied actual out).
CarpetasData carpetasData(const std::string& actual, bool apagar, std::string buscar);

// The example folder on this system: "/media/" + the account running the
// program + "/PENDRIVE/Copias Tarvelo".
std::string ejemploCarpetaCopia();

// Includes the chooser template at the marker (default "CARPETAS") of v.
void vistaCarpetas(Vista& v, const CarpetasData& c, std::string_view marker = "CARPETAS");
// The chooser template's own model (what vistaCarpetas fills in the include).
void llenarCarpetas(Vista& t, const CarpetasData& c);

}  // namespace tarvelo
