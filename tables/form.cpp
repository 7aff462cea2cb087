/*
 * Builds the model of the record dialog from a row, its table, the settings and a role, and
 * separately collects the autocomplete lists. Both formFor overloads end in armarForm, which first
 * fills the facts and locks of the whole record, then walks the table's fields, drops those that
 * excluido refuses and gives the rest their shown text, choices and defaults. agrupar is a later
 * step that copies the finished fields into sections, so a change made to Fields afterwards does
 * not reach Grupos.
 */
#include "tables/form.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_map>

#include "store/agg.h"
#include "store/bolsas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/fotos.h"
#include "store/iva.h"
#include "store/registry.h"
#include "store/store.h"
#include "store/users.h"
#include "store/variantes.h"
#include "web/app.h"
#include "web/errores.h"

namespace tarvelo {
namespace {

constexpr std::string_view kFechaFijaTxt = "Con fecha de otro día lo carga solo la administradora.";

bool enLista(std::string_view s, std::initializer_list<std::string_view> l) {
  return std::find(l.begin(), l.end(), s) != l.end();
}

bool esTablaPlata(std::string_view t) {
  return enLista(t, {"ventas", "compras", "cobros", "pagos", "gastos"});
}

struct SeccionDef {
  std::string_view titulo, clave;
  bool plegado;
  std::vector<std::string_view> campos;
};

// The map is built on the first call and lives as long as the program, so the pointer stays valid.
// nullptr means that the table has no section layout.
const std::vector<SeccionDef>* seccionesDe(std::string_view tabla) {
  static const std::map<std::string_view, std::vector<SeccionDef>> t = {
      {"productos",
       {{"Datos",
         "datos",
         false,
         {"nombre", "codigo", "tipo", "categoria", "subcategoria", "unidad"}},
        {"Precio", "precio", false, {"costo", "iva", "margen", "precio_manual"}},
        {"Stock", "stock", false, {"stock_inicial", "stock_minimo", "vence"}},
        {"Es una bolsa cerrada que se abre para vender por kilo",
         "bolsa",
         true,
         {"contenido_kg", "alimenta"}}}},
      {"clientes",
       {{"",
         "",
         false,
         {"nombre", "whatsapp", "telefono", "descuento", "saldo_inicial", "email", "direccion",
          "notas"}},
        {"Datos para facturar", "facturar", true, {"razon_social", "tipo", "cuit", "iva"}}}},
      {"proveedores",
       {{"",
         "",
         false,
         {"nombre", "whatsapp", "telefono", "contacto", "rubro", "plazo", "saldo_inicial", "email",
          "condiciones", "notas"}},
        {"Datos para facturar", "facturar", true, {"razon_social", "cuit"}}}},
  };
  auto it = t.find(tabla);
  return it == t.end() ? nullptr : &it->second;
}

// Which fields the role never gets in this table's dialog.
bool excluido(std::string_view tabla, const Field& f, bool nuevo, std::string_view rol) {
  const std::string& k = f.Key;
  if (tabla == tabla::productos) {
    if (k == "atr1" || k == "atr2") return true;
    if (k == "stock_inicial" && !nuevo) return true;
    // A role without costs may still type the cost of a new product, but no longer sees it once
    // the product exists. Margin and manual price stay hidden in both cases.
    if (rolSinCostos(rol)) {
      if (k == "margen" || k == "precio_manual") return true;
      if (k == "costo" && !nuevo) return true;
    }
  }
  if ((tabla == tabla::clientes || tabla == tabla::proveedores) && rol != rol::admin &&
      rol != rol::gerente && (k == "saldo_inicial" || k == "descuento"))
    return true;
  if (k == "motivo_fecha" && rol != rol::admin) return true;
  return false;
}

// Falls back to 21 % when the default rate in the settings does not normalise or is empty.
std::string vacioIVA(const Config& c) {
  auto n = ivaNorm(c.iva_def);
  std::string tasa = (n && !n->empty()) ? *n : "21 %";
  return "La más usada (" + tasa + ")";
}

}  // namespace

// These kinds carry the same names as the lists that dl fills. Kinds sel, conc and medio are
// absent because armarForm puts their choices in Options.
bool esKindSelector(Kind k) {
  switch (k) {
    case Kind::prod:
    case Kind::prodvar:
    case Kind::prodkg:
    case Kind::bolsa:
    case Kind::var:
    case Kind::cli:
    case Kind::prov:
    case Kind::pcat:
    case Kind::psub:
    case Kind::gcat:
      return true;
    default:
      return false;
  }
}

// mezclarGuardada fills unposted fields with this text, so validation meets one notation for typed
// and stored values. armarForm applies the same conversions itself, and the two must agree.
std::string valorForm(std::string_view stored, const Field& f) {
  if (f.Kind == Kind::money) return plataCampo(stored);
  if (f.Kind == Kind::num || f.Kind == Kind::pct) return campoAR(stored);
  return std::string(stored);
}

// The pointer goes into Fields and is invalid once that vector grows or is replaced.
FormField* FormData::campo(std::string_view key) {
  for (auto& f : Fields)
    if (f.F.Key == key) return &f;
  return nullptr;
}
const FormField* FormData::campo(std::string_view key) const {
  return const_cast<FormData*>(this)->campo(key);
}

void FormData::agrupar(std::string_view tabla) {
  Grupos.clear();
  const auto* defs = seccionesDe(tabla);
  if (!defs) {
    FormGrupo g;
    g.Fields = Fields;
    Grupos.push_back(std::move(g));
    return;
  }
  std::set<std::string, std::less<>> usados;
  for (const auto& def : *defs) {
    FormGrupo g;
    g.Titulo = std::string(def.titulo);
    g.Clave = std::string(def.clave);
    g.Plegado = def.plegado;
    for (auto key : def.campos) {
      const FormField* f = campo(key);
      // A listed field can be missing because excluido dropped it for this role or record.
      if (!f) continue;
      g.Fields.push_back(*f);
      usados.insert(std::string(key));
    }
    // A filled bag section must not stay folded. The test reads form text: a contenido_kg of "25"
    // opens it, while "0" with a blank alimenta does not.
    if (g.Clave == "bolsa") {
      g.Abierto = std::any_of(g.Fields.begin(), g.Fields.end(), [](const FormField& f) {
        return !blanco(f.Value) && f.Value != "0";
      });
    }
    // The stock section may have lost its inputs and still has the current stock to show.
    if (!g.Fields.empty() || (g.Clave == "stock" && !StockActual.empty()))
      Grupos.push_back(std::move(g));
  }
  // Fields that no section names end up in a last untitled group; without it they would be missing
  // from the dialog.
  FormGrupo resto;
  for (const auto& f : Fields)
    if (!usados.count(f.F.Key)) resto.Fields.push_back(f);
  if (!resto.Fields.empty()) Grupos.push_back(std::move(resto));
}

namespace {

// st, when given, is the store of d: its kept figures stand in for a scan.
FormData armarForm(const Data& d, const Store* st, const Table& t, const Row& rec,
                   std::string_view id, std::string_view rol) {
  const Config cfg = d.Config;
  const std::string& key = t.Key;
  const bool nuevo = id.empty();
  const bool admin = rol == rol::admin;
  const std::string hoy = today();

  FormData fd;
  fd.Hoy = hoy;
  fd.Action = "/t/" + key + "/save";
  fd.ID = std::string(id);
  // The save compares the posted _rev with the stored one and refuses the edit when they differ.
  fd.Rev = rec.get("_rev");
  fd.Nombre = rec.get("nombre");
  if (key == tabla::variantes) {
    fd.Nombre = rec.get("producto");
    std::string lab = varLabel(rec);
    if (!blanco(lab)) fd.Nombre += " · " + lab;
  }

  // Only an existing record can be locked. On saving, mezclarGuardada asks inicialBloqueadoVigente
  // again and restores the stored opening figure, so the flag here is not the only guard.
  if (!nuevo && (st ? inicialBloqueadoVigente(*st, key, &rec) : inicialBloqueado(d, key, &rec))) {
    if (key == tabla::productos || key == tabla::variantes) fd.StockLock = true;
    if (key == tabla::clientes || key == tabla::proveedores) fd.SaldoLock = true;
  }

  if (key == tabla::productos) {
    fd.EsProducto = true;
    fd.MargenGral = cfg.margen;
    // A rounding step below 1 becomes 1: 0 gives 1, 50 stays 50.
    fd.Redondeo = std::max(1.0, cfg.redondeo);
    fd.RI = cfg.empresa.esRI();
    // The general margin must not reach a role without costs. MGOculto tells this 0 apart from a
    // real margin of zero.
    if (rolSinCostos(rol)) {
      fd.MargenGral = 0;
      fd.MGOculto = true;
    }
    if (!nuevo) {
      const std::shared_ptr<const Agg> a =
          st ? aggVigente(*st) : std::make_shared<const Agg>(agg(d));
      fd.StockActual = qtyU(stock(*a, rec), esKg(rec));
      fd.NVar = static_cast<int>(variantesDe(d, rec.get("nombre")).size());
      fd.Foto = fotoURL(rec.get("_foto"), true);
    }
  }

  // For a stored adjustment that is a merma or holds a counted figure, the fields that say what
  // was moved become fixed below; the others stay editable.
  const bool mermaContada = !nuevo && key == tabla::ajustes &&
                            (rec.get("tipo") == tipoAjuste::merma || !blanco(rec.get("real")));

  for (const Field& f : fieldsOf(t, cfg)) {
    if (excluido(key, f, nuevo, rol)) continue;
    FormField ff;
    ff.F = f;
    ff.Value = rec.get(f.Key);
    // An earlier reason for the date is not shown again, so an edit starts with this field empty.
    if (f.Key == "motivo_fecha" && !nuevo) ff.Value.clear();
    // A fixed field is not posted, so this text is only for display; on an edit mezclarGuardada
    // keeps the stored fecha.
    if (f.Key == "fecha" && esTablaPlata(key) && !admin) {
      ff.Fijo = true;
      ff.Value = dmy(hoy);
      ff.FijoTxt = std::string(kFechaFijaTxt);
    }
    if (mermaContada && enLista(f.Key, {"producto", "variante", "tipo", "cantidad", "real"}))
      ff.Fijo = true;

    const Kind k = f.Kind;
    if (k == Kind::num || k == Kind::pct) {
      ff.Value = campoAR(ff.Value);
    } else if (k == Kind::money) {
      ff.Value = plataCampo(ff.Value);
    } else if (k == Kind::sel) {
      ff.Options = f.Opts;
      if (key == tabla::ajustes && f.Key == "tipo" && nuevo && ff.Value.empty()) {
        ff.Value = std::string(tipoAjuste::merma);
      } else if (key == tabla::productos && f.Key == "iva") {
        // The value stays empty and the label names the rate, so opening the dialog does not pin a
        // product to today's default.
        ff.Vacio = vacioIVA(cfg);
      } else if (ff.Value.empty()) {
        // A new row starts on the default. An edit leaves an empty optional value empty and only
        // labels what it counts as.
        if (nuevo)
          ff.Value = f.Def;
        else if (!f.Def.empty() && !f.Req)
          ff.Vacio = "— (cuenta como " + f.Def + ")";
      }
    } else if (k == Kind::conc) {
      ff.Options = cfg.conceptos;
    } else if (k == Kind::date) {
      if (ff.Value.empty() && !ff.Fijo) ff.Value = hoy;
    } else if (k == Kind::medio) {
      ff.Options = mediosOK(cfg);
      // This runs before the default is picked, so a new row cannot start on the removed choice.
      if (enLista(key, {"cobros", "pagos", "gastos"})) {
        std::erase_if(ff.Options,
                      [&](const std::string& m) { return igualPlegado(m, cfg.cuenta_corriente); });
      }
      if (nuevo && ff.Value.empty() && !ff.Options.empty()) ff.Value = ff.Options.front();
    }
    if (key == tabla::productos && f.Key == "margen") ff.Ph = numAR(cfg.margen) + " (el general)";
    fd.Fields.push_back(std::move(ff));
  }
  return fd;
}

}  // namespace

FormData formFor(const Data& d, const Table& t, const Row& rec, std::string_view id,
                 std::string_view rol) {
  return armarForm(d, nullptr, t, rec, id, rol);
}

FormData formFor(App& a, const Table& t, const Row& rec, std::string_view id,
                 std::string_view rol) {
  a.s.mu.AssertReadHeld();
  return armarForm(a.s.D, &a.s, t, rec, id, rol);
}

Datalists dl(const Data& d) {
  Datalists out;
  auto agregar = [&](const std::string& kind, std::string v) { out[kind].push_back(std::move(v)); };

  // Variant labels by product, in stored order; var gets each label once.
  std::unordered_map<std::string, std::vector<std::string>> porProd;
  std::set<std::string> vistos;
  for (const Row& v : d.rows("variantes")) {
    std::string lab = varLabel(v);
    // Blank labels are kept here, before the check that skips them for var, because the product
    // loop needs them. The key is trimmed and lowercased exactly as in the lookup below.
    porProd[minusculas(recorta(v.get("producto")))].push_back(lab);
    if (lab.empty()) continue;
    if (vistos.insert(minusculas(lab)).second) agregar("var", lab);
  }

  for (const Row& p : d.rows("productos")) {
    if (esServicio(p)) continue;
    const std::string& nom = p.get("nombre");
    const bool kg = esKg(p);
    if (!kg) agregar("prodvar", nom);
    auto it = porProd.find(minusculas(recorta(nom)));
    if (it != porProd.end() && !it->second.empty()) {
      // A product "Remera" with the labels "M" and "" yields "Remera · M" and "Remera". Products
      // with variants then skip prodkg and bolsa.
      for (const auto& lab : it->second) agregar("prod", blanco(lab) ? nom : nom + " · " + lab);
      continue;
    }
    agregar("prod", nom);
    if (kg) agregar("prodkg", nom);
    // A bag needs both a product to feed and a content above zero.
    if (!blanco(p.get("alimenta")) && num(p.get("contenido_kg")) > 0) agregar("bolsa", nom);
  }

  std::set<std::string> subs;
  // A subcategory found under two categories is listed once, ignoring case, in the spelling met
  // first.
  for (const auto& [cat, lista] : d.Config.sub_cat)
    for (const auto& s : lista)
      if (subs.insert(minusculas(s)).second) agregar("psub", s);

  for (const Row& c : d.rows("clientes")) agregar("cli", c.get("nombre"));
  for (const Row& p : d.rows("proveedores")) agregar("prov", p.get("nombre"));
  out["gcat"] = d.Config.cat_gasto;
  out["pcat"] = d.Config.cat_prod;

  // Sorting works on copies, so the category lists in the settings keep their order.
  for (auto& [k, v] : out) std::sort(v.begin(), v.end());
  return out;
}

}  // namespace tarvelo
