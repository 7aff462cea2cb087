// The rules of a sale line: quantity and discount limits, the current account,
// the price and cost frozen at the moment of the sale, total and profit, the
// below-cost warning and the stock check.
#include "store/bolsas.h"
#include "store/descuentos.h"
#include "store/formats.h"
#include "store/reglas.h"
#include "store/users.h"
#include "store/validar_util.h"
#include "store/variantes.h"

namespace tarvelo {

Status reglasVentas(FilaEnCurso& f) {
  Row& row = f.row;
  const Data& d = f.d;
  double q = num(row.get("cantidad"));
  if (q <= 0) return Status::Invalid("La cantidad tiene que ser mayor a 0.");
  const Row* p = val::producto(d, row.get("producto"));
  if (Status no = enteroMsg(p, "la cantidad", q); !no.ok()) return no;
  if (num(row.get("descuento")) > 100)
    return Status::Invalid("El descuento no puede pasar de 100%.");
  if (esCuentaCorriente(d.Config, row.get("medio")) && blanco(row.get("cliente")))
    return Status::Invalid("Para vender en cuenta corriente tenés que elegir el cliente.");
  if (!p) return Status::Ok();  // the field check has already refused an unknown product

  if (!f.keepPrecios && blanco(row.get("descuento"))) {
    double dc = descuentoCliente(d, row.get("cliente"));
    if (dc > 0) row.set("descuento", fstr(dc));
  }
  bool kg = esKg(p);
  if (kg)
    row.set("unidad", "kg");
  else
    row.erase("unidad");
  if (!f.keepPrecios || num(row.get("precio_unit")) <= 0)
    row.set("precio_unit", fstr(price(d.Config, *p)));
  if (!f.keepPrecios || num(row.get("costo_unit")) <= 0)
    row.set("costo_unit", fstr(num(p->get("costo"))));

  double precio = num(row.get("precio_unit"));
  double costo = num(row.get("costo_unit"));
  double desc = num(row.get("descuento"));
  double total = (precio * q) * (1 - desc / 100);
  row.set("total", fstr(total));
  row.set("ganancia", fstr(total - costo * q));

  const std::string& nombre = p->get("nombre");
  if (costo > 0 && precio < costo) {
    if (rolSinCostos(f.rol))
      f.avisos.push_back("Ojo: vendiste \"" + nombre + "\" por debajo de su costo.");
    else
      f.avisos.push_back("Ojo: vendiste \"" + nombre + "\" a " + money(precio) +
                         ", por debajo de su costo (" + money(costo) + ").");
  }
  if (esServicio(*p)) return Status::Ok();

  const std::string& variante = row.get("variante");
  double hay = stockDe(d, f.agg(), *p, variante);
  if (!f.id.empty()) {
    std::string clave = normLabel(variante);
    for (const Row& v : d.rows("ventas"))
      if (v.get("id") == f.id && igualPlegado(v.get("producto"), nombre) &&
          normLabel(v.get("variante")) == clave)
        hay += num(v.get("cantidad"));
  }
  std::string etiqueta = nombre;
  if (!blanco(variante)) etiqueta += " · " + variante;
  if (hay >= q - kCasiCero) return Status::Ok();
  if (d.Config.bloquear_sin_stock && !f.sinBloqueo) {
    std::string m = "No hay stock suficiente de \"" + etiqueta + "\": quedan " + qtyU(hay, kg) +
                    " y querés vender " + qtyU(q, kg) + ".";
    if (kg && !bolsasDe(d, nombre).empty())
      m += " Para completar esta venta tenés que abrir una bolsa.";
    else
      m += " Cargá la compra o hacé un ajuste de stock.";
    return Status::Invalid(std::move(m));
  }
  if (kg)
    f.avisos.push_back("Ojo: de \"" + nombre + "\" quedaban " + qtyU(hay, true) + " y vendiste " +
                       qtyU(q, true) +
                       ". El stock quedó en negativo: abrí una bolsa para corregirlo.");
  else
    f.avisos.push_back("Ojo: de \"" + etiqueta + "\" quedaban " + qty(hay) +
                       " unidades y vendiste " + qty(q) + ". El stock quedó en negativo.");
  return Status::Ok();
}

}  // namespace tarvelo
