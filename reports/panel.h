// The monthly dashboard (GET /panel): how one month went (sales, cost,
// profit, expenses, the comparison with the same month a year earlier, best
// sellers, sales by method and by product category, shrinkage, VAT) with a
// chart of the last twelve months, and a few figures of the shop today.
//
// Month figures come from fuenteMes (a closed year's archive or the live
// store); products, balances and stock from the live store. Products are
// found through one map per request, keyed by the case-folded name (the
// first row of each name, as the search finds it).
//
// Locks: panelData reads under the store's read lock held by its caller,
// asserted (it may load archives into the cache); panel holds it until the
// page is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/iva.h"
#include "store/mas_vendidos.h"
#include "store/store.h"
#include "web/app.h"
#include "web/formato_web.h"
#include "web/http.h"

namespace tarvelo {

struct Bar {
  std::string Label;  // "Ene"
  double V = 0;       // net sales of the month
  int H = 0;          // percent of the highest month; negative for a negative month
  std::string Mes;    // YYYY-MM
};

struct CatVenta {
  std::string Cat;
  double V = 0;
  std::vector<KV> Subs;
};

struct PanelData {
  std::string Mes;
  std::vector<std::string> Meses;                                    // the last 12, newest first
  double Ventas = 0, Costo = 0, Ganancia = 0, Gastos = 0, Neto = 0;  // rounded to pesos
  double Ticket = 0;
  int Nv = 0;
  double DebenCli = 0, DebesProv = 0, ValStock = 0;
  int Reponer = 0;
  std::vector<TopP> Top;
  std::vector<KV> PorMedio, PorCat;
  std::vector<Bar> Bars;  // oldest first
  std::string MesLabel;
  double Merma = 0;
  bool VerMerma = false;
  std::string MesDesde, MesHasta;
  std::vector<CatVenta> PorCatProd;
  bool Comp = false;
  std::string CompLabel, CompVentas, CompGan;
  bool CompVentasSube = false, CompGanSube = false;
  double CompVentasAntes = 0, CompGanAntes = 0;
  bool VerContador = false;
  std::optional<IVAMes> IVA;
  std::vector<std::string> Avisos;  // closed years that could not be read
};

// The dashboard of mes (YYYY-MM; anything else: the current month) for a
// user of the role.
PanelData panelData(Store& s, std::string_view mes, std::string_view rol);

void panel(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
