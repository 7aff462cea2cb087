#include "setup/asistente.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>

#include "store/candado.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "web/paso_asistente.h"
#include "web/router.h"
#include "web/vista.h"

namespace tarvelo {
namespace {

// A whole number as typed; anything else is 0.
int64_t entero(std::string_view t) {
  t = recorta(t);
  int64_t v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && p == t.data() + t.size() ? v : 0;
}

std::string textoCats(const Rubro& r) {
  if (r.Cats.empty()) return "Arrancás sin categorías: las creás a medida que cargás productos.";
  std::string s = "Categorías: ";
  for (size_t i = 0; i < r.Cats.size(); ++i) s += (i ? ", " : "") + r.Cats[i];
  return s + ".";
}

void vistaPaso1(const AsisData& d, Vista& v) {
  const Empresa& e = d.C.empresa;
  v.set("Negocio", d.C.negocio).set("Margen", qty(d.C.margen));
  for (const Rubro& r : d.Rubros) {
    Vista& f = v.fila("Rubro");
    f.set("Key", r.Key).set("Nombre", r.Nombre).set("Cats", textoCats(r));
    f.si("Sel", r.Key == d.C.rubro);
  }
  v.set("Razon", e.Razon).set("CUIT", e.CUIT).set("Domicilio", e.Domicilio);
  v.set("Tel", e.Tel).set("WhatsApp", e.WhatsApp).set("Email", e.Email);
  for (const char* c : {"Monotributista", "Responsable inscripto", "Exento"}) {
    Vista& f = v.fila("Iva");
    f.set("V", c);
    f.si("Sel", e.IVA == c);
  }
  v.si("SinIva", e.IVA.empty());
  // The page shows the stored logo through its own address, as the layout does.
  if (!d.LogoURI.empty()) v.si("Logo");
}

void vistaPaso2(const AsisData& d, Vista& v, Vista& raiz) {
  v.set("Margen", qty(d.C.margen));
  if (d.Productos > 0)
    v.fila("Hay").set("Texto",
                      fmt::format("Ya tenés {} {}.", d.Productos,
                                  d.Productos == 1 ? "producto cargado" : "productos cargados"));
  if (!d.Grilla.Msg.empty()) {
    Vista& m = v.fila("Msg");
    m.set("Texto", d.Grilla.Msg).set("Clase", d.Grilla.Mal ? "warn" : "ok");
  }
  for (const GrillaFila& g : d.Grilla.Filas) {
    Vista& f = v.fila("Fila");
    f.set("Nombre", g.Nombre).set("Cat", g.Cat).set("Costo", g.Costo);
    f.set("Precio", g.Precio).set("Stock", g.Stock);
    f.si("Kilo", g.Unidad == "Kilo");
    if (!g.Err.empty()) f.fila("Err").set("Err", g.Err);
  }
  v.setInt("MaxFilas", d.MaxFilas);
  if (d.Importa)
    v.si("Importa");
  else
    v.si("NoImporta");
  if (d.Res) {
    const ImpRes& r = *d.Res;
    std::string t = fmt::format("{} productos cargados", r.Nuevos);
    if (r.Saltados) t += fmt::format(" · {} ya existían", r.Saltados);
    if (!r.Errores.empty())
      t += fmt::format(" · {} {} con error (no se cargaron)", r.Errores.size(),
                       r.Errores.size() == 1 ? "fila" : "filas");
    Vista& res = v.fila("Res");
    res.set("Texto", t + ".");
    if (!r.Errores.empty()) {
      Vista& e = res.fila("Errores");
      for (const auto& l : r.Errores) e.fila("Error").set("Linea", l);
    }
  }
  v.set("Seguir", d.Productos > 0 ? "Seguir →" : "Lo hago después →");
  Vista& dls = raiz.incluir("DLS", "dls");
  for (const auto& [tipo, ops] : d.DL) {
    Vista& l = dls.fila("Lista");
    l.set("Tipo", tipo);
    for (const auto& o : ops) l.fila("Op").set("V", o);
  }
}

void vistaAsistente(const AsisData& d, Vista& v) {
  for (int i = 0; i < 3; ++i) {
    Vista& p = v.fila("Pasos");
    p.setInt("N", i + 1).set("Titulo", d.Pasos[static_cast<size_t>(i)]);
    p.set("Marca", d.Hechos[static_cast<size_t>(i)] ? "✓" : std::to_string(i + 1));
    p.set("Clase", i + 1 == d.Paso ? "btn" : "btn sec");
    p.si("Actual", i + 1 == d.Paso);
    p.si("Hecho", d.Hechos[static_cast<size_t>(i)]);
  }
  if (d.Paso == 1) vistaPaso1(d, v.fila("Paso1"));
  if (d.Paso == 2) {
    Vista& p2 = v.fila("Paso2");
    vistaPaso2(d, p2, p2);
  }
  if (d.Paso == 3) {
    Vista& p3 = v.fila("Paso3");
    p3.set("CopiaAuto", d.CopiaAuto);
    vistaCarpetas(p3, d.Carpetas);
  }
}

void mostrar(App& a, Respuesta& w, Pedido& r, const User& u, const AsisData& d,
             std::vector<std::string> avisos) {
  Vista v;
  vistaAsistente(d, v);
  render(a, w, r, &u,
         {.tpl = "asistente",
          .title = "Primeros pasos",
          .active = "asistente",
          .avisos = std::move(avisos)},
         v);
}

void volver(Respuesta& w, const Pedido& r, int paso, std::string_view err) {
  redir(w, r, "/asistente?paso=" + std::to_string(paso), "", err);
}

}  // namespace

int pasoAMostrar(int64_t paso, int64_t guardado) {
  if (paso >= 1 && paso <= 3) return static_cast<int>(paso);
  if (guardado >= 1 && guardado <= 3) return static_cast<int>(guardado);
  return 1;
}

AsisData asistenteData(App& a, int paso, const User& u) {
  AsisData d;
  d.Paso = paso;
  d.Importa = findTable(tabla::productos) && puedeImportar(u.Rol, tabla::productos);
  d.Rubros = listaRubros();
  {
    LecturaGuard g(a.s.mu);
    const Data& D = a.s.D;
    d.C = D.Config;
    const std::vector<Row>& prods = D.rows(tabla::productos);
    d.Productos = static_cast<int>(prods.size());
    const Empresa& e = d.C.empresa;
    d.Hechos[0] =
        d.C.asis_empresa ||
        (d.C.asistente == 0 && (!e.Razon.empty() || !e.CUIT.empty() || !e.Domicilio.empty()));
    for (const Row& p : prods)
      if (p.get("_demo") != "1") {
        d.Hechos[1] = true;
        break;
      }
    d.Hechos[2] = !recorta(d.C.backup_extra).empty();
    d.CopiaAuto = (std::filesystem::path(a.s.dir) / "backups").string();
  }
  if (!d.C.empresa.Logo.empty()) d.LogoURI = "data:image/jpeg;base64," + d.C.empresa.Logo;
  d.DL["pcat"] = d.C.cat_prod;
  d.Grilla.Filas.resize(kFilasGrillaVacia);
  // The drives are walked with no lock held: a hung one holds nobody else.
  if (paso == 3) d.Carpetas = carpetasData(d.C.backup_extra, false, "/asistente?paso=3");
  return d;
}

void siguiente(Respuesta& w, const Pedido& r, int paso, std::string_view msg) {
  if (paso >= 3) return redir(w, r, "/", kListo, "");
  redir(w, r, "/asistente?paso=" + std::to_string(paso + 1), msg, "");
}

Subido leerSubido(Pedido& r, std::string_view campo, std::size_t limite) {
  Subido s;
  for (const Archivo& f : r.archivos()) {
    if (f.campo != campo) continue;
    s.nombre = f.nombre;
    s.datos = f.datos.substr(0, limite);
    s.ok = !s.datos.empty();
    break;
  }
  return s;
}

void paginaPaso2(App& a, Respuesta& w, Pedido& r, const User& u, GrillaData grilla,
                 std::optional<ImpRes> res, std::vector<std::string> avisos) {
  AsisData d = asistenteData(a, 2, u);
  d.Grilla = std::move(grilla);
  d.Res = std::move(res);
  mostrar(a, w, r, u, d, std::move(avisos));
}

void asistenteGet(App& a, Respuesta& w, Pedido& r, const User& u) {
  const int paso = pasoAMostrar(entero(r.query.get("paso")), pasoAsistente(a));
  mostrar(a, w, r, u, asistenteData(a, paso, u), {});
}

void asistenteSaltar(App& a, Respuesta& w, Pedido& r, const User&) {
  const Campos& form = r.form();
  int64_t paso = entero(form.get("paso"));
  if (form.get("todo") == "1") paso = 3;
  if (paso <= 0) paso = 1;
  {
    EscrituraGuard g(a.s.mu);
    Deshacer undo(a.s.D, a.s.D.Config);
    Config& c = a.s.D.Config;
    if (paso < 3) {
      if (c.asistente < paso + 1) c.asistente = paso + 1;
    } else {
      c.asistente = 0;
    }
    ++c.rev;
    if (Status e = escribirCambio(a.s, undo); !e.ok())
      return volver(w, r, static_cast<int>(std::min<int64_t>(paso, 3)), e.message());
  }
  siguiente(w, r, static_cast<int>(std::min<int64_t>(paso, 3)), "");
}

}  // namespace tarvelo
