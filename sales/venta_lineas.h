// The rows of one recorded sale, as its receipt and ticket read them.
//
// Reads of the document given (the pointers point into it); the form taking
// the Store asserts its lock, which the caller holds while it uses them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/row.h"
#include "store/store.h"

namespace tarvelo {

struct LineasVenta {
  // The ventas row of the id: the first one with it, the rule every look-up
  // by id follows (only a hand-edited document repeats ids).
  const Row* ancla = nullptr;
  // In table order: the rows with that id and, when the anchor's grupo is not
  // empty, those of the same grupo.
  std::vector<const Row*> lineas;
  // The anchor's nro, or "-" when it has none.
  std::string numero;
};

// None for an empty id or one that no ventas row carries.
std::optional<LineasVenta> lineasDeVenta(const Data& d, std::string_view id);
// The same through the index of ids and grupos kept per revision of ventas
// (store/derivados.h: the caller holds s.mu; appended sales fold in).
std::optional<LineasVenta> lineasDeVenta(const Store& s, std::string_view id);

// Look-ups of ventas rows by position through the index the receipt uses,
// for the return, the void and the exchange. The caller holds s.mu in any
// mode. Under the write lock the kept index may describe the document as the
// hold found it: every position it gives is checked against the row, and the
// rows past the ones it has seen are read, so a writer that appended, edited
// rows in place (keeping their id, grupo and nro) or took its appended rows
// out again looks up again correctly. What it cannot tell is a hold that
// first looked up after appending, then took those rows out and appended
// others with the same ids: look up before changing ventas, as every writer
// here does.
enum class CampoVenta { id, grupo, nro };
// The positions of the rows whose field is exactly valor, in table order.
// An empty grupo or nro matches nothing.
std::vector<size_t> filasDeVentas(const Store& s, CampoVenta campo, std::string_view valor);
// The position of the first row with the id (the row every look-up by id
// takes); none when no row has it.
std::optional<size_t> primeraDeVentas(const Store& s, std::string_view id);
// The lines of a sale, in table order: the rows with the id and, when grupo
// is not empty, those with that grupo.
std::vector<size_t> filasDeLaVenta(const Store& s, std::string_view id, std::string_view grupo);

// The row is sold by the kilo: its unidad is exactly "kg".
bool esLineaKg(const Row& r);

}  // namespace tarvelo
