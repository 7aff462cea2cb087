// The page "Variantes y fotos" of one product: its general photo, its
// attribute names and its variants, with the bulk generation of all
// combinations of two value lists, a variant's own photo and the transfer of
// stock without variant to a variant. The variant model is store/variantes.h;
// the photo store store/fotos.h.
//
// Every change here is all or nothing: each request validates all it will do
// before it changes the document, and a failed save is undone in memory
// (Deshacer), so a refusal or a save error leaves the product, its names and
// its variants as they were.
//
// Locks: varData reads under the caller's store lock (the read side at
// least). generarVariantes, asignarStock and ponerFotoVariante take the store's
// write lock themselves from the product look-up to the save; the photo's
// files are stored before (fotoVariante in variantes_rutas.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/agg.h"
#include "store/data.h"
#include "store/row.h"
#include "store/store.h"

namespace tarvelo {

// One variant as the page shows it.
struct VarFila {
  std::string ID, Rev, Label, V1, V2, Cod;
  double Ini = 0;    // stock_inicial
  double Stock = 0;  // stockVar
  std::string Foto;  // its own photo id, else the product's
  bool Propia = false;
  int64_t Usos = 0;
};

// The model of the template "variantes".
struct VarData {
  std::string ID, Rev, Nombre, Atr1, Atr2, Foto;
  double Precio = 0, Stock = 0, SinVar = 0;
  std::vector<VarFila> Vars;
  std::string Vals1, Vals2;  // the values in use, for the generation form
  std::string NoVar;         // why a service or kilo product has no variants
  bool CanAdd = false, CanEdit = false, CanDel = false, CanFotoProd = false, CanAtr = false;
  std::string Volver;  // this page's own address
};

inline constexpr const char* kNoVarServicio = "Es un servicio: no lleva variantes ni stock.";
inline constexpr const char* kNoVarKilo = "Se vende por kilo: no lleva variantes.";
// More combinations than this in one request are refused before the lock.
inline constexpr int64_t kMaxCombinaciones = 500;

// A typed value list: split at commas, semicolons and line breaks, each piece
// reduced to its words, empty pieces and case-insensitive repeats dropped, the
// order kept.
std::vector<std::string> valoresDe(std::string_view escrito);

// "/variantes/producto?id=" + the id, query-escaped.
std::string direccionVariantes(std::string_view productoId);

// The page's model for the product and the role. Caller holds the store lock.
VarData varData(const Store& s, const Agg& a, const Row& producto, std::string_view rol);

// Where a POST of the page sends the user, with its message.
struct SalidaVariantes {
  std::string url, ok, err;
};

// POST /variantes/generar, after the form was read.
struct PedidoGenerar {
  std::string id, rev, atr1, valores1, atr2, valores2, stock, previo;
};
SalidaVariantes generarVariantes(Store& s, const User& u, const PedidoGenerar& p);

// POST /variantes/asignar: moves stock without variant to a variant.
SalidaVariantes asignarStock(Store& s, const User& u, std::string_view productoId,
                             std::string_view cantidad, std::string_view varianteId);

// POST /variantes/foto once the picture is stored (or quitar asked): the
// row's _foto, _rev and its "Foto" change-log entry. fotoId is "" with quitar.
// tomada tells whether a row now names fotoId.
struct PedidoFoto {
  bool producto = false;  // the product's general photo, else a variant's
  std::string id;         // the product's or the variant's id
  std::string volver;     // the way back (direccionVariantes)
  std::string fotoId;     // the stored photo, "" to remove
};
struct SalidaFoto {
  SalidaVariantes salida;
  bool tomada = false;
};
SalidaFoto ponerFotoVariante(Store& s, const User& u, const PedidoFoto& p);

}  // namespace tarvelo
