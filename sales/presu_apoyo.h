// Loading a stored quote into the sale screen's cart: to edit it or copy it
// (quote mode) or to charge it (sale mode). The quote's rows come from
// presuRows (sales/presu.h).
//
// Locks: none of their own; they read the document given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/json_writer.h"
#include "store/row.h"

namespace tarvelo {

// One quoted line as the cart takes it.
struct PresuItem {
  std::string N, VL;  // product name, variant label ("" for none)
  double Q = 0, P = 0;
};

// A stored quote as the sale screen loads it.
struct PresuCarga {
  std::string Nro;
  std::string Modo;  // "editar", "copiar" or "venta"
  std::vector<PresuItem> Items;
  std::string Cli, Desc;
  std::string Valido;  // the validity date the screen proposes (the screen fills it)
  std::string Vence;   // the stored valido_hasta
  bool Fijo = false;   // prices fixed while in force
};

// The quote of those rows (one quote, in table order) loaded for the mode;
// none for no rows. Quote-wide values come from the first row; Desc is the
// stored discount as form text, empty when it reads 0; Valido is left for the
// screen. Each line takes the catalogue's current spelling of its product (the
// stored name when the product is gone: nothing is dropped) and, in "copiar",
// today's price instead of the quoted one. Fijo only in "venta" for a quote
// still in force (computed "Pendiente" today): its prices are charged as quoted.
std::optional<PresuCarga> presuCarga(const Data& d, const std::vector<const Row*>& filas,
                                     std::string_view modo);

// The record the cart script reads: {"nro","modo","it":[{"n","vl","q","p"}],
// "cli","desc","valido","vence","fijo"}.
void escribirCarga(JsonWriter& w, const PresuCarga& c);

}  // namespace tarvelo
