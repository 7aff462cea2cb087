// The best sellers of a period: net units sold per product name, best first.
// The sale screen shows them first; the monthly dashboard fills in the rest
// of each entry.
//
// Locks: reads the document; the caller holds the store lock (read or write).
// The Store form keeps the sales' sums per revision of the sales (the returns,
// a short table, are taken off at each call), for one desde: sums from
// another desde replace them (its callers ask from a day that moves on); and
// the products' folded names per revision of the products.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"

namespace tarvelo {

struct Store;

// One entry of a best-seller list.
struct TopP {
  std::string N;      // product name as the sale rows spell it
  double U = 0;       // net units (or kilos) sold in the period
  double Stock = 0;   // left 0 here; the dashboard fills it
  bool Kg = false;    // left false here
  bool Serv = false;  // left false here
};

// Live sales minus live returns with fecha >= desde (text order), summed by
// producto exactly as stored (no folding, no trimming: two spellings count
// apart); names whose net is above 0.000000001 and that a product still has
// (nombre equal ignoring case), highest U first, equal U in the name order
// `antes`, at most limite of them.
std::vector<TopP> masVendidos(const Data& d, std::string_view desde, size_t limite);
std::vector<TopP> masVendidos(const Store& s, std::string_view desde, size_t limite);

// The same over desde <= fecha <= hasta (text order; hasta "" is no end). The
// monthly dashboard lists names no product has any more too (conBorrados).
struct PeriodoVendidos {
  std::string_view desde, hasta;
  bool conBorrados = false;
};
std::vector<TopP> masVendidos(const Data& d, const PeriodoVendidos& p, size_t limite);

}  // namespace tarvelo
