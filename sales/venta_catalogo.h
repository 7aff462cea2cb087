// The sale screen's catalogue: what its script reads that is the same for
// every request of one revision of the document (the products and variants
// with prices, price signatures, stock, bags, photos and categories; the best
// sellers; the customers' names and standing discounts). The page carries only
// what is per request and refers to the catalogue as a script at its own
// address, /venta/catalogo/<etag>.js, which the browser keeps for as long as
// that address is the one in force.
//
// The etag is worked out from the revisions of the parts the catalogue reads
// (store/derivados.h), today (the signatures and the best sellers' period are
// per day), this process (a restart makes every signature fail) and whether the
// user's role sees costs, so the page names the address without building the
// catalogue, and the address changes exactly when the catalogue may. A role
// that never sees costs gets its own catalogue with every cost 0: the
// handler chooses the form by the role of who asks, never by the address.
//
// The script adds <datalist id="dl-cli"> where it stands and writes the
// catalogue's members (Prods, Top, CliDesc) into the page's data element
// (#venta-datos), so the page's own script, which runs after it, reads one
// record as before.
//
// Kept values: the entries without stock or signatures, per revision of
// productos, variantes and the settings; their signatures once per day; the
// script per etag (the last one of each form).
//
// Locks: catalogoVenta(Store), catalogoVigente, direccionCatalogo and
// categoriasVenta need the store lock held by the caller, in any mode;
// catalogoGet takes the read lock itself.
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

struct CatalogoVenta {
  std::vector<ProductoPagina> prods;      // products by name, then variants; stock to 6 decimals
  std::vector<std::string> cats;          // the category buttons: Sin categoría last; none for one
  std::vector<std::string> top;           // the best sellers of the last 30 days
  std::vector<std::string> clientes;      // every customer's name, in byte order
  std::map<std::string, double> cliDesc;  // lower-cased name -> standing discount
};

// The catalogue of d over its aggregate a, worked out afresh (the tests' form).
CatalogoVenta catalogoVenta(const Data& d, const Agg& a, bool conCosto);
// The same from the kept values of s.
CatalogoVenta catalogoVenta(const Store& s, bool conCosto);

// The script of a catalogue.
std::string scriptCatalogo(const CatalogoVenta& c);

struct CatalogoScript {
  std::string etag;  // hex digits
  std::string js;
  std::string gz;  // js, gzip-compressed
};

// The etag of the catalogue in force for that form, without building it.
std::string etagCatalogo(const Store& s, bool conCosto);
// The script in force, kept per etag.
std::shared_ptr<const CatalogoScript> catalogoVigente(const Store& s, bool conCosto);
// "/venta/catalogo/<etag>.js" for the catalogue in force.
std::string direccionCatalogo(const Store& s, bool conCosto);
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

}  // namespace tarvelo
