// POST /config: the general settings form, checked field by field in the
// page's order; nothing changes until every check passed.
#include <cmath>
#include <optional>

#include "catalogue/categorias.h"
#include "sales/derechos_venta.h"
#include "sales/paga_con.h"
#include "setup/config.h"
#include "store/archivo_cierre.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/renames.h"
#include "store/users.h"

namespace tarvelo {

namespace {

// Both leerForm's error texts and the change log go by fixed Spanish strings; this one is the
// table name under which anotarCambios files each settings entry, with an empty row name beside
// it.
constexpr std::string_view kTablaConfig = "Configuración";
constexpr std::string_view kNadaGuardado = " No se guardó nada.";
// Each role doubles as the tail of its form field, such as "desc_gerente", and as the key in
// desc_max, so a role added here is read, stored and logged without further code.
constexpr const char* kRolesConTope[] = {"gerente", "vendedor", "cajero"};
// The movement tables whose `medio` a rename rewrites (store/medios.cpp).
constexpr const char* kTablasConMedio[] = {"ventas", "compras", "cobros",
                                           "pagos",  "gastos",  "devoluciones"};

// Turns a text of several lines into a single one for the log: "a\nb" becomes "a / b", the same
// separator that juntar gets for the other lists.
std::string sinSaltos(std::string t) {
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\n')
      out += " / ";
    else
      out += t[i];
  }
  return out;
}

const char* verdad(bool b) { return b ? "true" : "false"; }

// What the form asks, checked; the working copy of the settings and the renames.
struct Pedida {
  // Starts as a copy of the live settings, so a setting the form doesn't send keeps its value.
  Config c;
  // Maps the old name in lower case to the new name as typed; it stays empty unless the form sent
  // the row-by-row list.
  RenombresMedios renombres;
};

// margen, redondeo, stock_min: empty is 0, else a number not below 0.
Status leerCifra(const Campos& f, const char* campo, const char* etiqueta, double& out) {
  const std::string t(recorta(f.get(campo)));
  if (t.empty()) {
    out = 0;
    return Status::Ok();
  }
  // out is written only on success, so a refused number leaves the working copy as it was.
  NumLeido n = leerNum(t);
  if (!n.ok)
    return Status::Invalid(std::string(etiqueta) + ": \"" + t +
                           "\" no es un número válido (por ejemplo 40 o 12,5)." +
                           std::string(kNadaGuardado));
  if (n.valor < 0)
    return Status::Invalid(std::string(etiqueta) + ": no puede ser negativo." +
                           std::string(kNadaGuardado));
  out = n.valor;
  return Status::Ok();
}

// A form without the field keeps the current number of days. A value is rounded before its range
// is checked: 0,5 becomes 1 and passes, 0,4 becomes 0 and is refused, 3650,4 becomes 3650 and
// passes.
Status leerDias(const Campos& f, const char* campo, const char* etiqueta, int64_t& out) {
  if (!f.has(campo)) return Status::Ok();
  NumLeido n = leerNum(recorta(f.get(campo)));
  const double d = n.ok ? std::round(n.valor) : 0;  // halves away from zero
  // Written as !(d >= 1) so that a NaN, for which each comparison is false, is refused as well;
  // past this line the cast to int64_t is always in range.
  if (!n.ok || !(d >= 1) || d > 3650)
    return Status::Invalid(std::string(etiqueta) +
                           ": escribí una cantidad de días entre 1 y 3650.");
  out = static_cast<int64_t>(d);
  return Status::Ok();
}

// Reads the payment methods as three lists matched by position: the name typed, the name the row
// had before, and the row's key. cc_k holds the key of the row marked as the current account, so
// the mark survives a change of name.
Status leerMedios(const Campos& f, Pedida& p) {
  const std::vector<std::string> nombres = f.all("medio"), origs = f.all("medio_orig"),
                                 claves = f.all("medio_k");
  const std::string cc = f.get("cc_k");
  std::vector<std::string> lista;
  std::optional<std::string> cuenta;
  for (size_t i = 0; i < nombres.size(); ++i) {
    const std::string nombre = palabras(nombres[i]);
    // A blanked name drops its row from the list. If that row was the one marked as current
    // account, cuenta stays unset and the check after the loop refuses the form.
    if (nombre.empty()) continue;
    if (igualPlegado(nombre, "Dividido"))
      return Status::Invalid(
          "\"" + nombre +
          "\" es un nombre que usa el sistema para los pagos divididos: elegí otro para ese "
          "medio.");
    // Compared folded and not byte by byte, so two spellings that igualPlegado takes as equal
    // can't both enter the list.
    for (const std::string& ya : lista)
      if (igualPlegado(ya, nombre))
        return Status::Invalid("El medio de pago \"" + nombre + "\" está dos veces en la lista.");
    lista.push_back(nombre);
    // A row with no former name is a new method: it joins the list but causes no rename.
    const std::string orig(recorta(i < origs.size() ? origs[i] : ""));
    // The comparison is exact, so a change of capitals alone, "efectivo" to "Efectivo", counts as
    // a rename too and reaches the stored movements.
    if (!orig.empty() && orig != nombre) p.renombres[minusculas(orig)] = nombre;
    if (i < claves.size() && claves[i] == cc) cuenta = nombre;
  }
  if (lista.size() < 2)
    return Status::Invalid("Dejá al menos dos medios de pago: el efectivo y la cuenta corriente.");
  if (!cuenta)
    return Status::Invalid("Marcá cuál de los medios de pago es la cuenta corriente (el fiado).");
  // The list and the current account are replaced together and only after both checks, so the
  // account is always one of the listed names.
  p.c.medios = std::move(lista);
  p.c.cuenta_corriente = *cuenta;
  return Status::Ok();
}

// Every check of the form in its order: Ok, or the first failure.
Status leerForm(const Campos& f, Pedida& p) {
  // Fields are written into the working copy as they pass, and later checks read the values
  // already updated there; moving a block can change what it is checked against. On a failure the
  // caller drops the whole copy.
  Config& c = p.c;
  if (f.has("negocio")) {
    std::string n(recorta(f.get("negocio")));
    if (n.empty())
      return Status::Invalid(
          "Escribí el nombre del negocio: sale en los PDF, en la lista de precios y arriba "
          "en el sistema. No se guardó nada.");
    c.negocio = std::move(n);
  }
  if (Status e = leerCifra(f, "margen", "Margen por defecto", c.margen); !e.ok()) return e;
  if (Status e = leerCifra(f, "redondeo", "Redondeo de precios", c.redondeo); !e.ok()) return e;
  if (Status e = leerCifra(f, "stock_min", "Stock mínimo por defecto", c.stock_min); !e.ok())
    return e;
  // An empty box was read as 0 just above, so both empty and 0,5 end up as 1; after this line the
  // rounding step is at least 1.
  if (c.redondeo < 1) c.redondeo = 1;
  if (Status e = leerDias(f, "deuda_dias", "Aviso de clientes que deben (días)", c.deuda_dias);
      !e.ok())
    return e;
  if (Status e = leerDias(f, "vence_dias", "Aviso de productos por vencer (días)", c.vence_dias);
      !e.ok())
    return e;
  if (Status e = leerDias(f, "presu_dias", "Días que vale un presupuesto", c.presu_dias); !e.ok())
    return e;
  if (Status e = leerDias(f, "cambio_dias", "Días para hacer un cambio", c.cambio_dias); !e.ok())
    return e;
  // The payment methods can arrive as rows ("medio") or as one text ("medios"). Only rows carry
  // the former names, so a name changed through the text form renames no movement.
  const bool conFilas = f.has("medio");
  if (conFilas) {
    if (Status e = leerMedios(f, p); !e.ok()) return e;
  } else if (f.has("medios")) {
    std::vector<std::string> l = lines(f.get("medios"));
    // A text with fewer than two entries is passed over without an error and the current list
    // stays.
    if (l.size() >= 2) c.medios = std::move(l);
  }
  if (f.has("cgasto")) {
    std::vector<std::string> l = lines(f.get("cgasto"));
    if (l.empty())
      return Status::Invalid("Dejá al menos una en las categorías de gastos. No se guardó nada.");
    c.cat_gasto = std::move(l);
  }
  if (f.has("cprod")) {
    std::vector<std::string> l = lines(f.get("cprod"));
    if (l.empty())
      return Status::Invalid(
          "Dejá al menos una en las categorías de productos. No se guardó nada.");
    c.cat_prod = std::move(l);
  }
  if (f.has("subcat")) {
    // Parsed against c.cat_prod as just updated, so this has to follow the product categories: a
    // category added in the same form can already have subcategories.
    Result<SubCats> sc = parseSubcats(f.get("subcat"), c.cat_prod);
    if (!sc.ok()) return sc.status();
    c.sub_cat = std::move(*sc);
  }
  if (f.has("conceptos")) {
    std::vector<std::string> l = lines(f.get("conceptos"));
    if (l.empty())
      return Status::Invalid(
          "Dejá al menos un concepto de ajuste de stock: todos los ajustes se justifican con "
          "uno.");
    c.conceptos = std::move(l);
  }
  // The text form picks the current account by name, so it is looked up in the list as it stands
  // after this form; rows have already settled it in leerMedios.
  if (!conFilas) {
    std::string elegido = findFold(c.medios, f.get("cc"));
    if (elegido.empty())
      return Status::Invalid(
          "El medio de cuenta corriente tiene que estar en la lista de medios de pago.");
    c.cuenta_corriente = std::move(elegido);
  }
  // The presence of the seller's field stands for all three roles. The map is built anew: an empty
  // box gives 100, which is no limit, "15" gives 15 and "101" is refused.
  if (f.has("desc_vendedor")) {
    std::map<std::string, double> mapa;
    for (const char* rol : kRolesConTope) {
      const std::string t(recorta(f.get(std::string("desc_") + rol)));
      if (t.empty()) {
        mapa[rol] = 100;
        continue;
      }
      NumLeido n = leerNum(t);
      if (!n.ok || n.valor < 0 || n.valor > 100)
        return Status::Invalid("Descuento máximo de " + roleName(rol) +
                               ": escribí un porcentaje entre 0 y 100.");
      mapa[rol] = n.valor;
    }
    c.desc_max = std::move(mapa);
  }
  // A browser sends nothing for an unticked box, so these switches are read without has(): a
  // missing field means off.
  c.bloquear_sin_stock = f.get("sinstock") == "1";
  c.permitir_precio_venta = f.get("precio_venta") == "1";
  c.ticket_auto = f.get("ticket_auto") == "1";
  // Stored the other way round from the box: ticked means the name is shown, so this flag is
  // false.
  c.ticket_sin_atendio = f.get("ticket_atendio") != "1";
  // Empty, "58" and "80" are the accepted widths; another value leaves the current one in place
  // without an error.
  if (const std::string ancho = f.get("ticket_ancho");
      ancho.empty() || ancho == "58" || ancho == "80")
    c.ticket_ancho = ancho;
  if (f.has("billetes")) {
    Result<std::vector<double>> b = leerBilletes(f.get("billetes"));
    if (!b.ok()) return b.status();
    // If the typed notes read the same as those billetesVuelto gives for default settings, an
    // empty list is stored, so the shop goes on following the default instead of freezing a copy
    // of it.
    const Config sinLista{};
    if (billetesTexto(*b) == billetesTexto(billetesVuelto(sinLista)))
      c.billetes.clear();
    else
      c.billetes = std::move(*b);
  }
  return Status::Ok();
}

// Takes the settings before (a) and after (n), so it must run while both are whole: configPost
// calls it before moving the new ones into place.
void anotarCambios(Data& d, const User& u, const Config& a, const Config& n) {
  auto log = [&](std::string_view campo, std::string_view antes, std::string_view despues) {
    logCambio(d, u, kTablaConfig, "", campo, antes, despues);
  };
  log("Nombre del negocio", a.negocio, n.negocio);
  log("Margen por defecto", fstr(a.margen), fstr(n.margen));
  log("Redondeo de precios", fstr(a.redondeo), fstr(n.redondeo));
  log("Stock mínimo por defecto", fstr(a.stock_min), fstr(n.stock_min));
  log("Aviso de clientes que deben (días)", std::to_string(a.deuda_dias),
      std::to_string(n.deuda_dias));
  log("Aviso de productos por vencer (días)", std::to_string(a.vence_dias),
      std::to_string(n.vence_dias));
  // The log shows the days in force, not the stored figure: going from 0 to a typed 15 gives "15"
  // on both sides.
  auto presu = [](const Config& c) { return std::to_string(c.presu_dias > 0 ? c.presu_dias : 15); };
  log("Días que vale un presupuesto", presu(a), presu(n));
  log("Días para hacer un cambio", std::to_string(diasCambio(a)), std::to_string(diasCambio(n)));
  log("Subcategorías de producto", sinSaltos(subcatsTexto(a)), sinSaltos(subcatsTexto(n)));
  log("Conceptos de ajuste de stock", juntar(a.conceptos, " / "), juntar(n.conceptos, " / "));
  log("Medio de cuenta corriente", a.cuenta_corriente, n.cuenta_corriente);
  log("Medios de pago", juntar(a.medios, " / "), juntar(n.medios, " / "));
  for (const char* rol : kRolesConTope)
    log("Descuento máximo de " + roleName(rol) + " (%)", fstr(descEfectivo(a, rol)),
        fstr(descEfectivo(n, rol)));
  log("No dejar vender sin stock", verdad(a.bloquear_sin_stock), verdad(n.bloquear_sin_stock));
  log("Permitir cambiar el precio al vender", verdad(a.permitir_precio_venta),
      verdad(n.permitir_precio_venta));
  log("Ticket no fiscal (ancho)", a.ticket_ancho, n.ticket_ancho);
  // Like the discount caps above, this compares what is in effect, so an empty stored list appears
  // as the notes it stands for.
  log("Billetes para el vuelto", billetesTexto(billetesVuelto(a)),
      billetesTexto(billetesVuelto(n)));
  log("Mostrar quién atendió en el ticket", verdad(!a.ticket_sin_atendio),
      verdad(!n.ticket_sin_atendio));
  log("Imprimir el ticket automático al cobrar", verdad(a.ticket_auto), verdad(n.ticket_auto));
}

}  // namespace

void configPost(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Campos& f = r.form();
  std::string ok, err;
  {
    // The write lock is held from the revision check to the end of the save, so the settings
    // copied into p can't change underneath it.
    EscrituraGuard g(a.s.mu);
    Store& s = a.s;
    if (!confRevOK(r, s.D.Config)) return redir(w, r, "/config", "", kConfigCambio);
    Pedida p{.c = s.D.Config, .renombres = {}};
    if (Status e = leerForm(f, p); !e.ok()) return redir(w, r, "/config", "", e.message());

    // The undo must take the old state before anything changes: the settings always, the six
    // movement tables and the closes only when a rename is about to rewrite them.
    Deshacer undo(s.D, s.D.Config);
    if (!p.renombres.empty()) {
      for (const char* t : kTablasConMedio) undo.tabla(s.D, t);
      undo.cierres(s.D);
    }
    anotarCambios(s.D, u, s.D.Config, p.c);
    const int movidos = renombrarMedios(s, p.renombres);
    // Raising the revision lets confRevOK tell a form opened before this save from a current one.
    p.c.rev = s.D.Config.rev + 1;
    s.D.Config = std::move(p.c);
    if (Status e = escribirCambio(s, undo); !e.ok()) {
      // Readers may have loaded archives with the new names during the write.
      if (!p.renombres.empty()) olvidarArchivos(s);
      err = e.message();
    } else {
      ok = "Configuración guardada.";
      if (movidos > 0)
        ok += " El nuevo nombre del medio de pago quedó en " + std::to_string(movidos) +
              " movimientos; los saldos no cambiaron.";
    }
  }
  redir(w, r, "/config", ok, err);
}

}  // namespace tarvelo
