// The HTTP side of the variant page: the page itself, the form readers of its
// three POSTs, and the photo upload before the lock.
#include <set>
#include <string>

#include "catalogue/rutas.h"
#include "catalogue/variantes.h"
#include "store/candado.h"
#include "store/formats.h"
#include "store/fotos.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/validar_util.h"
#include "tables/borrador.h"
#include "web/app.h"
#include "web/router.h"

namespace tarvelo {
namespace {

constexpr const char* kProductos = "/t/productos";
// The body of a photo upload: the 15 MB picture and the form around it.
constexpr std::size_t kLimiteFotoVariante = 16u << 20;
constexpr const char* kFotoPesadaVar = "La foto es muy pesada (máximo 15 MB).";

// Turns the model into the template's nested sections, adding a row for a section only where it
// applies. Rights and state are decided here, so a button the role may not use gets no row.
void vistaVariantes(const VarData& v, Vista& out) {
  out.set("ID", v.ID).set("Rev", v.Rev).set("Nombre", v.Nombre).set("Foto", v.Foto);
  out.setNum("Precio", v.Precio).setNum("Stock", v.Stock);
  const bool conFoto = fotoIdValido(v.Foto);
  out.si("ConFoto", conFoto).si("SinFoto", !conFoto);
  out.si("CanFotoProd", v.CanFotoProd).si("SinFotoProd", !v.CanFotoProd);
  // No variants yet but stock on hand: the case in which generarVariantes may want an answer in
  // previo, so the page is told beforehand, with the amount.
  const bool preguntar = v.Vars.empty() && v.SinVar > 0;
  out.setJson("Datos", [&](JsonWriter& w) {
    w.beginObject();
    w.memberBool("preguntar", preguntar);
    w.member("sinVar", qty(v.SinVar));
    w.endObject();
  });
  // A service or kilo product gets its explanation and none of the variant sections.
  if (!v.NoVar.empty()) {
    out.fila("NoVar").set("Texto", v.NoVar);
    return;
  }
  Vista& c = out.fila("ConVar");
  c.set("Nombre", v.Nombre);
  if (v.CanAdd) {
    Vista& g = c.fila("CanAdd");
    g.set("ID", v.ID).set("Rev", v.Rev).set("Atr1", v.Atr1).set("Atr2", v.Atr2);
    g.set("Vals1", v.Vals1).set("Vals2", v.Vals2);
    g.set("Titulo", v.Vars.empty() ? "Cargar variantes (talles, colores...)" : "Agregar variantes");
    g.si("Abierto", v.Vars.empty()).si("EligeAtr", v.CanAtr).si("AtrFijo", !v.CanAtr);
  }
  // Without variants the page ends at the generation form, which was marked open above for this
  // case.
  if (v.Vars.empty()) return;
  Vista& t = c.fila("ConVariantes");
  t.setInt("N", static_cast<int64_t>(v.Vars.size()));
  // Amounts within 0.0005 of zero count as rounding residue, so 0.0003 is not shown. A negative
  // amount such as -2 is shown here, but the transfer below needs a positive one.
  if (v.SinVar > 0.0005 || v.SinVar < -0.0005) t.fila("Sin").setNum("SinVar", v.SinVar);
  // Passing stock changes the product's row and the variant's, so both edit rights are needed, the
  // same pair asignarStock checks.
  if (v.CanAtr && v.CanEdit && v.SinVar > 0.0005) {
    Vista& p = t.fila("Pasar");
    p.set("ID", v.ID).setNum("SinVar", v.SinVar);
    for (const VarFila& f : v.Vars) p.fila("Opc").set("VID", f.ID).set("Label", f.Label);
  }
  for (const VarFila& f : v.Vars) {
    Vista& r = t.fila("Var");
    r.set("VID", f.ID).set("Label", f.Label).set("Cod", f.Cod);
    r.setNum("Ini", f.Ini);
    (f.Stock <= 0 ? r.fila("Agotada") : r.fila("Hay")).setNum("Stock", f.Stock);
    // f.Foto may be the product's photo; LaGeneral marks that case.
    if (fotoIdValido(f.Foto)) {
      r.fila("ConMini").set("Foto", f.Foto).si("LaGeneral", !f.Propia);
    } else {
      r.si("SinMini");
    }
    if (v.CanEdit) {
      Vista& e = r.fila("Editar");
      e.set("VID", f.ID).set("PID", v.ID).set("Volver", v.Volver);
      e.set("FotoTxt", f.Propia ? "Cambiar foto" : "Foto propia");
      // Only a variant with a photo of its own gets this section; a borrowed one belongs to the
      // product.
      if (f.Propia) e.fila("Propia").set("VID", f.ID).set("PID", v.ID);
    }
    // Deletion is offered only while Usos is 0.
    if (v.CanDel && f.Usos == 0)
      r.fila("Borrar")
          .set("VID", f.ID)
          .set("Rev", f.Rev)
          .set("Volver", v.Volver)
          .set("Label", f.Label);
  }
}

void variantesGet(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (!can(u.Rol, tabla::variantes, accion::view))
    return redir(w, r, kProductos, "", "No tenés permiso para ver las variantes.");
  Vista v;
  std::string titulo;
  {
    // p points into the store's rows, so the model and the view are filled inside the lock. v and
    // titulo are declared outside because render runs after its release.
    LecturaGuard g(a.s.mu);
    const Row* p = val::porId(a.s.D, tabla::productos, r.query.get("id"));
    if (!p) return redir(w, r, kProductos, "", "Ese producto ya no existe.");
    const auto ag = aggVigente(a.s);
    VarData d = varData(a.s, *ag, *p, u.Rol);
    titulo = "Variantes y fotos — " + d.Nombre;
    vistaVariantes(d, v);
  }
  render(a, w, r, &u, {.tpl = "variantes", .title = titulo, .active = "productos"}, v);
}

void variantesGenerar(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Campos& f = r.form();
  PedidoGenerar p{.id = f.get("id"),
                  .rev = f.get("_rev"),
                  .atr1 = f.get("atr1"),
                  .valores1 = f.get("valores1"),
                  .atr2 = f.get("atr2"),
                  .valores2 = f.get("valores2"),
                  .stock = f.get("stock"),
                  .previo = f.get("previo")};
  SalidaVariantes s = generarVariantes(a.s, u, p);
  // The answer to the POST is a redirect with the message, so reloading the page that follows does
  // not send the form again.
  redir(w, r, s.url, s.ok, s.err);
}

void variantesAsignar(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Campos& f = r.form();
  SalidaVariantes s = asignarStock(a.s, u, f.get("id"), f.get("cantidad"), f.get("variante"));
  redir(w, r, s.url, s.ok, s.err);
}

// A photo this request stored new that no row took: its files go, unless a
// row, a pending photo or a draft names it by now (the photo store's rule).
void soltarFotoNueva(App& a, const std::string& id) {
  const std::set<std::string> espera = fotosEnEspera(a);  // smu first, alone
  // Held through the deletion: a writer needs the lock exclusively, so no row can take the photo
  // between the test and borrarFoto.
  LecturaGuard g(a.s.mu);
  const std::string k = fotoClave(id);
  // The waiting set is searched for the id both as given and as its key; the rows in use are
  // searched by key.
  if (espera.count(id) || espera.count(k) || fotosEnUso(a.s.D).count(k)) return;
  borrarFoto(a.s, k);
}

// The right is checked before the upload is stored, the files are stored before the write lock is
// taken, and the row is changed last. A slow picture thus does not hold up the store's other
// users.
void variantesFoto(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Campos& f = r.form();
  const bool producto = f.get("tipo") == "producto";
  const std::string volver = direccionVariantes(f.get("producto"));
  if (!can(u.Rol, producto ? tabla::productos : tabla::variantes, accion::edit))
    return redir(w, r, volver, "", "No tenés permiso para cambiar fotos.");
  PedidoFoto p{.producto = producto, .id = f.get("id"), .volver = volver, .fotoId = ""};
  bool nueva = false;
  // With quitar the upload is skipped and fotoId stays empty, which ponerFotoVariante reads as a
  // removal.
  if (f.get("quitar") != "1") {
    const Archivo* parte = nullptr;
    // The loop does not stop at a match, so with several parts named "foto" the last one counts.
    for (const auto& x : r.archivos())
      if (x.campo == "foto") parte = &x;
    if (!parte) return redir(w, r, volver, "", "Elegí una foto (JPG o PNG).");
    if (parte->datos.empty()) return redir(w, r, volver, "", "No se pudo leer la foto.");
    auto g = guardarFotoNueva(a.s, parte->datos);
    if (!g.ok()) return redir(w, r, volver, "", "No se pudo guardar la foto: " + g.error() + ".");
    p.fotoId = g->id;
    nueva = g->nueva;
  }
  SalidaFoto s = ponerFotoVariante(a.s, u, p);
  // Only files this request created are candidates for removal. A picture that was already stored
  // has nueva false and stays, even if the row change failed.
  if (nueva && !s.tomada) soltarFotoNueva(a, p.fotoId);
  redir(w, r, s.salida.url, s.salida.ok, s.salida.err);
}

}  // namespace

void registrarRutasVariantes(App& a, Router& r) {
  r.manejar("GET", "/variantes/producto",
            [&a](Respuesta& w, Pedido& p, const User& u) { variantesGet(a, w, p, u); });
  r.manejar("POST", "/variantes/generar",
            [&a](Respuesta& w, Pedido& p, const User& u) { variantesGenerar(a, w, p, u); });
  // The one route here with a body limit of its own, 16u << 20 = 16,777,216 bytes. A larger body
  // goes to excedido, which sends the user to the product list with the message.
  r.manejar(
      "POST", "/variantes/foto",
      [&a](Respuesta& w, Pedido& p, const User& u) { variantesFoto(a, w, p, u); },
      LimiteCuerpo{.bytes = kLimiteFotoVariante,
                   .excedido = [](Respuesta& w, Pedido& p, const User&) {
                     redir(w, p, kProductos, "", kFotoPesadaVar);
                   }});
  r.manejar("POST", "/variantes/asignar",
            [&a](Respuesta& w, Pedido& p, const User& u) { variantesAsignar(a, w, p, u); });
}

}  // namespace tarvelo
