// The sale screen's catalogue, in two scripts kept per revision, each at an
// address of its own that the browser keeps for as long as it is the one in
// force:
// - the catalogue proper, /venta/catalogo/<etag>.js: the products and
//   variants with prices, price signatures, bags, photos and categories, and
//   the customers' names and standing discounts; its etag is worked out from
//   the revisions of those parts (not the movements), today (the signatures
//   are per day), this process (a restart makes every signature fail) and
//   whether the user's role sees costs. A role that never sees costs gets its
//   own catalogue with every cost 0: the handler chooses the form by the role
//   of who asks, never by the address.
// - the stock and the best sellers, /venta/stock/<etag>.js: every entry's
//   stock (and its bags') in the entries' order, and the best sellers of the
//   last 30 days; its etag is worked out from the revisions of the movements, the
//   products and variants (the rows the stock starts from and the entries
//   themselves), today and this process. After a sale only this one changes.
// The page names both addresses without building either.
//
// The catalogue's script adds <datalist id="dl-cli"> where it stands and writes
// its members (Prods, CliDesc, and E: a fingerprint of the entries' names,
// labels and bags in order) into the page's data element (#venta-datos); the stock
// script, which runs after it, carries the stock by position (S: one item per
// entry, a number, or [stock, bag stocks...] for an entry with bags) with the
// fingerprint of the entries it was made for (E), and when that is the page's gives
// each entry its stock and adds Top and ConStock (true). The page's own script,
// which runs after both, reads one record as before; without both (a script
// that did not come, or the two of different entries) it offers nothing.
//
// Kept values: the entries without stock or signatures, per revision of
// productos, variantes and the settings; their signatures once per day; the
// catalogue's script per etag (the last one of each form); the stock script
// per etag (the last one).
//
// Locks: catalogoVenta(Store), catalogoVigente, direccionCatalogo, stockVigente,
// direccionStock and resumenCatalogo need the store lock held by the caller, in
// any mode; catalogoGet and stockGet take the read lock themselves.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sales/producto_pagina.h"
#include "store/agg.h"
#include "store/data.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The category of entries whose categoria is blank.
inline constexpr std::string_view kSinCategoria = "Sin categoría";

// Both scripts' contents.
struct CatalogoVenta {
  std::vector<ProductoPagina> prods;      // products by name, then variants; stock to 6 decimals
  std::vector<std::string> cats;          // the category buttons: Sin categoría last; none for one
  std::vector<std::string> top;           // the best sellers of the last 30 days
  std::vector<std::string> clientes;      // every customer's name, in byte order
  std::map<std::string, double> cliDesc;  // lower-cased name -> standing discount
  std::string huella;                     // fingerprint of the entries' names, labels, bags
};

// The catalogue of d over its aggregate a, worked out afresh (the tests' form).
CatalogoVenta catalogoVenta(const Data& d, const Agg& a, bool conCosto);
// The same from the kept values of s.
CatalogoVenta catalogoVenta(const Store& s, bool conCosto);

// The catalogue's script of c (everything but the stock and the best sellers).
std::string scriptCatalogo(const CatalogoVenta& c);
// The stock script of c (its entries' stock and its best sellers).
std::string scriptStock(const CatalogoVenta& c);

struct CatalogoScript {  // either script
  std::string etag;      // hex digits
  std::string js;
  std::string gz;  // js, gzip-compressed
};

// The etag of the catalogue in force for that form, without building it.
std::string etagCatalogo(const Store& s, bool conCosto);
// The script in force, kept per etag.
std::shared_ptr<const CatalogoScript> catalogoVigente(const Store& s, bool conCosto);
// "/venta/catalogo/<etag>.js" for the catalogue in force.
std::string direccionCatalogo(const Store& s, bool conCosto);
// The same three for the stock script.
std::string etagStock(const Store& s);
std::shared_ptr<const CatalogoScript> stockVigente(const Store& s);
std::string direccionStock(const Store& s);
// The category buttons and whether there is any entry, from the kept entries.
struct ResumenCatalogo {
  std::vector<std::string> cats;
  bool vacio = true;
};
ResumenCatalogo resumenCatalogo(const Store& s);
// The same worked out afresh.
ResumenCatalogo resumenCatalogo(const Data& d);

// GET /venta/catalogo/{archivo}: for who may sell or quote (else 403). The
// address in force gets a year's private cache; any other the catalogue in
// force without cache; a matching If-None-Match gets 304.
void catalogoGet(App& a, Respuesta& w, Pedido& p, const User& u);
// GET /venta/stock/{archivo}: the same for the stock script.
void stockGet(App& a, Respuesta& w, Pedido& p, const User& u);

}  // namespace tarvelo
