// Quotes as they are read: the computed state of a quote, the rows of one
// quote, and the grouping of quote rows into one record per quote.
//
// A quote is stored as one row of `presupuestos` per line, the lines sharing
// `nro`; quote-wide values are read from the quote's first row in table
// order. The stored state is "Pendiente", "Aceptado" or "Rechazado"; the state
// shown everywhere is computed against a reference day, so a pending quote
// turns "Vencido" the day after its `valido_hasta` without any write.
//
// Pure functions over the rows given. The callers hold the store lock (read
// or write) while the rows and the pointers handed out are in use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

inline constexpr std::string_view kTablaPresu = "presupuestos";

// The four states of a quote: three stored, "Vencido" only computed.
namespace estadoPresu {
inline constexpr std::string_view pendiente = "Pendiente";
inline constexpr std::string_view vencido = "Vencido";
inline constexpr std::string_view aceptado = "Aceptado";
inline constexpr std::string_view rechazado = "Rechazado";
}  // namespace estadoPresu

// True for the exact texts "Aceptado" and "Rechazado": the quote is closed.
bool presuCerrado(std::string_view estadoGuardado);
// The state of a quote row against dia (YYYY-MM-DD): a stored "Aceptado" or
// "Rechazado" stands; otherwise "Vencido" when valido_hasta is not empty and
// sorts before dia as text; otherwise "Pendiente" (any other stored text too).
std::string_view estadoCalculado(const Row& fila, std::string_view dia);
// The badge class of a computed state ("afavor", "debe", "ok", "sinstock").
std::string_view etiquetaPresu(std::string_view estado);
// One of the four state texts exactly.
bool esEstadoPresu(std::string_view s);

// The rows of the quote numbered nro (trimmed; blank gives none): every
// presupuestos row whose nro equals it exactly, in table order. They are the
// stored rows themselves.
std::vector<const Row*> presuRows(const Data& d, std::string_view nro);
// Their positions in the presupuestos table, for the writers (write lock held).
std::vector<size_t> presuPosiciones(const Data& d, std::string_view nro);

// The VAT condition of a quote's documents: some row carries a non-blank
// _iva and the live settings' company is exactly "Responsable inscripto".
bool presuConIVA(const Config& vivo, const std::vector<const Row*>& rows);

// One line of a quote.
struct PresuRenglon {
  std::string Prod;   // prodTxt: the product, " · " and the variant when there is one
  std::string Cant;   // qtyU of the quantity, " kg" on a kilo line
  double Precio = 0;  // unit price (per kilo on a kilo line)
  bool Kg = false;    // unidad is exactly "kg"
  double Total = 0;   // the line after discount
  double Lista = 0;   // price times quantity, to the cent, before discount
};

// One quote grouped from its rows; quote-wide fields from its first row.
struct PresuFila {
  std::string Nro, Fecha, Valido, Cliente;
  std::string Estado;  // computed against the reference day
  std::string Tag;
  std::string Venta, VentaID, Motivo, Usuario;
  int64_t Cant = 0;  // lines
  double Total = 0;  // sum of the lines' totals, to the cent
  double Desc = 0;   // discount percent of the first row
  std::vector<PresuRenglon> Items;
  std::vector<const Row*> rows;  // the quote's rows, in table order
};

// Groups rows by nro (first appearance starts a quote) against dia; newest
// number first: by the value of nro read as a decimal integer, of any length
// (unreadable counts as 0), ties by the greater text in byte order.
std::vector<PresuFila> presuFilas(const std::vector<const Row*>& rows, std::string_view dia);
std::vector<PresuFila> presuFilas(const std::vector<Row>& rows, std::string_view dia);

}  // namespace tarvelo
