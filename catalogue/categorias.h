// Kinds of shop and product categories: the fixed list of kinds, the switch
// from one kind to another, the clean-up of unused categories, and the text
// form of the subcategory map that the settings page edits.
//
// Categories never differ by letter case: comparisons here use igualPlegado
// (simple case folding; accents count). The subcategory lookup (subcatsDe),
// the subcategory check of a product row (validarSubcat) and the categories
// offered (catsProd) live in store/subcat.h, which the lower folders reach.
//
// Locks: none taken; the functions read the document given, and elegirRubro
// and sacarCats change its settings (the caller declares kParteConfig and
// saves). None logs or saves.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/data.h"

namespace tarvelo {

// One kind of shop: the key stored in the settings and posted by forms, the
// name shown, and the product categories it brings, in order.
struct Rubro {
  std::string Key, Nombre;
  std::vector<std::string> Cats;
};

// The six kinds, in the order the wizard offers them.
const std::vector<Rubro>& listaRubros();
// The kind of that exact key; nullptr for none.
const Rubro* rubroDe(std::string_view key);

// The category has subcategories, or some product's trimmed categoria is it.
bool catEnUso(const Data& d, std::string_view categoria);
// Some product of the category (trimmed categoria) has a non-blank subcategoria.
bool subcatEnUso(const Data& d, std::string_view categoria);

// Takes out of cat_prod every entry equal to one of cats that catEnUso finds
// unused; the others keep their order.
void sacarCats(Data& d, const std::vector<std::string>& cats);

// Switches the category list to the kind of that key: the old kind's unused
// categories leave, the user's and the used ones stay where they were, the
// new kind's are added once each, and one "Otros" (the list's own spelling
// when it had one) ends the list; then rubro = key. An unknown key, or the
// kind already chosen, changes nothing.
void elegirRubro(Data& d, std::string_view key);

// The lines of a text area: carriage returns removed, split at line feeds,
// each line trimmed; empty lines and lines equal (ignoring case) to an
// earlier one are left out.
std::vector<std::string> lines(std::string_view text);

using SubCats = std::map<std::string, std::vector<std::string>>;

// The subcategory map as text lines "Categoría > Sub 1, Sub 2": the keys of
// cat_prod first, in its order, then the other keys ordered as names (antes)
// by their whole line; keys with an empty list are left out.
std::string subcatsTexto(const Config& c);

// Reads the text form back against the category list: each line is a
// category of cats (the key takes the list's spelling), ">" or "›", and its
// subcategories separated by commas, merged per category without repeats
// (ignoring case). The first line that cannot be read fails with its message;
// a text with no subcategory at all gives an empty map.
Result<SubCats> parseSubcats(std::string_view text, const std::vector<std::string>& cats);

}  // namespace tarvelo
