/*
 * Decides whether a discount typed for a sale may stand. controlDescuento parses the text, takes
 * the role's cap from topeDescuento and, only past that cap, asks descuentoCliente whether the
 * customer already holds that percentage.
 */
#include "store/descuentos.h"

#include <cmath>

#include "store/formats.h"
#include "store/store.h"
#include "store/users.h"
#include "store/validar_util.h"

namespace tarvelo {

double descuentoCliente(const Data& d, std::string_view cliente) {
  if (blanco(cliente)) return 0;
  const Row* c = val::porNombre(d, "clientes", cliente);
  if (!c) return 0;
  double v = num(c->get("descuento"));
  return (v > 0 && v <= 100) ? v : 0;
}
double topeDescuento(const Config& c, std::string_view rol) {
  if (rol == rol::admin) return 100;
  static const std::map<std::string, double> base{{std::string(rol::vendedor), 10},
                                                  {std::string(rol::cajero), 10}};
  // The built-in caps apply only while desc_max has no entries at all: once it lists one role, any
  // other role missing from it gets 100.
  const auto& mapa = c.desc_max.empty() ? base : c.desc_max;
  auto it = mapa.find(std::string(rol));
  if (it == mapa.end()) return 100;
  double v = it->second;
  return (std::isfinite(v) && v >= 0 && v < 100) ? v : 100;
}

Status controlDescuento(const Data& d, std::string_view rol, std::string_view cliente,
                        std::string_view texto) {
  std::string_view t = recorta(texto);
  if (t.empty()) return Status::Ok();
  NumLeido n = leerNum(t);
  if (!n) return Status::Invalid("Descuento %: \"" + std::string(t) + "\" no es un número.");
  if (n.valor < 0) return Status::Invalid("El descuento no puede ser negativo.");
  // With a cap of 10 and a standing discount of 25, typing 10 or 25 passes and 20 is refused;
  // kCasiCero is the slack in both comparisons.
  double tope = topeDescuento(d.Config, rol);
  // A cap of 100 is no cap: the row validator refuses what passes 100.
  if (tope < 100 && n.valor > tope + kCasiCero &&
      std::fabs(n.valor - descuentoCliente(d, cliente)) > kCasiCero)
    return Status::Invalid(
        "Tu usuario puede hacer hasta " + numAR(tope) +
        "% de descuento. Para uno mayor, pedíselo a un administrador o gerente.");
  return Status::Ok();
}
}  // namespace tarvelo
