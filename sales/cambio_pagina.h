// The exchange page: GET /ventas/cambiar?id=...[&item=...] shows what the
// customer can still bring back of a sale and what can be taken instead, with
// a preview of the money difference worked out by the same rule as the post
// (sales/cambio_post.h).
//
// Locks: cambioData runs under the store lock the caller holds (the read lock
// is enough). cambioGet takes the read lock and keeps it through the rendering.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sales/producto_pagina.h"
#include "store/data.h"
#include "store/json_writer.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"
#include "web/vista.h"

namespace tarvelo {

// A sale line that can still be brought back (JSON keys in the comments).
struct CambioTrae {
  std::string ID;      // id: the sale line's id
  std::string Prod;    // prod: producto, " · " and the variant when there is one
  std::string Base;    // base: producto
  bool Kg = false;     // kg: unidad is exactly "kg"
  double Disp = 0;     // disp: what is left to bring back
  double Cant = 0;     // cant: what was sold
  double PU = 0;       // pu: precio_unit
  double Desc = 0;     // desc: descuento percent
  bool Elegi = false;  // elegi: preselected
};

struct CambioData {
  std::string ID, Nro, Fecha, Cliente, Pago;
  std::vector<CambioTrae> Trae;
  // What can be taken: nombre ("nombre · label" for a variant), base (the
  // product's nombre), codigo, precio (the product's today), kg, stock rounded
  // to 3 decimals, servicio; by nombre.
  std::vector<ProductoPagina> Prods;
  std::vector<std::string> Medios;
  std::string MedioDef, CC;
  double Desc = 0;
  bool PlataOK = false;
  int64_t Dias = 30;
};

// The page data for the opened sale row (which the user may exchange) and the
// line to preselect (item, may be empty).
CambioData cambioData(const Data& d, const User& u, const Row& abierta, std::string_view item);
// The same with the sale's lines found through the index kept per revision of
// ventas and the stock from the kept aggregate (the caller holds s.mu).
CambioData cambioData(const Store& s, const User& u, const Row& abierta, std::string_view item);

// The lists the page script reads.
void escribirTrae(JsonWriter& w, const std::vector<CambioTrae>& trae);
void escribirCamProds(JsonWriter& w, const std::vector<ProductoPagina>& prods);

// The model of the template "cambio".
void vistaCambio(const CambioData& c, Vista& v);

// The page: 403 without the right to add sales, 404 for an unknown sale line,
// the sales list with the reason when the sale may not be exchanged.
void cambioGet(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
