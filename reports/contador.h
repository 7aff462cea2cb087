// The accountant's monthly report (GET /contador) and its downloads
// (GET /contador/{xlsx,pdf}): sales by payment method with returns and net,
// cost, profit, expenses, result, purchases, collections and supplier
// payments by method, expenses by category and the month's VAT estimate.
//
// A month of a closed year is read from its archive (fuenteMes); settings
// always come from the live store. By-method lines read every sum under the
// stored method text the line was taken from (ordenMedios), so a stored
// spelling that differs from the configured one in case is still counted.
//
// Locks: contadorData reads under the store's read lock held by its caller,
// asserted (it may load an archive into the cache); both handlers hold it
// until the answer is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/expset.h"
#include "store/iva.h"
#include "store/store.h"
#include "web/app.h"
#include "web/formato_web.h"
#include "web/http.h"

namespace tarvelo {

struct MesOpt {
  std::string Val;    // YYYY-MM
  std::string Label;  // "Marzo 2025"
};

struct MedioVenta {
  std::string Medio;
  double Ventas = 0, Dev = 0, Neto = 0;
};

struct ContadorData {
  std::string Mes, MesLabel;
  std::vector<MesOpt> Meses;  // the last 24 months counted from today
  std::vector<MedioVenta> Ventas;
  double TotV = 0, TotDev = 0, TotNeto = 0;
  double Costo = 0, Ganancia = 0, Gastos = 0, Resultado = 0;
  std::vector<KV> Compras, Cobros, Pagos, GastosCat;
  double TotCompras = 0, TotCobros = 0, TotPagos = 0;
  int Nv = 0;
  std::string CC;
  std::optional<IVAMes> IVA;
  // The closed-year fallback warning (avisoFuente), "" when none.
  std::string Aviso;
};

// The report of mes (YYYY-MM; anything else: the current month).
ContadorData contadorData(Store& s, std::string_view mes);
// The export set: "Resumen" and the sections by method, returns only when
// TotDev is not 0, the VAT rows when IVA is present; amounts as numbers.
expSet contadorSet(const ContadorData& c, const Config& cfg);

// Whether a month's VAT block is shown: a past month with rated rows, or the
// current or a later month for a "Responsable inscripto" company.
bool muestraIVA(std::string_view mes, std::string_view hoy, const IVAMes& iva, const Config& c);
// The model of the template "ivames".
void vistaIVA(Vista& v, const IVAMes& iva);

void contador(App& a, Respuesta& w, Pedido& r, const User& u);
void contadorOut(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
