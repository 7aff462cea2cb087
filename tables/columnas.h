// The columns of the list page: which columns a table shows to a role, their
// heads, how each stored value is drawn in a cell, the computed columns of
// products, variants, customers and suppliers, the hiding of columns empty in
// every shown row, and the card columns of narrow screens.
//
// The label and tip tables are built once, on first use, and only read after.
// Everything else is a pure function of its arguments, with no lock of its
// own.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/agg.h"
#include "store/data.h"
#include "store/formats.h"
#include "store/registry.h"
#include "store/row.h"

namespace tarvelo {

// One drawn value.
struct Cell {
  std::string T;          // the text shown
  std::string C;          // style class: "r", "nom", or ""
  std::string Link;       // address the text links to (new tab), or ""
  std::string Tag;        // when set, T is a coloured label of this class
  std::string OtraFecha;  // why a movement carries another day's date
};

// One column head.
struct Head {
  std::string Label, Key, Tip;
  std::string Dir;   // the sort direction when this is the sort column, else ""
  std::string Cls;   // "r", "nom" or ""
  std::string Card;  // "k1", "k" or ""
};

// Labels and tips of the columns that are not fields of their table; "" for
// any other key.
const std::string& etiquetaColumna(std::string_view key);
const std::string& tipColumna(std::string_view key);

// The stored columns of the table for the role, in order: the registry's Cols,
// without costs for the roles that may not see them, with usuario and
// cargado_en for movements and vence for products when any product has one.
std::vector<std::string> columnasDe(const Data& d, const Table& t, std::string_view rol);

// The heads of those columns, then the table's computed heads; Dir set on the
// head whose key is ord.
std::vector<Head> cabezas(const Table& t, const std::vector<std::string>& cols,
                          std::string_view ord, std::string_view dir);

// The cell of one stored column of one row.
Cell cellFor(const Table& t, std::string_view key, const Row& r);

// What the row cells read beyond the row: the settings (prices, minimum
// stock), the aggregate of the store listed, and for variants its products by
// lower-cased name.
struct ContextoCeldas {
  const Config& cfg;
  const Agg& agg;
  std::unordered_map<std::string, const Row*> productos;  // only filled for variantes
};
// Fills productos for the variants list (first product of each lower-cased name).
void indexarProductos(ContextoCeldas& cx, const Data& d);

// The cells of one shown row: every column, then the computed ones. kg: the
// row's quantity is in kilos. For customers and suppliers *saldo gets the
// balance rounded to cents.
std::vector<Cell> celdasFila(const ContextoCeldas& cx, const Table& t,
                             const std::vector<std::string>& cols, const Row& r, bool kg,
                             double* saldo);

// A customer's (debt minus collections) or supplier's (debt minus payments) balance.
double saldoDe(const Agg& a, std::string_view tabla, std::string_view nombre);
// "DEBE"/"DEBO", "A FAVOR" or "Al día" for that balance.
std::string estadoSaldo(std::string_view tabla, double s);

// Removes the columns whose cells are blank (no text, tag or link) in every
// row; with no rows nothing changes.
void ocultarVacias(std::vector<Head>& heads, std::vector<std::vector<Cell>*>& filas);

// Marks the card columns: the table's Tarjeta, else the first three heads.
void marcarTarjeta(const Table& t, std::vector<Head>& heads);

}  // namespace tarvelo
