// The HTTP side of the record save and delete: body limits, the photo upload
// before the lock, the drafts after it, the redirects.

#include "store/folding.h"
#include "store/fotos.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "tables/borrador.h"
#include "tables/borrar.h"
#include "tables/guardar.h"
#include "web/router.h"
#include "web/sesiones.h"

namespace tarvelo {
namespace {

constexpr const char* kFotoPesadaForm = "La foto es muy pesada (máximo 15 MB). No se guardó nada.";

// Deletes, on the way out, a photo this request stored and nothing took.
struct FotoSobrante {
  const Store& s;
  FotoForm f;
  bool tomada = false;
  ~FotoSobrante() {
    if (f.nueva && !tomada && !f.id.empty()) borrarFoto(s, f.id);
  }
};

// The refusal of a record form whose body is over kLimiteFormFoto or came cut.
void fotoPesada(Respuesta& w, Pedido& r, const User&) {
  const Table* t = findTable(r.param("table"));
  redir(w, r, t ? "/t/" + t->Key : std::string("/"), "", kFotoPesadaForm);
}

}  // namespace

void guardarPost(App& a, Respuesta& w, Pedido& r, const User& u) {
  const std::string tabla = r.param("table");
  const Table* t = findTable(tabla);
  if (!t) return redir(w, r, "/", "", "Sección inexistente.");
  const std::string lista = "/t/" + t->Key;

  // The body's limit (kLimiteFormFoto) was checked by the guard.
  const Campos& form = r.form();

  const std::string id = form.get("id");
  limpiarFotosPend(a);

  FotoSobrante sobra{a.s, {}};
  if (t->Key == tabla::productos && can(u.Rol, t->Key, id.empty() ? "add" : "edit")) {
    const Archivo* parte = nullptr;
    for (const auto& f : r.archivos())
      if (f.campo == "foto") parte = &f;
    if (!parte) {
      std::string fid = form.get("foto_id");
      if (fotoIdValido(fid) && fotoBytes(a.s, fid, true)) sobra.f.id = fid;
    } else if (!parte->datos.empty()) {
      auto g = guardarFotoNueva(a.s, parte->datos);
      if (!g.ok()) {
        std::string dest = id.empty() ? lista : lista + "?edit=" + escaparQuery(id);
        return redir(w, r, dest, "",
                     "No se pudo usar la foto: " + g.error() + ". No se guardó nada.");
      }
      sobra.f.id = g->id;
      sobra.f.nueva = g->nueva;
    }
    sobra.f.quitar = sobra.f.id.empty() && form.get("quitar_foto") == "1";
  }

  SalidaGuardar out = guardarRegistro(a.s, u, tabla, form, sobra.f);
  sobra.tomada = out.fotoTomada;
  if (!out.borrador) {
    if (!out.err.empty()) return redir(w, r, out.url, "", out.err);
    return redirAviso(w, r, out.url, out.ok, out.warn);
  }
  // The store's lock is released: the draft may take the App mutex now.
  const BorradorGuardar& b = *out.borrador;
  std::string tok = guardarBorrador(a, b.id, b.vals, b.conf, r.cookie(kCookieSesion).value_or(""));
  if (!b.tit.empty() || !b.err.empty()) ponerErrorBorrador(a, tok, b.tit, b.err);
  if (sobra.f.nueva && out.fotoTomada) anotarFotoPend(a, sobra.f.id);
  w.redirigir(303, direccionBorrador(out, tok));
}

void del(App& a, Respuesta& w, Pedido& r, const User& u) {
  SalidaBorrar out = borrarRegistro(a.s, u, r.param("table"), r.form());
  redir(w, r, out.url, out.ok, out.err);
}

void registrarRutasGuardar(App& a, Router& r) {
  r.manejar(
      "POST", "/t/{table}/save",
      [&a](Respuesta& w, Pedido& p, const User& u) { guardarPost(a, w, p, u); },
      LimiteCuerpo{.bytes = kLimiteFormFoto, .excedido = fotoPesada});
  r.manejar("POST", "/t/{table}/del",
            [&a](Respuesta& w, Pedido& p, const User& u) { del(a, w, p, u); });
}

}  // namespace tarvelo
