// The save steps of the tables the table pages own: one function per table.
#include <fmt/format.h>

#include <algorithm>

#include "store/bolsas.h"
#include "store/cambios.h"
#include "store/costos.h"
#include "store/descuentos.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/fotos.h"
#include "store/iva.h"
#include "store/limites.h"
#include "store/movs.h"
#include "store/permisos.h"
#include "store/renames.h"
#include "store/rows.h"
#include "store/subcat.h"
#include "store/users.h"
#include "store/validar_util.h"
#include "store/variantes.h"
#include "store/variantes_cambios.h"
#include "tables/guardar_pasos.h"

namespace tarvelo {
namespace {

// The category joins the settings' list when it is not there yet.
void sumarCategoria(GuardadoEnCurso& g, std::vector<std::string>& lista) {
  const std::string& cat = g.row.get("categoria");
  if (!cat.empty() && std::none_of(lista.begin(), lista.end(),
                                   [&](const std::string& x) { return igualPlegado(x, cat); })) {
    lista.push_back(cat);
    g.d.Config.rev++;
  }
}

// --- products ------------------------------------------------------------------

// A cost typed without VAT becomes the stored cost with VAT.
Status costoSinIva(GuardadoEnCurso& g) {
  if (!g.ri || (g.editando && rolSinCostos(g.u.Rol))) return Status::Ok();
  std::string txt(recorta(g.form.get("costo_sin_iva")));
  if (txt.empty()) return Status::Ok();
  NumLeido n = leerNum(txt);
  if (!n || n.valor < 0)
    return Status::Invalid("Costo sin IVA: \"" + citaCorta(txt) +
                           "\" no es un número. Escribilo con coma para los decimales (por "
                           "ejemplo 1.500 o 12,50). No se guardó nada.");
  g.row.set("costo", campoAR(fstr(conIVA(g.d, &g.row, n.valor))));
  return Status::Ok();
}

// Roles that do not set prices keep the stored ones; a new subcategory joins
// the settings so the validator accepts it.
Status limitarProducto(GuardadoEnCurso& g) {
  Row& row = g.row;
  if (rolSinCostos(g.u.Rol)) {
    row.set("margen", "");
    row.set("precio_manual", "");
    if (g.editando)
      for (const char* k : {"margen", "precio_manual", "costo"})
        row.set(k, campoAR(g.stored.get(k)));
  }
  std::string cat(recorta(row.get("categoria")));
  std::string sub(recorta(row.get("subcategoria")));
  if (cat.empty() || sub.empty()) return Status::Ok();
  Config& c = g.d.Config;
  const auto& subs = subcatsDe(c, cat);
  bool hay = std::any_of(subs.begin(), subs.end(),
                         [&](const std::string& x) { return igualPlegado(x, sub); });
  if (hay) return Status::Ok();
  std::string clave = findFold(c.cat_prod, cat);
  if (clave.empty()) clave = cat;
  for (const auto& [k, v] : c.sub_cat)
    if (igualPlegado(k, clave)) {
      clave = k;
      break;
    }
  c.sub_cat[clave].push_back(sub);
  g.revisionConfig = true;
  return Status::Ok();
}

// A product with stock, movements or variants keeps how it is sold.
Status unidadFija(GuardadoEnCurso& g) {
  const Row& stored = g.stored;
  if (!g.editando || igualPlegado(recorta(stored.get("unidad")), recorta(g.row.get("unidad"))))
    return Status::Ok();
  const std::string& nombre = stored.get("nombre");
  if (usosVigentes(g.s, "productos", nombre) == 0 && variantesDe(g.d, nombre).empty() &&
      num(stored.get("stock_inicial")) == 0)
    return Status::Ok();
  return Status::Invalid(fmt::format(
      "No se puede cambiar cómo se vende \"{}\": ya tiene stock, movimientos o variantes "
      "cargados, y esas cantidades pasarían de {} a {} (por ejemplo, 39 unidades serían 39 "
      "kg). Si lo necesitás, creá un producto nuevo.",
      nombre, minusculas(unidadTxt(stored.get("unidad"))),
      minusculas(unidadTxt(g.row.get("unidad")))));
}

std::optional<Confirmacion> cambiosGrandes(GuardadoEnCurso& g) {
  if (!g.editando) return std::nullopt;
  auto l = cambiosGrandesProducto(g.d, g.stored, g.row, !rolSinCostos(g.u.Rol));
  if (l.empty()) return std::nullopt;
  return Confirmacion{std::move(l), ""};
}

// The photo of the form, and its change in the log; then the category.
void fotoYCategoria(GuardadoEnCurso& g, Deshacer&) {
  Row& row = g.row;
  std::string antes = row.get("_foto");
  if (!g.foto.id.empty()) {
    row.set("_foto", g.foto.id);
    g.fotoTomada = true;
  } else if (g.foto.quitar) {
    row.erase("_foto");
  }
  if (g.editando && row.get("_foto") != antes)
    logCambio(g.d, g.u, "Productos", row.get("nombre"), "Foto", fotoCorta(antes),
              fotoCorta(row.get("_foto")));
  sumarCategoria(g, g.d.Config.cat_prod);
}

PasosGuardado productos() {
  PasosGuardado p;
  p.sinCifras = true;
  p.conFoto = true;
  p.campoInicial = "stock_inicial";
  p.prepararFila = costoSinIva;
  p.completarFila = limitarProducto;
  p.validar = unidadFija;
  p.confirmar = cambiosGrandes;
  p.aplicar = fotoYCategoria;
  return p;
}

// --- customers and suppliers ---------------------------------------------------

// Only the administrator and the manager set opening balances and discounts.
Status limitarPersona(GuardadoEnCurso& g) {
  if (g.u.Rol == rol::admin || g.u.Rol == rol::gerente) return Status::Ok();
  for (const char* k : {"saldo_inicial", "descuento"})
    g.row.set(k, g.editando ? campoAR(g.stored.get(k)) : "");
  return Status::Ok();
}

// A new or changed opening balance starts its carried movements again today.
void saldoInicial(GuardadoEnCurso& g, Deshacer&) {
  reiniciarSaldoInicial(g.row, g.editando ? &g.stored : nullptr,
                        g.editando && inicialBloqueadoVigente(g.s, g.t.Key, &g.stored));
}

PasosGuardado personas() {
  PasosGuardado p;
  p.sinCifras = true;
  p.campoInicial = "saldo_inicial";
  p.completarFila = limitarPersona;
  p.aplicar = saldoInicial;
  return p;
}

// --- variants and expenses -----------------------------------------------------

void renombrarVarianteEditada(GuardadoEnCurso& g, Deshacer& undo) {
  std::string lv = varLabel(g.stored), ln = varLabel(g.row);
  if (lv != ln) {
    for (const auto& tv : tablasVariante()) undo.tabla(g.d, tv);
    g.renombrados = renombrarVariante(g.d, g.stored.get("producto"), lv, ln);
  }
  logCambiosVariante(g.d, g.u, g.stored, g.row);
}

PasosGuardado variantes() {
  PasosGuardado p;
  p.sinCifras = true;
  p.campoInicial = "stock_inicial";
  p.aplicarEdicion = renombrarVarianteEditada;
  return p;
}

PasosGuardado gastos() {
  PasosGuardado p;
  p.sinCifras = true;
  p.fechaDeHoy = true;
  p.aplicar = [](GuardadoEnCurso& g, Deshacer&) { sumarCategoria(g, g.d.Config.cat_gasto); };
  p.aplicarEdicion = [](GuardadoEnCurso& g, Deshacer&) {
    logCambiosMov(g.d, g.u, g.t, g.stored, g.row);
  };
  return p;
}

// --- stock adjustments ---------------------------------------------------------

// Taking out much of what the system says there is asks first.
std::optional<Confirmacion> descuentoGrande(GuardadoEnCurso& g) {
  const Row& row = g.row;
  if (g.editando || ajusteSumaStock(row.get("tipo"))) return std::nullopt;
  const Row* prod = val::producto(g.d, row.get("producto"));
  if (!prod || esServicio(*prod)) return std::nullopt;
  double I = stock(g.agg, *prod);
  std::string label = prod->get("nombre");
  const std::string& var = row.get("variante");
  if (!var.empty())
    if (const Row* v = findVar(g.d, prod->get("nombre"), var)) {
      I = stockVar(g.agg, *v);
      if (!recorta(var).empty()) label += " · " + var;
    }
  double L = num(row.get("cantidad"));
  bool kg = esKg(prod);
  std::string l;
  if (L > I + kCasiCero)
    l = fmt::format(
        "Vas a descontar {} de \"{}\", pero el sistema dice que hay {}: el stock quedaría "
        "en {}.",
        qtyU(L, kg), label, qtyU(std::max(0.0, I), kg), qtyU(I - L, kg));
  else if (I > 0 && L > 0.5 * I + kCasiCero)
    l = fmt::format("Vas a descontar {} de \"{}\": es más de la mitad de lo que hay ({}).",
                    qtyU(L, kg), label, qtyU(I, kg));
  if (l.empty()) return std::nullopt;
  return Confirmacion{{l}, "Ojo: es mucho para descontar. ¿Está bien?"};
}

PasosGuardado ajustes() {
  PasosGuardado p;
  p.confirmar = descuentoGrande;
  p.aplicarAlta = [](GuardadoEnCurso& g, Deshacer&) {
    const Row& row = g.row;
    if (row.get("tipo") != tipoAjuste::merma) return;
    g.extra = fmt::format("Merma de {} en \"{}\" ({}).",
                          qtyU(num(row.get("cantidad")), filaKg(row, kgSet(g.d))), prodTxt(row),
                          row.get("concepto"));
  };
  return p;
}

// --- payments received and made ------------------------------------------------

// What the customer owes the shop, or the shop owes the supplier.
double saldoCon(const Agg& a, bool cliente, const std::string& quien) {
  return cliente ? a.CliDeuda.de(quien) - a.CliCob.de(quien)
                 : a.ProvDeuda.de(quien) - a.ProvPag.de(quien);
}

// The texts of a payment, each a format over (amount, name).
struct TextosPago {
  const char* titulo;    // the question's title when it is more than is owed
  const char* sinDeuda;  // more than is owed, and nothing was owed
  const char* conDeuda;  // more than is owed, with the debt as a third value
  const char* debe;      // after the save: still owed
  const char* aFavor;    // after the save: paid beyond the debt
  const char* alDia;     // after the save: even
};

constexpr TextosPago kCobro{
    "Ojo: es más de lo que te debe. ¿Está bien?",
    "Le vas a cobrar {0} a {1}, pero no te debe nada: le quedaría saldo a favor.",
    "Le vas a cobrar {0} a {1}, pero te debe {2}.",
    "{1} te queda debiendo {0}.",
    "{1} quedó con {0} a favor.",
    "{1} quedó al día.",
};

constexpr TextosPago kPago{
    "Ojo: es más de lo que le debés. ¿Está bien?",
    "Le vas a pagar {0} a {1}, pero no le debés nada: le quedaría saldo a tu favor.",
    "Le vas a pagar {0} a {1}, pero le debés {2}.",
    "Le quedás debiendo {0} a {1}.",
    "Te quedó {0} a favor con {1}.",
    "Quedaste al día con {1}.",
};

// Collecting or paying more than is owed asks first.
std::optional<Confirmacion> masDeLoDebido(GuardadoEnCurso& g, bool cliente, const TextosPago& tx) {
  if (g.editando) return std::nullopt;
  const std::string& quien = g.row.get(cliente ? "cliente" : "proveedor");
  double deuda = saldoCon(g.agg, cliente, quien);
  double monto = num(g.row.get("monto"));
  if (monto <= deuda + 0.01) return std::nullopt;
  std::string l = fmt::format(fmt::runtime(deuda <= 0.01 ? tx.sinDeuda : tx.conDeuda), money(monto),
                              quien, money(deuda));
  return Confirmacion{{l}, tx.titulo};
}

// The balance once the payment is in.
void decirSaldo(GuardadoEnCurso& g, bool cliente, const TextosPago& tx) {
  const std::string& quien = g.row.get(cliente ? "cliente" : "proveedor");
  double B = saldoCon(agg(g.d), cliente, quien);
  const char* f = B > 0.01 ? tx.debe : B < -0.01 ? tx.aFavor : tx.alDia;
  g.extra = fmt::format(fmt::runtime(f), money(B > 0 ? B : -B), quien);
}

// Payments received (cliente) and made: the same steps with their own texts.
PasosGuardado pagosDe(bool cliente) {
  const TextosPago* tx = cliente ? &kCobro : &kPago;
  PasosGuardado p;
  p.fechaDeHoy = true;
  p.confirmar = [cliente, tx](GuardadoEnCurso& g) { return masDeLoDebido(g, cliente, *tx); };
  p.despues = [cliente, tx](GuardadoEnCurso& g) { decirSaldo(g, cliente, *tx); };
  return p;
}

// --- sales, purchases and bag openings -----------------------------------------

// The VAT rate of the product, kept on the movement when the business is registered.
void ivaDelProducto(GuardadoEnCurso& g) { sellarIva(g.d, g.row); }

PasosGuardado ventas() {
  PasosGuardado p;
  p.sinBorrador = true;
  p.fechaDeHoy = true;
  p.completarFila = [](GuardadoEnCurso& g) -> Status {
    if (g.editando) return Status::Ok();
    return controlDescuento(g.d, g.u.Rol, g.row.get("cliente"), g.row.get("descuento"));
  };
  p.aplicarAlta = [](GuardadoEnCurso& g, Deshacer&) {
    g.row.set("nro", tomarNroVenta(g.d));
    ivaDelProducto(g);
  };
  return p;
}

PasosGuardado compras() {
  PasosGuardado p;
  p.sinBorrador = true;
  p.fechaDeHoy = true;
  p.aplicarAlta = [](GuardadoEnCurso& g, Deshacer& undo) {
    Data& d = g.d;
    g.row.set("nro", tomarNroCompra(d));
    CostoFijo cf = costoQueFija(d, g.row);
    if (cf.producto)
      undo.fila(d, "productos", static_cast<size_t>(cf.producto - d.rows("productos").data()));
    g.extra = actualizarCostoCompra(d, g.row, !rolSinCostos(g.u.Rol)).msg;
    ivaDelProducto(g);
  };
  return p;
}

PasosGuardado aperturas() {
  PasosGuardado p;
  p.aplicarAlta = [](GuardadoEnCurso& g, Deshacer& undo) {
    long i = indiceSuelto(g.d, g.row);
    if (i >= 0) undo.fila(g.d, "productos", static_cast<size_t>(i));
    g.extra = aplicarApertura(g.d, g.row, !rolSinCostos(g.u.Rol), &g.agg);
  };
  return p;
}

PasosGuardado presupuestos() {
  PasosGuardado p;
  p.rechazo = "Los presupuestos se arman con \"+ Nuevo presupuesto\".";
  return p;
}

}  // namespace

std::vector<std::pair<std::string, PasosGuardado>> pasosPropios() {
  return {
      {"productos", productos()}, {"clientes", personas()},   {"proveedores", personas()},
      {"variantes", variantes()}, {"gastos", gastos()},       {"ajustes", ajustes()},
      {"cobros", pagosDe(true)},  {"pagos", pagosDe(false)},  {"ventas", ventas()},
      {"compras", compras()},     {"aperturas", aperturas()}, {"presupuestos", presupuestos()},
  };
}

}  // namespace tarvelo
