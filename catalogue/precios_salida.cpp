/*
 * Serves the price list as a PDF, a spreadsheet or an HTML catalogue that carries its photos
 * inside. preciosOut checks the format and takes the read lock; then preciosSet builds a table for
 * send, or catalogoDatos writes the products as JSON that catalogoPagina drops into the page
 * template. Both paths choose products through pRows and variants through varsLista with the same
 * filter, so they list what the web page lists.
 */
#include "catalogue/precios_salida.h"

#include <map>

#include "exchange/enviar.h"
#include "exchange/marca.h"
#include "exchange/nombre_archivo.h"
#include "platform/base64.h"
#include "store/candado.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/fotos.h"
#include "store/json_writer.h"
#include "store/variantes.h"
#include "web/errores.h"
#include "web/formato_web.h"
#include "web/wa_numero.h"

namespace tarvelo {

extern const std::string_view kPaginaCatalogo;  // catalogo.html, compiled in

namespace {

// Amounts up to this count as none: arithmetic on doubles leaves crumbs, as in 0.1 + 0.2 - 0.3,
// which gives about 5.6e-17 and not 0.
constexpr double kSinStock = 0.000000001;

// The photo ids the catalogue met, each read once: id -> data address, ""
// when its thumbnail could not be read.
class FotosCatalogo {
 public:
  explicit FotosCatalogo(const Store& s) : s_(s) {}
  // The id when its thumbnail was read; "" otherwise (and for no id).
  std::string usar(const std::string& id) {
    if (id.empty()) return "";
    auto it = fotos_.find(id);
    if (it == fotos_.end()) it = fotos_.emplace(id, fotoDataURI(s_, id)).first;
    return it->second.empty() ? "" : id;
  }
  const std::map<std::string, std::string>& todas() const { return fotos_; }

 private:
  const Store& s_;
  std::map<std::string, std::string> fotos_;
};

// The attribute caption of the catalogue: atr1, or atr1 / atr2.
std::string leyendaAtributos(const Row& p) {
  // Unlike varsTxt there is no "Variantes" fallback: without atr1 the item gets no "A" at all,
  // even if atr2 is filled in.
  const std::string& a1 = p.get("atr1");
  if (a1.empty()) return "";
  const std::string& a2 = p.get("atr2");
  return a2.empty() ? a1 : a1 + " / " + a2;
}

// F, A, V and X are left out of an item when they do not apply, rather than written empty. A
// variant differs in one point: its F is written even when it is "".
void escribirItem(JsonWriter& w, const Config& c, const Agg& a, const Row& p,
                  const std::vector<const Row*>& vars, FotosCatalogo& fotos) {
  w.beginObject();
  w.member("N", p.get("nombre"));
  w.member("C", p.get("codigo"));
  w.member("K", catLista(p));
  w.member("S", p.get("subcategoria"));
  w.memberNum("P", price(c, p));
  w.member("U", esKg(p) ? "kg" : "");
  const std::string f = fotos.usar(p.get("_foto"));
  if (!f.empty()) w.member("F", f);
  if (!vars.empty()) {
    const std::string leyenda = leyendaAtributos(p);
    if (!leyenda.empty()) w.member("A", leyenda);
    w.key("V");
    w.beginArray();
    for (const Row* v : vars) {
      w.beginObject();
      w.member("L", varLabel(*v));
      w.member("F", fotos.usar(fotoDeVariante(*v, &p)));
      if (stockVar(a, *v) <= kSinStock) w.memberBool("X", true);
      w.endObject();
    }
    w.endArray();
  }
  if (!esServicio(p) && stock(a, p) <= kSinStock) w.memberBool("X", true);
  w.endObject();
}

std::vector<std::string> lineasCatalogo(const Empresa& e) {
  std::vector<std::string> l;
  if (!e.Domicilio.empty()) l.push_back(e.Domicilio);
  // One contact line at most: with both filled in, only the WhatsApp one is shown.
  if (!e.WhatsApp.empty())
    l.push_back("WhatsApp " + e.WhatsApp);
  else if (!e.Tel.empty())
    l.push_back("Tel. " + e.Tel);
  return l;
}

}  // namespace

expSet preciosSet(const Store& s, const PFilter& f, std::string_view hoy) {
  s.mu.AssertReadHeld();
  const Config& c = s.D.Config;
  const std::shared_ptr<const Agg> a = aggVigente(s);
  const VariantesPorProducto vars(s.D);
  const std::vector<const Row*> rows = pRows(s.D, *a, f);
  std::vector<std::string> vtxt;
  vtxt.reserve(rows.size());
  // The two optional columns exist only if at least one listed product fills them, which has to be
  // known before the headings are built; hence this first pass over the rows.
  bool conSub = false, conVars = false;
  for (const Row* p : rows) {
    conSub = conSub || !p->get("subcategoria").empty();
    vtxt.push_back(varsTxt(*p, varsLista(vars, *p, *a, f.Solo)));
    conVars = conVars || !vtxt.back().empty();
  }
  expSet e;
  e.Archivo = "lista_de_precios";
  e.Titulo = "Lista de precios - " + empresaLines(c).front();
  e.Sub = "Precios al " + dmy(hoy);
  e.Nota = f.Nota;
  auto col = [&e](std::string nombre, std::string tipo) {
    e.Cols.push_back(std::move(nombre));
    e.Tipos.push_back(std::move(tipo));
  };
  if (f.Cod) col("Código", "text");
  col("Producto", "text");
  col("Categoría", "text");
  if (conSub) col("Subcategoría", "text");
  if (conVars) col("Variantes", "text");
  col("Precio", "money");
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& p = *rows[i];
    // The cells follow the order and the conditions of the col calls above. Without codes or
    // subcategories but with variants that is Producto, Categoría, Variantes, Precio; a test
    // changed in one place alone would put values under the wrong heading.
    std::vector<Celda> fila;
    if (f.Cod) fila.emplace_back(p.get("codigo"));
    fila.emplace_back(p.get("nombre") + (esKg(p) ? " (precio por kg)" : ""));
    fila.emplace_back(catLista(p));
    if (conSub) fila.emplace_back(p.get("subcategoria"));
    if (conVars) fila.emplace_back(vtxt[i]);
    fila.emplace_back(price(c, p));
    e.Filas.push_back(std::move(fila));
  }
  return e;
}

std::string catalogoDatos(const Store& s, const PFilter& f, std::string_view hoy) {
  s.mu.AssertReadHeld();
  const Config& c = s.D.Config;
  const std::shared_ptr<const Agg> a = aggVigente(s);
  const VariantesPorProducto vars(s.D);
  const std::vector<const Row*> rows = pRows(s.D, *a, f);
  std::vector<std::vector<const Row*>> listadas;
  listadas.reserve(rows.size());
  for (const Row* p : rows) listadas.push_back(varsLista(vars, *p, *a, f.Solo));
  // Every photo the items name is read before the record is written in key
  // order ("fotos" comes before "items").
  FotosCatalogo fotos(s);
  // Has to name the same ids as escribirItem, whose own usar calls then only look them up. An id
  // first met there would be missing from the "fotos" object, already written by then.
  for (size_t i = 0; i < rows.size(); ++i) {
    fotos.usar(rows[i]->get("_foto"));
    for (const Row* v : listadas[i]) fotos.usar(fotoDeVariante(*v, rows[i]));
  }
  std::string out;
  JsonWriter w(out, false);
  w.beginObject();
  w.memberBool("cod", f.Cod);
  w.member("fecha", dmy(hoy));
  w.key("fotos");
  w.beginObject();
  for (const auto& [id, uri] : fotos.todas()) w.member(id, uri);
  w.endObject();
  w.key("items");
  w.beginArray();
  for (size_t i = 0; i < rows.size(); ++i) escribirItem(w, c, *a, *rows[i], listadas[i], fotos);
  w.endArray();
  w.stringList("lines", lineasCatalogo(c.empresa));
  w.member("neg", empresaLines(c).front());
  w.member("nota", f.Nota);
  w.member("pie", c.empresa.Pie);
  w.member("sys", lineaCredito());
  w.member("wa", waNumber(c.empresa.WhatsApp));
  w.endObject();
  return out;
}

// Walks the template once, left to right, and never looks inside what it has inserted: a product
// named "__LOGO__" stays as text instead of being replaced.
std::string catalogoPagina(std::string_view datos, std::string_view logo, std::string_view titulo) {
  static constexpr std::string_view kMarcas[] = {"__DATA__", "__LOGO__", "__TITLE__"};
  const std::string tituloHTML = escaparHTML(titulo);
  // These are views, so tituloHTML has to live until the loop ends. The order must match kMarcas,
  // since cual indexes both.
  const std::string_view valores[] = {datos, logo, tituloHTML};
  std::string out;
  out.reserve(kPaginaCatalogo.size() + datos.size() + logo.size() + tituloHTML.size());
  std::string_view resto = kPaginaCatalogo;
  while (!resto.empty()) {
    size_t cerca = std::string_view::npos;
    size_t cual = 0;
    for (size_t m = 0; m < std::size(kMarcas); ++m) {
      size_t p = resto.find(kMarcas[m]);
      // A mark that is not found gives npos, the largest size_t, so it never counts as nearer.
      if (p < cerca) {
        cerca = p;
        cual = m;
      }
    }
    if (cerca == std::string_view::npos) {
      out += resto;
      break;
    }
    out += resto.substr(0, cerca);
    out += valores[cual];
    resto.remove_prefix(cerca + kMarcas[cual].size());
  }
  return out;
}

std::string logoCatalogo(const Config& c) {
  const std::string& l = c.empresa.Logo;
  // Decoded only to check it; the stored text itself goes into the address. processLogo encodes
  // logos as JPEG, hence the fixed type.
  if (l.empty() || !platform::base64Decode(l)) return "";
  return "data:image/jpeg;base64," + l;
}

std::string archivoCatalogo(const Config& c) { return "catalogo_" + safeName(c.negocio) + ".html"; }

void preciosOut(App& a, Respuesta& w, Pedido& r, const User& u) {
  const std::string fmt = r.param("fmt");
  // Checked before the lock is taken, so an unknown format is answered without waiting for the
  // store.
  if (fmt != "pdf" && fmt != "xlsx" && fmt != "catalogo") {
    noEsta(a, w, r, &u);
    return;
  }
  // Lives to the end of the function: preciosSet and catalogoDatos assert the lock, and c is a
  // reference into the store.
  LecturaGuard g(a.s.mu);
  const Config& c = a.s.D.Config;
  const PFilter f = pfilter(c, r.query);
  const std::string hoy = today();
  if (fmt == "catalogo") {
    const std::string pagina =
        catalogoPagina(catalogoDatos(a.s, f, hoy), logoCatalogo(c), empresaLines(c).front());
    w.set("Content-Disposition", "attachment; filename=\"" + archivoCatalogo(c) + "\"");
    w.texto(200, "text/html; charset=utf-8", pagina);
    return;
  }
  send(a, w, fmt, preciosSet(a.s, f, hoy));
}

}  // namespace tarvelo
