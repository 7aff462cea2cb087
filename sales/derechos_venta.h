// Who may void, return and exchange which movement rows. The list pages ask
// these through serviciosLista() (instalarDerechosVenta fills it); the void,
// the return and the exchange ask them directly before changing anything.
//
// All of them read the clock (today) and the rows given, nothing else: no
// lock of their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

// The row counts as today's: fecha is today, or cargado_en begins with today
// (a purchase dated earlier but entered today).
bool deHoy(const Row& r);

// May the user void this row of the table (key: ventas, compras, cobros,
// pagos, gastos)? Admins always; purchases for managers, else when today's;
// money rows only when dated today, and sellers and cashiers only their own.
bool puedeAnular(const User& u, std::string_view tabla, const Row& r);

// May a user of the role return goods of this sale line? Admins and managers
// always; the others only a line dated today, however it was paid.
bool puedeDevolver(std::string_view rol, const Row& linea);

// The exchange window in days: cambio_dias, 30 when that is 0 or less.
int64_t diasCambio(const Config& c);

// May the user exchange goods of this sale line? Roles that may add sales, on
// a live line; sellers and cashiers only within the window (a line dated
// exactly that many days ago still passes; any stored window length is safe),
// administrators and managers always.
bool puedeCambiar(const User& u, const Row& venta, const Config& c);

// Ok when the user may exchange the sale line now; else why not: invalid for
// a voided line, denied beyond the window.
Status cambioNoSe(const Config& c, const User& u, const Row& venta);

// Hands the three list rights to the list pages. Start-up calls it before
// serving.
void instalarDerechosVenta();

}  // namespace tarvelo
