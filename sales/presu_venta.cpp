/*
 * Lets a checkout charge a quote. presuDeVenta looks up the posted number, refuses a quote already
 * sold or rejected, and returns pointers to its rows with the quoted prices and quantities;
 * aceptar later writes the sale into those same rows. The pointers lead into the table's own
 * vector, so no quote row may be added or removed between the two calls.
 */
#include "sales/presu_venta.h"

#include <cmath>

#include "sales/presu.h"
#include "store/candado.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/rows.h"
#include "store/variantes.h"

namespace tarvelo {

namespace {

double leido(std::string_view texto) {
  NumLeido n = leerNum(recorta(texto));
  return n ? n.valor : 0;
}

}  // namespace

std::string presuClave(std::string_view producto, std::string_view variante) {
  return minusculas(recorta(producto)) + "|" + normLabel(variante);
}

bool mismoNum(std::string_view tipeado, std::string_view guardado) {
  return std::fabs(leido(tipeado) - leido(campoAR(recorta(guardado)))) < kCasiCero;
}

const std::string& PresuVenta::descuento() const {
  // The result is a reference, so the case without rows needs a string that outlives the call.
  static const std::string vacio;
  return rows.empty() ? vacio : rows.front()->get("descuento");
}

void PresuVenta::aceptar(std::string_view venta, std::string_view ventaId, const User& u) {
  for (Row* r : rows) {
    r->set("estado", "Aceptado");
    r->set("venta", std::string(venta));
    r->set("venta_id", std::string(ventaId));
    r->set("aceptado_por", u.Usuario);
    r->set("_rev", nextRev(r->get("_rev")));
  }
}

Result<std::optional<PresuVenta>> presuDeVenta(Store& s, std::string_view nroDado) {
  s.mu.AssertWriteHeld();
  Data& d = s.D;
  const std::string nro(recorta(nroDado));
  if (nro.empty()) return std::optional<PresuVenta>();
  const std::vector<size_t> pos = presuPosiciones(d, nro);
  if (pos.empty())
    return Status::NotFound("El presupuesto " + nro +
                            " ya no existe. Tocá Vaciar y armá la venta de nuevo.");
  std::vector<Row>& tabla = d.rowsMut(kTablaPresu);
  const Row& primera = tabla[pos.front()];
  // The first row's state stands for the whole quote, as aceptar writes the same state to every
  // row.
  const std::string& estado = primera.get("estado");
  if (estado == estadoPresu::aceptado)
    return Status::Conflict("El presupuesto " + primera.get("nro") + " ya pasó a venta (venta " +
                            primera.get("venta") +
                            "): un presupuesto se cobra una sola vez. Tocá Vaciar para armar otra "
                            "venta.");
  if (estado == estadoPresu::rechazado)
    return Status::Conflict("El presupuesto " + primera.get("nro") +
                            " está rechazado: no se puede pasar a venta. Si el cliente cambió de "
                            "idea, tocá Copiar en el presupuesto y armá uno nuevo.");
  PresuVenta p;
  p.nro = nro;
  // The state is computed against today, so a quote stored "Pendiente" whose validity has passed
  // still attaches, but with vigente false.
  p.vigente = estadoCalculado(primera, today()) == estadoPresu::pendiente;
  p.rows.reserve(pos.size());
  for (size_t i : pos) {
    Row& r = tabla[i];
    p.rows.push_back(&r);
    const std::string clave = presuClave(r.get("producto"), r.get("variante"));
    // Rows sharing a key overwrite the price but add up the quantity: 2 units at 100 followed by 3
    // at 90 leave a price of 90 and a quantity of 5.
    p.precio[clave] = num(r.get("precio_unit"));
    p.cant[clave] += num(r.get("cantidad"));
  }
  return std::optional<PresuVenta>(std::move(p));
}

}  // namespace tarvelo
