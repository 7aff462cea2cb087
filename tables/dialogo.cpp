/*
 * Fills the view model of the "dialogos" template and expands it to HTML. instalarDialogos hooks
 * dialogosHTML into the list page; that call reduces ListData to DialogosLista, and vistaDialogos
 * sets the page-wide values and the dialogs the rights allow. When a form is given, dialogoForm
 * adds the add/edit dialog and campo chooses the input for each field. Optional parts are rows or
 * flags that are left unset when they do not apply, so the names used here must agree with the
 * template's.
 */
#include "tables/dialogo.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "store/formats.h"
#include "store/registry.h"
#include "web/http.h"
#include "web/plantillas.h"

namespace tarvelo {
namespace {

constexpr const char* kConfTitulo = "Ojo: este cambio es muy grande. ¿Está bien lo que escribiste?";
constexpr const char* kFijoMerma = "No se cambia: es parte de una merma ya cargada.";
constexpr const char* kMuestraTip =
    "Cada campo tiene una de estas marcas: tocala para ver qué va ahí.";

bool enLista(std::string_view s, std::initializer_list<std::string_view> l) {
  return std::find(l.begin(), l.end(), s) != l.end();
}

// Invalid UTF-8 in stored text is replaced instead of making dump throw, so one bad name cannot
// stop the whole page from being drawn.
std::string json(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The options of a selection list, the empty choice first as the dialog
// draws it. A stored value that is not among the options is offered too, so
// opening and saving a record never changes it behind the user's back.
void opcionesSelect(const FormField& f, Vista& c) {
  // An empty choice is offered when the field has its own text for it, or when it is neither
  // required nor given a default. Otherwise an empty value sets Elegi, and a filled one needs
  // neither.
  const bool vacio = f.Value.empty();
  if (!f.Vacio.empty()) {
    Vista& o = c.fila("Op");
    o.set("V", "").set("T", f.Vacio);
    o.si("Sel", vacio);
  } else if (!f.F.Req && f.F.Def.empty()) {
    Vista& o = c.fila("Op");
    o.set("V", "").set("T", "—");
    o.si("Sel", vacio);
  } else if (vacio) {
    c.si("Elegi");
  }
  // Starting from vacio means an empty value is never added as an extra option; the cases above
  // already dealt with it.
  bool hallado = vacio;
  for (const auto& op : f.Options) {
    Vista& o = c.fila("Op");
    o.set("V", op).set("T", op);
    o.si("Sel", op == f.Value);
    if (op == f.Value) hallado = true;
  }
  if (!hallado) {
    Vista& o = c.fila("Op");
    o.set("V", f.Value).set("T", f.Value);
    o.si("Sel");
  }
}

void opcionesPlazo(Vista& c) {
  static const std::pair<const char*, const char*> ops[] = {{"0", "Contado"},  {"7", "7 días"},
                                                            {"15", "15 días"}, {"30", "30 días"},
                                                            {"60", "60 días"}, {"otro", "Otro…"}};
  for (const auto& [v, t] : ops) c.fila("Op").set("V", v).set("T", t);
}

// The first matching branch decides the input, so the order matters. Fixed and locked fields come
// before the tests by kind, or they would be drawn as editable; plazo of a supplier also comes
// before them, to get its own list of terms.
void campo(const FormData& fd, std::string_view tabla, const FormField& f, Vista& c) {
  const Field& F = f.F;
  const Kind k = F.Kind;
  c.set("Key", F.Key).set("Label", F.Label).set("Help", F.Help).set("Value", f.Value);
  c.set("Kind", kindName(k)).set("Ph", f.Ph);
  // The reason for another day's date is marked obligatory to the user, yet Req stays as the
  // registry says, so the input itself is not made required by this.
  c.si("Obl", F.Req || F.Key == "motivo_fecha");
  c.si("Req", F.Req);
  if (F.Key == "motivo_fecha") c.si("EsMotivo");

  if (f.Fijo) {
    c.fila("WFijo").set("Nota", f.FijoTxt.empty() ? kFijoMerma : f.FijoTxt);
  } else if (F.Key == "stock_inicial" && fd.StockLock) {
    // A locked opening stock is corrected through an adjustment instead; the link carries the
    // product's name, escaped because it goes in a query string.
    Vista& w = c.fila("WBloq");
    w.set("Nota", "Para corregir el stock cargá un").set("Link", "ajuste");
    w.set("URL", "/t/ajustes?producto=" + escaparQuery(fd.Nombre));
  } else if (F.Key == "saldo_inicial" && fd.SaldoLock) {
    Vista& w = c.fila("WBloq");
    const bool cli = tabla == tabla::clientes;
    w.set("Nota", "Para corregir la deuda cargá un").set("Link", cli ? "cobro" : "pago");
    w.set("URL", cli ? "/t/cobros" : "/t/pagos");
  } else if (k == Kind::longText) {
    c.fila("WLargo").si("Req", F.Req);
  } else if (k == Kind::date || k == Kind::dateopt) {
    // Here the kind decides, not F.Req: a date is required and a dateopt may stay empty.
    c.fila("WFecha").si("Req", k == Kind::date);
  } else if (F.Key == "plazo" && tabla == tabla::proveedores) {
    opcionesPlazo(c.fila("WPlazo"));
  } else if (k == Kind::medio || k == Kind::sel || k == Kind::conc) {
    Vista& w = c.fila("WSel");
    w.si("Req", F.Req);
    opcionesSelect(f, w);
    // Tog is set just for tipo and unidad, and only in products and adjustments.
    w.si("Tog", enLista(tabla, {"productos", "ajustes"}) && (F.Key == "tipo" || F.Key == "unidad"));
  } else if (esKindSelector(k)) {
    Vista& w = c.fila("WPicker");
    w.si("Req", F.Req);
    // Only the category and subcategory pickers offer to create a new entry; the other selector
    // kinds get none.
    if (k == Kind::pcat || k == Kind::gcat)
      w.fila("Nueva").set("N", "Nueva categoría");
    else if (k == Kind::psub)
      w.fila("Nueva").set("N", "Nueva subcategoría");
  } else if (k == Kind::money) {
    c.fila("WPlata").si("Req", F.Req);
  } else if (k == Kind::num || k == Kind::pct) {
    c.fila("WNum").si("Req", F.Req);
  } else if (k == Kind::cuit) {
    c.fila("WCuit").set("Ej", kCuitEjemplo);
  } else if (k == Kind::tel) {
    c.si("WTel");
  } else {
    c.fila("WTexto").si("Req", F.Req);
  }
  // The cost typed without VAT sits beside the cost itself.
  if (fd.EsProducto && fd.RI && F.Key == "costo" && !f.Fijo) c.si("SinIva");
}

void dialogoForm(const DialogosLista& l, const FormData& fd, Vista& v) {
  const std::string tabla = l.T ? l.T->Key : "";
  Vista& d = v.fila("Form");
  d.set("Action", fd.Action).set("ID", fd.ID).set("Rev", fd.Rev).set("Title", fd.Title);
  d.set("Volver", fd.Volver).set("Tabla", tabla);
  d.si("EsProducto", fd.EsProducto);
  d.si("ConVolver", !fd.Volver.empty());
  d.si("Abrir", l.Open);
  if (!fd.Err.empty()) d.fila("ConErr").set("Err", fd.Err);
  // Each entry of Conf becomes one line of the confirmation, under the form's own title or, if
  // that is empty, kConfTitulo.
  if (!fd.Conf.empty()) {
    Vista& c = d.fila("ConConf");
    c.set("Tit", fd.ConfTit.empty() ? kConfTitulo : fd.ConfTit);
    for (const auto& lin : fd.Conf) c.fila("Linea").set("L", lin);
  }

  for (const FormGrupo& g : fd.Grupos) {
    Vista& gv = d.fila("Grupo");
    gv.set("Titulo", g.Titulo).set("Clave", g.Clave);
    gv.si(g.Plegado ? "Plegado" : "Plano");
    if (!g.Clave.empty()) gv.si("ConClave");
    if (!g.Titulo.empty()) gv.si("ConTitulo");
    gv.si("Abierto", g.Abierto);
    for (const FormField& f : g.Fields) campo(fd, tabla, f, gv.fila("Campo"));
    // Everything below in this loop is for products; other tables go straight to the next group.
    if (!fd.EsProducto) continue;
    if (g.Clave == "precio") {
      gv.si("SinIvaSwitch", fd.RI);
      gv.si("PrecioVivo", !fd.MGOculto);
    }
    if (g.Clave == "stock" && !fd.StockActual.empty()) {
      Vista& s = gv.fila("StockActual");
      s.set("S", fd.StockActual);
      s.set("URL", "/t/ajustes?producto=" + escaparQuery(fd.Nombre));
    }
  }

  if (fd.EsProducto) {
    Vista& f = d.fila("FotoGrupo");
    f.set("FotoNueva", fd.FotoNueva);
    if (!fd.Foto.empty()) {
      Vista& c = f.fila("ConFoto");
      c.set("Foto", fd.Foto);
      c.si("Quitar", fd.QuitarFoto);
    }
    f.si("ConFotoNueva", !fd.FotoNueva.empty());
    // A product not saved yet has no ID for the variants link to carry, so the block appears only
    // when editing.
    if (!fd.ID.empty()) {
      Vista& var = d.fila("Variantes");
      var.set("URL", "/variantes/producto?id=" + escaparQuery(fd.ID));
      if (fd.NVar > 0) {
        var.fila("Tiene").setInt("N", fd.NVar).set("Pal", fd.NVar == 1 ? "variante" : "variantes");
      } else {
        var.si("NoTiene");
      }
      var.set("Link", fd.NVar > 0 ? "Ver y cambiar variantes" : "Armar variantes");
    }
  }

  // Delete needs both a stored record and the right to delete. In the other case, a new record
  // included, the hint about the field marks takes its place.
  if (!fd.ID.empty() && l.CanDel) {
    Vista& b = d.fila("Borrar");
    b.set("URL", "/t/" + tabla + "/del");
    b.set("Pregunta", fd.Nombre.empty() ? "¿Borrar este registro? No se puede deshacer."
                                        : "¿Borrar «" + fd.Nombre + "»? No se puede deshacer.");
    // Passed as text, "1" or empty, rather than as a flag like the lines around it.
    b.set("Viejo", fd.BorraViejo ? "1" : "");
    b.si("ConVolver", !fd.Volver.empty());
  } else {
    d.fila("Pista").set("Muestra", kMuestraTip);
  }

  // The values the dialog's scripts read.
  d.set("Hoy", fd.Hoy);
  d.setNum("MargenGral", fd.MargenGral);
  d.setNum("Redondeo", fd.Redondeo);
}

}  // namespace

// Copies everything the dialogs need except the form, which dialogosHTML passes separately. Stocks
// is converted entry by entry because its value type differs.
DialogosLista dialogosDe(const ListData& ld) {
  DialogosLista l;
  l.T = ld.T;
  l.CanDel = ld.CanDel;
  l.CanAnul = ld.CanAnul;
  l.CanAnulOtro = ld.CanAnulOtro;
  l.CanDevolver = ld.CanDevolver;
  l.Open = ld.Open;
  l.Saldos = ld.Saldos;
  for (const auto& [n, s] : ld.Stocks) l.Stocks[n] = StockDialogo{s.S, s.K};
  l.SubCats = ld.SubCats;
  l.TipoMerma = ld.TipoMerma;
  l.CCMedio = ld.CCMedio;
  return l;
}

std::string dialogosHTML(const ListData& ld) {
  Vista v;
  // The form is passed by pointer into ld, with null meaning no add/edit dialog; ld outlives the
  // call, so nothing has to be copied.
  vistaDialogos(dialogosDe(ld), ld.Form ? &*ld.Form : nullptr, v);
  std::string out;
  if (Status no = expandir("dialogos", v, out); !no.ok())
    throw std::runtime_error("dialogos: " + no.message());
  return out;
}

// This replaces a shared hook without a lock, which is why it has to run before requests are
// served.
void instalarDialogos() {
  serviciosLista().dialogos = [](App&, const User&, const ListData& ld) {
    return dialogosHTML(ld);
  };
}

void vistaDialogos(const DialogosLista& l, const FormData* form, Vista& d) {
  const std::string tabla = l.T ? l.T->Key : "";
  d.set("Tabla", tabla);
  d.set("Single", l.T ? l.T->Single : "");

  // Starting from object() matters: a default json value is null, so an empty map would reach the
  // scripts as null instead of {}.
  nlohmann::json saldos = nlohmann::json::object();
  for (const auto& [n, s] : l.Saldos) saldos[n] = s;
  nlohmann::json stocks = nlohmann::json::object();
  // The scripts get short keys: a stock of 2.5 sold by the kilo becomes {"k":true,"s":2.5} under
  // its name.
  for (const auto& [n, s] : l.Stocks) stocks[n] = {{"s", s.S}, {"k", s.K}};
  nlohmann::json subcats = nlohmann::json::object();
  for (const auto& [c, l2] : l.SubCats) subcats[c] = l2;
  d.set("Saldos", json(saldos)).set("Stocks", json(stocks)).set("SubCats", json(subcats));
  d.set("TipoMerma", l.TipoMerma).set("CCMedio", l.CCMedio);
  // The form's date is preferred so that the page and the dialog agree on what today is; without a
  // form the date is read now.
  d.set("Hoy", form ? form->Hoy : today());
  d.setNum("MargenGral", form ? form->MargenGral : 0);
  d.setNum("Redondeo", form ? form->Redondeo : 1);

  if (form) dialogoForm(l, *form, d);
  d.si("CanAnul", l.CanAnul);
  d.si("CanDevolver", l.CanDevolver);
  // Needs the delete right and the expenses list together, since that dialog serves no other
  // table.
  d.si("BorrarViejo", l.CanDel && tabla == tabla::gastos);
  if (l.CanAnulOtro) {
    Vista& o = d.fila("CanAnulOtro");
    // Purchases are voided line by line and get a fixed title; other tables use their singular
    // name, and a null table leaves just the verb.
    o.set("Tit", tabla == tabla::compras ? std::string("Anular un renglón de compra")
                                         : "Anular " + (l.T ? l.T->Single : std::string()));
    o.set("Volver", "/t/" + tabla);
    o.si("EsCompra", tabla == tabla::compras);
  }
}

}  // namespace tarvelo
