// Date control of money movements and the per-row rights that follow from it.
//
// Sales, purchases, customer and supplier payments and expenses belong to the
// day they happen: only the administrator stores them with another date or
// changes one of another day; an earlier date needs a written reason (a new one
// on every edit), and every backdated or re-dated save leaves a change-log
// entry. Outside the administrator only today's rows of these tables may be
// edited or deleted, and a cashier only his or her own expenses of today.
//
// Dates are YYYY-MM-DD texts compared as plain text; today comes from today()
// (store/formats.h), so tests pin it with platform::ScopedClock.
//
// Locks: nothing here locks; the functions taking Data read (logFecha
// changes) the document they are given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

struct Table;

// The date-controlled tables, in order: ventas compras cobros pagos gastos.
const std::vector<std::string>& tablasFecha();
bool esTablaFecha(std::string_view tabla);

// The Hasta of the year close with the greatest Anio (the first in Cierres
// when two share it); "" when no year is closed.
std::string cerradoHasta(const Data& d);

// True when the role may touch the row as far as its date goes: admin always,
// rows of other tables always, else only a row whose fecha is exactly today.
bool tocaFecha(std::string_view rol, std::string_view tabla, const Row& row);

// True when the user may edit or delete the stored row: tocaFecha for the
// user's role, and for a cashier only expenses of today whose usuario is the
// cashier's login ignoring case.
bool puedeTocar(const User& u, std::string_view tabla, const Row& row);

// The date rules for saving a row of the table (id: the stored row being
// edited, "" for a new row). A failure refuses the row with its message.
// An accepted date of today or later has its motivo_fecha emptied. Malformed
// dates and dates of a closed year pass here: the validator refuses them.
Status controlFecha(const Data& d, std::string_view tabla, Row& row, std::string_view id,
                    std::string_view rol);

// After a row of the table passed validation: appends one "Fecha de otro día"
// entry for the user when the new fecha is before today or differs from the
// stored version's (antes: nullptr for a new row). Other tables: nothing.
void logFecha(Data& d, const User& u, const Table& t, const Row* antes, const Row& nuevo);

}  // namespace tarvelo
