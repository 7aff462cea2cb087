#include "sales/derechos_venta.h"

#include <cstdint>

#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/users.h"
#include "tables/lista.h"

namespace tarvelo {

bool deHoy(const Row& r) {
  const std::string hoy = today();
  return r.get("fecha") == hoy || r.get("cargado_en").starts_with(hoy);
}

bool puedeAnular(const User& u, std::string_view tabla, const Row& r) {
  if (u.Rol == rol::admin) return true;
  if (tabla == tabla::compras) return u.Rol == rol::gerente || deHoy(r);
  if ((tabla == tabla::ventas || tabla == tabla::cobros || tabla == tabla::pagos ||
       tabla == tabla::gastos) &&
      r.get("fecha") != today())
    return false;
  if (u.Rol == rol::vendedor || u.Rol == rol::cajero) return igualFold(r.get("usuario"), u.Usuario);
  return true;
}

bool puedeDevolver(std::string_view rolKey, const Row& linea) {
  return rolKey == rol::admin || rolKey == rol::gerente || linea.get("fecha") == today();
}

bool puedeCambiar(const User& u, const Row& venta, const Config& c) {
  if (!can(u.Rol, "ventas", "add")) return false;
  if (!recorta(venta.get("anulada")).empty()) return false;
  if (u.Rol == rol::admin || u.Rol == rol::gerente) return true;
  int64_t dias = c.cambio_dias > 0 ? c.cambio_dias : 30;
  return venta.get("fecha") >= sumarDias(today(), -dias);
}

void instalarDerechosVenta() {
  ServiciosLista& sv = serviciosLista();
  sv.puedeAnular = puedeAnular;
  sv.puedeDevolver = puedeDevolver;
  sv.puedeCambiar = puedeCambiar;
}

}  // namespace tarvelo
