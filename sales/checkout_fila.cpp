/*
 * Builds the row for one part of a cart line and decides which price is pinned on it. A typed
 * price comes first, then the quote's, then the earlier price the cashier kept; when none applies,
 * precio_unit and the kKeep mark are left unset.
 */
#include "sales/checkout_fila.h"

#include <cmath>

#include "sales/firma_precio.h"
#include "store/agg.h"
#include "store/folding.h"
#include "store/formats.h"

namespace tarvelo {

namespace {

constexpr std::string_view kNota = "Venta rápida";
constexpr std::string_view kMantener = "a";

// Half a cent of slack: 100.004 matches 100, 100.01 does not.
bool cerca(double a, double b) { return std::fabs(a - b) < 0.005; }

void fijar(Row& row, double precio) {
  row.set("precio_unit", fstr(precio));
  row.set(kKeep, "1");
}

}  // namespace

FilaVenta filaVenta(const Data& d, const VentaEnCurso& v, const ItemVenta& it, const Row* producto,
                    const ParteVenta& parte) {
  FilaVenta out;
  Row& row = out.row;
  row.set("nota", std::string(kNota));
  row.set("producto", it.N);
  if (!recorta(it.VL).empty()) row.set("variante", it.VL);
  row.set("cantidad", numAR(parte.q));
  const std::string& desc = parte.presupuestada ? v.descPresu : v.descOtras;
  if (!desc.empty()) row.set("descuento", desc);

  const bool editable = producto && (v.preciosLibres || esServicio(*producto));
  double cotizado = 0;
  bool conPrecioPresu = false;
  if (v.presu) {
    auto f = v.presu->precio.find(presuClave(it.N, it.VL));
    if (f != v.presu->precio.end()) conPrecioPresu = true, cotizado = f->second;
  }
  const bool vigente = v.presu && v.presu->vigente;
  const bool comoPresu = conPrecioPresu && cerca(it.P, cotizado);
  const bool mantiene = it.E == kMantener;

  // A posted price equal to the quoted one is not taken as typed, so it falls through to the
  // quote's branch.
  if (editable && it.P > 0 && !comoPresu) {
    fijar(row, it.P);
  } else if (parte.presupuestada && producto &&
             (vigente || comoPresu || (mantiene && cerca(it.P0, cotizado)))) {
    // When the quote is not vigente, a matching price is not enough: the line must also be kept or
    // editable.
    if (vigente || mantiene || editable) fijar(row, cotizado);
  } else if (!conPrecioPresu && producto && mantiene && it.P0 > 0) {
    const std::string& nombre = producto->get("nombre");
    // The signature is made from name and price together, so a P0 other than the signed one is not
    // pinned.
    if (firmaCoincide(firmaPrecio(nombre, it.P0), it.F0)) {
      fijar(row, it.P0);
    } else {
      double hoy = price(d.Config, *producto);
      if (std::fabs(hoy - it.P0) > kTolPlata)
        out.avisos.push_back("No se pudo mantener el precio de antes de \"" + nombre +
                             "\": se cobró el de ahora (" + money(hoy) + ").");
    }
  }
  return out;
}

}  // namespace tarvelo
