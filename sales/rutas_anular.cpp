#include "sales/rutas_anular.h"

#include "sales/derechos_venta.h"

namespace tarvelo {

void registrarRutasAnular(App&, Router&) { instalarDerechosVenta(); }

}  // namespace tarvelo
