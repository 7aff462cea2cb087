// The list page of every table of the registry: GET /t/{table}.
//
// armarLista builds the page data (ListData) from the store given and the
// query: search words, date range, named filters, category filters, sort,
// the 300-row cap with the count beyond it, the rights of the user, the rows'
// cells and actions, and the add/edit dialog's model. listar renders it with
// the template "lista" inside the layout; list is the route's handler.
// Nothing is kept between requests.
//
// Two tables are shown by other lists when those are installed (see
// ServiciosLista): quotes by the quotes list and sales grouped by sale; until
// then both are listed here line by line.
//
// A closed year is shown read-only by calling listar with the year's archive
// view of the store and a BarraCierre: rows and figures come from the store
// given, the settings always from the live store of the application.
//
// Locks: the caller of armarLista and listar holds the read lock of the store
// it passes (and, for a closed year, the live store's too: settings are read
// from it). list takes the live store's read lock itself and keeps it until
// the page is written. Taking a draft locks App::smu briefly inside.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/registry.h"
#include "store/row.h"
#include "store/store.h"
#include "tables/columnas.h"
#include "tables/form.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

inline constexpr int kTopeLista = 300;

// The year shown by a closed-year list. Html: the year's bar, already
// rendered by the closed-year pages ("" draws a plain one here).
struct BarraCierre {
  int Anio = 0;
  std::string Html;
};

// Stock of one product or variant for the adjustments dialog.
struct StockInfo {
  double S = 0;  // rounded to 3 decimals
  bool K = false;
};

// One shown row.
struct ListRow {
  std::string ID, Rev, Nro, Nombre, Motivo;
  bool Anulada = false, Perdida = false;
  double Disponible = 0;
  bool PuedeAnular = false, PuedeDevolver = false, Cambiar = false;
  std::string Split;
  bool Kg = false;
  std::string Prod;
  double Precio = 0;
  std::string DevTxt, CamTxt;
  std::string Edit;  // address of the edit dialog, or ""
  bool Borra = false, BorraViejo = false, Serv = false;
  double Saldo = 0;
  std::vector<Cell> Cells;
};

// What the sales list grouped by sale needs beyond the rows.
struct VentasExtra {
  std::map<std::string, double> cam;                     // sale row id -> qty exchanged
  std::map<std::string, std::vector<const Row*>> trajo;  // exchange nro -> its returns
  Config cfg;
  bool cambiar = false;
};

struct ListData {
  const Table* T = nullptr;
  std::string Q, Desde, Hasta, Ord, Dir;
  bool Fechable = false;
  std::vector<Head> Heads;
  std::vector<ListRow> Rows;
  bool CanAdd = false, CanEdit = false, CanDel = false, CanCSV = false, CanImp = false;
  bool CanAnul = false, CanAnulOtro = false, CanDevolver = false;
  std::optional<FormData> Form;
  int64_t Total = 0, Shown = 0;
  std::string ListasURL;  // the pickers' name lists (tables/listas.h); "" without a dialog
  bool Open = false;
  bool PerdidaFiltro = false;
  std::string Cat, Sub;
  std::vector<std::string> Cats;
  std::map<std::string, std::vector<std::string>> SubCats;
  std::map<std::string, StockInfo> Stocks;
  std::map<std::string, double> Saldos;
  std::string TipoMerma = std::string(tipoAjuste::merma);
  std::string Filtro, FiltroTxt;
  bool CanAumento = false, CanDeudores = false, CanVar = false;
  std::string Volver;
  int64_t DeudaDias = 30, VenceDias = 7;
  std::string Base, CompURL;
  std::optional<BarraCierre> Cierre;
  bool PorVenta = false;
  std::optional<VentasExtra> ventasExtra;
  // The grouped sales table, rendered by the sales list when it is installed.
  std::string VentasHtml;
  bool CanCobrar = false, CanPagar = false;
  std::string CCMedio;

  // The address that sorts the page by the head (keeps search, dates,
  // category and named filter; a second click on the ascending column
  // sorts descending).
  std::string Link(const Head& h) const;
  // " ▲", " ▼" or "".
  std::string Flecha(const Head& h) const;
};

// Lists of other subsystems that the list page hands work to. Start-up fills
// them before serving; afterwards they are only read. Empty ones are skipped.
struct ServiciosLista {
  // Quotes (presupuestos): the quotes list over the store given, live (bar
  // nullptr) or a closed year's view with its bar, as listar takes them.
  std::function<void(App&, Respuesta&, Pedido&, const User&, const Store&, const BarraCierre*)>
      presupuestos;
  // Sales grouped by sale: fills PorVenta, Heads, VentasHtml, Total and Shown
  // from the sales of the store given, the search words and the returned
  // quantity by sale row id.
  std::function<void(App&, const User&, ListData&, const Store&, const std::vector<std::string>&,
                     const std::map<std::string, double>&)>
      ventasPorVenta;
  // The names of customers with old debts / suppliers past due, for the
  // "atrasados" and "vencidos" filters.
  std::function<std::vector<std::string>(const Data&, const Agg&, int dias, const std::string& hoy)>
      clientesAtrasados;
  std::function<std::vector<std::string>(const Data&, const Agg&, const std::string& hoy)>
      proveedoresVencidos;
  // The page's dialogs (add/edit, void, return, delete) as HTML for the data.
  std::function<std::string(App&, const User&, const ListData&)> dialogos;
  // The movement rights of the counter: may the user void the row of the
  // table, may the role return goods of the sale line, may the user exchange
  // goods of the sale line. Unset: no button is offered.
  std::function<bool(const User&, std::string_view tabla, const Row&)> puedeAnular;
  std::function<bool(std::string_view rol, const Row& linea)> puedeDevolver;
  std::function<bool(const User&, const Row& venta, const Config&)> puedeCambiar;
};
ServiciosLista& serviciosLista();

// Builds the page data. bar: the closed year, or nullptr for the live data.
ListData armarLista(App& a, const Pedido& r, const User& u, const Table& t, const Store& st,
                    const BarraCierre* bar);
// Fills the model of the template "lista". v shows ld.VentasHtml without a
// copy: ld must outlive v's use.
void vistaLista(const ListData& ld, Vista& v);
// Builds and renders the page.
void listar(App& a, Respuesta& w, Pedido& r, const User& u, const Table& t, const Store& st,
            const BarraCierre* bar);
// GET /t/{table}: 404 for an unknown table, 403 without the view right.
void list(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
