#include "sales/venta_pantalla.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "sales/firma_precio.h"
#include "sales/paga_con.h"
#include "sales/presu.h"
#include "sales/token_pagina.h"
#include "store/candado.h"
#include "store/descuentos.h"
#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/fotos.h"
#include "store/mas_vendidos.h"
#include "store/permisos.h"
#include "store/users.h"
#include "store/variantes.h"
#include "web/errores.h"
#include "web/router.h"

namespace tarvelo {
namespace {

constexpr size_t kTopVendidos = 16;
constexpr int kDiasVendidos = 30;
constexpr int64_t kPresuDiasBase = 15;

double seisDecimales(double v) {
  if (!std::isfinite(v)) return 0;
  return std::round(v * 1e6) / 1e6;  // std::round: half away from zero
}

void llenarAjustes(VentaData& v, const Config& c, const User& u, const ConsultaVenta& q) {
  const std::string& r = u.Rol;
  v.CanProd = can(r, "productos", accion::add);
  v.Medios = mediosOK(c);
  v.CC = c.cuenta_corriente;
  v.Comp = q.c;
  v.PrecioEditable = preciosLibres(c, r);
  v.CanFecha = r == rol::admin;
  v.Hoy = today();
  v.TicketOn = !c.ticket_ancho.empty();
  v.TicketAncho = c.ticket_ancho;
  v.TicketAuto = c.ticket_auto;
  v.Bloquear = c.bloquear_sin_stock;
  v.CanAbrir = can(r, "aperturas", accion::add);
  v.Usuario = u.Usuario;
  v.CanCrearCli = can(r, "clientes", accion::add);
  if (tokenValido(q.hecho)) v.Hecho = q.hecho;
  v.Billetes = billetesVuelto(c);
  v.Msg = q.ok.value_or("");
  v.Err = q.err;
  v.Avisos = q.warn;
  if (q.ok) v.Vuelto = std::max(0.0, num(q.vu));
  v.DescMax = topeDescuento(c, r);
}

// The quote number of a query value, trimmed.
std::string numero(std::string_view s) { return std::string(recorta(s)); }

std::string estadoDe(const std::vector<const Row*>& filas) {
  return filas.empty() ? "" : filas.front()->get("estado");
}

void modoPresupuesto(VentaData& v, const Data& d, const ConsultaVenta& q) {
  v.Presu = true;
  v.Titulo = "Nuevo presupuesto";
  v.Comp.clear();
  v.Hecho.clear();
  int64_t dias = d.config.presu_dias < 1 ? kPresuDiasBase : d.config.presu_dias;
  v.Valido = sumarDias(v.Hoy, dias);
  if (std::string nro = numero(q.editar); !nro.empty()) {
    auto filas = presuRows(d, nro);
    std::string estado = estadoDe(filas);
    if (filas.empty()) {
      v.Err = "El presupuesto " + nro + " no existe.";
    } else if (estado == "Aceptado" || estado == "Rechazado") {
      v.Err = "El presupuesto " + nro + " ya está " + minusculas(estado) +
              ": no se puede cambiar. Para armar uno igual, tocá Copiar en el presupuesto.";
    } else if ((v.Carga = presuCarga(d, filas, "editar"))) {
      v.Titulo = "Editar presupuesto " + nro;
      const std::string& hasta = filas.front()->get("valido_hasta");
      v.Carga->Valido = hasta < v.Hoy ? v.Valido : hasta;
    }
  } else if (std::string nro = numero(q.copiar); !nro.empty()) {
    auto filas = presuRows(d, nro);
    if (filas.empty()) {
      v.Err = "El presupuesto " + nro + " no existe.";
    } else {
      v.Carga = presuCarga(d, filas, "copiar");
      if (v.Carga) v.Carga->Valido = v.Valido;
    }
  }
}

void presuAVenta(VentaData& v, const Data& d, const ConsultaVenta& q) {
  std::string nro = numero(q.presu);
  if (nro.empty()) return;
  auto filas = presuRows(d, nro);
  std::string estado = estadoDe(filas);
  if (filas.empty())
    v.Err = "Ese presupuesto no existe.";
  else if (estado == "Aceptado")
    v.Err = "El presupuesto " + nro + " ya pasó a venta (venta " + filas.front()->get("venta") +
            "): un presupuesto se cobra una sola vez.";
  else if (estado == "Rechazado")
    v.Err = "El presupuesto " + nro +
            " está rechazado: no se puede pasar a venta. Si el cliente cambió de idea, tocá "
            "Copiar en el presupuesto y armá uno nuevo.";
  else
    v.Carga = presuCarga(d, filas, "venta");
}

using BolsasPorSuelto = std::unordered_map<std::string, std::vector<const Row*>>;

// The bags of every loose product at once (what bolsasDe gives for each), by
// the folded trimmed loose product's name.
BolsasPorSuelto bolsasPorSuelto(const Data& d) {
  BolsasPorSuelto out;
  for (const Row& p : d.rows("productos")) {
    std::string_view alimenta = recorta(p.get("alimenta"));
    if (!alimenta.empty() && num(p.get("contenido_kg")) > 0) out[claveFold(alimenta)].push_back(&p);
  }
  for (auto& [k, l] : out)
    std::sort(l.begin(), l.end(),
              [](const Row* x, const Row* y) { return antes(x->get("nombre"), y->get("nombre")); });
  return out;
}

QProd entradaProducto(const Data& d, const Agg& a, const Row& p, bool conCosto,
                      const BolsasPorSuelto& bolsas) {
  QProd q;
  q.N = p.get("nombre");
  q.C = p.get("codigo");
  q.P = price(d.config, p);
  q.S = seisDecimales(stock(a, p));
  q.Co = conCosto ? num(p.get("costo")) : 0;
  q.Fi = firmaPrecio(q.N, q.P);
  q.Serv = esServicio(p);
  q.Rev = p.get("_rev");
  q.K = esKg(p);
  if (auto it = q.K ? bolsas.find(claveFold(recorta(q.N))) : bolsas.end(); it != bolsas.end())
    for (const Row* b : it->second)
      q.B.push_back(QBolsa{.N = b->get("nombre"),
                           .Kg = num(b->get("contenido_kg")),
                           .S = seisDecimales(stock(a, *b))});
  q.F = fotoURL(p.get("_foto"), true);
  std::string_view cat = recorta(p.get("categoria"));
  q.Ca = cat.empty() ? std::string(kSinCategoria) : std::string(cat);
  return q;
}

void ordenarCategorias(std::vector<std::string>& cats) {
  std::stable_sort(cats.begin(), cats.end(), [](const std::string& x, const std::string& y) {
    bool sx = x == kSinCategoria, sy = y == kSinCategoria;
    if (sx != sy) return sy;
    return antes(x, y);
  });
  if (cats.size() == 1) cats.clear();
}

// The variants of every product at once, by the folded trimmed product name,
// each list in table order then ordenVar (as variantesDe gives them).
std::unordered_map<std::string, std::vector<const Row*>> variantesPorProducto(const Data& d) {
  std::unordered_map<std::string, std::vector<const Row*>> out;
  for (const Row& v : d.rows("variantes")) out[claveFold(recorta(v.get("producto")))].push_back(&v);
  for (auto& [k, l] : out)
    std::stable_sort(l.begin(), l.end(),
                     [](const Row* x, const Row* y) { return ordenVar(*x, *y); });
  return out;
}

void agregarVariantes(VentaData& v, const Data& d, const Agg& a) {
  auto porProducto = variantesPorProducto(d);
  if (porProducto.empty()) return;
  std::unordered_map<std::string, const Row*> productos;  // first row of each folded name
  for (const Row& p : d.rows("productos")) productos.emplace(claveFold(p.get("nombre")), &p);
  const size_t n = v.Prods.size();
  for (size_t i = 0; i < n; ++i) {
    auto pit = productos.find(claveFold(v.Prods[i].N));
    if (pit == productos.end()) continue;
    auto vit = porProducto.find(claveFold(recorta(v.Prods[i].N)));
    if (vit == porProducto.end()) continue;
    for (const Row* var : vit->second) {
      QProd e = v.Prods[i];
      e.C = var->get("codigo");
      e.VL = varLabel(*var);
      e.VP = static_cast<int>(i) + 1;
      e.S = seisDecimales(stockVar(a, *var));
      e.F = fotoURL(fotoDeVariante(*var, pit->second), true);
      e.B.clear();
      e.K = false;
      e.NV = 0;
      v.Prods.push_back(std::move(e));
      ++v.Prods[i].NV;
    }
  }
}

void agregarClientes(VentaData& v, const Data& d) {
  auto& cli = v.DL["cli"];
  std::unordered_set<std::string> vistos;  // the first customer of a name decides its discount
  for (const Row& c : d.rows("clientes")) {
    const std::string& nombre = c.get("nombre");
    cli.push_back(nombre);
    if (!vistos.insert(claveFold(nombre)).second) continue;
    double desc = num(c.get("descuento"));
    if (desc > 0 && desc <= 100 && !recorta(nombre).empty())
      v.CliDesc.emplace(minusculas(nombre), desc);
  }
  std::sort(cli.begin(), cli.end());
}

}  // namespace

ConsultaVenta consultaVenta(const Pedido& r) {
  ConsultaVenta q;
  q.c = r.query.get("c");
  q.hecho = r.query.get("hecho");
  if (r.query.has("ok")) q.ok = r.query.get("ok");
  q.err = r.query.get("err");
  q.warn = r.query.all("warn");
  q.vu = r.query.get("vu");
  q.presu = r.query.get("presu");
  q.editar = r.query.get("editar");
  q.copiar = r.query.get("copiar");
  return q;
}

VentaData armarVenta(const Data& d, const Agg& a, const User& u, const ConsultaVenta& q, bool presu,
                     const Store* s) {
  VentaData v;
  llenarAjustes(v, d.config, u, q);
  if (presu)
    modoPresupuesto(v, d, q);
  else
    presuAVenta(v, d, q);
  const std::string desde = sumarDias(v.Hoy, -kDiasVendidos);
  for (const TopP& t :
       s ? masVendidos(*s, desde, kTopVendidos) : masVendidos(d, desde, kTopVendidos))
    v.Top.push_back(t.N);

  const bool conCosto = !rolSinCostos(u.Rol);
  const auto& productos = d.rows("productos");
  v.Prods.reserve(productos.size());
  std::unordered_set<std::string> cats;
  const BolsasPorSuelto bolsas = bolsasPorSuelto(d);
  for (const Row& p : productos) {
    v.Prods.push_back(entradaProducto(d, a, p, conCosto, bolsas));
    if (cats.insert(v.Prods.back().Ca).second) v.Cats.push_back(v.Prods.back().Ca);
  }
  ordenarCategorias(v.Cats);
  std::stable_sort(v.Prods.begin(), v.Prods.end(),
                   [](const QProd& x, const QProd& y) { return antes(x.N, y.N); });
  agregarVariantes(v, d, a);
  agregarClientes(v, d);
  return v;
}

namespace {

void escribirProd(JsonWriter& w, const QProd& p) {
  w.beginObject();
  w.member("n", p.N);
  w.member("c", p.C);
  w.memberNum("p", p.P);
  w.memberNum("s", p.S);
  w.memberNum("co", p.Co);
  w.member("fi", p.Fi);
  w.memberBool("sv", p.Serv);
  w.member("v", p.Rev);
  if (p.K) w.memberBool("k", true);
  if (!p.B.empty()) {
    w.key("b");
    w.beginArray();
    for (const auto& b : p.B) {
      w.beginObject();
      w.member("n", b.N);
      w.memberNum("kg", b.Kg);
      w.memberNum("s", b.S);
      w.endObject();
    }
    w.endArray();
  }
  if (!p.F.empty()) w.member("f", p.F);
  if (!p.Ca.empty()) w.member("ca", p.Ca);
  if (p.NV) w.memberInt("nv", p.NV);
  if (p.VP) w.memberInt("vp", p.VP);
  if (!p.VL.empty()) w.member("vl", p.VL);
  w.endObject();
}

// Everything the page's script reads, as one JSON record.
void escribirDatos(JsonWriter& w, const VentaData& v) {
  w.beginObject();
  w.key("Prods");
  w.beginArray();
  for (const auto& p : v.Prods) escribirProd(w, p);
  w.endArray();
  w.memberBool("PrecioEditable", v.PrecioEditable);
  w.memberBool("Bloquear", v.Bloquear);
  w.memberBool("CanAbrir", v.CanAbrir);
  w.stringList("Medios", v.Medios);
  w.key("CliDesc");
  w.beginObject();
  for (const auto& [k, d] : v.CliDesc) w.memberNum(k, d);
  w.endObject();
  w.key("Billetes");
  w.beginArray();
  for (double b : v.Billetes) w.number(std::isfinite(b) ? b : 0);
  w.endArray();
  w.member("CC", v.CC);
  w.stringList("Top", v.Top);
  w.memberNum("DescMax", v.DescMax);
  w.memberBool("Presu", v.Presu);
  w.key("Carga");
  if (v.Carga)
    escribirCarga(w, *v.Carga);
  else
    w.null();
  w.member("Valido", v.Valido);
  w.member("Usuario", v.Usuario);
  w.memberBool("CanCrearCli", v.CanCrearCli);
  w.member("Hecho", v.Hecho);
  w.member("Hoy", v.Hoy);
  w.memberBool("CanFecha", v.CanFecha);
  w.memberBool("ConError", !v.Err.empty() || !v.Avisos.empty());
  w.endObject();
}

}  // namespace

void vistaVenta(const VentaData& v, Vista& out) {
  out.setJson("Datos", [&](JsonWriter& w) { escribirDatos(w, v); });
  const bool mensajes = !v.Msg.empty() || !v.Err.empty() || !v.Avisos.empty();
  if (mensajes) {
    Vista& m = out.fila("Mensajes");
    m.si("Fijo", !v.Err.empty() || !v.Avisos.empty() || v.Vuelto > 0);
    if (!v.Err.empty()) m.fila("Err").set("Err", v.Err);
    if (!v.Msg.empty()) {
      Vista& ok = m.fila("Ok");
      ok.set("Msg", v.Msg);
      if (v.Vuelto > 0) ok.fila("ConVuelto").setNum("Vuelto", v.Vuelto);
    }
    for (const auto& a : v.Avisos) m.fila("Aviso").set("Aviso", a);
    if (!v.Comp.empty() && !v.Msg.empty()) {
      Vista& c = m.fila("Comp");
      c.set("Comp", v.Comp);
      if (v.TicketOn) c.fila("Ticket").set("Comp", v.Comp).set("Ancho", v.TicketAncho);
    }
  }
  if (!v.Comp.empty() && v.TicketOn && v.TicketAuto) out.fila("TicketAuto").set("Comp", v.Comp);
  if (v.Prods.empty()) {
    Vista& s = out.fila("SinProds").incluir("SINPRODS", "sinprods");
    s.si("CanProd", v.CanProd).si("SinCanProd", !v.CanProd);
  }
  Vista& dl = out.incluir("DLS", "dls");
  for (const auto& [tipo, ops] : v.DL) {
    Vista& l = dl.fila("Lista");
    l.set("Tipo", tipo);
    for (const auto& o : ops) l.fila("Op").set("V", o);
  }
  if (v.Presu) {
    out.fila("Presu").set("Titulo", v.Titulo);
  } else {
    out.si("Venta");
  }
  for (const auto& c : v.Cats) out.fila("Cat").set("Cat", c);
  if (v.Presu) {
    out.fila("FormPresu").set("Valido", v.Valido);
  } else {
    Vista& f = out.fila("FormVenta");
    if (v.CanFecha) f.fila("Fecha").set("Hoy", v.Hoy);
  }
}

void pantallaVenta(App& a, Respuesta& w, const Pedido& r, const User& u, bool presu) {
  LecturaGuard g(a.s.mu);
  const Data& d = a.s.D;
  VentaData v = armarVenta(d, *aggVigente(a.s), u, consultaVenta(r), presu, &a.s);
  Vista vista;
  vistaVenta(v, vista);
  if (presu)
    render(a, w, r, &u,
           {.tpl = "venta", .title = v.Titulo, .active = "presupuestos", .mensajesPropios = true},
           vista);
  else
    render(a, w, r, &u,
           {.tpl = "venta", .title = "Venta rápida", .active = "venta", .mensajesPropios = true},
           vista);
}

void ventaGet(App& a, Respuesta& w, const Pedido& r, const User& u) {
  if (!can(u.Rol, "ventas", accion::add)) {
    redir(w, r, "/", "", "No tenés permiso para cargar ventas.");
    return;
  }
  pantallaVenta(a, w, r, u, false);
}

}  // namespace tarvelo
