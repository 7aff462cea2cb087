// What the sale screen asks of the quote store that is not built yet: loading
// a quote into the cart. Until it is, no quote loads, so a pending quote's
// number leaves the cart as it is (the quote's own rows come from
// sales/presu.h).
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

// The quote of those rows loaded for the mode; none for now.
std::optional<PresuCarga> presuCarga(const Data& d, const std::vector<const Row*>& filas,
                                     std::string_view modo);

// The record the cart script reads: {"nro","modo","it":[{"n","vl","q","p"}],
// "cli","desc","valido","vence","fijo"}.
void escribirCarga(JsonWriter& w, const PresuCarga& c);

}  // namespace tarvelo
