// Variant helpers: how a variant of a product is labelled and identified,
// how the variants of a product are listed, found and counted, and their stock.
//
// A variant is a row of `variantes` naming its product by name (`producto`)
// with up to two values (`valor1`, `valor2`). Movement rows name it with
// `producto` and `variante` (the label). Two variants, or a variant and a
// movement row, are the same exactly when their identity keys (`vkey`) are
// equal; the key is also how Agg keeps variant movements (VarMov).
//
// Locks: the plain text functions touch no shared data. The functions taking
// Data read the document they are given, with no lock of their own; the
// pointers they return point into it and last while the table is not changed
// (for a live store's document, while the lock it was read under is held).
// None of them changes anything. usosVarianteVigentes asserts the store lock.
// Resolving and validating rows lives in variantes_validar.h.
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

// The trimmed valor1, followed by " / " and the trimmed valor2 when that is
// not empty: "M / Rojo", or "M".
std::string varLabel(const Row& variante);
// A label in comparison form: split at "/", each piece with white space
// collapsed to single spaces and lower-cased, joined with "/": "M  /ROJO" is "m/rojo".
std::string normLabel(std::string_view label);
// The identity key: the product name trimmed and lower-cased, a NUL byte,
// then normLabel of the label.
std::string vkey(std::string_view producto, std::string_view label);
// The item text of a movement row: producto, then " · " and variante when the
// trimmed variante is not blank ("Remera · M / Rojo"); else producto as it is.
std::string prodTxt(const Row& mov);
// True when variant a lists before b: by _orden1, lower-case valor1, _orden2,
// lower-case valor2.
bool ordenVar(const Row& a, const Row& b);

// The variants whose trimmed producto equals the trimmed name ignoring case,
// in table order, then stable-sorted by ordenVar.
std::vector<const Row*> variantesDe(const Data& d, std::string_view producto);
// The first variant, in table order, whose identity key equals vkey(producto, label).
const Row* findVar(const Data& d, std::string_view producto, std::string_view label);
// The first variant whose trimmed codigo equals the trimmed code ignoring
// case; nullptr for an empty code or none.
const Row* varPorCodigo(const Data& d, std::string_view codigo);

// A variant's stock: its stock_inicial plus VarMov at its identity key.
double stockVar(const Agg& a, const Row& variante);
// Its base (store/agg.h), and the same from it.
BaseStock baseStockVar(const Row& variante);
double stockVar(const Agg& a, const BaseStock& b);
// The stock of the named variant of the product when the trimmed label names
// an existing one, else the product's whole stock.
double stockDe(const Data& d, const Agg& a, const Row& producto, std::string_view label);
// The stock not assigned to any variant: the whole stock minus the variants'
// stock. May be negative.
double sinVariante(const Data& d, const Agg& a, const Row& producto);

// How many rows of ventas, compras, ajustes, devoluciones and presupuestos
// (voided ones included) name this variant (same identity key, non-blank variante).
int64_t usosVariante(const Data& d, std::string_view producto, std::string_view label);
// The same answer from an index of variant keys to uses kept for the revision
// of those tables (store/derivados.h) instead of a scan. The caller holds s.mu
// (any mode; asserted).
int64_t usosVarianteVigentes(const Store& s, std::string_view producto, std::string_view label);

}  // namespace tarvelo
