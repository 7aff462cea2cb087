// What the sale screen asks of the quote store, kept here until the quote
// store exists: looking a quote up by number and loading it into the cart.
// Until then no quote is found, so the screen answers a quote number with
// its "no existe" texts.
//
// Locks: read the document under the caller's store lock (read or write).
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

// A quote loaded into the sale screen's cart.
struct PresuCarga {
  std::string Nro;
  std::string Modo;   // "editar", "copiar" or "venta"
  std::string Vence;  // validity date YYYY-MM-DD
  bool Fijo = false;  // its prices are kept while in force
  std::string Cliente, Desc;
  std::vector<PresuItem> Items;
};

// The rows of the quote with that number, in table order; none for now.
std::vector<const Row*> presuRows(const Data& d, std::string_view nro);
// The quote loaded for the mode; none for now.
std::optional<PresuCarga> presuCarga(const Data& d, std::string_view nro, std::string_view modo);

// The record the cart script reads: {"nro","modo","vence","fijo","cliente",
// "desc","it":[{"n","vl","q","p"}]}.
void escribirCarga(JsonWriter& w, const PresuCarga& c);

}  // namespace tarvelo
