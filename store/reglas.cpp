#include "store/reglas.h"

#include "store/bolsas.h"
#include "store/formats.h"
#include "store/registry.h"
#include "store/validar_util.h"
#include "store/variantes.h"
#include "store/variantes_validar.h"

namespace tarvelo {
namespace {

constexpr const char* kMontoCero = "El monto tiene que ser mayor a 0.";

Status reglasCobroPago(FilaEnCurso& f) {
  if (num(f.row.get("monto")) <= 0) return Status::Invalid(kMontoCero);
  if (esCuentaCorriente(f.d.Config, f.row.get("medio")))
    return Status::Invalid("El medio de pago no puede ser cuenta corriente.");
  return Status::Ok();
}

Status reglasGastos(FilaEnCurso& f) {
  if (num(f.row.get("monto")) <= 0) return Status::Invalid(kMontoCero);
  if (esCuentaCorriente(f.d.Config, f.row.get("medio")))
    return Status::Invalid(
        "Un gasto no puede ser en cuenta corriente: elegí con qué lo pagaste (efectivo, "
        "transferencia...).");
  return Status::Ok();
}

Status reglasAperturas(FilaEnCurso& f) {
  Validacion v = validarApertura(f.d, f.row, &f.agg());
  if (!v.ok()) return std::move(v.estado);
  for (auto& a : v.avisos) f.avisos.push_back(std::move(a));
  return Status::Ok();
}

Status reglasVariantes(FilaEnCurso& f) {
  if (Status no = validarVariante(f.d, f.row, f.id); !no.ok()) return no;
  return enteroMsg(val::producto(f.d, f.row.get("producto")), "el stock inicial",
                   num(f.row.get("stock_inicial")));
}

}  // namespace

Status reglasDeTabla(FilaEnCurso& f) {
  const std::string& k = f.t.Key;
  if (k == tabla::cobros || k == tabla::pagos) return reglasCobroPago(f);
  if (k == tabla::gastos) return reglasGastos(f);
  if (k == tabla::ventas) return reglasVentas(f);
  if (k == tabla::ajustes) return reglasAjustes(f);
  if (k == tabla::compras) return reglasCompras(f);
  if (k == tabla::aperturas) return reglasAperturas(f);
  if (k == tabla::variantes) return reglasVariantes(f);
  if (k == tabla::clientes || k == tabla::productos || k == tabla::proveedores)
    return reglasMaestras(f);
  return Status::Ok();
}

Status reglasCompras(FilaEnCurso& f) {
  double q = num(f.row.get("cantidad"));
  if (q <= 0) return Status::Invalid("La cantidad tiene que ser mayor a 0.");
  if (Status no = enteroMsg(val::producto(f.d, f.row.get("producto")), "la cantidad", q); !no.ok())
    return no;
  f.row.set("total", fstr(num(f.row.get("costo_unit")) * q));
  return Status::Ok();
}

Status reglasAjustes(FilaEnCurso& f) {
  double q = num(f.row.get("cantidad"));
  if (q <= 0) return Status::Invalid("La cantidad tiene que ser mayor a 0.");
  const Row* p = val::producto(f.d, f.row.get("producto"));
  if (Status no = enteroMsg(p, "la cantidad", q); !no.ok()) return no;
  if (!p) return Status::Ok();  // the field check has already refused an unknown product
  bool conserva = false;
  if (!f.id.empty() && !blanco(f.row.get("costo_unit"))) {
    for (const Row& a : f.d.rows("ajustes"))
      if (a.get("id") == f.id && igualPlegado(a.get("producto"), p->get("nombre"))) conserva = true;
  }
  if (!conserva) f.row.set("costo_unit", fstr(num(p->get("costo"))));
  // Only adjustments that subtract need the stock.
  const Agg* a = nullptr;
  if (!ajusteSumaStock(f.row.get("tipo")) && !esServicio(*p)) a = &f.agg();
  if (a) {
    if (std::string aviso = avisoAjusteNegativo(f.d, f.row, *p, f.id, a); !aviso.empty())
      f.avisos.push_back(std::move(aviso));
  }
  return Status::Ok();
}

std::string avisoAjusteNegativo(const Data& d, const Row& row, const Row& p, std::string_view id,
                                const Agg* agg) {
  if (ajusteSumaStock(row.get("tipo")) || esServicio(p)) return "";
  std::optional<Agg> propio;
  if (!agg) agg = &propio.emplace(tarvelo::agg(d));
  const std::string& variante = row.get("variante");
  const std::string& nombre = p.get("nombre");
  double antes = stockDe(d, *agg, p, variante);
  if (!id.empty()) {
    std::string clave = normLabel(variante);
    for (const Row& a : d.rows("ajustes")) {
      if (a.get("id") != id || !igualPlegado(a.get("producto"), nombre) ||
          normLabel(a.get("variante")) != clave)
        continue;
      double q = num(a.get("cantidad"));
      antes += ajusteSumaStock(a.get("tipo")) ? -q : q;
    }
  }
  double despues = antes - num(row.get("cantidad"));
  if (despues > -kCasiCero) return "";
  std::string etiqueta = nombre;
  if (!blanco(variante)) etiqueta += " · " + variante;
  bool kg = esKg(p);
  return "Ojo: con este ajuste el stock de \"" + etiqueta + "\" queda en " + qtyU(despues, kg) +
         " (tenía " + qtyU(antes, kg) +
         "). Si falta cargar una compra, cargala para que vuelva a dar bien.";
}
}  // namespace tarvelo
