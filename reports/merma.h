// The shrinkage audit (GET /merma) and its downloads (GET /merma/{xlsx,pdf}):
// every loss adjustment with who loaded it, when, why and what it cost, with
// the totals by product and by concept.
//
// Locks: mermaData reads the document given, with no lock of its own; the
// handlers hold the store's read lock until the answer is written.
#pragma once

#include <string>
#include <vector>

#include "exchange/expset.h"
#include "store/data.h"
#include "web/app.h"
#include "web/formato_web.h"
#include "web/http.h"

namespace tarvelo {

struct MermaRow {
  std::string Fecha, Usuario, Producto, Tipo, Concepto;
  double Cant = 0, Valor = 0;
  bool Kg = false;
};

struct MermaTot {
  std::string N;
  double Cant = 0;
  bool Kg = false;
  double Valor = 0;
};

struct MermaData {
  std::string Desde, Hasta;                 // YYYY-MM-DD or "" (no limit)
  std::string Producto, Concepto, Usuario;  // "" = all
  std::vector<MermaRow> Rows;               // newest first
  double Total = 0, TotKg = 0;
  std::vector<MermaTot> PorProd;  // by value, largest first
  std::vector<KV> PorConc;        // by value, largest first
  std::vector<std::string> Productos, Conceptos, Usuarios;
  std::string Qs;  // the filter in effect, keys in alphabetical order
};

// The audit for the query keys desde, hasta, producto, concepto, usuario.
// Neither date key present: this month up to today; a key present but empty:
// no limit on that side. The text filters ignore case; the product filter
// takes every variant of the product.
MermaData mermaData(const Data& d, const Campos& query);
// "Del 01/03/2025 al 31/03/2025", "Desde el ...", "Hasta el ...", "Todas las
// fechas", then " · Producto: x" and so on for the filters set.
std::string subtituloMerma(const MermaData& m);
expSet mermaSet(const MermaData& m);

void merma(App& a, Respuesta& w, Pedido& r, const User& u);
void mermaOut(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
