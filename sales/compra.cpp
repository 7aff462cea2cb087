/*
 * Shows the purchase page and records what it posts, one `compras` row per line under one shared
 * number. compraGet gathers the page data under the read lock and renders it. compraPost checks
 * and reads the form with no lock held; registrar then takes the write lock for the repeat check,
 * the supplier, the validation, the cost updates and the save. When cambiosGrandesCompra reports
 * something, the page comes back filled with the posted form, and nothing is recorded until it is
 * sent again with confirmo=1.
 */
#include "sales/compra.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>
#include <utility>

#include "sales/crear_si_falta.h"
#include "sales/textos_posteados.h"
#include "sales/token_pagina.h"
#include "store/agg.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/costos.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/iva.h"
#include "store/json_writer.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/users.h"
#include "store/validar.h"
#include "store/validar_util.h"
#include "store/variantes.h"
#include "web/router.h"

namespace tarvelo {

namespace {

constexpr std::string_view kCompras = "compras";
constexpr std::string_view kProveedores = "proveedores";
constexpr std::string_view kSinPermiso = "No tenés permiso para cargar compras.";
constexpr std::string_view kVacia = "La compra está vacía.";
constexpr std::string_view kPagina = "/compra";
constexpr std::string_view kLista = "/t/compras?limpiar=compra";
constexpr std::string_view kMenu = "compra";
constexpr std::string_view kTitulo = "Nueva compra";

// Keeps three decimals, so sums of fractions do not show long tails: 1.23456 becomes 1.235.
double redondeo3(double v) { return std::round(v * 1000) / 1000; }

// The posted items; none when the text is not a JSON list of objects whose
// n, q and c are texts (missing ones read as "").
std::optional<std::vector<CompraItem>> leerItems(const std::string& texto) {
  nlohmann::json j = nlohmann::json::parse(texto, nullptr, false);
  if (j.is_discarded() || !j.is_array()) return std::nullopt;
  std::vector<CompraItem> out;
  for (const auto& e : j) {
    if (!e.is_object()) return std::nullopt;
    CompraItem it;
    for (auto [k, dest] : {std::pair{"n", &it.n}, {"q", &it.q}, {"c", &it.c}}) {
      auto f = e.find(k);
      if (f == e.end() || f->is_null()) continue;
      // Quantities and costs must arrive as text: "q":"2" is read, while "q":2 makes the whole
      // list unreadable.
      if (!f->is_string()) return std::nullopt;
      *dest = f->get<std::string>();
    }
    out.push_back(std::move(it));
  }
  return out;
}

// The form, read before any lock.
CompraPre leerPost(Pedido& r, const User& u) {
  const Campos& f = r.form();
  CompraPre p;
  p.Fecha = f.get("fecha");
  p.Proveedor = std::string(recorta(f.get("proveedor")));
  p.Medio = f.get("medio");
  p.Nota = f.get("nota");
  p.Motivo = std::string(recorta(f.get("motivo_fecha")));
  p.CrearProv = f.get("crear_proveedor") == "1";
  p.ProvWA = std::string(recorta(f.get("proveedor_wa")));
  std::string tok(recorta(f.get("tok")));
  // An ill-formed token is dropped, not refused; Tok stays "" and the rows are then stored without
  // _tok.
  if (tokenValido(tok)) p.Tok = std::move(tok);
  // Only an administrator may date a purchase another day.
  if (u.Rol != rol::admin) {
    // Another role's posted date is replaced without a refusal, and its reason goes with it, since
    // a purchase dated today needs none.
    p.Fecha = today();
    p.Motivo.clear();
  }
  return p;
}

// The nro of a purchase already recorded with the token; none when there is none.
std::optional<std::string> yaRegistrada(const Data& d, const std::string& tok) {
  if (const Row* r = filaConToken(d, kCompras, tok)) return r->get("nro");
  return std::nullopt;
}

// The validated rows of the items; the refusal of the first line that fails.
struct Renglones {
  // When err is set, filas and total cover only the lines before the failing one, so the caller
  // must not use them.
  std::vector<Row> filas;
  double total = 0;
  std::string err;
};
// Works on loose rows and adds none to the document, which lets registrar still refuse or ask for
// confirmation afterwards.
Renglones validarRenglones(Store& s, const CompraPre& p, const User& u, bool sinIVA) {
  Data& d = s.D;
  const Table* t = findTable(kCompras);
  const bool ri = d.Config.empresa.esRI();
  Renglones out;
  for (const CompraItem& it : p.Rows) {
    Row row({{"fecha", p.Fecha},
             {"proveedor", p.Proveedor},
             {"producto", it.n},
             {"cantidad", it.q},
             {"costo_unit", it.c},
             {"medio", p.Medio},
             {"nota", p.Nota},
             {"motivo_fecha", p.Motivo}});
    // The row is completed in place: total is not among the fields set above, yet it is read back
    // below.
    Validacion v = validarFila(s.D, *t, row, {.rol = u.Rol});
    if (!v.ok()) {
      out.err = "Renglón de \"" + it.n + "\": " + v.estado.message();
      return out;
    }
    if (ri) {
      const Row* prod = val::producto(d, row.get("producto"));
      sellarIva(d, row, prod);
      if (sinIVA) {
        // The costs were typed without tax, so the unit cost is raised and the total recomputed
        // from it; otherwise the sum below would stay net. If conIVA turns 100 into 121, a
        // quantity of 3 gives a total of 363.
        double costo = conIVA(d, prod, num(row.get("costo_unit")));
        row.set("costo_unit", fstr(costo));
        row.set("total", fstr(costo * num(row.get("cantidad"))));
      }
    }
    out.total += num(row.get("total"));
    out.filas.push_back(std::move(row));
  }
  return out;
}

// The note about back-dated lines that left their product's cost alone.
std::string notaCostoAtrasado(const std::vector<Row>& filas, const std::string& fecha) {
  std::string nombres;
  for (const Row& r : filas) {
    // Leaves out rows that carry _fijo_costo and rows with no positive cost, so the note names
    // only products whose cost could have changed but did not.
    if (!r.get("_fijo_costo").empty() || num(r.get("costo_unit")) <= 0) continue;
    nombres += (nombres.empty() ? "" : ", ") + prodTxt(r);
  }
  if (nombres.empty()) return "";
  return "Como va con fecha " + dmy(fecha) + " y hay compras más nuevas, no cambió el costo de " +
         nombres + ".";
}

std::string unir(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
  return out;
}

}  // namespace

CompraData compraData(const Data& d, const User& u) {
  CompraData c;
  c.Hoy = today();
  c.DL = dl(d);
  c.CanCrearProv = can(u.Rol, kProveedores, accion::add);
  c.CanProd = can(u.Rol, "productos", accion::add);
  c.Medios = d.Config.medios;
  c.Usuario = u.Usuario;
  c.CanFecha = u.Rol == rol::admin;
  c.RI = d.Config.empresa.esRI();
  const Agg a = agg(d);
  // For a role that may not see costs, each product's cost is sent as 0, which escribirCProds then
  // leaves out of the page.
  const bool costos = !rolSinCostos(u.Rol);

  // Variants grouped by product once, keyed as variantesDe compares names.
  std::unordered_map<std::string, std::vector<const Row*>> variantes;
  // The map holds pointers into the document's own rows, so the caller's lock must last for the
  // whole call.
  for (const Row& v : d.rows("variantes"))
    variantes[clavePlegada(recorta(v.get("producto")))].push_back(&v);
  for (auto& [k, vs] : variantes)
    std::stable_sort(vs.begin(), vs.end(),
                     [](const Row* x, const Row* y) { return ordenVar(*x, *y); });

  for (const Row& p : d.rows("productos")) {
    if (esServicio(p)) continue;
    const std::string& nombre = p.get("nombre");
    const double costo = costos ? num(p.get("costo")) : 0;
    const double iva = c.RI ? ivaProd(d, &p) : 0;
    // The lookup key must be folded and trimmed exactly as when the map was filled, or a product
    // would lose its variants.
    auto it = variantes.find(clavePlegada(recorta(nombre)));
    // A product without variants gives one entry; one with variants gives an entry per variant and
    // none for itself.
    if (it == variantes.end()) {
      c.Prods.push_back(ProductoPagina{.nombre = nombre,
                                       .codigo = p.get("codigo"),
                                       .stock = redondeo3(stock(a, p)),
                                       .costo = costo,
                                       .iva = iva,
                                       .kg = esKg(p)});
      continue;
    }
    for (const Row* v : it->second) {
      std::string lab = varLabel(*v);
      // Product "Remera" with variant label "Rojo" is listed as "Remera · Rojo"; a blank label
      // leaves just "Remera". Cost and tax come from the product, code and stock from the variant.
      c.Prods.push_back(
          ProductoPagina{.nombre = recorta(lab).empty() ? nombre : nombre + " · " + lab,
                         .codigo = v->get("codigo"),
                         .stock = redondeo3(stockVar(a, *v)),
                         .costo = costo,
                         .iva = iva});
    }
  }
  std::sort(c.Prods.begin(), c.Prods.end(), [](const ProductoPagina& x, const ProductoPagina& y) {
    return antes(x.nombre, y.nombre);
  });
  return c;
}
// Holding the lock for reading is the least this needs; registrar calls it while holding the write
// lock.
CompraData compraData(App& a, const User& u) {
  a.s.mu.AssertReadHeld();
  return compraData(a.s.D, u);
}

// False and zero values are omitted to keep the list short, so the page must read a missing k, co
// or i as false or 0. Stock is written even when it is 0.
void escribirCProds(JsonWriter& w, const std::vector<ProductoPagina>& prods) {
  w.beginArray();
  for (const ProductoPagina& p : prods) {
    w.beginObject();
    w.member("n", p.nombre);
    w.member("c", p.codigo);
    if (p.kg) w.memberBool("k", true);
    if (p.costo != 0) w.memberNum("co", p.costo);
    w.memberNum("s", p.stock);
    if (p.iva != 0) w.memberNum("i", p.iva);
    w.endObject();
  }
  w.endArray();
}

// Hands the posted form back to the page for confirmation. The token travels with it, so the
// confirmed post is still recognised as the same purchase.
void escribirCompraPre(JsonWriter& w, const CompraPre& p) {
  w.beginObject();
  w.member("fecha", p.Fecha);
  w.member("proveedor", p.Proveedor);
  w.member("medio", p.Medio);
  w.member("nota", p.Nota);
  if (!p.Motivo.empty()) w.member("motivo", p.Motivo);
  w.key("rows");
  w.beginArray();
  for (const CompraItem& it : p.Rows) {
    w.beginObject();
    w.member("n", it.n);
    w.member("q", it.q);
    w.member("c", it.c);
    w.endObject();
  }
  w.endArray();
  if (p.CrearProv) w.memberBool("crearProv", true);
  if (!p.ProvWA.empty()) w.member("provWA", p.ProvWA);
  if (!p.Tok.empty()) w.member("tok", p.Tok);
  w.endObject();
}

std::string cprodsJSON(const std::vector<ProductoPagina>& prods) {
  std::string out;
  JsonWriter w(out, false);
  escribirCProds(w, prods);
  return out;
}

// The two JSON writers capture c by reference, so c, and the form Pre points to, must outlive any
// use of the view.
void vistaCompra(const CompraData& c, Vista& v) {
  v.set("Hoy", c.Hoy);
  v.set("Usuario", c.Usuario);
  v.setJson("Prods", [&c](JsonWriter& w) { escribirCProds(w, c.Prods); });
  v.setJson("Pre", [&c](JsonWriter& w) {
    // Pre is set only when a post comes back for confirmation; a fresh page gets null.
    if (c.Pre)
      escribirCompraPre(w, *c.Pre);
    else
      w.null();
  });
  v.set("CanCrearProv", c.CanCrearProv ? "1" : "");
  v.si("CanCrear", c.CanCrearProv);
  v.si("SinProds", c.Prods.empty());
  if (c.Prods.empty()) {
    Vista& sp = v.incluir("SINPRODS", "sinprods");
    sp.si("CanProd", c.CanProd);
    sp.si("SinCanProd", !c.CanProd);
  }
  Vista& dls = v.incluir("DLS", "dls");
  for (const char* tipo : {"prod", "prov"}) {
    auto it = c.DL.find(tipo);
    if (it == c.DL.end()) continue;
    Vista& l = dls.fila("Lista");
    l.set("Tipo", tipo);
    for (const auto& o : it->second) l.fila("Op").set("V", o);
  }
  for (const auto& m : c.Medios) v.fila("Medios").set("M", m);
  if (!c.Conf.empty()) {
    Vista& box = v.fila("Conf");
    for (const auto& s : c.Conf) box.fila("Frase").set("T", s);
  }
  if (c.CanFecha)
    v.fila("ConFecha").set("Hoy", c.Hoy);
  else
    v.fila("SinFecha").set("Hoy", c.Hoy);
  v.si("RI", c.RI);
}

void compraGet(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (!can(u.Rol, kCompras, accion::add)) return redir(w, r, "/", "", kSinPermiso);
  // Stays held until render returns, not just while the data is gathered.
  LecturaGuard g(a.s.mu);
  CompraData c = compraData(a, u);
  Vista v;
  vistaCompra(c, v);
  render(a, w, r, &u, {.tpl = "compra", .title = kTitulo, .active = kMenu}, v);
}

namespace {

// What the locked part of a post answers once the lock is released.
struct Respuesta1 {
  // compraPost looks at conf first, then err, and only then treats ok and warn as the outcome.
  std::string url, ok, err, warn;
  std::optional<CompraData> conf;  // the page again, asking to confirm
};

Respuesta1 registrar(App& a, CompraPre& pre, const User& u, bool confirmo, bool sinIVAPedido) {
  Store& s = a.s;
  Data& d = s.D;
  const bool montos = !rolSinCostos(u.Rol);
  // Declared first so it is released last: the guard of a supplier created
  // on the way changes the document when it goes.
  EscrituraGuard lock(s.mu);
  Respuesta1 out;
  // Checked under the write lock, so of two simultaneous posts with one token the second waits and
  // then finds the first one's rows. It must come before a supplier is created or a number taken.
  if (auto nro = yaRegistrada(d, pre.Tok)) {
    out.url = std::string(kLista) + "&tok=" + pre.Tok;
    out.warn = "Esa compra ya estaba registrada (número " + *nro + ").";
    return out;
  }
  out.url = kPagina;

  Deshacer undo(d, d.Config);
  // Noted before crearSiFalta can add a row, so that undoing a failed save also covers the new
  // supplier.
  undo.largo(d, std::string(kProveedores));
  pre.Proveedor = canonico(d, kProveedores, pre.Proveedor);
  Result<CreadoAlVuelo> alVuelo =
      crearSiFalta(d, kProveedores, pre.Proveedor, pre.ProvWA, pre.CrearProv, u);
  if (!alVuelo.ok()) {
    out.err = alVuelo.error();
    return out;
  }
  // From here a plain return takes a just-created supplier out again; conservar() is what makes it
  // stay.
  CreadoAlVuelo& creado = *alVuelo;

  // The request for costs without tax counts only when the business is RI; otherwise it is
  // ignored.
  const bool sinIVA = d.Config.empresa.esRI() && sinIVAPedido;
  Renglones ren = validarRenglones(s, pre, u, sinIVA);
  if (!ren.err.empty()) {
    out.err = std::move(ren.err);
    return out;
  }

  if (!confirmo) {
    std::vector<std::string> grandes = cambiosGrandesCompra(d, ren.filas, montos);
    if (!grandes.empty()) {
      // Removed before compraData reads the document, so the page's lists are built without a
      // supplier that was not recorded. The confirmed post goes through crearSiFalta again.
      creado.quitar();
      out.conf = compraData(a, u);
      out.conf->Conf = std::move(grandes);
      return out;
    }
  }

  // Taken once no refusal is left, so a refused or unconfirmed purchase never gets this far and
  // takes no number.
  const std::string nro = tomarNroCompra(d);
  std::vector<std::string> avisos, notas;
  std::vector<Row> guardadas;
  undo.largo(d, std::string(kCompras));
  for (Row& row : ren.filas) {
    row.set("nro", nro);
    if (!pre.Tok.empty()) row.set("_tok", pre.Tok);
    // The product row must be noted before actualizarCostoCompra can change it. Its index is the
    // pointer's distance from the first row: the third product gives 2.
    if (const Row* p = costoQueFija(d, row).producto)
      undo.fila(d, "productos", static_cast<size_t>(p - d.rows("productos").data()));
    CostoActualizado ca = actualizarCostoCompra(d, row, montos);
    if (!ca.msg.empty()) (ca.aviso ? avisos : notas).push_back(ca.msg);
    stampMov(row, u);
    // Each row joins the document before the next line's cost is worked out. The original is moved
    // from here, so later steps read guardadas, not ren.filas.
    guardadas.push_back(addRow(d, kCompras, std::move(row)));
  }

  // There is a first row: compraPost refuses an empty list, and a line that fails validation has
  // already returned.
  const std::string& fecha = guardadas.front().get("fecha");
  // Dates are compared as text, which orders them only in a year-first form. The change-log entry
  // is made before the save, so both are written together.
  if (fecha < today()) {
    logCambio(d, u, findTable(kCompras)->Title,
              "Compra " + nro + " · " + pre.Proveedor + " · " + money(ren.total),
              "Fecha de otro día", "cargado el " + dmy(today()),
              dmy(fecha) + ": " + guardadas.front().get("motivo_fecha"));
    std::string nota = notaCostoAtrasado(guardadas, fecha);
    if (!nota.empty()) notas.push_back(std::move(nota));
  }

  if (Status e = escribirCambio(s, undo); !e.ok()) {
    // Already undone with the rest; its id may be another writer's by now.
    creado.conservar();
    out.err = e.message();
    return out;
  }
  const bool nuevo = creado.creado();
  // The supplier is now saved with the purchase; without this the guard would take it out of
  // memory on return.
  creado.conservar();

  out.ok = "Compra registrada por " + money(ren.total) + ".";
  if (nuevo) out.ok += " Se creó el proveedor \"" + pre.Proveedor + "\".";
  if (!notas.empty()) out.ok += " " + unir(notas);
  out.url = kLista;
  if (!pre.Tok.empty()) out.url += "&tok=" + pre.Tok;
  out.warn = unir(avisos);
  return out;
}

}  // namespace

// Permission, text lengths and the item list are checked before registrar takes the lock, so a
// malformed post never holds up other users.
void compraPost(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (!can(u.Rol, kCompras, accion::add)) return redir(w, r, "/", "", kSinPermiso);
  const Campos& f = r.form();
  if (Status m = textoLargo({{campoDe(kCompras, "proveedor"), f.get("proveedor")},
                             {campoDe(kProveedores, "whatsapp"), f.get("proveedor_wa")},
                             {campoDe(kCompras, "nota"), f.get("nota")},
                             {campoDe(kCompras, "motivo_fecha"), f.get("motivo_fecha")}});
      !m.ok())
    return redir(w, r, kPagina, "", m.message());
  auto items = leerItems(f.get("items"));
  if (!items || items->empty()) return redir(w, r, kPagina, "", kVacia);
  // A line's product is quoted in its refusals.
  for (const CompraItem& it : *items)
    if (Status m = textoLargo({{campoDe(kCompras, "producto"), it.n}}); !m.ok())
      return redir(w, r, kPagina, "", m.message());
  CompraPre pre = leerPost(r, u);
  pre.Rows = std::move(*items);
  // The write lock is already released when this returns, so the page or redirect below is written
  // without it.
  Respuesta1 res =
      registrar(a, pre, u, r.form().get("confirmo") == "1", r.form().get("sin_iva") == "1");
  if (res.conf) {
    // pre lives until this function ends, so the pointer stays valid through the render below.
    res.conf->Pre = &pre;
    Vista v;
    vistaCompra(*res.conf, v);
    return render(a, w, r, &u, {.tpl = "compra", .title = kTitulo, .active = kMenu}, v);
  }
  if (!res.err.empty()) return redir(w, r, res.url, "", res.err);
  redirAviso(w, r, res.url, res.ok, res.warn);
}

}  // namespace tarvelo
