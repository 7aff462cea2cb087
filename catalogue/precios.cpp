/*
 * Turns a query string into the price list page: pfilter reads the choices, pRows picks and sorts
 * the products, and armarPrecios gathers text, photos and category boxes into one PrecData that
 * vistaPrecios copies into the template's fields. The rows travel as pointers into the store's
 * data, so they are good only under the read lock that preciosGet takes. The downloads use the
 * same pRows, varsLista and varsTxt, so a change to selection or order here shows there too.
 */
#include "catalogue/precios.h"

#include <algorithm>

#include "exchange/marca.h"
#include "store/candado.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/fotos.h"
#include "store/json_writer.h"
#include "store/rows.h"
#include "store/subcat.h"
#include "store/variantes.h"
#include "web/whatsapp.h"

namespace tarvelo {

namespace {

constexpr std::string_view kOtros = "Otros";

void agregarParam(std::string& q, std::string_view k, std::string_view v) {
  if (!q.empty()) q += '&';
  q += k;
  q += '=';
  q += escaparQuery(v);
}

// The money text with the sign touching the digits: "$2.500", "-$1.234,50".
std::string precioChat(double v) {
  std::string m = money(v);
  std::string out;
  for (size_t i = 0; i < m.size(); ++i) {
    out += m[i];
    if (m[i] == '$' && i + 1 < m.size() && m[i + 1] == ' ') ++i;
  }
  return out;
}

// "25/12/2026" from "2026-12-25".
std::string fechaLarga(std::string_view hoy) { return dmy(hoy); }

bool elegida(const PFilter& f, const Row& p) {
  const std::string& cat = p.get("categoria");
  if (cat.empty()) return false;  // no box stands for a blank category
  for (const std::string& c : f.Cats)
    if (igualPlegado(cat, c)) return true;
  const std::string& sub = p.get("subcategoria");
  if (sub.empty()) return false;
  // Built just as armarPrecios builds the key of a box: "Ropa" with "Remeras" is looked up as
  // "Ropa › Remeras". A change to one side alone would stop ticked subcategories from matching.
  const std::string clave = cat + std::string(kSepSubcat) + sub;
  for (const std::string& s : f.Subs)
    if (igualPlegado(clave, s)) return true;
  return false;
}

}  // namespace

std::string PFilter::qs() const {
  std::string q;
  for (const std::string& c : Cats) agregarParam(q, "cat", c);
  if (Cod) agregarParam(q, "cod", "1");
  // Written every time: it tells pfilter that choices were made. Without it a cleared note or
  // codes turned off would come back as the first visit's defaults.
  agregarParam(q, "f", "1");
  if (!Nota.empty()) agregarParam(q, "nota", Nota);
  if (!Solo) agregarParam(q, "stock", "todos");
  for (const std::string& s : Subs) agregarParam(q, "sub", s);
  return q;
}

PFilter pfilter(const Config& c, const Campos& query) {
  PFilter f;
  if (query.get("f") != "1") {
    f.Nota = c.lista_nota;
    return f;
  }
  f.Cats = query.all("cat");
  f.Subs = query.all("sub");
  // The two switches default opposite ways: a query of just f=1 gives Solo true and Cod false, as
  // an unticked checkbox sends nothing.
  f.Solo = query.get("stock") != "todos";
  f.Cod = query.get("cod") == "1";
  f.Nota = std::string(recorta(query.get("nota")));
  return f;
}

std::string catLista(const Row& producto) {
  std::string_view c = recorta(producto.get("categoria"));
  // Spellings such as " otros" come out as exactly kOtros, which lets pRows compare with plain ==.
  if (c.empty() || igualPlegado(c, kOtros)) return std::string(kOtros);
  return std::string(c);
}

// Keeps pointers to d's rows, so d must stay alive and unchanged while this object is used. de has
// to trim and fold the name the same way as here, or its lookups miss.
VariantesPorProducto::VariantesPorProducto(const Data& d) {
  for (const Row& v : d.rows("variantes"))
    por_[clavePlegada(recorta(v.get("producto")))].push_back(&v);
  for (auto& [k, l] : por_)
    std::stable_sort(l.begin(), l.end(),
                     [](const Row* a, const Row* b) { return ordenVar(*a, *b); });
}

const std::vector<const Row*>& VariantesPorProducto::de(const Row& producto) const {
  // One shared empty list: de returns a reference, so the answer for no variants needs an object
  // that outlives the call.
  static const std::vector<const Row*> kNinguna;
  auto it = por_.find(clavePlegada(recorta(producto.get("nombre"))));
  return it == por_.end() ? kNinguna : it->second;
}

std::vector<const Row*> pRows(const Data& d, const Agg& a, const PFilter& f) {
  const bool todas = f.Cats.empty() && f.Subs.empty();
  struct Item {
    const Row* p;
    std::string cat;
  };
  std::vector<Item> items;
  for (const Row* p : sortedRows(d.rows("productos"), true)) {
    if (f.Solo && !esServicio(*p) && stock(a, *p) <= 0) continue;
    if (!todas && !elegida(f, *p)) continue;
    items.push_back({p, catLista(*p)});
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
    if (x.cat != y.cat) {
      const bool xo = x.cat == kOtros, yo = y.cat == kOtros;
      // True when y is the "Otros" one, so "Ropa" goes before "Otros" whatever antes would say.
      // Both cannot be "Otros" here, because the categories differ.
      if (xo != yo) return yo;
      return antes(x.cat, y.cat);
    }
    const std::string& sx = x.p->get("subcategoria");
    const std::string& sy = y.p->get("subcategoria");
    if (sx == sy) return antes(x.p->get("nombre"), y.p->get("nombre"));
    return antes(sx, sy);
  });
  std::vector<const Row*> out;
  out.reserve(items.size());
  for (const Item& i : items) out.push_back(i.p);
  return out;
}

// Stock is judged per variant, apart from the product's own stock in pRows: with solo, variants at
// 3, 0 and -1 leave only the first, and a listed product may end up with none.
std::vector<const Row*> varsLista(const VariantesPorProducto& v, const Row& producto, const Agg& a,
                                  bool solo) {
  std::vector<const Row*> out;
  for (const Row* x : v.de(producto))
    if (!solo || stockVar(a, *x) > 0) out.push_back(x);
  return out;
}

std::string varsTxt(const Row& producto, const std::vector<const Row*>& variantes) {
  if (variantes.empty()) return "";
  const std::string& a1 = producto.get("atr1");
  const std::string& a2 = producto.get("atr2");
  std::string t = a1.empty() ? std::string("Variantes") : a1;
  // atr2 counts only beside atr1: "Talle" and "Color" give "Talle / Color: ", but "Color" in atr2
  // alone gives "Variantes: ".
  if (!a1.empty() && !a2.empty()) t += " / " + a2;
  t += ": ";
  for (size_t i = 0; i < variantes.size(); ++i) {
    if (i) t += ", ";
    t += varLabel(*variantes[i]);
  }
  return t;
}

std::string listaTexto(const Data& d, const Agg& a, const VariantesPorProducto& v,
                       const std::vector<const Row*>& rows, const PFilter& f,
                       std::string_view hoy) {
  const Config& c = d.Config;
  std::string t = "*" + empresaLines(c).front() + "*\n";
  t += "Lista de precios al " + fechaLarga(hoy) + "\n";
  std::vector<std::string> cats;
  cats.reserve(rows.size());
  for (const Row* p : rows) cats.push_back(catLista(*p));
  // Comparing neighbours is enough because rows come grouped by category from pRows. With a single
  // category no heading is printed, and the blank line below stands in for it.
  const bool variasCats =
      std::adjacent_find(cats.begin(), cats.end(), std::not_equal_to<>()) != cats.end();
  if (!variasCats && !rows.empty()) t += "\n";
  const std::string* subPrevia = nullptr;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& p = *rows[i];
    const bool grupoNuevo = i == 0 || cats[i] != cats[i - 1];
    if (grupoNuevo && variasCats) t += "\n*" + cats[i] + "*\n";
    const std::string& sub = p.get("subcategoria");
    // subPrevia is still null on the first row, but grupoNuevo is true there and stops the test
    // before it is read. A new category prints the subcategory heading again even when its name
    // equals the last one.
    if (grupoNuevo || *subPrevia != sub) {
      if (!sub.empty()) t += "_" + sub + "_\n";
    }
    subPrevia = &sub;
    t += "• ";
    const std::string& cod = p.get("codigo");
    if (f.Cod && !cod.empty()) t += "[" + cod + "] ";
    t += p.get("nombre") + " - " + precioChat(price(c, p));
    if (esKg(p)) t += " el kg";
    t += "\n";
    const std::string vt = varsTxt(p, varsLista(v, p, a, f.Solo));
    if (!vt.empty()) t += "   " + vt + "\n";
  }
  if (!f.Nota.empty()) t += "\n" + f.Nota + "\n";
  if (!c.empresa.Pie.empty()) t += c.empresa.Pie + "\n";
  while (!t.empty() && t.back() == '\n') t.pop_back();
  return t;
}

PrecData armarPrecios(const Store& s, const PFilter& f, std::string_view hoy) {
  s.mu.AssertReadHeld();
  const Data& d = s.D;
  const Config& c = d.Config;
  const std::shared_ptr<const Agg> a = aggVigente(s);
  const VariantesPorProducto vars(d);
  PrecData p;
  const std::vector<const Row*> rows = pRows(d, *a, f);
  p.Qs = f.qs();
  p.Solo = f.Solo;
  p.Cod = f.Cod;
  p.Nota = f.Nota;
  p.N = static_cast<int64_t>(rows.size());

  // The boxes come from the whole document, not from the filtered rows, so a category now left out
  // can still be ticked. A chosen category does not tick its subcategories: each On looks at its
  // own list.
  for (const std::string& cat : catsProd(d)) {
    CatChk k{.N = cat, .Key = cat};
    k.On = std::any_of(f.Cats.begin(), f.Cats.end(),
                       [&](const std::string& x) { return igualPlegado(x, cat); });
    for (const std::string& sub : subcatsDe(c, cat)) {
      CatChk sk{.N = sub, .Key = cat + std::string(kSepSubcat) + sub};
      sk.On = std::any_of(f.Subs.begin(), f.Subs.end(),
                          [&](const std::string& x) { return igualPlegado(x, sk.Key); });
      k.Subs.push_back(std::move(sk));
    }
    p.Cats.push_back(std::move(k));
  }

  p.Texto = listaTexto(d, *a, vars, rows, f, hoy);

  for (const Row* r : rows) {
    PFoto ft{
        .N = r->get("nombre"), .Precio = money(price(c, *r)), .F = fotoURL(r->get("_foto"), true)};
    if (esKg(*r)) ft.Precio += " el kg";
    for (const Row* v : varsLista(vars, *r, *a, f.Solo))
      ft.Vars.push_back({varLabel(*v), fotoURL(fotoDeVariante(*v, r), true)});
    // A product with listed variants turns the photo view on even if neither it nor they have a
    // photo.
    if (!ft.F.empty() || !ft.Vars.empty()) p.ConFotos = true;
    p.Fotos.push_back(std::move(ft));
  }

  p.WA = waLink("", p.Texto).URL;
  // Percent escapes here, unlike the "+" for blanks in qs: in a mailto address a plus sign is just
  // a plus sign.
  p.Mail = "mailto:?subject=" + escaparPorciento("Lista de precios - " + c.negocio) +
           "&body=" + escaparPorciento(p.Texto);
  return p;
}

// d has to come filled from armarPrecios: Mail must hold at least the "mailto:" prefix, or the
// substr below throws std::out_of_range.
void vistaPrecios(const PrecData& d, Vista& v) {
  v.set("PDF", "/precios/pdf?" + d.Qs).set("XLSX", "/precios/xlsx?" + d.Qs);
  v.set("Catalogo", "/precios/catalogo?" + d.Qs);
  v.set("Nota", d.Nota).set("Texto", d.Texto).set("WA", d.WA);
  // mailto: stays literal in the template (the engine blanks a non-http
  // address): only the escaped query goes in.
  v.set("MailQ", std::string_view(d.Mail).substr(std::string_view("mailto:").size()));
  v.setInt("N", d.N);
  v.si("Solo", d.Solo).si("Todos", !d.Solo).si("Cod", d.Cod);
  if (!d.Cats.empty()) {
    Vista& cs = v.fila("ConCats");
    for (const CatChk& c : d.Cats) {
      Vista& cv = cs.fila("Cat");
      cv.set("N", c.N).set("Key", c.Key).si("On", c.On);
      for (const CatChk& s : c.Subs) {
        Vista& sv = cv.fila("Sub");
        sv.set("N", s.N).set("Key", s.Key).si("On", s.On);
      }
    }
  }
  if (d.ConFotos) {
    Vista& fs = v.fila("ConFotos");
    for (size_t i = 0; i < d.Fotos.size(); ++i) {
      const PFoto& f = d.Fotos[i];
      Vista& t = fs.fila("Tile");
      t.setInt("I", static_cast<int64_t>(i)).set("N", f.N).set("Precio", f.Precio);
      if (!f.F.empty())
        t.fila("Foto").set("F", f.F);
      else
        t.si("SinFoto");
      for (size_t j = 0; j < f.Vars.size(); ++j) {
        Vista& cv = t.fila("Chip");
        cv.set("L", f.Vars[j].L).setInt("J", static_cast<int64_t>(j));
      }
    }
    fs.setJson("Fotos", [&d](JsonWriter& w) {
      w.beginArray();
      for (const PFoto& f : d.Fotos) {
        w.beginObject();
        w.member("f", f.F);
        w.key("v");
        w.beginArray();
        // A variant without a photo still writes its empty string; skipping it would shift the
        // later ones away from their J.
        for (const PVarF& x : f.Vars) w.string(x.F);
        w.endArray();
        w.endObject();
      }
      w.endArray();
    });
  }
}

void preciosGet(App& a, Respuesta& w, Pedido& r, const User& u) {
  LecturaGuard g(a.s.mu);
  const PFilter f = pfilter(a.s.D.Config, r.query);
  const PrecData d = armarPrecios(a.s, f, today());
  Vista v;
  vistaPrecios(d, v);
  render(a, w, r, &u, {.tpl = "precios", .title = "Lista de precios", .active = "precios"}, v);
}

}  // namespace tarvelo
