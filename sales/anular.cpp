/*
 * Voids a movement by marking its row, and for a sale also its other lines, its live returns and
 * the quote it names. anular checks the form, then anularMovimiento opens a Deshacer, lets
 * anularEnMemoria find, judge and change the row, and saves. Sales go through hallarVenta and
 * anularVenta, the other tables through anularFila. Rows are recorded in the Deshacer before they
 * are marked, and refusals come before the first change, so a refused request has nothing to put
 * back.
 */
#include "sales/anular.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "sales/derechos_venta.h"
#include "sales/presu_vuelve.h"
#include "sales/textos_posteados.h"
#include "sales/venta_lineas.h"
#include "store/agg.h"
#include "store/bolsas.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/costos.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/users.h"
#include "web/router.h"

namespace tarvelo {

namespace {

const std::string kVentas(tabla::ventas);
const std::string kDevoluciones(tabla::devoluciones);

bool blanca(const Row& r, std::string_view k) { return recorta(r.get(k)).empty(); }

void marcar(Row& r, const std::string& hoy, std::string motivo, const User& u) {
  r.set("anulada", hoy);
  r.set("motivo_anula", std::move(motivo));
  r.set("anulada_por", u.Usuario);
}

// Explains a refusal by puedeAnular without asking it why: for a vendedor or cajero and a row
// dated today the day cannot be the obstacle, so the text speaks of who entered it; in the other
// cases it speaks of the day.
std::string sinDerecho(const User& u, std::string_view tabla, const Row& r) {
  if ((u.Rol == rol::vendedor || u.Rol == rol::cajero) && r.get("fecha") == today())
    return "Solo podés anular lo que cargaste vos. Lo que cargó otra persona, pedíselo a un "
           "administrador o gerente.";
  return fmt::format("Solo podés anular {} de hoy. Lo de otro día, pedíselo a {}.", tabla,
                     tabla == tabla::compras ? "un administrador o gerente" : "un administrador");
}

// The sale around the posted id, through the index kept per revision of
// ventas: the first row with the id, the lines of its sale (the rows with the
// id and, when the row has a grupo, every row of it) and the rows with its nro
// (for the change log), in table order.
struct VentaHallada {
  size_t fila = SIZE_MAX;
  std::vector<size_t> lineas;
  std::vector<const Row*> mismoNro;
};

// fila stays SIZE_MAX when the id is unknown, and the caller must test that before using it as an
// index. A grupo of blanks only is passed on as empty, so it does not tie unrelated sales
// together.
VentaHallada hallarVenta(const Store& s, std::string_view id) {
  VentaHallada h;
  const std::optional<size_t> fila = primeraDeVentas(s, id);
  if (!fila) return h;
  h.fila = *fila;
  const std::vector<Row>& ventas = s.D.rows(kVentas);
  const Row& r = ventas[h.fila];
  const std::string& grupo = r.get("grupo");
  h.lineas = filasDeLaVenta(s, id, recorta(grupo).empty() ? std::string_view() : grupo);
  for (size_t i : filasDeVentas(s, CampoVenta::nro, r.get("nro"))) h.mismoNro.push_back(&ventas[i]);
  return h;
}

// Index of a row of devVivas in its table.
size_t posicion(const std::vector<Row>& rows, const Row* r) {
  return static_cast<size_t>(r - rows.data());
}

Result<std::string> anularVenta(Store& s, const User& u, const VentaHallada& h,
                                const std::string& motivo, Deshacer& undo) {
  Data& d = s.D;
  const std::string hoy = today();
  // Rows are marked in place and none is added or removed in the loops below, so the positions and
  // pointers in h and in vivas stay good while the sale is voided.
  std::vector<Row>& ventas = d.rowsMut(kVentas);
  std::unordered_set<std::string> ids;
  for (size_t i : h.lineas) ids.insert(ventas[i].get("id"));

  const std::vector<const Row*> vivas = devVivas(d);
  // This runs before any line is marked, because a refusal has to leave the document unchanged.
  // Lines voided earlier count here too, since ids holds the id of each line of the sale.
  for (const Row* dv : vivas)
    if (ids.count(dv->get("venta_id")) && !blanca(*dv, "cambio"))
      return Result<std::string>::Fail("Esta venta tiene un cambio (venta " + dv->get("cambio") +
                                       "). Para anularla, anulá primero el cambio.");

  int lineasAnuladas = 0;
  double monto = 0;
  std::unordered_set<std::string> anuladas;
  for (size_t i : h.lineas) {
    Row& v = ventas[i];
    // A line voided earlier keeps its own day and reason and stays out of the count and the
    // amount: of three lines with one already voided, the message says 2 productos and monto adds
    // two totals.
    if (!vigente(v)) continue;
    undo.fila(d, kVentas, i);
    marcar(v, hoy, motivo, u);
    ++lineasAnuladas;
    monto += num(v.get("total"));
    anuladas.insert(v.get("id"));
  }

  // Not rowsMut: a shop without returns must not gain an empty table, which a
  // failed save's undo would leave behind in memory.
  const auto itDevs = d.Tables.find(kDevoluciones);
  std::vector<Row> sinDevs;
  std::vector<Row>& devs = itDevs == d.Tables.end() ? sinDevs : itDevs->second;
  int devAnuladas = 0;
  for (const Row* dv : vivas) {
    // Only returns of lines voided just now go with them. With 3 sold and 1 returned, the return
    // had already put 1 back, so voiding both rows moves the stock by 2.
    if (!anuladas.count(dv->get("venta_id"))) continue;
    const size_t i = posicion(devs, dv);
    undo.fila(d, kDevoluciones, i);
    marcar(devs[i], hoy, "Se anuló la venta: " + motivo, u);
    ++devAnuladas;
  }

  const Row& fila = ventas[h.fila];
  int traidas = 0;
  const std::string& nro = fila.get("nro");
  // An exchange is linked by number: the returns whose cambio is this sale's nro hold the goods
  // brought in. Without the test for an empty nro, ordinary returns, whose cambio is blank, would
  // match and be voided.
  if ((!blanca(fila, "cambio_de") || !blanca(fila, "cambio_id")) && !nro.empty()) {
    for (size_t i = 0; i < devs.size(); ++i) {
      Row& dv = devs[i];
      if (dv.get("cambio") != nro || !vigente(dv)) continue;
      undo.fila(d, kDevoluciones, i);
      marcar(dv, hoy, "Se anuló el cambio: " + motivo, u);
      ++traidas;
    }
  }

  logAnula(s, u, kVentas, fila, motivo, monto, h.mismoNro);

  std::string presuTxt;
  if (const std::string presu(recorta(fila.get("presupuesto"))); !presu.empty()) {
    const std::string estado = presuVuelve(s, u, presu, nro, undo);
    if (!estado.empty()) presuTxt = " El presupuesto " + presu + " volvió a " + estado + ".";
  }

  if (traidas > 0)
    return std::string(
        "Cambio anulado: lo que se llevó el cliente volvió al stock, lo que había traído salió "
        "de nuevo y la diferencia dejó de contar en la caja. Todo quedó como antes del cambio.");
  const std::string productos =
      lineasAnuladas == 1 ? "1 producto" : qty(lineasAnuladas) + " productos";
  if (devAnuladas > 0)
    return fmt::format(
               "Venta anulada ({}). Como ya tenía devoluciones, volvió al stock y a la "
               "caja solo lo que no se había devuelto.",
               productos) +
           presuTxt;
  return fmt::format("Venta anulada ({}). El stock se devolvió.", productos) + presuTxt;
}

// Voids one row of compras, cobros or pagos. Whatever is not pagos or cobros is worded and handled
// as a purchase, so tabla must have passed tablaAnulable.
std::string anularFila(Store& s, const User& u, const std::string& tabla, size_t i,
                       const std::string& motivo, Deshacer& undo) {
  Data& d = s.D;
  undo.fila(d, tabla, i);
  Row& r = d.rowsMut(tabla)[i];
  marcar(r, today(), motivo, u);
  logAnula(s, u, tabla, r, motivo, num(r.get("total")) + num(r.get("monto")));

  if (tabla == tabla::pagos)
    return "Pago anulado: le volvés a deber esos " + money(num(r.get("monto"))) + " a " +
           r.get("proveedor") + ", y dejan de contar como salida de la caja.";
  if (tabla == tabla::cobros)
    return "Cobro anulado: " + r.get("cliente") + " vuelve a deber esos " +
           money(num(r.get("monto"))) + ", y dejan de contar en la caja.";

  const bool kg = kgSet(d).count(minusculas(r.get("producto"))) > 0;
  std::string item = r.get("producto");
  if (!blanca(r, "variante")) item += " · " + r.get("variante");
  std::string msg = fmt::format("Compra anulada: {} de \"{}\" salieron del stock.",
                                qtyU(num(r.get("cantidad")), kg), item);
  const std::string total = money(num(r.get("total")));
  if (igualPlegado(r.get("medio"), d.Config.cuenta_corriente))
    msg += " Ya no le debés esos " + total + " a " + r.get("proveedor") + ".";
  else
    msg += " Los " + total + " dejan de contar como salida de la caja.";
  const bool montos = !rolSinCostos(u.Rol);
  // The cost reversal can change productos, so the table is recorded first; otherwise a failed
  // save would leave the moved cost in memory.
  undo.tabla(d, std::string(tabla::productos));
  if (std::string costo = revertirCostoCompra(d, r, montos); !costo.empty()) msg += " " + costo;
  return msg;
}

}  // namespace

std::string volverLocal(std::string_view v) {
  // Browsers read a leading // as the start of another host, and a backslash like a slash, hence
  // both are turned down; /t/ventas comes back unchanged.
  if (v.empty() || v[0] != '/' || v.starts_with("//")) return "";
  for (size_t i = 0; i < v.size(); ++i) {
    // The cast matters: where char is signed, bytes from 0x80 up would be negative, fall under
    // 0x20 and turn away a path with an accented letter.
    const unsigned char c = static_cast<unsigned char>(v[i]);
    if (c < 0x20 || c == 0x7f || c == '\\') return "";
    // U+0080..U+009F are C2 80..C2 9F in UTF-8.
    if (c == 0xc2 && i + 1 < v.size()) {
      // C2 also starts printable characters, so the second byte decides: C2 85 is refused, C2 BF
      // (¿) passes.
      const unsigned char c2 = static_cast<unsigned char>(v[i + 1]);
      if (c2 >= 0x80 && c2 <= 0x9f) return "";
    }
  }
  return std::string(v);
}

bool tablaAnulable(std::string_view t) {
  return t == tabla::ventas || t == tabla::compras || t == tabla::cobros || t == tabla::pagos;
}

Result<std::string> anularEnMemoria(Store& s, const User& u, std::string_view tablaDada,
                                    std::string_view id, std::string_view motivoDado,
                                    Deshacer& undo) {
  s.mu.AssertWriteHeld();
  const std::string tabla(tablaDada);
  const std::string motivo(recorta(motivoDado));
  const std::vector<Row>& rows = s.D.rows(tabla);
  VentaHallada venta;
  size_t i = 0;
  if (tabla == kVentas) {
    venta = hallarVenta(s, id);
    i = venta.fila == SIZE_MAX ? rows.size() : venta.fila;
  } else {
    while (i < rows.size() && rows[i].get("id") != id) ++i;
  }
  // An empty id is refused even if a row has a blank one, which the search could match.
  if (id.empty() || i == rows.size())
    return Result<std::string>::Fail("Eso ya no existe: puede que otra persona lo haya borrado.");
  if (!vigente(rows[i])) return Result<std::string>::Fail("Ya estaba anulado.");
  if (!puedeAnular(u, tabla, rows[i]))
    return Result<std::string>::Fail(sinDerecho(u, tabla, rows[i]));
  if (tabla == kVentas) return anularVenta(s, u, venta, motivo, undo);
  return anularFila(s, u, tabla, i, motivo, undo);
}

Result<std::string> anularMovimiento(Store& s, const User& u, std::string_view tabla,
                                     std::string_view id, std::string_view motivo) {
  s.mu.AssertWriteHeld();
  Deshacer undo(s.D, s.D.Config);
  Result<std::string> r = anularEnMemoria(s, u, tabla, id, motivo, undo);
  if (!r.ok()) return r;
  if (Status e = escribirCambio(s, undo); !e.ok()) return e;
  return r;
}

void anular(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Campos& f = r.form();
  const std::string tabla = f.get("tabla").empty() ? kVentas : f.get("tabla");
  if (!tablaAnulable(tabla)) {
    redir(w, r, "/", "", "Sección inválida.");
    return;
  }
  // tabla is checked before this because it becomes part of the fallback address, such as
  // /t/compras.
  std::string volver = volverLocal(f.get("volver"));
  if (volver.empty()) volver = "/t/" + tabla;
  // The right to add to the table opens the route; whether this very row may be voided is decided
  // later by puedeAnular, under the lock.
  if (!can(u.Rol, tabla, accion::add)) {
    redir(w, r, volver, "", "No tenés permiso para anular esto.");
    return;
  }
  if (Status m = textoLargo({{motivoAnulacion(), f.get("motivo")}}); !m.ok()) {
    redir(w, r, volver, "", m.message());
    return;
  }
  const std::string motivo(recorta(f.get("motivo")));
  if (motivo.empty()) {
    redir(w, r, volver, "", "Escribí el motivo de la anulación.");
    return;
  }
  // The lambda bounds the lock: the guard ends with it, and the redirect is sent from res, which
  // holds its own text.
  Result<std::string> res = [&] {
    EscrituraGuard g(a.s.mu);
    return anularMovimiento(a.s, u, tabla, f.get("id"), motivo);
  }();
  if (res.ok())
    redir(w, r, volver, *res, "");
  else
    redir(w, r, volver, "", res.error());
}

}  // namespace tarvelo
