// GET /asistente, the first-run wizard's page, where first-run setup sends the
// new administrator with its greeting in ok and a warning in warn.
//
// Until the wizard is built it shows the home page at this address: the layout
// shows the query's messages, and the top bar marks Inicio as it will for the
// wizard. (A redirect to "/" would do as well for the user; the browser tests'
// setup helper waits for this address.)
#pragma once

#include "store/data.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

void asistenteGet(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
