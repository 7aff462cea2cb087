/*
 * Applies the date rules in two steps around validation: controlFecha refuses or accepts a row and
 * may empty its motivo_fecha, and logFecha later reads that same field for the change log.
 * tocaFecha and puedeTocar answer the rights over a row without changing it. Dates compare as
 * text, which works because YYYY-MM-DD sorts in day order.
 */
#include "store/fechas.h"

#include <algorithm>

#include "store/cambios.h"
#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/registry.h"
#include "store/store.h"
#include "store/users.h"
#include "store/variantes.h"

namespace tarvelo {
namespace {

constexpr std::string_view kSoloAdmin =
    "Solo la administradora puede cargar esto con fecha de otro día.";
constexpr std::string_view kMotivoEdicion =
    "Es de un día anterior: escribí por qué lo cambiás (por ejemplo, \"el monto estaba mal\"). "
    "Queda en el Registro de cambios.";
constexpr std::string_view kMotivoNuevo =
    "La fecha es de un día anterior: escribí por qué va con otra fecha (por ejemplo, \"me olvidé "
    "de cargarlo ayer\").";
constexpr std::string_view kMotivoRepetido =
    "Es de un día anterior: escribí por qué lo cambiás ahora (por ejemplo, \"el monto estaba "
    "mal\"), no el motivo de cuando se cargó.";

bool esDigito(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const std::vector<std::string>& tablasFecha() {
  static const std::vector<std::string> t = {"ventas", "compras", "cobros", "pagos", "gastos"};
  return t;
}

bool esTablaFecha(std::string_view tabla) {
  const auto& t = tablasFecha();
  return std::find(t.begin(), t.end(), tabla) != t.end();
}

std::string cerradoHasta(const Data& d) {
  const Cierre* mayor = nullptr;
  for (const Cierre& c : d.Cierres) {
    if (!mayor || c.Anio > mayor->Anio) mayor = &c;
  }
  return mayor ? mayor->Hasta : std::string();
}

bool tocaFecha(std::string_view rol, std::string_view tabla, const Row& row) {
  if (rol == rol::admin) return true;
  if (!esTablaFecha(tabla)) return true;
  return row.get("fecha") == today();
}

bool puedeTocar(const User& u, std::string_view tabla, const Row& row) {
  if (!tocaFecha(u.Rol, tabla, row)) return false;
  if (u.Rol != rol::cajero) return true;
  return tabla == tabla::gastos && row.get("fecha") == today() &&
         mismoUsuario(row.get("usuario"), u.Usuario);
}

Status controlFecha(const Data& d, std::string_view tabla, Row& row, std::string_view id,
                    std::string_view rol) {
  if (!esTablaFecha(tabla)) return Status::Ok();
  std::string f(recorta(row.get("fecha")));
  // Read once so that the comparisons below use the same day even if midnight passes during the
  // call.
  std::string hoy = today();
  if (!fechaReal(f)) return Status::Ok();
  std::string hasta = cerradoHasta(d);
  // The closing day itself counts as closed: with hasta "2023-12-31" that date leaves here and
  // "2024-01-01" goes on.
  if (!hasta.empty() && f <= hasta) return Status::Ok();

  const std::vector<Row>& guardadas = d.rows(tabla);
  // Visits every stored row with the id, not just the first; an unknown id visits none.
  auto conId = [&](auto&& fn) {
    for (const Row& r : guardadas)
      if (r.get("id") == id) fn(r);
  };

  if (rol != rol::admin) {
    bool ok = f == hoy;
    // The stored date must be today as well; otherwise a row of yesterday could be edited by
    // sending it with today's date.
    if (ok && !id.empty()) conId([&](const Row& r) { ok = ok && r.get("fecha") == hoy; });
    if (!ok) return Status::Denied(std::string(kSoloAdmin));
  }
  if (f >= hoy) {
    // A reason kept from an earlier date would otherwise be appended by logFecha when the row
    // moves to today.
    if (row.has("motivo_fecha")) row.set("motivo_fecha", "");
    return Status::Ok();
  }
  // An earlier day; only the administrator gets here.
  std::string_view motivo = recorta(row.get("motivo_fecha"));
  if (motivo.empty())
    return Status::Invalid(std::string(id.empty() ? kMotivoNuevo : kMotivoEdicion));
  if (!id.empty()) {
    bool repetido = false;
    conId([&](const Row& r) {
      std::string_view viejo = recorta(r.get("motivo_fecha"));
      // An exact comparison after trimming, so a change of capitals alone counts as a new reason.
      if (!viejo.empty() && viejo == motivo) repetido = true;
    });
    if (repetido) return Status::Invalid(std::string(kMotivoRepetido));
  }
  return Status::Ok();
}

void logFecha(Data& d, const User& u, const Table& t, const Row* antes, const Row& nuevo) {
  if (!esTablaFecha(t.Key)) return;
  const std::string& fecha = nuevo.get("fecha");
  std::string hoy = today();
  bool cambiada = antes && antes->get("fecha") != fecha;
  // A row moved from yesterday to today is logged through cambiada, though its new date is not
  // earlier.
  if (!(fecha < hoy || cambiada)) return;

  std::string que = t.Key == tabla::ventas
                        ? prodTxt(nuevo)
                        : nuevo.get("cliente") + nuevo.get("proveedor") + nuevo.get("categoria");
  std::string registro = que + " · " + money(num(nuevo.get("monto")) + num(nuevo.get("total")));

  std::string previo;
  // Moving 2024-03-05 to 2024-03-04 with the reason "x" gives "05/03/2024" and "04/03/2024: x".
  if (cambiada) {
    previo = dmy(antes->get("fecha"));
  } else if (antes) {
    previo = "editado el " + dmy(hoy);
  } else {
    previo = "cargado el " + dmy(hoy);
  }
  std::string despues = dmy(fecha);
  const std::string& motivo = nuevo.get("motivo_fecha");
  if (!motivo.empty()) despues += ": " + motivo;

  logCambio(d, u, t.Title, registro, "Fecha de otro día", previo, despues);
}

}  // namespace tarvelo
