/*
 * Saves a quote, new or edited. leerPedidoPresu turns the posted fields into a request;
 * guardarPresu takes the write lock, lets armarPresu check the request and change the data in
 * memory, and has escribirCambio store the result. The checks come before the undo record is made,
 * so a result without one means there is nothing to write. An edit removes the quote's old rows
 * and adds new ones under the same number and date.
 */
#include "sales/presu_guardar.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <map>
#include <unordered_set>
#include <utility>

#include "sales/firma_precio.h"
#include "sales/precios_movidos.h"
#include "sales/presu.h"
#include "sales/presu_venta.h"
#include "sales/presu_ver.h"
#include "sales/productos_nombre.h"
#include "sales/token_pagina.h"
#include "store/agg.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/descuentos.h"
#include "store/dias.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/iva.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/users.h"
#include "store/validar.h"
#include "web/http.h"

namespace tarvelo {

namespace {

constexpr std::string_view kPagina = "/presupuesto";
// Days a quote stays valid when the settings give no figure of at least 1.
constexpr int64_t kDiasBase = 15;

// The quote being edited, as the save reads it before replacing it.
struct Editado {
  std::vector<size_t> pos{};  // its rows in the table, in order
  std::string descuento{}, fecha{}, valido{};
  double total = 0;
  std::map<std::string, double> cant{};    // quote key -> quantity, summed
  std::map<std::string, double> precio{};  // quote key -> price, the last row's
};

// The number of a quote row that carries the token, or none.
std::optional<std::string> presuConToken(const Data& d, const std::string& tok) {
  if (const Row* r = filaConToken(d, kTablaPresu, tok)) return r->get("nro");
  return std::nullopt;
}

Result<Editado> presuAEditar(const Data& d, const std::string& nro) {
  Editado e;
  // quitarFilas uses these positions later, so no quote row may be added or removed in between.
  e.pos = presuPosiciones(d, nro);
  if (e.pos.empty())
    return Status::NotFound("El presupuesto " + nro +
                            " ya no existe. Tocá Vaciar y armalo de nuevo.");
  const std::vector<Row>& filas = d.rows(kTablaPresu);
  const Row& primera = filas[e.pos.front()];
  const std::string& estado = primera.get("estado");
  // Goes by the stored state, so an overdue quote can still be edited.
  if (presuCerrado(estado)) {
    std::string_view cual = estado == estadoPresu::rechazado ? "está rechazado" : "ya pasó a venta";
    return Status::Conflict("El presupuesto " + nro + " " + std::string(cual) +
                            ": ya no se puede cambiar. Tocá Vaciar, o Copiar en el presupuesto "
                            "para armar uno nuevo a partir de él.");
  }
  e.descuento = primera.get("descuento");
  e.fecha = primera.get("fecha");
  e.valido = primera.get("valido_hasta");
  for (size_t i : e.pos) {
    const Row& r = filas[i];
    // Lines with the same product and variant share a key: quantities 2 and 3 give 5, while the
    // last price replaces the earlier one.
    const std::string clave = presuClave(r.get("producto"), r.get("variante"));
    e.cant[clave] += num(r.get("cantidad"));
    e.precio[clave] = num(r.get("precio_unit"));
    e.total += num(r.get("total"));
  }
  return e;
}

// The typed discount against the role's cap. An edited quote keeps its own
// discount above the cap for the units it already had: the same or fewer
// under every quote key.
Status revisarDescuento(const Data& d, const PedidoPresu& p, const Editado* viejo,
                        const std::string& cliente, std::string_view rol) {
  Status tope = controlDescuento(d, rol, cliente, p.descuento);
  if (tope.ok()) return tope;
  // The exemption needs the discount left as it was; any other figure above the cap is refused,
  // even a lower one.
  if (!viejo || !mismoNum(p.descuento, viejo->descuento)) return tope;
  std::map<std::string, double> puesto;
  // Adds up the cart lines by key first, so splitting a line does not get round the limit: with 3
  // units before, two lines of 2 make 4 and are refused.
  for (const ItemVenta& it : p.items) puesto[presuClave(it.N, it.VL)] += it.Q;
  for (const auto& [clave, q] : puesto) {
    auto old = viejo->cant.find(clave);
    double antes = old == viejo->cant.end() ? 0 : old->second;
    // A product the quote did not have counts as 0 before. The tolerance absorbs rounding in
    // summed kilos.
    if (q > antes + kCasiCero)
      return Status::Invalid("El descuento de " + campoAR(viejo->descuento) +
                             "% de este presupuesto vale solo para lo que ya tenía. Agregaste o "
                             "subiste productos: con tu usuario el descuento puede ser hasta " +
                             numAR(topeDescuento(d.Config, rol)) +
                             "%. Bajalo, o pedile a un administrador o gerente que lo guarde.");
  }
  return Status::Ok();
}

Result<std::string> validoHasta(const Config& c, const std::string& dado) {
  const std::string hoy = today();
  std::string v = dado;
  // With 15 days, a quote saved on 2025-03-05 is valid until 2025-03-20.
  if (v.empty()) v = sumarDias(hoy, c.presu_dias < 1 ? kDiasBase : c.presu_dias);
  if (!fechaReal(v)) return Status::Invalid("\"Válido hasta\" no es una fecha válida.");
  // Compared as text, which is why the date check comes first. Today itself is accepted.
  if (v < hoy) return Status::Invalid("\"Válido hasta\" no puede ser anterior a hoy.");
  return v;
}

// Refused when a line's price moved and the user has not chosen which to use.
Status preciosCambiados(const Data& d, const ProductosPorNombre& prods, const PedidoPresu& p,
                        std::string_view rol) {
  // No conservar is passed, so the lines of an edited quote are asked about as well when their
  // price moved.
  std::vector<std::string> notas = preciosMovidos(d, prods, p.items, rol);
  if (notas.empty()) return Status::Ok();
  return Status::Invalid("Mientras armabas el presupuesto cambió el precio de " +
                         fmt::format("{}", fmt::join(notas, ", ")) +
                         ". Elegí qué precio usar y volvé a tocar Guardar presupuesto.");
}

// The method the sale-row validator is shown: the first offered one that is
// not the current account (a current-account line would demand a customer).
std::string medioParaValidar(const Config& c) {
  for (const std::string& m : c.medios)
    if (!esCuentaCorriente(c, m)) return m;
  // Empty when the current account is the only method offered, or there are none.
  return "";
}

// The price a line brings of its own, or "" when today's price applies: the
// user's own price where they may set one; the earlier price they kept, with
// today's signature of it or at the price the edited quote already had.
std::string precioPropio(const Data& d, const ItemVenta& it, const Row* prod, std::string_view rol,
                         const Editado* viejo) {
  if (!prod) return "";
  // A price of 0 or less is not taken as the user's own; the line may still bring a kept earlier
  // price.
  if (precioLibre(d.Config, rol, *prod) && it.P > 0) return fstr(it.P);
  if (it.E != "a" || it.P0 <= 0) return "";
  // The signature is made over the catalogue's name, the earlier price and today, so one issued
  // yesterday or before a restart no longer matches.
  if (firmaCoincide(firmaPrecio(prod->get("nombre"), it.P0), it.F0)) return fstr(it.P0);
  if (viejo) {
    auto q = viejo->precio.find(presuClave(it.N, it.VL));
    // Covers an edited quote whose signature does not match: the earlier price is accepted if it
    // is within half a cent of the one the quote already had under that key.
    if (q != viejo->precio.end() && std::fabs(q->second - it.P0) < 0.005) return fstr(it.P0);
  }
  return "";
}

// The validated quote lines (without the quote-wide keys) and their total.
struct Lineas {
  std::vector<Row> filas{};
  std::vector<const Row*> prods{};
  double total = 0;
};

Result<Lineas> validarLineas(Data& d, const ProductosPorNombre& prods, const PedidoPresu& p,
                             const std::string& cliente, const std::string& descuento,
                             const Editado* viejo, std::string_view rol) {
  // Each line is checked as if it were a row of the sales table, so product, quantity, price and
  // discount go through the sale validator.
  const Table& t = *findTable(tabla::ventas);
  const std::string medio = medioParaValidar(d.Config);
  const std::string hoy = today();
  // Worked out once and lent to each validation instead of being rebuilt per line.
  const Agg ag = agg(d);
  Lineas out;
  out.filas.reserve(p.items.size());
  for (const ItemVenta& it : p.items) {
    const Row* prod = prods.de(it.N);
    Row v{{"fecha", hoy},           {"producto", it.N}, {"cantidad", numAR(it.Q)},
          {"descuento", descuento}, {"medio", medio},   {"cliente", cliente}};
    if (!recorta(it.VL).empty()) v.set("variante", it.VL);
    std::string propio = precioPropio(d, it, prod, rol, viejo);
    const bool keep = !propio.empty();
    // The price and keepPrecios go together: with no price of its own the line leaves the field
    // unset, and the validator supplies it.
    if (keep) v.set("precio_unit", std::move(propio));
    Validacion val = validarFila(
        d, t, v,
        {.rol = rol, .keepPrecios = keep, .sinBloqueo = true, .agg = &ag, .fechas = false});
    // The first line that fails ends the work and its message is the one shown.
    if (!val.ok()) return val.estado;
    Row linea;
    // The validator completes v in place, and only these fields pass to the quote. The method,
    // customer and date were there for the check; armarPresu sets the quote's own customer and
    // date.
    for (std::string_view k : {"producto", "cantidad", "precio_unit", "descuento", "total"})
      linea.set(k, v.get(k));
    if (!v.get("variante").empty()) linea.set("variante", v.get("variante"));
    if (v.get("unidad") == "kg") linea.set("unidad", "kg");
    out.total += num(linea.get("total"));
    out.filas.push_back(std::move(linea));
    // Keeps prods in step with filas, one entry for each line, because armarPresu pairs them by
    // index.
    out.prods.push_back(prods.de(v.get("producto")));
  }
  return out;
}

// Removes the rows at those positions (ascending) from the quotes table.
void quitarFilas(Data& d, const std::vector<size_t>& pos) {
  std::vector<Row>& filas = d.rowsMut(kTablaPresu);
  // From the last position to the first, so that each erase leaves the remaining positions right.
  // Going forwards over 4 and 7, the first erase would move row 7 to 6.
  for (auto i = pos.rbegin(); i != pos.rend(); ++i) filas.erase(filas.begin() + *i);
}

}  // namespace

std::string nextPresu(Data& d) {
  if (d.Config.presu_sig <= 0) d.Config.presu_sig = 1;
  // The views point into the quote rows, which do not change during the search.
  std::unordered_set<std::string_view> usados;
  for (const Row& r : d.rows(kTablaPresu)) usados.insert(r.get("nro"));
  for (;;) {
    // Padded to four digits and no further: 7 gives "0007" and 12345 stays as it is.
    std::string n = fmt::format("{:04d}", d.Config.presu_sig);
    // Advances past a taken number too, so the next call does not try it again. The counter lives
    // in the settings and changes here, before anything is stored.
    d.Config.presu_sig++;
    if (!usados.count(n)) return n;
  }
}

Result<PedidoPresu> leerPedidoPresu(const Campos& f) {
  PedidoPresu p;
  auto items = leerItemsVenta(f.get("items"));
  if (!items || items->empty())
    return Status::Invalid("El presupuesto está vacío: agregá al menos un producto.");
  p.items = std::move(*items);
  std::string tok(recorta(f.get("tok")));
  // A malformed token is dropped rather than refused; the quote is then saved without one.
  if (tokenValido(tok)) p.tok = std::move(tok);
  p.editar = std::string(recorta(f.get("editar")));
  p.cliente = std::string(recorta(f.get("cliente")));
  p.descuento = std::string(recorta(f.get("descuento")));
  p.validoHasta = std::string(recorta(f.get("valido_hasta")));
  p.clienteWA = std::string(recorta(f.get("cliente_wa")));
  p.crearCliente = f.get("crear_cliente") == "1";
  return p;
}

PresuArmado armarPresu(Store& s, const PedidoPresu& p, const User& u) {
  s.mu.AssertWriteHeld();
  Data& d = s.D;
  PresuArmado out;
  out.hecho.url = kPagina;
  // Moves out to the caller with the message and no undo, which is how guardarPresu knows there is
  // nothing to store.
  auto refusar = [&out](const Status& st) {
    out.hecho.err = st.message();
    return std::move(out);
  };

  // A repeated post of the same form gets the quote already saved. It comes before the other
  // checks because a price or date that has changed since would otherwise refuse a save that
  // succeeded.
  if (auto ya = presuConToken(d, p.tok)) {
    out.hecho.url = "/presupuestos/" + escaparPorciento(*ya) + "?hecho=" + escaparQuery(p.tok);
    out.hecho.warn = "Ese presupuesto ya estaba guardado (número " + *ya + ").";
    return out;
  }

  std::optional<Editado> viejo;
  if (!p.editar.empty()) {
    Result<Editado> e = presuAEditar(d, p.editar);
    if (!e.ok()) return refusar(e.status());
    viejo = std::move(*e);
  }
  // Points into viejo, which lives until the end of the function; null for a new quote.
  const Editado* ed = viejo ? &*viejo : nullptr;

  const std::string cliente = canonico(d, tabla::clientes, p.cliente);
  if (Status st = revisarDescuento(d, p, ed, cliente, u.Rol); !st.ok()) return refusar(st);

  Result<std::string> valido = validoHasta(d.Config, p.validoHasta);
  if (!valido.ok()) return refusar(valido.status());

  const ProductosPorNombre prods(d);
  if (Status movidos = preciosCambiados(d, prods, p, u.Rol); !movidos.ok()) return refusar(movidos);

  Result<CreadoAlVuelo> alVuelo =
      crearSiFalta(d, tabla::clientes, cliente, p.clienteWA, p.crearCliente, u);
  if (!alVuelo.ok()) return refusar(alVuelo.status());
  // Declared here so that a refusal below takes the customer back with it.
  CreadoAlVuelo creado = std::move(*alVuelo);

  std::string descuento = p.descuento;
  // An empty field takes the customer's own discount when there is one. A typed "0" is not empty,
  // so it stands as no discount.
  if (descuento.empty()) {
    double dc = descuentoCliente(d, cliente);
    if (dc > 0) descuento = fstr(dc);
  }

  Result<Lineas> lineas = validarLineas(d, prods, p, cliente, descuento, ed, u.Rol);
  if (!lineas.ok()) return refusar(lineas.status());

  // Taken before the number: the counter is part of what a failed save puts back.
  out.undo.emplace(d, d.Config);
  out.undo->tabla(d, std::string(kTablaPresu));
  // The customer was added before the undo record existed, so it is noted separately as created.
  if (creado.creado()) out.undo->creada(d, std::string(tabla::clientes));
  std::string nro, fecha;
  if (ed) {
    nro = p.editar;
    fecha = ed->fecha;
    // The old total, dates and quantities were copied into viejo beforehand, as the rows are gone
    // after this.
    quitarFilas(d, ed->pos);
  } else {
    nro = nextPresu(d);
    fecha = today();
  }
  for (size_t i = 0; i < lineas->filas.size(); ++i) {
    Row& r = lineas->filas[i];
    r.set("nro", nro);
    r.set("fecha", fecha);
    r.set("valido_hasta", *valido);
    r.set("cliente", cliente);
    // An edited quote starts again as pending, which brings an overdue one back with its new date.
    r.set("estado", std::string(estadoPresu::pendiente));
    // Stored on each row, where presuConToken finds it if the form is posted again.
    if (!p.tok.empty()) r.set("_tok", p.tok);
    sellarIva(d, r, lineas->prods[i]);
    stampMov(r, u);
    addRow(d, kTablaPresu, std::move(r));
  }
  if (ed)
    logCambio(d, u, findTable(kTablaPresu)->Title, "Presupuesto " + nro, "Editado",
              money(ed->total) + " · válido hasta " + dmy(ed->valido),
              money(lineas->total) + " · válido hasta " + dmy(*valido));

  out.hecho.url = "/presupuestos/" + escaparPorciento(nro);
  if (!p.tok.empty()) out.hecho.url += "?hecho=" + escaparQuery(p.tok);
  out.hecho.ok = "Presupuesto " + nro + " guardado por " + money(lineas->total) +
                 ", válido hasta el " + dmy(*valido) + ".";
  if (creado.creado()) out.hecho.ok += " Se creó el cliente \"" + cliente + "\".";
  // Passes the new customer on with the result, so that it is settled only once guardarPresu knows
  // how the write ended.
  out.creado = std::move(creado);
  return out;
}

PresuGuardado guardarPresu(Store& s, const PedidoPresu& p, const User& u) {
  // Held from the token check to the write, so two posts cannot both miss the token or take the
  // same number.
  EscrituraGuard lock(s.mu);
  PresuArmado a = armarPresu(s, p, u);
  // A refusal, or a quote that was already saved.
  if (!a.undo) return a.hecho;
  if (Status e = escribirCambio(s, *a.undo); !e.ok()) {
    // Already undone with the rest; its id may be another writer's by now.
    a.creado.conservar();
    // A fresh result, because a.hecho already carries the success message and the address of a
    // quote that was not stored.
    return PresuGuardado{.url = std::string(kPagina), .err = e.message()};
  }
  // The write succeeded, so the customer must outlast a, which would otherwise take it back when
  // destroyed.
  a.creado.conservar();
  return a.hecho;
}

}  // namespace tarvelo
