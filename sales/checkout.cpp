#include "sales/checkout.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "sales/checkout_fila.h"
#include "sales/crear_si_falta.h"
#include "sales/paga_con.h"
#include "sales/precios_movidos.h"
#include "sales/presu_venta.h"
#include "sales/productos_nombre.h"
#include "sales/textos_posteados.h"
#include "sales/token_pagina.h"
#include "store/agg.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/descuentos.h"
#include "store/deshacer.h"
#include "store/dias.h"
#include "store/escribir.h"
#include "store/fechas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/grupo.h"
#include "store/iva.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/users.h"
#include "store/validar.h"
#include "store/validar_util.h"
#include "web/errores.h"
#include "web/router.h"

namespace tarvelo {

namespace {

constexpr std::string_view kVentas = "ventas";
constexpr std::string_view kClientes = "clientes";
constexpr std::string_view kPresupuestos = "presupuestos";
constexpr std::string_view kPagina = "/venta";
constexpr std::string_view kSinPermiso = "No tenés permiso para cargar ventas.";
constexpr std::string_view kVacia = "La venta está vacía.";

// The products by name, kept per revision of the products: a sale changes
// none, so the next checkout finds them made.
std::shared_ptr<const ProductosPorNombre> productosVigentes(const Store& s) {
  return s.derivados.obtener<ProductosPorNombre>(s.mu, "productos:nombre", {tabla::productos},
                                                 [&s] { return ProductosPorNombre(s.D); });
}

// The legs' methods in their offered spelling, the card legs without cash
// handed over, and the rules every leg passes. Whether one is on the current
// account comes back in *enCuenta.
Status validarPagos(const Config& cfg, std::vector<PagoLeg>& legs, bool* enCuenta) {
  const std::vector<std::string> medios = mediosOK(cfg);
  const std::string efectivo = cfg.medios.empty() ? "" : cfg.medios.front();
  *enCuenta = false;
  for (PagoLeg& l : legs) {
    std::string m = canonMedio(medios, l.Medio);
    if (m.empty())
      return Status::Invalid("Elegí un medio de pago válido para cada parte del cobro.");
    l.Medio = std::move(m);
    if (!igualPlegado(l.Medio, efectivo)) l.PagaCon = 0;
    if (l.Monto < 0 || l.PagaCon < 0)
      return Status::Invalid("Los montos del cobro no pueden ser negativos.");
    if (legs.size() > 1 && l.Monto <= 0)
      return Status::Invalid(
          "Cada parte del pago dividido tiene que tener un monto mayor a 0 (si sobra una, "
          "quitala).");
    if (esCuentaCorriente(cfg, l.Medio)) *enCuenta = true;
  }
  return Status::Ok();
}

// The discount texts of the quoted parts and of the others; a refusal when the
// typed discount is above what the role may give (a quote's own discount is
// honoured on its parts, capped on the rest).
Status fijarDescuentos(const Data& d, const PedidoVenta& p, const PresuVenta* presu,
                       const std::string& rol, VentaEnCurso& v) {
  const std::string& tipeado = p.descuento;
  v.descPresu = tipeado;
  Status tope = controlDescuento(d, rol, p.cliente, tipeado);
  if (presu && !tipeado.empty() && mismoNum(tipeado, presu->descuento())) {
    if (tope.ok()) {
      v.descOtras = tipeado;
    } else {
      double tope = std::max(topeDescuento(d.Config, rol), descuentoCliente(d, p.cliente));
      v.descOtras = fstr(std::min(leerNum(tipeado).valor, tope));
    }
    return Status::Ok();
  }
  if (!tope.ok()) return tope;
  v.descOtras = tipeado;
  return Status::Ok();
}

// Refused when a line's price moved and the cashier has not chosen which to
// charge; a quote's price in force is kept.
Status preciosCambiados(const Data& d, const ProductosPorNombre& prods, const PedidoVenta& p,
                        const PresuVenta* presu, std::string_view rol) {
  std::vector<std::string> notas =
      preciosMovidos(d, prods, p.items, rol, [presu](const ItemVenta& it) {
        return presu && presu->vigente && presu->precio.count(presuClave(it.N, it.VL));
      });
  if (notas.empty()) return Status::Ok();
  std::string inicio = presu ? "Desde que se armó el presupuesto " + presu->nro + ","
                             : std::string("Mientras armabas la venta");
  return Status::Invalid(inicio + " cambió el precio de " +
                         fmt::format("{}", fmt::join(notas, ", ")) +
                         ". Elegí con qué precio cobrar y volvé a tocar Cobrar.");
}

// The sale's date and its reason: today without one, or an administrator's
// earlier day through the sales table's date rules.
struct FechaVenta {
  std::string fecha, motivo;
};
Result<FechaVenta> fechaDeVenta(const Data& d, const PedidoVenta& p, const User& u) {
  FechaVenta f{today(), ""};
  if (u.Rol != rol::admin || p.fecha.empty()) return f;
  if (!fechaReal(p.fecha) || p.fecha > f.fecha)
    return Status::Invalid("La fecha de la venta no es válida: no puede ser posterior a hoy.");
  Row r{{"fecha", p.fecha}, {"motivo_fecha", p.motivo}};
  if (Status e = controlFecha(d, kVentas, r, "", u.Rol); !e.ok()) return e;
  f.fecha = p.fecha;
  if (f.fecha < today()) f.motivo = r.get("motivo_fecha");
  return f;
}

// The validated rows of the cart, its total and the warnings, in cart order.
struct Renglones {
  std::vector<Row> filas;
  std::vector<std::string> avisos;
  double total = 0;
};
Result<Renglones> armarRenglones(Data& d, const ProductosPorNombre& prods, const PedidoVenta& p,
                                 const VentaEnCurso& v, const FechaVenta& f,
                                 const std::string& medio, const std::string& cliente,
                                 const User& u, const Agg& kept) {
  const Table& t = *findTable(kVentas);
  // The aggregate of the revision the lock found. A row's stock check reads
  // only its own product's sums, so the kept aggregate serves until a product
  // comes again: then a copy takes in the rows before, and each validated row
  // after, so parts of one product add up against its stock.
  const Agg* ag = &kept;
  std::optional<Agg> propia;
  std::unordered_set<std::string> vistos;  // aggregate keys of the rows so far
  auto claves = [](const Row& row, const Row* prod) {
    std::vector<std::string> k{aggKey(row.get("producto"))};
    if (prod) k.push_back(aggKey(prod->get("nombre")));
    return k;
  };
  std::map<std::string, double> queda;
  if (v.presu) queda = v.presu->cant;
  Renglones out;
  for (const ItemVenta& it : p.items) {
    // Checked before the split: a line of nothing would otherwise vanish in it.
    if (!(it.Q > kCasiCero)) return Status::Invalid("La cantidad tiene que ser mayor a 0.");
    std::vector<ParteVenta> partes;
    std::string clave = presuClave(it.N, it.VL);
    if (v.presu && v.presu->precio.count(clave)) {
      double& resto = queda[clave];
      double cubierta = std::max(0.0, std::min(it.Q, resto));
      resto -= cubierta;
      if (cubierta > kCasiCero) partes.push_back({.q = cubierta, .presupuestada = true});
      if (it.Q - cubierta > kCasiCero) partes.push_back({.q = it.Q - cubierta});
    } else {
      partes.push_back({.q = it.Q});
    }
    const Row* prod = prods.de(it.N);
    for (const ParteVenta& parte : partes) {
      FilaVenta fv = filaVenta(d, v, it, prod, parte);
      Row& row = fv.row;
      row.set("fecha", f.fecha);
      row.set("medio", medio);
      if (!cliente.empty()) row.set("cliente", cliente);
      if (!f.motivo.empty()) row.set("motivo_fecha", f.motivo);
      const bool keep = row.get(kKeep) == "1";
      const std::vector<std::string> suyas = claves(row, prod);
      if (!propia && std::any_of(suyas.begin(), suyas.end(),
                                 [&](const std::string& k) { return vistos.count(k) > 0; })) {
        ag = &propia.emplace(kept);
        for (const Row& antes : out.filas) sumarVenta(*propia, antes);
      }
      vistos.insert(suyas.begin(), suyas.end());
      Validacion val =
          validarFila(d, t, row, {.rol = u.Rol, .keepPrecios = keep, .agg = ag, .fechas = false});
      if (!val.ok()) return val.estado;
      row.erase(kKeep);
      for (auto& a : fv.avisos) out.avisos.push_back(std::move(a));
      for (auto& a : val.avisos) out.avisos.push_back(std::move(a));
      out.total += num(row.get("total"));
      if (propia) sumarVenta(*propia, row);
      out.filas.push_back(std::move(row));
    }
  }
  return out;
}

// The legs against the sale's total: a lone leg without an amount takes it;
// cash handed over is no more than a real payment could be; the sums must
// meet within a cent; cash handed over covers its leg.
Status cerrarPagos(const Config& cfg, std::vector<PagoLeg>& legs, double total) {
  if (legs.size() == 1 && legs.front().Monto <= 0) legs.front().Monto = total;
  for (const PagoLeg& l : legs)
    if (Status no = pagaConImposible(cfg, l.PagaCon, l.Monto); !no.ok()) return no;
  double suma = 0;
  for (const PagoLeg& l : legs) suma += l.Monto;
  if (std::fabs(suma - total) > 0.01)
    return Status::Invalid("La suma de los pagos (" + money(suma) +
                           ") no coincide con el total de la venta (" + money(total) + ").");
  for (const PagoLeg& l : legs)
    if (l.PagaCon > 0 && l.Monto - kCasiCero > l.PagaCon + 0.01)
      return Status::Invalid("Pagó con " + money(l.PagaCon) + ", pero esa parte del cobro es de " +
                             money(l.Monto) + ": no puede pagar con menos.");
  for (PagoLeg& l : legs)
    if (l.PagaCon > 0 && l.PagaCon < l.Monto) l.PagaCon = l.Monto;
  return Status::Ok();
}

// The `_split` text: every leg of a split payment, or the one leg that
// recorded the cash handed over; "" otherwise.
std::string splitDe(const std::vector<PagoLeg>& legs) {
  if (legs.size() > 1 || (legs.size() == 1 && legs.front().PagaCon > 0)) return textoPagos(legs);
  return "";
}

double vueltoDe(const std::vector<PagoLeg>& legs) {
  double v = 0;
  for (const PagoLeg& l : legs)
    if (l.PagaCon - l.Monto > 0) v += l.PagaCon - l.Monto;
  return v;
}

// Takes the next sale number (after every check has passed, so refusals leave
// no gaps) and appends the rows under it. Gives the first row's id.
std::string asentarFilas(Data& d, std::vector<Row>& filas, const ProductosPorNombre& prods,
                         const PedidoVenta& p, const PresuVenta* presu, const std::string& split,
                         const User& u, std::string* nro) {
  *nro = tomarNroVenta(d);
  std::string primero;
  for (Row& row : filas) {
    row.set("nro", *nro);
    row.set("grupo", *nro);
    if (presu) row.set("presupuesto", presu->nro);
    if (!split.empty()) row.set("_split", split);
    if (!p.tok.empty()) row.set("_tok", p.tok);
    sellarIva(d, row, prods.de(row.get("producto")));
    stampMov(row, u);
    const Row& puesta = addRow(d, kVentas, std::move(row));
    if (primero.empty()) primero = puesta.get("id");
  }
  return primero;
}

// What a failed save must put back besides what the customer guard removes.
Deshacer deshacerVenta(const Data& d, const PresuVenta* presu) {
  Deshacer undo(d, d.Config);
  undo.largo(d, std::string(kVentas));
  if (presu) undo.tabla(d, std::string(kPresupuestos));
  return undo;
}

}  // namespace

Result<PedidoVenta> leerPedidoVenta(const Campos& f) {
  PedidoVenta p;
  auto items = leerItemsVenta(f.get("items"));
  if (!items || items->empty()) return Status::Invalid(std::string(kVacia));
  p.items = std::move(*items);
  const std::string pagos = f.get("pagos");
  if (recorta(pagos).empty()) {
    p.pagos = {PagoLeg{.Medio = f.get("medio")}};
  } else {
    auto legs = leerPagosVenta(pagos);
    if (!legs || legs->empty()) return Status::Invalid("Los medios de pago no son válidos.");
    p.pagos = std::move(*legs);
  }
  std::string tok(recorta(f.get("tok")));
  if (tokenValido(tok)) p.tok = std::move(tok);
  p.presu = f.get("presu");
  p.cliente = std::string(recorta(f.get("cliente")));
  p.descuento = std::string(recorta(f.get("descuento")));
  p.clienteWA = std::string(recorta(f.get("cliente_wa")));
  p.crearCliente = f.get("crear_cliente") == "1";
  p.fecha = std::string(recorta(f.get("fecha")));
  p.motivo = std::string(recorta(f.get("motivo_fecha")));
  return p;
}

CobroHecho cobrar(Store& s, PedidoVenta& p, const User& u) {
  Data& d = s.D;
  // Declared first so it is released last: the guard of a customer created on
  // the way changes the document when it goes.
  EscrituraGuard lock(s.mu);
  CobroHecho out;
  out.url = kPagina;
  auto refusar = [&out](const Status& st) {
    out.err = st.message();
    return out;
  };

  if (ventaConToken(s, p.tok)) {
    // The first post's sale may still be on its way to the file: answered once
    // it is there, or with that write's error when it was refused.
    const Status e = esperarDurables(s);
    if (auto ya = ventaConToken(s, p.tok)) {
      out.url = std::string(kPagina) + "?c=" + escaparQuery(ya->id) + "&hecho=" + p.tok;
      out.warn = "Esa venta ya estaba registrada (número " + ya->nro + ").";
      return out;
    }
    return refusar(e.ok() ? Status::Io("la venta no quedó registrada").withPrefix(kNoSePudoGuardar)
                          : e.withPrefix(kNoSePudoGuardar));
  }

  Result<std::optional<PresuVenta>> adjunto = presuDeVenta(s, p.presu);
  if (!adjunto.ok()) return refusar(adjunto.status());
  return registrarVenta(s, p, adjunto->has_value() ? &**adjunto : nullptr, u);
}

CobroHecho registrarVenta(Store& s, PedidoVenta& p, PresuVenta* presu, const User& u) {
  s.mu.AssertWriteHeld();
  Data& d = s.D;
  CobroHecho out;
  out.url = kPagina;
  // Taken before anything changes: the document as the write lock found it.
  std::shared_ptr<const Agg> aggLock = aggVigente(s);
  auto refusar = [&out](const Status& st) {
    out.err = st.message();
    return out;
  };

  bool enCuenta = false;
  if (Status st = validarPagos(d.Config, p.pagos, &enCuenta); !st.ok()) return refusar(st);

  std::string cliente = canonico(d, kClientes, p.cliente);
  if (enCuenta && cliente.empty())
    return refusar(Status::Invalid("Para vender en cuenta corriente tenés que elegir el cliente."));
  p.cliente = cliente;

  VentaEnCurso v;
  v.presu = presu;
  v.preciosLibres = preciosLibres(d.Config, u.Rol);
  if (Status st = fijarDescuentos(d, p, presu, u.Rol, v); !st.ok()) return refusar(st);

  const std::shared_ptr<const ProductosPorNombre> porNombre = productosVigentes(s);
  const ProductosPorNombre& prods = *porNombre;
  if (Status movidos = preciosCambiados(d, prods, p, presu, u.Rol); !movidos.ok())
    return refusar(movidos);

  // Removes the customer again on every refusal below, unless the sale keeps it.
  Result<CreadoAlVuelo> alVuelo =
      crearSiFalta(d, kClientes, cliente, p.clienteWA, p.crearCliente, u);
  if (!alVuelo.ok()) return refusar(alVuelo.status());
  CreadoAlVuelo& creado = *alVuelo;

  Result<FechaVenta> fecha = fechaDeVenta(d, p, u);
  if (!fecha.ok()) return refusar(fecha.status());

  if (p.descuento.empty()) {
    double dc = descuentoCliente(d, cliente);
    if (dc > 0) v.descPresu = fstr(dc);
  }

  const std::string medio = p.pagos.size() == 1 ? p.pagos.front().Medio : std::string(kDividido);
  Result<Renglones> ren = [&] {
    // The checks of each line look products up by name: in the kept index of
    // this revision (nothing here changes the products).
    val::ProductosIndexados indexados(d, [&prods](std::string_view n) { return prods.de(n); });
    return armarRenglones(d, prods, p, v, *fecha, medio, cliente, u, *aggLock);
  }();
  // Let go before the change: the next writer folds this sale into the kept
  // aggregate in place, where a holder left would make it copy the whole value.
  aggLock.reset();
  if (!ren.ok()) return refusar(ren.status());
  if (Status st = cerrarPagos(d.Config, p.pagos, ren->total); !st.ok()) return refusar(st);

  Deshacer undo = deshacerVenta(d, presu);
  if (creado.creado()) undo.creada(d, std::string(kClientes));
  std::string nro;
  const std::string primero =
      asentarFilas(d, ren->filas, prods, p, presu, splitDe(p.pagos), u, &nro);
  if (presu) presu->aceptar(nro, primero, u);
  if (fecha->fecha < today())
    logCambio(d, u, findTable(kVentas)->Title, "Venta " + nro + " · " + money(ren->total),
              "Fecha de otro día", "cargado el " + dmy(today()),
              dmy(fecha->fecha) + ": " + fecha->motivo);

  if (Status e = escribirCambio(s, undo); !e.ok()) {
    // Already undone with the rest; its id may be another writer's by now.
    creado.conservar();
    out.err = e.message();
    return out;
  }
  const bool nuevo = creado.creado();
  creado.conservar();

  out.ok = "Venta registrada por " + money(ren->total) + ".";
  if (nuevo) out.ok += " Se creó el cliente \"" + cliente + "\".";
  if (presu) out.ok += " El presupuesto " + presu->nro + " quedó Aceptado.";
  if (!ren->avisos.empty()) out.ok += " " + fmt::format("{}", fmt::join(ren->avisos, " "));
  out.url = std::string(kPagina) + "?c=" + escaparQuery(primero);
  if (!p.tok.empty()) out.url += "&hecho=" + escaparQuery(p.tok);
  double vu = vueltoDe(p.pagos);
  if (vu > kTolPlata) out.url += "&vu=" + fstr(vu);
  return out;
}

void ventaPost(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (!can(u.Rol, kVentas, accion::add)) return redir(w, r, "/", "", kSinPermiso);
  const Campos& f = r.form();
  if (Status m = textoLargo({{campoDe(kVentas, "cliente"), f.get("cliente")},
                             {campoDe(kClientes, "whatsapp"), f.get("cliente_wa")},
                             {campoDe(kVentas, "motivo_fecha"), f.get("motivo_fecha")}});
      !m.ok())
    return redir(w, r, kPagina, "", m.message());
  Result<PedidoVenta> p = leerPedidoVenta(f);
  if (!p.ok()) return redir(w, r, kPagina, "", p.error());
  CobroHecho c = cobrar(a.s, *p, u);
  if (!c.err.empty()) return redir(w, r, c.url, "", c.err);
  if (!c.warn.empty()) return redirAviso(w, r, c.url, "", c.warn);
  redir(w, r, c.url, c.ok, "");
}

}  // namespace tarvelo
