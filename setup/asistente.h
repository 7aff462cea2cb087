// "Primeros pasos", the first-run wizard: GET /asistente shows one of its three
// steps (the business, the products, the extra backup folder) and five posts
// save or skip them. Every route is the administrator's (page key "config").
//
// The stored next step is Config::asistente: 1 to 3 while pending, 0 when
// finished (web/paso_asistente.h reads it for the home page). Saving step 1
// moves it to 2 at least, a product made by step 2 to 3 at least, skipping a
// step past it, and step 3 or "Saltear todo" finishes it; the finished value
// is below every step, so a later save makes the wizard pending again.
//
// Every save ends through the store's one write path (store/escribir.h): a
// failed write puts back in memory what the request changed and the page says
// "No se pudo guardar: ...".
//
// Locks: step 1 checks the form and the logo with no lock, then holds the
// write lock from its changes to the save. The grid holds the write lock over
// all its rows and releases it before building the page. The import engine
// locks by itself; the wizard moves the step afterwards under a short write
// lock. Step 3 probes the folder with no lock, takes what the copy needs under
// the write lock without storing the folder, writes the copy with no lock, and
// stores the folder (finishing the wizard) under the lock only after the copy
// was made. The page record is read under the read lock; the folder chooser
// walks the drives with no lock held.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/categorias.h"
#include "exchange/importar.h"
#include "setup/carpetas.h"
#include "store/data.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

inline constexpr int kMaxFilasGrilla = 50;
inline constexpr int kFilasGrillaVacia = 5;
inline constexpr std::size_t kLimiteEmpresa = 6u << 20;  // step 1's body
inline constexpr std::size_t kLimiteLogo = 4u << 20;     // the logo read from it
inline constexpr std::size_t kLimiteProductos = 8u << 20;

inline constexpr std::string_view kListo =
    "¡Listo! Ya podés empezar a vender. Todo lo que cargaste se cambia cuando quieras desde "
    "Configuración.";
inline constexpr std::string_view kLogoGrande = "El logo es demasiado grande (máximo 3 MB).";
inline constexpr std::string_view kFaltaNegocio = "Escribí el nombre de tu negocio.";
inline constexpr std::string_view kMargenMal =
    "Margen de ganancia: escribí un porcentaje, por ejemplo 40 o 35,5.";
inline constexpr std::string_view kEmpresaGuardada = "Datos del negocio guardados.";
inline constexpr std::string_view kGrillaVacia =
    "Completá al menos una fila, con el nombre y el costo.";
inline constexpr std::string_view kNoImporta =
    "Tu usuario no puede importar productos: cargalos de a uno desde Productos.";
inline constexpr std::string_view kArchivoGrande = "El archivo es demasiado grande (máximo 8 MB).";
inline constexpr std::string_view kElegiPlanilla = "Elegí el archivo de Excel con tus productos.";
inline constexpr std::string_view kElegiCarpeta =
    "Elegí dónde querés la copia, o tocá \"Lo hago después\".";

// One line of the quick grid: the typed texts and the row's error.
struct GrillaFila {
  std::string Nombre, Cat, Unidad, Costo, Precio, Stock, Err;
  bool operator==(const GrillaFila&) const = default;
};

struct GrillaData {
  std::vector<GrillaFila> Filas;
  std::string Msg;   // the grid's message
  bool Mal = false;  // the message is a warning, not a confirmation
};

// The page record of the wizard.
struct AsisData {
  int Paso = 1;  // the step shown, 1 to 3
  std::array<std::string, 3> Pasos{"Tu negocio", "Tus productos", "Copia de seguridad"};
  Config C;
  bool Importa = false;
  std::string LogoURI;
  std::optional<ImpRes> Res;
  int Productos = 0;  // product rows, example ones included
  std::string CopiaAuto;
  std::array<bool, 3> Hechos{};
  std::vector<Rubro> Rubros;
  std::map<std::string, std::vector<std::string>> DL;
  GrillaData Grilla;
  int MaxFilas = kMaxFilasGrilla;
  CarpetasData Carpetas;  // filled for step 3 only
};

// The step a visit shows: paso when it is 1, 2 or 3, else the stored step,
// else 1.
int pasoAMostrar(int64_t paso, int64_t guardado);

// The page record of step paso (1 to 3) for user u, read under the read lock;
// for step 3 the chooser is filled afterwards with no lock held.
AsisData asistenteData(App& a, int paso, const User& u);

// What the grid's save did: the rows to show again and the message.
struct ResultadoGrilla {
  int guardados = 0;
  std::vector<GrillaFila> conError;  // in their order, with their texts and errors
  std::vector<std::string> avisos;   // product name + ": " + warning
  std::string fallo;                 // the failed save's "No se pudo guardar: ..."
};

// The grid's rows by position, trimmed, at most kMaxFilasGrilla (as many as
// there are nombre values).
std::vector<GrillaFila> filasGrilla(const Campos& form);

// Saves the grid's rows as new products as user u. Takes the store's write
// lock (the caller holds no store lock). On a failed write nothing stays:
// every non-empty row comes back in conError, with fallo set.
ResultadoGrilla guardarGrilla(Store& s, const User& u, const std::vector<GrillaFila>& filas);

// The grid's message for a result (and whether it is a warning).
GrillaData mensajeGrilla(const ResultadoGrilla& r);

// After step 1 or 2: 303 to the next step with msg as ok; after step 3 (or
// more): 303 to "/" with kListo.
void siguiente(Respuesta& w, const Pedido& r, int paso, std::string_view msg);

// The uploaded file of the field, cut at limite bytes; ok only when at least
// one byte came.
struct Subido {
  std::string datos, nombre;
  bool ok = false;
};
Subido leerSubido(Pedido& r, std::string_view campo, std::size_t limite);

void asistenteGet(App& a, Respuesta& w, Pedido& r, const User& u);
void asistenteEmpresa(App& a, Respuesta& w, Pedido& r, const User& u);
void asistenteGrilla(App& a, Respuesta& w, Pedido& r, const User& u);
void asistenteProductos(App& a, Respuesta& w, Pedido& r, const User& u);
void asistenteCopia(App& a, Respuesta& w, Pedido& r, const User& u);
void asistenteSaltar(App& a, Respuesta& w, Pedido& r, const User& u);

// The answer of a body over its route's limit: step 1's and the import's.
void empresaExcedida(Respuesta& w, Pedido& r, const User& u);
void productosExcedidos(Respuesta& w, Pedido& r, const User& u);

// The step 2 page with the given grid and import result (the grid's and the
// import's answers), with extra warnings.
void paginaPaso2(App& a, Respuesta& w, Pedido& r, const User& u, GrillaData grilla,
                 std::optional<ImpRes> res, std::vector<std::string> avisos);

}  // namespace tarvelo
