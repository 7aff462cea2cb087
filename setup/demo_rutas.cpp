/*
 * Deletes the example business from the settings page. The handler checks the role and the typed
 * word; borrarDemoDatos then does everything under one write lock: it refuses if real movements
 * use example data, makes a backup, erases the rows, tidies the categories and saves. Registering
 * the route also passes seedDemo to fijarCargaEjemplo.
 */
#include "setup/demo_rutas.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "catalogue/categorias.h"
#include "setup/demo.h"
#include "setup/restaurar.h"
#include "store/backup.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/users.h"
#include "web/primer_admin.h"

namespace tarvelo {

namespace {

constexpr std::string_view kConfig = "/config";

bool entre(const std::vector<std::string>& lista, std::string_view x) {
  for (const std::string& e : lista)
    if (igualPlegado(e, x)) return true;
  return false;
}

}  // namespace

// Must run after the example rows are gone, because subcatEnUso looks at the rows that are left.
void ordenarCatsDemo(Data& d) {
  Config& c = d.Config;
  std::vector<std::string> candidatas;
  const Rubro* rubro = rubroDe(c.rubro);
  // A category that also belongs to the shop's own rubro isn't a candidate; without a known rubro
  // all of cat_demo is.
  for (const std::string& cat : c.cat_demo)
    if (!rubro || !entre(rubro->Cats, cat)) candidatas.push_back(cat);
  if (!candidatas.empty()) {
    std::erase_if(c.sub_cat, [&](const auto& kv) {
      return entre(c.cat_demo, kv.first) && !subcatEnUso(d, kv.first);
    });
    sacarCats(d, candidatas);
    ++c.rev;
  }
  // Cleared even when nothing was removed, so a second run finds no categories to treat.
  c.cat_demo.clear();
}

Result<int64_t> borrarDemoDatos(Store& s) {
  EscrituraGuard g(s.mu);
  std::vector<std::string> enUso = demoEnUso(s.D);
  if (!enUso.empty()) {
    std::string nombres;
    // Names at most five, to keep the message short.
    for (size_t i = 0; i < enUso.size() && i < 5; ++i) nombres += (i ? ", " : "") + enUso[i];
    return Status::Invalid(
        "No se puede borrar: hay movimientos reales cargados sobre datos de ejemplo (" + nombres +
        "). Anulá esos movimientos primero (lo anulado se borra junto con los datos de "
        "ejemplo).");
  }
  // Taken before the first change; if the copy fails, nothing is deleted.
  if (Status b = backupNow(s, "pre-borrado-demo"); !b.ok())
    return Status::Io(
        "No se borró nada: no se pudo guardar antes una copia de los datos actuales (" +
        b.message() + ").");
  Deshacer undo(s.D, s.D.Config);
  // Example rows can be in whichever table, so the undo covers them all.
  for (const auto& [k, rows] : s.D.Tables) undo.tabla(s.D, k);
  const int64_t n = borrarDatosDemo(s.D);
  ordenarCatsDemo(s.D);
  if (Status e = escribirCambio(s, undo); !e.ok()) return e;
  return n;
}

void borrarDemoPost(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (u.Rol != rol::admin)
    return redir(w, r, kConfig, "", "Solo un administrador puede borrar los datos de ejemplo.");
  if (!confirmado(r.form().get("confirmo"), "BORRAR"))
    return redir(w, r, kConfig, "",
                 "Para borrar los datos de ejemplo escribí BORRAR en el casillero.");
  Result<int64_t> n = borrarDemoDatos(a.s);
  if (!n.ok()) return redir(w, r, kConfig, "", n.error());
  redir(w, r, kConfig,
        fmt::format("Se borraron los datos de ejemplo ({} en total, entre productos, clientes, "
                    "ventas y demás). Se guardó una copia previa, por si hace falta.",
                    *n),
        "");
}

void registrarRutasDemo(App& a, Router& r) {
  fijarCargaEjemplo(seedDemo);
  r.manejar("POST", "/config/borrar-demo",
            [&a](Respuesta& w, Pedido& p, const User& u) { borrarDemoPost(a, w, p, u); });
}

}  // namespace tarvelo
