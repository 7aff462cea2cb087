// The quotes list: shown at /t/presupuestos in place of the generic list
// (the list page hands the table over through serviciosLista().presupuestos),
// and read-only inside a closed year, over that year's view store.
//
// Filters in this order: the dates (on the day the quote was made), the
// search over all rows of a quote run together, then the counts per state,
// then the state. At most kTopeLista quotes are shown; Shown counts them all.
//
// Locks: the caller of armarPresuLista and presuLista holds the read lock of
// the store it passes (and of the live store, whose settings are read).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sales/presu.h"
#include "store/store.h"
#include "tables/lista.h"
#include "web/app.h"
#include "web/http.h"
#include "web/vista.h"

namespace tarvelo {

// The record of the template "presupuestos".
struct PresuListData {
  std::string Q, Desde, Hasta;
  std::string Estado;  // the query estado when it is one of the four states, else ""
  std::vector<PresuFila> Filas;
  std::map<std::string, int64_t> Cuenta;  // per state, and "" for all
  int64_t Shown = 0;
  bool CanAdd = false, CanCSV = false, CanVer = false;
  std::string Base;
  std::optional<BarraCierre> Cierre;
};

// Builds the page record from the query against the day hoy. bar: the
// closed year, or nullptr for the live store.
PresuListData armarPresuLista(const Pedido& r, const User& u, const Store& st,
                              const BarraCierre* bar, std::string_view hoy);
// Fills the model of the template "presupuestos".
void vistaPresuLista(const PresuListData& ld, Vista& v);
// Builds and renders the list (the hook of the list page).
void presuLista(App& a, Respuesta& w, Pedido& r, const User& u, const Store& st,
                const BarraCierre* bar);

}  // namespace tarvelo
