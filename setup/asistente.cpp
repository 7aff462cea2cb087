#include "setup/asistente.h"

#include "reports/home.h"

namespace tarvelo {

void asistenteGet(App& a, Respuesta& w, Pedido& r, const User& u) { home(a, w, r, u); }

}  // namespace tarvelo
