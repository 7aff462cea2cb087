/*
 * Keeps the one hook record, built empty on first call.
 */
#include "exchange/cierre_servicios.h"

namespace tarvelo {

ServiciosCierre& serviciosCierre() {
  static ServiciosCierre s;
  return s;
}

}  // namespace tarvelo
