// Loose goods and closed bags: the product rules for goods sold by the kilo
// and the bags that feed them, and the checks of a bag-opening row.
//
// A product is a bag when its trimmed `alimenta` names a product and its
// `contenido_kg` reads above 0. Opening bags (table aperturas) takes whole
// bags out of the bag's stock and puts their kilos into the loose product's.
//
// Locks: none of its own. The functions taking Data read the document they
// are given; only aplicarApertura changes it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/status.h"
#include "store/data.h"
#include "store/row.h"
#include "store/validar.h"

namespace tarvelo {

struct Agg;

// qty of the number, followed by " kg" when kg is set: 1.25 -> "1,25 kg".
std::string qtyU(double cantidad, bool kg);

// The lower-cased nombre of every product sold by the kilo.
std::unordered_set<std::string> kgSet(const Data& d);
// The movement row is in kilos: its unidad is exactly "kg" (so a sale keeps
// its unit after the product stops selling by the kilo), or its producto or
// suelto, lower-cased, is in kg (from kgSet).
bool filaKg(const Row& r, const std::unordered_set<std::string>& kg);

// The products whose trimmed alimenta equals the loose product's name
// ignoring case and whose contenido_kg is above 0, sorted by nombre (antes).
// Pointers into the document, valid while productos is not changed.
std::vector<const Row*> bolsasDe(const Data& d, std::string_view suelto);

// The loose-goods rules of a product row being saved (id: the stored row's,
// empty for a new product): Ok when acceptable, else the refusal.
Status validarSuelto(const Data& d, const Row& producto, std::string_view id);

// The checks of a bag-opening row, with the stock of `agg` (computed here when
// nullptr). On success fills bolsa (stored spelling), suelto, kg and costo_kg;
// a bag short of stock is refused with bloquear_sin_stock on, else warned about.
Validacion validarApertura(const Data& d, Row& apertura, const Agg* agg);

// The index in productos of the loose product that aplicarApertura would
// change (the first whose nombre equals the row's suelto ignoring case); -1
// when none. Callers keep that row to undo the opening.
long indiceSuelto(const Data& d, const Row& apertura);

// The effect of an opening row (validated, not yet added) on its loose
// product: re-costs it by weighted average with the bags' cost per kilo and,
// when the cost moves by half a cent or more, writes costo and a new _rev (no
// change-log entry). Gives "Se abrió ...", with the cost and price sentence
// when conCosto (roles that see costs); "" and no change when the loose
// product no longer exists. stock: a pass taken since the document last
// changed, or nullptr to take one here.
std::string aplicarApertura(Data& d, const Row& apertura, bool conCosto,
                            const Agg* stock = nullptr);

}  // namespace tarvelo
