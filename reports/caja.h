// The daily cash (GET /caja): what came in and went out through each payment
// method on one day, and whether the cash drawer balances.
//
// The shop types the cash it opened the drawer with and what it counted at
// closing (query keys "apertura" and "contado", never stored); the page shows
// what the drawer should hold: the opening amount plus the day's net of the
// drawer method, the first configured payment method. A day of a closed year
// is read from that year's archive (fuenteMes), with today's methods and
// users. Movements through a method that is not configured any more get rows
// of their own after the configured ones, so the day's total misses nothing.
//
// Locks: cajaData reads the document, the archive and the users under the
// store's read lock held by its caller and changes nothing but the archive
// cache; caja holds the read lock for the whole request, rendering included.
#pragma once

#include <string>
#include <vector>

#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// One payment method's day; unrounded sums in pesos.
struct CajaRow {
  std::string Medio;  // as configured; "TOTAL DEL DÍA" in the totals
  double V = 0;       // sales collected
  double Co = 0;      // customer payments received
  double G = 0;       // expenses
  double Cp = 0;      // purchases paid
  double Pg = 0;      // supplier payments
  double Dv = 0;      // refunds
  double Sal = 0;     // V + Co - G - Cp - Pg - Dv
  bool operator==(const CajaRow&) const = default;
};

struct CajaData {
  std::string Fecha;     // YYYY-MM-DD
  std::string Apertura;  // as typed
  std::string Contado;   // as typed
  bool HasContado = false;
  std::vector<CajaRow> Rows;
  CajaRow Tot;
  int Nv = 0;          // distinct sales of the day
  double VCC = 0;      // sold on the current account
  double CCC = 0;      // bought on the current account
  double Deberia = 0;  // what the drawer should hold
  double Dif = 0;      // counted - expected, to the cent (with HasContado)
  double Flujo = 0;    // the drawer method's net
  double ContadoN = 0;
  std::string ErrArqueo;  // the first unreadable amount's message
  std::string Ef;         // the drawer method
  std::string Usuario;    // the user filter, untrimmed ("" = everybody)
  std::vector<std::string> Usuarios;
  // A closed year whose archive could not be opened: the live store answered
  // and this warning says the figures may be missing; "" otherwise.
  std::string Aviso;
};

// The text of the totals row.
inline constexpr const char* kTotalDelDia = "TOTAL DEL DÍA";

// The day's figures for the query keys fecha, usuario, apertura and contado
// (first value of each). The caller holds s.mu for reading.
CajaData cajaData(Store& s, const Campos& query);

// The page's model for the template "caja".
void vistaCaja(const CajaData& c, Vista& v);

// GET /caja: the page "Caja", page key "caja".
void caja(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
