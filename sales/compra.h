// Purchases: the page where a delivery is entered (GET /compra) and its
// recording (POST /compra/guardar), one `compras` row per line under one
// purchase number.
//
// A purchase is recorded at most once per page token (`tok`); a repeated post
// is answered "ya estaba registrada" and writes nothing. When a typed cost is
// far from the product's current one, the first post records nothing and
// brings the page back asking for confirmation (`Conf`, `Pre`).
//
// Locks: compraData runs under the store lock the caller holds (read or
// write). compraGet takes the read lock through the rendering; compraPost
// takes the write lock after parsing its form and holds it through every
// check, the writes and the save, releasing it before it answers. A refusal
// or a failed save leaves the document as it was: a supplier created on the
// way is removed again, and a failed save undoes the rows, the costs they
// moved, the counter and the change-log entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sales/producto_pagina.h"
#include "store/data.h"
#include "store/json_writer.h"
#include "store/store.h"
#include "tables/form.h"
#include "web/app.h"
#include "web/http.h"
#include "web/vista.h"

namespace tarvelo {

// One posted line, texts as typed.
struct CompraItem {
  std::string n, q, c;
};

// The posted purchase, kept for the confirmation round trip.
struct CompraPre {
  std::string Fecha, Proveedor, Medio, Nota, Motivo;
  std::vector<CompraItem> Rows;
  bool CrearProv = false;
  std::string ProvWA, Tok;
};

struct CompraData {
  // nombre ("nombre · label" for a variant), codigo, kg (never for a variant),
  // costo (0 for the roles that don't see costs), stock rounded to 3 decimals,
  // iva (VAT percent when the business is Responsable inscripto); by nombre.
  std::vector<ProductoPagina> Prods;
  bool CanProd = false;  // may add products (wording of the no-products notice)
  std::vector<std::string> Medios;
  std::string Hoy;
  Datalists DL;
  std::string Usuario;
  bool CanCrearProv = false;
  std::vector<std::string> Conf;  // big cost changes to confirm; empty on a first visit
  const CompraPre* Pre = nullptr;
  bool RI = false;
  bool CanFecha = false;  // admin: the date can be chosen
};

// The page data for the user, with Conf and Pre empty. Store lock held by the caller.
CompraData compraData(App& a, const User& u);
CompraData compraData(const Data& d, const User& u);

// The model of the template "compra".
void vistaCompra(const CompraData& c, Vista& v);

// The products as the page's script reads them (keys n, c, k, co, s, i), and
// the posted purchase of a confirmation round trip.
void escribirCProds(JsonWriter& w, const std::vector<ProductoPagina>& prods);
void escribirCompraPre(JsonWriter& w, const CompraPre& p);
std::string cprodsJSON(const std::vector<ProductoPagina>& prods);

// The page: without the "add" right on compras, "/" with "No tenés permiso
// para cargar compras."; else the page under the read lock.
void compraGet(App& a, Respuesta& w, Pedido& r, const User& u);
// Records the posted purchase (or asks to confirm big cost changes).
void compraPost(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
