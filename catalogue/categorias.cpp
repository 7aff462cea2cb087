/*
 * Maintains the configuration's list of product categories: offers starting lists by kind of shop,
 * swaps them when the kind changes, and turns subcategories into editable text and back. Names
 * typed or stored by the shop are compared folded, and a category in use is not removed when the
 * kind changes. Nothing here takes a lock or saves; both are left to the caller.
 */
#include "catalogue/categorias.h"

#include <algorithm>
#include <unordered_set>

#include "store/folding.h"
#include "store/formats.h"
#include "store/subcat.h"

namespace tarvelo {

namespace {

constexpr std::string_view kOtros = "Otros";
constexpr std::string_view kAngulo = "›";  // U+203A, also read as ">"

// The clavePlegada of every trimmed categoria the products carry.
std::unordered_set<std::string> categoriasDeProductos(const Data& d) {
  std::unordered_set<std::string> out;
  for (const Row& p : d.rows("productos")) {
    std::string_view c = recorta(p.get("categoria"));
    if (!c.empty()) out.insert(clavePlegada(c));
  }
  return out;
}

// The form of catEnUso for testing many categories: with the set built beforehand, the products
// are walked once and not once per category.
bool enUso(const Data& d, const std::unordered_set<std::string>& usadas, std::string_view cat) {
  return !subcatsDe(d.Config, cat).empty() || usadas.count(clavePlegada(cat)) > 0;
}

bool hayIgual(const std::vector<std::string>& l, std::string_view t) {
  return std::any_of(l.begin(), l.end(), [&](const std::string& x) { return igualPlegado(x, t); });
}

// Gives a line such as "Bebidas > Aguas, Jugos", which parseSubcats can read back.
std::string lineaSubcats(const std::string& cat, const std::vector<std::string>& subs) {
  std::string l = cat + " > ";
  for (size_t i = 0; i < subs.size(); ++i) {
    if (i) l += ", ";
    l += subs[i];
  }
  return l;
}

}  // namespace

// Built on first use and kept for the life of the program, so the pointers that rubroDe gives stay
// valid. The last entry has no categories, so choosing it adds none.
const std::vector<Rubro>& listaRubros() {
  static const std::vector<Rubro> kRubros = {
      {"almacen",
       "Almacén",
       {"Almacén", "Bebidas", "Lácteos y fiambres", "Panificados", "Golosinas y galletitas",
        "Congelados", "Frutas y verduras", "Limpieza", "Perfumería", "Otros"}},
      {"kiosco",
       "Kiosco",
       {"Golosinas", "Galletitas y snacks", "Bebidas", "Cigarrillos", "Helados", "Librería",
        "Otros"}},
      {"ropa",
       "Ropa",
       {"Remeras y camisas", "Pantalones", "Vestidos y polleras", "Abrigos",
        "Ropa interior y medias", "Ropa de chicos", "Calzado", "Accesorios", "Otros"}},
      {"dietetica",
       "Dietética",
       {"Frutos secos", "Cereales y semillas", "Harinas y legumbres", "Sin TACC", "Aceites",
        "Infusiones", "Suplementos", "Snacks", "Bebidas", "Otros"}},
      {"ferreteria",
       "Ferretería",
       {"Herramientas", "Tornillos y fijaciones", "Electricidad", "Plomería", "Pinturería",
        "Adhesivos y selladores", "Jardín", "Otros"}},
      {"otro", "Otro", {}},
  };
  return kRubros;
}

// The key must match exactly; an unknown one gives nullptr.
const Rubro* rubroDe(std::string_view key) {
  for (const Rubro& r : listaRubros())
    if (r.Key == key) return &r;
  return nullptr;
}

bool catEnUso(const Data& d, std::string_view categoria) {
  // Configured subcategories alone make a category count as used, even when no product carries it.
  if (!subcatsDe(d.Config, categoria).empty()) return true;
  for (const Row& p : d.rows("productos"))
    if (igualPlegado(recorta(p.get("categoria")), categoria)) return true;
  return false;
}

// Looks only at products, not at the configured subcategories.
bool subcatEnUso(const Data& d, std::string_view categoria) {
  for (const Row& p : d.rows("productos"))
    if (igualPlegado(recorta(p.get("categoria")), categoria) && !blanco(p.get("subcategoria")))
      return true;
  return false;
}

// A listed category stays when a product carries it or it has subcategories, so products do not
// lose their category from the list.
void sacarCats(Data& d, const std::vector<std::string>& cats) {
  const auto usadas = categoriasDeProductos(d);
  std::vector<std::string>& l = d.Config.cat_prod;
  l.erase(std::remove_if(
              l.begin(), l.end(),
              [&](const std::string& c) { return hayIgual(cats, c) && !enUso(d, usadas, c); }),
          l.end());
}

// Removes the unused categories of the former kind, then adds those of the new one that are
// missing, leaving the shop's own in place. From kiosco to ropa, a list of Bebidas (in use), Mates
// and Otros becomes Bebidas, Mates, the ropa categories and Otros. An unknown key or the current
// one changes nothing.
void elegirRubro(Data& d, std::string_view key) {
  const Rubro* nuevo = rubroDe(key);
  Config& c = d.Config;
  if (!nuevo || c.rubro == key) return;
  if (const Rubro* viejo = rubroDe(c.rubro)) sacarCats(d, viejo->Cats);

  std::vector<std::string> l = c.cat_prod;
  // The shop's own spelling of Otros is taken out here and put back after the new categories, so
  // that it closes the list.
  std::string otros;
  for (const std::string& x : l)
    if (igualPlegado(x, kOtros)) {
      otros = x;
      break;
    }
  if (!otros.empty()) l.erase(std::remove(l.begin(), l.end(), otros), l.end());

  bool otrosDelRubro = false;
  for (const std::string& cat : nuevo->Cats) {
    if (cat == kOtros) {
      otrosDelRubro = true;
      continue;
    }
    if (!hayIgual(l, cat)) l.push_back(cat);
  }
  // An Otros already in the list returns even when the new kind has none.
  if (!otros.empty())
    l.push_back(otros);
  else if (otrosDelRubro)
    l.emplace_back(kOtros);
  c.cat_prod = std::move(l);
  c.rubro = std::string(key);
}

std::vector<std::string> lines(std::string_view text) {
  std::vector<std::string> out;
  // Browsers send text boxes with CR LF line ends, so the CR goes before splitting.
  std::string sinCR;
  sinCR.reserve(text.size());
  for (char ch : text)
    if (ch != '\r') sinCR.push_back(ch);
  for (std::string_view linea : separar(sinCR, '\n')) {
    std::string_view l = recorta(linea);
    // The first spelling of a repeated line is kept, and blank lines vanish.
    if (!l.empty() && !hayIgual(out, l)) out.emplace_back(l);
  }
  return out;
}

std::string subcatsTexto(const Config& c) {
  std::vector<std::string> primeras, otras;
  std::unordered_set<std::string> puestas;
  // Lines follow the order of the category list. puestas keeps a key from being written twice when
  // two listed names fold alike.
  for (const std::string& cat : c.cat_prod)
    for (const auto& [k, subs] : c.sub_cat)
      if (!subs.empty() && igualPlegado(k, cat) && puestas.insert(k).second)
        primeras.push_back(lineaSubcats(k, subs));
  // Entries whose category is not in the list still appear, sorted after the others, so the text
  // does not silently drop them.
  for (const auto& [k, subs] : c.sub_cat)
    if (!subs.empty() && !puestas.count(k)) otras.push_back(lineaSubcats(k, subs));
  std::stable_sort(otras.begin(), otras.end(),
                   [](const std::string& a, const std::string& b) { return antes(a, b); });
  std::string out;
  for (const auto* grupo : {&primeras, &otras})
    for (const std::string& l : *grupo) {
      if (!out.empty()) out += '\n';
      out += l;
    }
  return out;
}

// Fails whole at the first line it cannot read, naming that line or its category. A category with
// nothing after the mark is accepted but gets no entry.
Result<SubCats> parseSubcats(std::string_view text, const std::vector<std::string>& cats) {
  SubCats out;
  for (const std::string& linea : lines(text)) {
    // npos is the largest size_t, so min gives the earlier of the two marks, and npos only when
    // both are absent.
    size_t corte = std::min(linea.find('>'), linea.find(kAngulo));
    if (corte == std::string::npos)
      return Result<SubCats>::Fail(
          "Subcategorías: no se entiende la línea \"" + linea +
          "\". Escribila así: Categoría > Subcategoría 1, Subcategoría 2.");
    std::string cat(recorta(std::string_view(linea).substr(0, corte)));
    std::string_view resto = std::string_view(linea).substr(corte);
    // Drops the whole run of marks and spaces: "Bebidas >> Aguas" leaves "Aguas". kAngulo takes
    // several bytes in UTF-8, so it is removed as a unit.
    while (!resto.empty()) {
      if (resto.front() == '>' || resto.front() == ' ')
        resto.remove_prefix(1);
      else if (resto.substr(0, kAngulo.size()) == kAngulo)
        resto.remove_prefix(kAngulo.size());
      else
        break;
    }
    // The key is the spelling found in cats, not the one typed, so it agrees with the category
    // list.
    std::string clave = findFold(cats, cat);
    if (clave.empty())
      return Result<SubCats>::Fail("Subcategorías: \"" + cat +
                                   "\" no está en la lista de categorías de producto. Agregala a "
                                   "esa lista o corregí la línea.");
    for (std::string_view pieza : separar(resto, ',')) {
      std::string_view s = recorta(pieza);
      if (!s.empty()) {
        // The entry is created only for a piece with text, and a second line for the same category
        // adds to it.
        std::vector<std::string>& l = out[clave];
        if (!hayIgual(l, s)) l.emplace_back(s);
      }
    }
  }
  return out;
}

}  // namespace tarvelo
