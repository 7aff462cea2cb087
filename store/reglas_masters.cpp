// The rules of the master tables (productos, clientes, proveedores): unique
// names, and for products the cost, services, attribute names, subcategory,
// whole units and loose goods.
#include <cmath>

#include "store/bolsas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/registry.h"
#include "store/reglas.h"
#include "store/subcat.h"
#include "store/validar_util.h"

namespace tarvelo {
Status reglasMaestras(FilaEnCurso& f) {
  Row& row = f.row;
  const std::string& k = f.t.Key;
  const std::string& nombre = row.get("nombre");
  for (const Row& otro : f.d.rows(k)) {
    if (otro.get("id") == f.id || !mismoNombre(otro.get("nombre"), nombre)) continue;
    if (igualPlegado(otro.get("nombre"), nombre))
      return Status::Invalid("Ya existe un " + f.t.Single + " con ese nombre.");
    return Status::Invalid("Ya existe un " + f.t.Single + " «" + otro.get("nombre") +
                           "»: es el mismo nombre, con o sin tildes. Usá ese.");
  }
  bool producto = k == tabla::productos;
  if (producto) {
    if (!esServicio(row) && blanco(row.get("costo")))
      return Status::Invalid("Costo ($) es obligatorio (en los servicios es opcional).");
    if (esServicio(row)) row.set("vence", "");
  }
  if (k == tabla::clientes && num(row.get("descuento")) > 100)
    return Status::Invalid("El descuento especial no puede pasar de 100%.");
  if (k == tabla::proveedores && !blanco(row.get("plazo"))) {
    double dias = std::round(num(row.get("plazo")));  // halves away from zero
    // 0 is the dialog's "Contado": no term, stored as the empty value.
    if (dias == 0) {
      row.set("plazo", "");
    } else {
      if (dias < 1 || dias > 3650)
        return Status::Invalid(
            "Plazo de pago: escribí una cantidad de días entre 1 y 3650, o dejalo vacío.");
      row.set("plazo", fstr(dias));
    }
  }
  if (!producto) return Status::Ok();

  row.set("atr1", palabras(row.get("atr1")));
  row.set("atr2", palabras(row.get("atr2")));
  if (row.get("atr1").empty() && !row.get("atr2").empty()) {
    row.set("atr1", row.get("atr2"));
    row.set("atr2", "");
  }
  if (Status no = validarSubcat(f.d, row, f.id); !no.ok()) return no;
  Row solo{{"nombre", row.get("nombre")}, {"unidad", row.get("unidad")}, {"tipo", row.get("tipo")}};
  if (Status no = enteroMsg(&solo, "el stock inicial", num(row.get("stock_inicial"))); !no.ok())
    return no;
  if (Status no = enteroMsg(&solo, "el stock mínimo", num(row.get("stock_minimo"))); !no.ok())
    return no;
  return validarSuelto(f.d, row, f.id);
}

}  // namespace tarvelo
