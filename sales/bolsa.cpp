/*
 * Opens one bag of a product into its loose product and answers with the figures the cart needs.
 * abrir builds the row, validates it, records what will change, re-costs, adds the row and then
 * reads the new stock and price; bolsaAbrir wraps it in the write lock and the save, while
 * abrirBolsa runs it with no record to undo.
 */
#include "sales/bolsa.h"

#include <cassert>

#include "sales/firma_precio.h"
#include "store/agg.h"
#include "store/bolsas.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/json_writer.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/users.h"
#include "store/validar.h"
#include "store/validar_util.h"
#include "tables/form.h"

namespace tarvelo {

namespace {

constexpr std::string_view kTablaAperturas = "aperturas";
constexpr std::string_view kNotaRapida = "Abierta desde la venta rápida";
constexpr std::string_view kSinPermiso = "No tenés permiso para abrir bolsas.";

AbrirResp rechazo(std::string err) {
  AbrirResp r;
  r.err = std::move(err);
  return r;
}

// undo: where to record what the opening changes, or nullptr.
AbrirResp abrir(Store& s, const User& u, std::string_view bolsa, Deshacer* undo) {
  Data& d = s.D;
  const Table* t = findTable(kTablaAperturas);
  assert(t);
  Row row({{"fecha", today()},
           {"bolsa", std::string(recorta(bolsa))},
           {"cantidad", "1"},
           {"nota", std::string(kNotaRapida)}});
  // One stock pass serves the validation and the re-costing: nothing changes
  // the document between the two.
  const Agg pasada = agg(d);
  Validacion val = validarFila(s.D, *t, row, {.rol = u.Rol, .agg = &pasada});
  if (!val.ok()) return rechazo(val.estado.message());

  if (undo) {
    // Recorded before aplicarApertura, which can move the loose product's cost; a negative index
    // means there is no row to record. For aperturas the length is enough, since the opening adds
    // a row there and edits none.
    long i = indiceSuelto(d, row);
    if (i >= 0) undo->fila(d, "productos", static_cast<size_t>(i));
    undo->largo(d, std::string(kTablaAperturas));
  }
  AbrirResp r;
  r.ok = true;
  r.msg = aplicarApertura(d, row, !rolSinCostos(u.Rol), &pasada);
  stampMov(row, u);
  // Copied now because row is moved into the table on the next line.
  const std::string nombreSuelto = row.get("suelto"), nombreBolsa = row.get("bolsa");
  addRow(d, kTablaAperturas, std::move(row));

  // The earlier pass does not count the new row, so a second one is needed: a bag stock of 5 is
  // answered as 4.
  const Agg despues = agg(d);
  if (const Row* p = val::producto(d, nombreSuelto)) {
    r.suelto = p->get("nombre");
    r.s = stock(despues, *p);
    r.p = price(d.Config, *p);
    r.v = p->get("_rev");
    r.fi = firmaPrecio(r.suelto, r.p);
  }
  if (const Row* b = val::producto(d, nombreBolsa)) {
    r.bolsa = b->get("nombre");
    r.bs = stock(despues, *b);
  }
  if (!val.avisos.empty()) {
    for (const auto& a : val.avisos) r.msg += " " + a;
  }
  return r;
}

}  // namespace

std::string abrirRespJSON(const AbrirResp& r) {
  std::string out;
  JsonWriter w(out, false);
  w.beginObject();
  w.memberBool("ok", r.ok);
  if (!r.msg.empty()) w.member("msg", r.msg);
  if (!r.err.empty()) w.member("err", r.err);
  if (!r.suelto.empty()) w.member("suelto", r.suelto);
  // The figures are written on a refusal too, as zeros or empty texts, so the reader must look at
  // ok first.
  w.memberNum("s", r.s);
  w.memberNum("p", r.p);
  w.member("v", r.v);
  w.member("fi", r.fi);
  if (!r.bolsa.empty()) w.member("bolsa", r.bolsa);
  w.memberNum("bs", r.bs);
  w.endObject();
  return out + "\n";
}

AbrirResp abrirBolsa(Store& s, const User& u, std::string_view bolsa) {
  s.mu.AssertWriteHeld();
  return abrir(s, u, bolsa, nullptr);
}

void bolsaAbrir(App& a, Respuesta& w, Pedido& req, const User& u) {
  auto responder = [&w](const AbrirResp& r) {
    w.texto(200, "application/json; charset=utf-8", abrirRespJSON(r));
  };
  if (!can(u.Rol, kTablaAperturas, accion::add))
    return responder(rechazo(std::string(kSinPermiso)));
  const std::string bolsa = req.form().get("bolsa");
  AbrirResp r;
  {
    EscrituraGuard g(a.s.mu);
    Deshacer undo(a.s.D, a.s.D.Config);
    r = abrir(a.s, u, bolsa, &undo);
    // A failed save replaces the whole answer, so no stock or price of the undone opening reaches
    // the cart.
    if (r.ok)
      if (Status e = escribirCambio(a.s, undo); !e.ok()) r = rechazo(e.message());
  }
  // Sent after the block, so the lock is not held while answering.
  responder(r);
}

}  // namespace tarvelo
