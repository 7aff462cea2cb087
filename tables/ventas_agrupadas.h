// The sales list grouped by sale: the list page of `ventas` shows one row per
// sale (its lines share a sale key, ventaClave) that opens into its lines
// with their return and exchange actions.
//
// agruparVentas is the view model over the sale lines, pure and testable:
// one pass groups the lines by sale (hash maps by sale key) and sums every
// sale, one matches the dates and the search, then one sort per sale and one
// of the sales. The grouping reads only the lines, so over a store it is kept
// per revision of ventas (store/derivados.h) and a request without dates or
// words only sorts and builds what it shows. The kept grouping is a base,
// shared by the revisions folded from it, and a head: appended lines that come
// before every line of the base and start sales of their own (the day's
// checkouts) are grouped again with the head alone, so a checkout costs the
// list what the day has sold, not the whole table. Other appended lines (one
// that joins a kept sale, one dated among the kept ones) and a head grown past
// a 64th of the base (at least 2048 lines) make a new flat base, the lines
// folded in; any other change groups again. At most kTopeLista sales are
// shown; Shown and Total count them all. ventasPorVenta fills the list page's
// ListData with it and renders the template "ventastab" into VentasHtml;
// instalarVentasAgrupadas hands it to the list page (serviciosLista).
//
// Locks: the caller holds the read lock of the store the rows come from for
// as long as it uses the rows; nothing here locks or changes the document.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/row.h"
#include "tables/columnas.h"
#include "tables/lista.h"
#include "web/app.h"

namespace tarvelo {

// One sale.
struct VentaFila {
  std::string ID, Nro, Fecha, Hora, OtraFecha, Cliente, Usuario, Medio, MedioRaw, Pago;
  int Cant = 0;
  double Total = 0;
  bool Anulada = true;
  std::string Motivo;
  bool Dev = false, Cambiada = false;
  std::string Presu, CambioDe, Trajo;
  bool Cambiar = false, PuedeAnular = false, OtroDia = false;
  std::vector<ListRow> Items;
  // For the sort.
  std::string Orden;  // fecha + " " + cargado_en
  double NroNum = 0;
  double Vivas = 0, Todas = 0;
};

// What the grouping reads of the page.
struct FiltroVentas {
  std::string Desde, Hasta, Ord, Dir;
  const VentasExtra* Extra = nullptr;  // nullptr: no exchange information
};

struct VentasAgrupadas {
  std::vector<Head> Heads;
  std::vector<VentaFila> Ventas;  // at most kTopeLista
  int64_t Total = 0;              // distinct sales over all rows
  int64_t Shown = 0;              // sales that matched
};

// rows: the sale lines in standard order (sortedRows), voided ones included;
// palabras: the search words (palabrasBusca); devueltas: sale line id to the
// quantity taken back by live returns.
VentasAgrupadas agruparVentas(const User& u, const FiltroVentas& f,
                              const std::vector<const Row*>& rows,
                              const std::vector<std::string>& palabras,
                              const std::map<std::string, double>& devueltas);
// The same over the sale lines of the store, in standard order, with the
// grouping kept for their revision. The caller holds s.mu.
VentasAgrupadas agruparVentas(const Store& s, const User& u, const FiltroVentas& f,
                              const std::vector<std::string>& palabras,
                              const std::map<std::string, double>& devueltas);

// Fills PorVenta, Heads, Total, Shown and VentasHtml of the page from the
// sale lines of st.
void ventasPorVenta(App& a, const User& u, ListData& ld, const Store& st,
                    const std::vector<std::string>& palabras,
                    const std::map<std::string, double>& devueltas);

// The model of the template "ventastab" (also used by its test).
void vistaVentas(const ListData& ld, const VentasAgrupadas& va, bool buscando, Vista& v);

// Makes the list page show sales grouped (start-up, before serving).
void instalarVentasAgrupadas();

}  // namespace tarvelo
