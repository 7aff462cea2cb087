// The pages of the bulk price increase: the form with its preview (GET) and
// the confirmation (POST), which writes the "pre-aumento" backup first.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "catalogue/aumento.h"
#include "catalogue/rutas.h"
#include "store/backup.h"
#include "store/candado.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/subcat.h"
#include "web/app.h"
#include "web/router.h"

namespace tarvelo {
namespace {

constexpr const char* kAumentar = "/productos/aumentar";

// Fills the form and, when items is not null, the preview. Null means that no preview was asked
// for, while an empty list means that no product matched, which has its own message. valor is the
// text as typed, so the box shows what the user wrote.
void vistaAumento(const AumentoParams& p, std::string_view valor,
                  const std::vector<std::string>& cats, const std::vector<AumentoItem>* items,
                  Vista& v) {
  v.set("Valor", valor);
  v.fila("Cat").set("V", "").set("T", "Todos los productos").si("Sel", p.Cat.empty());
  for (const std::string& c : cats)
    v.fila("Cat").set("V", c).set("T", c).si("Sel", !p.Cat.empty() && igualPlegado(c, p.Cat));
  v.si("AfectaCosto", p.Afecta != "precio").si("AfectaPrecio", p.Afecta == "precio");
  v.si("ModoPct", p.Modo != "monto").si("ModoMonto", p.Modo == "monto");
  if (!items) return;
  Vista& pv = v.fila("Vista");
  pv.set("Desc", p.descripcion(false));
  int64_t cambian = 0, afuera = 0;
  for (const AumentoItem& it : *items) (it.Fuera ? afuera : cambian)++;
  pv.setInt("Cambian", cambian);
  if (afuera > 0) pv.fila("Afuera").setInt("N", afuera);
  if (items->empty()) {
    pv.si("SinItems");
    return;
  }
  Vista& t = pv.fila("ConItems");
  // The confirmation carries the parameters again, because the POST rebuilds the plan from them.
  t.set("Cat", p.Cat).set("Afecta", p.Afecta).set("Modo", p.Modo).set("Valor", valor);
  for (const AumentoItem& it : *items) {
    Vista& f = t.fila("Item");
    f.set("ID", it.ID).set("Nombre", it.Nombre).set("Cat", it.Cat).set("Nota", it.Nota);
    // Only a product that changes gets the row with ID and Rev, the two values that the
    // confirmation reads back.
    if (it.Fuera)
      f.si("Queda");
    else
      f.fila("Cambia").set("ID", it.ID).set("Rev", it.Rev).set("Nombre", it.Nombre);
    f.si("Gris", it.Fuera);
    f.setNum("CostoAntes", it.CostoAntes).setNum("PrecioAntes", it.PrecioAntes);
    // Differences within kCasiCero count as equal. The two figures are judged apart, because a
    // product with a manual price gets a new cost and keeps its price.
    const bool costoOtro = std::fabs(it.CostoDesp - it.CostoAntes) > kCasiCero;
    const bool precioOtro = std::fabs(it.PrecioDesp - it.PrecioAntes) > kCasiCero;
    (costoOtro ? f.fila("CostoNuevo") : f.fila("CostoIgual")).setNum("V", it.CostoDesp);
    (precioOtro ? f.fila("PrecioNuevo") : f.fila("PrecioIgual")).setNum("V", it.PrecioDesp);
  }
  // With nothing to change aplicarAumento would refuse the post, so no confirmation is offered.
  t.si("Confirmar", cambian > 0);
}

}  // namespace

void aumentoGet(App& a, Respuesta& w, Pedido& r, const User& u) {
  const AumentoLeido leido = aumentoParams(r.query);
  const bool ver = r.query.get("ver") == "1";
  // Without ver=1 the refusal is ignored: a first visit brings no valor, which would count as an
  // empty amount.
  if (ver && !leido.st.ok()) return redir(w, r, kAumentar, "", leido.st.message());
  Vista v;
  {
    // The read lock ends with this block, before render, so producing the page does not hold back
    // writers.
    LecturaGuard g(a.s.mu);
    std::vector<AumentoItem> items;
    if (ver) {
      items = planAumento(a.s, leido.p);
      // Products that change come first; the stable partition keeps the name order within each
      // group.
      std::stable_partition(items.begin(), items.end(),
                            [](const AumentoItem& it) { return !it.Fuera; });
    }
    v.setNum("Redondeo", a.s.D.Config.redondeo);
    vistaAumento(leido.p, r.query.get("valor"), catsProd(a.s.D), ver ? &items : nullptr, v);
  }
  render(a, w, r, &u, {.tpl = "aumento", .title = "Aumentar precios", .active = "aumento"}, v);
}

namespace {

std::string productosTxt(int n) { return n == 1 ? "1 producto" : qty(n) + " productos"; }

void aumentoPost(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Campos& f = r.form();
  const AumentoLeido leido = aumentoParams(f);
  if (!leido.st.ok()) return redir(w, r, kAumentar, "", leido.st.message());
  const AumentoParams& p = leido.p;
  std::set<std::string> marcados;
  std::map<std::string, std::string> revs;
  for (const std::string& id : f.all("id")) {
    marcados.insert(id);
    revs.emplace(id, f.get("rev_" + id));
  }
  // Failures that call for another look return to this same preview, which is rebuilt from current
  // data.
  const std::string previa = std::string(kAumentar) + "?" + aumentoQS(p, true);
  Result<int> hechos = 0;
  std::string errGuardar;
  {
    // One write lock spans the backup, the change and the save, so the backup holds exactly the
    // prices being replaced and no other change slips in between.
    EscrituraGuard g(a.s.mu);
    // Runs before anything is touched, so a failed backup can leave with no undoing.
    if (Status b = backupNow(a.s, "pre-aumento"); !b.ok())
      return redir(w, r, previa, "",
                   "No se cambió ningún precio: no se pudo hacer la copia de seguridad de "
                   "antes del aumento (" +
                       b.message() + ").");
    // Has to exist before the change, since aplicarAumento records each row in it and
    // escribirCambio needs those records if the save fails.
    Deshacer undo(a.s.D, a.s.D.Config);
    hechos = aplicarAumento(a.s, p, revs, u, marcados, undo);
    if (hechos.ok()) {
      if (Status e = escribirCambio(a.s, undo, kNoSePudoGuardarArchivo); !e.ok())
        errGuardar = e.message();
    }
  }
  // A refused plan goes back to the preview with its parameters, a failed save to the blank form.
  if (!hechos.ok()) return redir(w, r, previa, "", hechos.error());
  if (!errGuardar.empty()) return redir(w, r, kAumentar, "", errGuardar);
  redir(w, r, "/t/productos",
        "Listo: se actualizaron " + productosTxt(*hechos) + ". " + p.descripcion(true) +
            " Quedó anotado en el Registro de cambios.",
        "");
}

}  // namespace

void registrarRutasAumento(App& a, Router& r) {
  // The handlers hold a by reference, so the App must outlive the router's use of them.
  r.manejar("GET", kAumentar,
            [&a](Respuesta& w, Pedido& p, const User& u) { aumentoGet(a, w, p, u); });
  r.manejar("POST", kAumentar,
            [&a](Respuesta& w, Pedido& p, const User& u) { aumentoPost(a, w, p, u); });
}

}  // namespace tarvelo
