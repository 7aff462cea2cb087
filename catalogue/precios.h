// The price list (GET /precios): the filter that lives in the query string,
// the products it lists and their order, the shareable chat message, and the
// page with its WhatsApp and mail links and the view with photos. The
// downloads of the same selection are in catalogue/precios_salida.h.
//
// Locks: none taken here but by preciosGet, which holds the store's read lock
// for its whole run; armarPrecios asserts it. The functions reading Data read
// the document given (the rows they return point into it); none changes
// anything.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/agg.h"
#include "store/data.h"
#include "store/row.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The choice of what the list shows.
struct PFilter {
  std::vector<std::string> Cats;  // chosen categories, as posted
  std::vector<std::string> Subs;  // chosen "Categoría › Subcategoría" keys
  bool Solo = true;               // only products with stock (services always)
  bool Cod = true;                // show product codes
  std::string Nota;               // closing note

  // The filter as a query string: keys in alphabetical order (cat, cod, f,
  // nota, stock, sub), a key's values in their order, blanks as "+".
  std::string qs() const;
};

// " › " (U+203A between blanks): between a category and a subcategory in a key.
inline constexpr std::string_view kSepSubcat = " › ";

// With f=1 the filter of the query (stock=todos turns Solo off, cod=1 turns
// Cod on, nota trimmed); otherwise the first visit's: nothing chosen, stock
// only, codes shown and the configured note (lista_nota) as stored.
PFilter pfilter(const Config& c, const Campos& query);

// The category a product is grouped under: its trimmed categoria, or "Otros"
// when that is blank or "Otros" ignoring case.
std::string catLista(const Row& producto);

// The variants of every product, looked up once per request: the rule of
// variantesDe (trimmed producto ignoring case, variant order) for all of them.
class VariantesPorProducto {
 public:
  explicit VariantesPorProducto(const Data& d);
  const std::vector<const Row*>& de(const Row& producto) const;

 private:
  std::unordered_map<std::string, std::vector<const Row*>> por_;
};

// The listed products in list order: name order; without stock left out when
// Solo (services stay); with something chosen, only the products whose stored
// categoria is a chosen category, or whose categoria › subcategoria is a
// chosen key (both ignoring case); then grouped by catLista ("Otros" last,
// the rest as names), within a group by subcategoria (blank first), then name.
std::vector<const Row*> pRows(const Data& d, const Agg& a, const PFilter& f);

// The product's variants to list: all of them in variant order, without those
// whose stock is 0 or less when solo is set.
std::vector<const Row*> varsLista(const VariantesPorProducto& v, const Row& producto, const Agg& a,
                                  bool solo);

// "" without variants; else the caption (atr1, " / " atr2 when given, or
// "Variantes" without atr1), ": " and the labels joined by ", ".
std::string varsTxt(const Row& producto, const std::vector<const Row*>& variantes);

// The shareable message (WhatsApp markup), without trailing line feeds. hoy
// is YYYY-MM-DD.
std::string listaTexto(const Data& d, const Agg& a, const VariantesPorProducto& v,
                       const std::vector<const Row*>& rows, const PFilter& f, std::string_view hoy);

// The page record of the template "precios".
struct PVarF {
  std::string L, F;
};
struct PFoto {
  std::string N, Precio, F;
  std::vector<PVarF> Vars;
};
struct CatChk {
  std::string N, Key;
  bool On = false;
  std::vector<CatChk> Subs;
};
struct PrecData {
  std::vector<PFoto> Fotos;
  bool ConFotos = false;
  std::vector<CatChk> Cats;
  bool Solo = true, Cod = true;
  std::string Nota, Texto, Qs, WA, Mail;
  int64_t N = 0;
};

// The page record for the filter; the caller holds the store's read lock (asserted).
PrecData armarPrecios(const Store& s, const PFilter& f, std::string_view hoy);
void vistaPrecios(const PrecData& d, Vista& v);

// GET /precios.
void preciosGet(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
