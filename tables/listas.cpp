/*
 * Turns the pickers' names into a script that creates the datalists, and serves it under an
 * address derived from its content. The page asks for the address and the browser then fetches it;
 * both go through the same cached copy, so they agree while the names stand.
 */
#include "tables/listas.h"

#include <fmt/format.h>

#include <functional>

#include "store/candado.h"
#include "store/json_writer.h"
#include "store/registry.h"
#include "tables/form.h"
#include "web/gzip.h"
#include "web/script_version.h"

namespace tarvelo {
namespace {

// Builds the datalists before the script element, in order.
constexpr std::string_view kAntes =
    "(function(L){var D=document,s=D.currentScript,f=D.createDocumentFragment();"
    "Object.keys(L).forEach(function(k){var d=D.createElement('datalist');d.id='dl-'+k;"
    "L[k].forEach(function(v){var o=D.createElement('option');o.value=v;d.appendChild(o);});"
    "f.appendChild(d);});s.parentNode.insertBefore(f,s);})(";

}  // namespace

std::string scriptListas(const Data& d) {
  std::string json;
  JsonWriter w(json, /*indent=*/false);
  w.beginObject();
  for (const auto& [tipo, nombres] : dl(d)) w.stringList(tipo, nombres);
  w.endObject();
  // A writer error discards the partial JSON: the script stays valid and adds no lists.
  if (!w.error().empty()) json = "{}";
  return llamadaConJson(kAntes, json);
}

std::shared_ptr<const ListasScript> listasVigentes(const Store& s) {
  s.mu.AssertReadHeld();
  // The parts named here must cover everything dl() reads, or a change elsewhere would leave an
  // old script in force.
  return s.derivados.obtener<ListasScript>(
      s.mu, "listas",
      {tabla::productos, tabla::variantes, tabla::clientes, tabla::proveedores, kParteConfig},
      [&s] {
        // js comes first: the etag and the compressed copy are both made from it.
        ListasScript l;
        l.js = scriptListas(s.D);
        l.etag = fmt::format("{:016x}", std::hash<std::string>{}(l.js));
        l.gz = gzipDe(l.js);
        return l;
      });
}

std::string direccionListas(const Store& s) {
  s.mu.AssertReadHeld();
  return "/listas/" + listasVigentes(s)->etag + ".js";
}

void listasGet(App& a, Respuesta& w, Pedido& p, const User&) {
  // The shared pointer keeps the script alive after the guard ends, so sending happens without the
  // store lock.
  std::shared_ptr<const ListasScript> l;
  {
    LecturaGuard g(a.s.mu);
    l = listasVigentes(a.s);
  }
  const bool alDia = scriptAlDia(p, l->etag);
  enviarScript(w, p, l->etag, alDia ? nullptr : &l->js, alDia ? nullptr : &l->gz);
}

}  // namespace tarvelo
