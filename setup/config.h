// The settings page "Configuración" (GET /config, four tabs), its general form
// (POST /config), the company, VAT and extras forms of its tabs 2 and 3
// (POST /config/empresa, /config/iva, /config/extras) and the download of the
// data file (GET /backup). Administrators only (page key "config").
//
// Locks: configData reads under the caller's read lock (it copies out what the
// page shows; the folder chooser is built after the lock is released). The
// handlers take the store lock themselves: the forms take the write lock from
// before the revision check until their save; the extras form probes a new
// folder before that lock and writes the extra copy after it, so no folder is
// touched while the store lock is held. Every save goes through escribirCambio:
// a failed write is undone in memory and answered "No se pudo guardar: ...".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/carpetas.h"
#include "store/data.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"
#include "web/router.h"

namespace tarvelo {

// The revision message every settings form answers to an older `_rev`.
inline constexpr std::string_view kConfigCambio =
    "La configuración cambió mientras tenías esta pantalla abierta. Recargá para ver lo último.";

// One capped role of the discount inputs.
struct DescRol {
  std::string Rol;     // role key
  std::string Nombre;  // its display name
  std::string Max;     // the effective cap, numAR ("100" = no cap)
};

// The page record of GET /config.
struct ConfigData {
  Config C;
  std::string CGasto, CProd, Conceptos;  // lists joined with "\n"
  std::string SubCat;                    // subcatsTexto
  std::string DataDir;
  std::string LogoURI;  // "data:image/jpeg;base64,..." or ""
  std::vector<std::string> IVAOpts;
  std::string IVADef;  // ivaNorm of iva_def, "21 %" when empty or not valid
  std::vector<std::string> AlicOpts;
  bool TieneDemo = false;
  std::vector<std::string> MediosL;
  CarpetasData Carpetas;  // configData leaves Lista empty: see conCarpetas
  std::vector<DescRol> Desc;
  std::string Billetes;
  int64_t PresuDias = 15;
  int64_t CambioDias = 30;
};

// The record from the store. Caller holds at least the read lock. Carpetas
// gets everything but Lista (the drives are walked without the lock).
ConfigData configData(const Store& s);
// Fills Carpetas.Lista (carpetasCopia of Carpetas.Actual). No lock needed.
void conCarpetas(ConfigData& d);

// The effective discount cap of a role: 100 for admin; else its entry of
// desc_max (of the built-in vendedor 10, cajero 10 when no map is stored);
// missing, negative or 100 and more give 100 (no cap).
double descEfectivo(const Config& c, std::string_view rol);

// The form's `_rev` is exactly the decimal text of the revision.
bool confRevOK(Pedido& r, const Config& c);

void configGet(App& a, Respuesta& w, Pedido& r, const User& u);
void configPost(App& a, Respuesta& w, Pedido& r, const User& u);
void backup(App& a, Respuesta& w, Pedido& r, const User& u);
void configIVA(App& a, Respuesta& w, Pedido& r, const User& u);
void configEmpresa(App& a, Respuesta& w, Pedido& r, const User& u);
void configExtras(App& a, Respuesta& w, Pedido& r, const User& u);
// The company form's answer to a body over its limit, or cut.
void empresaDemasiadoGrande(App& a, Respuesta& w, Pedido& r, const User& u);

// The company form's body limit (6 MiB) and the logo's read limit (4 MiB).
inline constexpr std::size_t kLimiteEmpresa = 6u << 20;
inline constexpr std::size_t kLeerLogo = 4u << 20;

// Binds the six routes above.
void registrarRutasConfig(App& a, Router& r);

}  // namespace tarvelo
