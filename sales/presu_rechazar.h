// Rejecting a quote, POST /presupuestos/rechazar (form fields nro, motivo):
// "Pendiente" or "Vencido" becomes "Rechazado" on every row of the quote,
// with the reason and who rejected it, one change-log entry, and the whole
// document saved. Final: a rejected quote can only be copied.
//
// Every answer is a 303 redirect with its message. A refusal changes nothing;
// a failed save puts the rows, the change log and Seq back as they were, so
// memory and datos.json agree.
//
// Locks: rechazarPresu needs the store's write lock held by the caller;
// presuRechazar checks the right first, then takes the write lock from the
// lookup to the answer, so two rejections of one quote give one rejection
// and one refusal naming the state.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// Rejects the quote nro (trimmed) for the user with the reason (trimmed).
// kNotFound: no such quote; kConflict: already accepted or rejected (the text
// names the state); the save's own failure with "No se pudo guardar: " in
// front, the document put back as it was before.
Status rechazarPresu(Store& s, const User& u, std::string_view nro, std::string_view motivo);

void presuRechazar(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
