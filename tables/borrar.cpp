#include "tables/borrar.h"

#include <fmt/format.h>

#include <cmath>

#include "store/bolsas.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/fechas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/users.h"
#include "store/variantes.h"
#include "tables/guardar.h"

namespace tarvelo {
namespace {

// The rows that keep a master record from going, by table and field.
struct Bloqueo {
  const char* tabla;
  const char* campo;
};
const std::vector<Bloqueo>& bloqueos(std::string_view master) {
  static const std::vector<Bloqueo> prod{{"ventas", "producto"},  {"compras", "producto"},
                                         {"ajustes", "producto"}, {"devoluciones", "producto"},
                                         {"aperturas", "bolsa"},  {"aperturas", "suelto"}};
  static const std::vector<Bloqueo> cli{
      {"ventas", "cliente"}, {"cobros", "cliente"}, {"devoluciones", "cliente"}};
  static const std::vector<Bloqueo> prov{{"compras", "proveedor"}, {"pagos", "proveedor"}};
  static const std::vector<Bloqueo> nada;
  if (master == tabla::productos) return prod;
  if (master == tabla::clientes) return cli;
  if (master == tabla::proveedores) return prov;
  return nada;
}

}  // namespace

SalidaBorrar borrarRegistro(Store& s, const User& u, std::string_view tabla, const Campos& form) {
  SalidaBorrar out;
  const Table* t = findTable(tabla);
  if (!t || !can(u.Rol, t->Key, accion::del)) {
    out.url = "/";
    out.err = "No tenés permiso para borrar.";
    return out;
  }
  const std::string lista = "/t/" + t->Key;
  const std::string id = form.get("id");
  auto volver = [&](std::string url, std::string err) {
    out.url = std::move(url);
    out.err = std::move(err);
    return out;
  };

  EscrituraGuard lock(s.mu);
  Data& d = s.D;
  const auto& filas = d.rows(t->Key);
  size_t idx = filas.size();
  for (size_t i = 0; i < filas.size(); ++i)
    if (filas[i].get("id") == id) {
      idx = i;
      break;
    }
  if (id.empty() || idx == filas.size())
    return volver(lista, "Eso ya no existe: puede que otra persona lo haya borrado.");
  const Row stored = filas[idx];
  if (form.get("_rev") != stored.get("_rev"))
    return volver(
        lista, "Otra persona cambió esto mientras lo tenías abierto. Recargá para ver lo último.");

  std::string v = form.get("volver");
  std::string ret = v.empty() ? "" : volverOK(v);
  if (ret.empty()) ret = lista;

  if (!puedeTocar(u, t->Key, stored))
    return volver(ret, u.Rol == rol::cajero
                           ? "Solo podés borrar tus propios gastos de hoy. Lo demás, pedíselo a un "
                             "administrador o gerente."
                           : "Solo la administradora puede borrar esto: es de otro día.");

  // Checks before anything changes; the log entry comes last.
  std::optional<Cambio> entrada;
  const std::string& fecha = stored.get("fecha");
  std::string registro =
      std::string(recorta(stored.get("categoria") + " " + stored.get("descripcion"))) + " · " +
      money(num(stored.get("monto")));
  bool logOtroDia = false, logHoy = false;
  std::string motivo(recorta(form.get("motivo")));
  if (esTablaFecha(t->Key) && !fecha.empty() && fecha < today()) {
    if (motivo.empty())
      return volver(ret,
                    "Es de un día anterior: escribí por qué lo borrás (por ejemplo, \"estaba "
                    "cargado dos veces\").");
    logOtroDia = true;
  } else if (t->Key == tabla::gastos) {
    logHoy = true;
  }

  if (t->Key == tabla::variantes) {
    std::string lab = varLabel(stored);
    int64_t n = usosVarianteVigentes(s, stored.get("producto"), lab);
    if (n > 0)
      return volver(ret, fmt::format("No se puede borrar la variante \"{}\": tiene {} movimientos "
                                     "cargados.",
                                     lab, n));
    double st = num(stored.get("stock_inicial"));
    if (std::fabs(st) > kCasiCero)
      return volver(ret, fmt::format("No se puede borrar la variante \"{}\": tiene stock inicial "
                                     "({}). Ponelo en 0 primero.",
                                     lab, qty(st)));
  }

  if (t->Master) {
    const std::string& nombre = stored.get("nombre");
    if (t->Key == tabla::productos) {
      size_t nv = variantesDe(d, nombre).size();
      if (nv > 0)
        return volver(lista, fmt::format("No se puede borrar: \"{}\" tiene {} variantes cargadas. "
                                         "Borralas primero desde Variantes y fotos.",
                                         nombre, nv));
    }
    if (t->Key == tabla::clientes || t->Key == tabla::proveedores) {
      double saldo = num(stored.get("saldo_inicial"));
      if (std::fabs(saldo) > kTolPlata)
        return volver(lista, "No se puede borrar: \"" + nombre + "\" tiene un saldo inicial de " +
                                 money(saldo) +
                                 " (deuda que arrastra). Primero dejalo en cero con un cobro o "
                                 "un pago.");
    }
    if (t->Key == tabla::productos) {
      auto bolsas = bolsasDe(d, nombre);
      if (!bolsas.empty())
        return volver(lista, "No se puede borrar: \"" + nombre + "\" es el suelto que alimenta \"" +
                                 bolsas.front()->get("nombre") +
                                 "\". Sacalo primero de esa bolsa.");
    }
    for (const Bloqueo& b : bloqueos(t->Key))
      for (const Row& r : d.rows(b.tabla))
        if (igualFold(r.get(b.campo), nombre))
          return volver(lista,
                        "No se puede borrar: \"" + nombre + "\" tiene movimientos cargados.");
  }

  // The change: the log entry and the removal, both undone if the file write fails.
  const int64_t seqAntes = d.Seq;
  const std::vector<Cambio> cambiosAntes = d.Cambios;
  if (logOtroDia)
    logCambio(d, u, t->Title, registro, "Borrado de otro día", dmy(fecha), "borrado: " + motivo);
  else if (logHoy)
    logCambio(d, u, t->Title, registro, "Borrado",
              "del " + dmy(fecha) + " (" + stored.get("medio") + ")", "borrado");
  auto& mut = d.rowsMut(t->Key);
  mut.erase(mut.begin() + static_cast<long>(idx));

  s.derivados.declarar(t->Key);
  s.derivados.declarar(kParteSeq);
  s.derivados.declarar(kParteCambios);
  // Readers may read the change while the file is written; a failed write
  // takes the lock back before the row goes back in.
  s.mu.guardar();
  if (Status e = save(s); !e.ok()) {
    s.mu.retomar();
    mut.insert(mut.begin() + static_cast<long>(idx), stored);
    d.Seq = seqAntes;
    d.Cambios = cambiosAntes;
    return volver(ret, e.withPrefix("No se pudo guardar el archivo de datos: ").message());
  }
  out.url = ret;
  out.ok = "Borrado.";
  return out;
}

}  // namespace tarvelo
