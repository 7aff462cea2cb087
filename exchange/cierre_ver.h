// The browser of a closed year: GET /cierres/{anio} and the pages under it.
//
// Each request opens the year (vistaDe): its close in the document, its
// archive from the cache (exchange/archivo.h) and a view store made from
// both. The view is kept for the next requests while the live document (its
// revision) and the loaded archive stay the same, so the order and grouping
// the list pages keep per store are not redone over the whole archive for
// each request; it changes nothing and is never saved. The archived movements and quotes
// are shown by the ordinary list pages with the year's bar (cierreBar, the
// template "cierrebar") and no actions; downloads are the ordinary table
// exports renamed for the year; receipts come from the counter's receipt
// over the view (exchange/cierre_ver_ganchos.h); the archived change log is
// the ordinary change-log page under the bar; the archive file is sent as it
// is on disk.
//
// A year whose archive cannot be loaded sends every page back to
// "Años cerrados" with the reason. A loaded archive stays valid in the cache
// while its close is unchanged, so removing the file is noticed once the year
// must be read again (restart, restore, method rename); the file download
// reads the file every time.
//
// Redirects carry the year as the integer read from the path, never the
// path's text.
//
// Locks: the permission checks come first; then the live store's read lock
// until the answer is written (the entry redirect takes none, the archive
// download only to find the close). Loading takes the cache mutex inside it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/archivo_cierre.h"
#include "store/candado.h"
#include "store/data.h"
#include "store/store.h"
#include "tables/lista.h"
#include "web/app.h"
#include "web/http.h"
#include "web/router.h"

namespace tarvelo {

// The year of a path value: the whole text as a decimal integer, else 0.
int64_t anioDeRuta(std::string_view texto);

// The banner and tabs of a closed year.
struct CierreBar {
  int64_t Anio = 0;
  std::string Hasta;   // YYYY-MM-DD
  std::string Activa;  // key of the tab shown
  std::vector<NavItem> Tabs;
};

// The tabs the user may see: the movement tables the role may view, in the
// fixed order, with their archived counts (aperturas only when archived), the
// quotes when archived and viewable, the change log when archived.
CierreBar cierreBar(const User& u, const Cierre& c, const ArchivoCierre& a,
                    std::string_view activa);
// The bar as the list pages take it: the template "cierrebar" rendered.
BarraCierre barraDe(const CierreBar& b);

// An opened closed year. store is the view, shared by the requests that read
// the year while the live document and the archive stay the same; its read
// lock is held (the list pages assert it) until this is dropped.
struct VistaCierre {
  Cierre cierre;
  std::shared_ptr<const ArchivoCierre> arch;
  std::shared_ptr<Store> store;
  std::unique_ptr<LecturaGuard> lectura;
};

// Opens the year of the path value anio. On failure it has answered (303 to
// /cierres with the error) and gives nothing. The caller holds a.s.mu for
// reading and keeps it while it reads the view.
std::optional<VistaCierre> vistaDe(App& a, Respuesta& w, const Pedido& r);

// The handlers of the routes.
void cierreVer(App& a, Respuesta& w, Pedido& r, const User& u);
void cierreList(App& a, Respuesta& w, Pedido& r, const User& u);
void cierreOut(App& a, Respuesta& w, Pedido& r, const User& u);
void cierreComprobante(App& a, Respuesta& w, Pedido& r, const User& u);
void cierreCambios(App& a, Respuesta& w, Pedido& r, const User& u);
void cierreArchivo(App& a, Respuesta& w, Pedido& r, const User& u);

// Binds the six routes under /cierres/{anio}.
void registrarRutasCierreVer(App& a, Router& r);

}  // namespace tarvelo
