// The big-shop document that benchmarks share.
//
// A deterministic (fixed seed) document the size of a busy shop after two
// years: about 5,000 products, 2,000 customers, 300 suppliers, 150,000 sale
// lines, about 18,400 other movements spread over the other movement tables, 2,000
// quotes of 1 to 5 lines, and 5,000 change-log entries. Values look like the real ones: Spanish
// names with accents, dates over 2023 and 2024, machine number texts, split
// payments, voided rows. Rows are as the program stores them: every field of
// the table, movements stamped with cargado_en, sale lines with total, profit
// and the kilo unit, purchases with their total, CUITs with a right check
// digit, returns of real sale lines, openings of real bags; the test
// tests/store/bigshop_test.cpp checks that every row passes validation
// unchanged and that saving and opening keeps every row. Building it takes a
// second or two.
#pragma once

#include <cstddef>

#include "store/data.h"

namespace tarvelo::bench {

struct TamanoTienda {
  size_t productos = 5000;
  size_t clientes = 2000;
  size_t proveedores = 300;
  size_t ventas = 150000;
  size_t otrosMovimientos = 20000;
  size_t presupuestos = 2000;  // quotes of 1 to 5 lines each
  size_t cambios = 5000;
};

Data bigShop(const TamanoTienda& t = {});

}  // namespace tarvelo::bench
