// The debtors page (GET /clientes/deudores, "Estado de cuenta a todos"):
// every customer owing money on the current account, with the reminder
// message and its WhatsApp link, to send the statements one after another.
//
// Each balance is the final balance of the customer's statement; the movement
// rows are bucketed once by customer, so the page costs one pass over the
// movements however many customers there are.
//
// Locks: deudoresData reads the document given, with no lock of its own;
// deudores checks the right, then holds the read lock until it has rendered.
#pragma once

#include <string>
#include <vector>

#include "store/data.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

struct DeudorRow {
  std::string Nombre;  // as stored
  std::string Desde;   // the oldest unpaid debt movement; "" when none
  std::string WA;      // WhatsApp link with the message
  std::string PDF;     // the statement's PDF address
  std::string Cuenta;  // the statement's address
  std::string Texto;   // the message
  double Saldo = 0;    // the statement balance, over kDeudaMinima
  int Dias = 0;        // days from Desde to today (0 without Desde)
  bool HasWA = false;  // the customer has a usable WhatsApp number
  bool operator==(const DeudorRow&) const = default;
};

struct DeudoresData {
  std::vector<DeudorRow> Rows;  // by Saldo decreasing, ties in name order
  double Total = 0;
  bool Atrasados = false;  // only customers with old debts
  int DeudaDias = 30;      // the days that make a debt old
};

DeudoresData deudoresData(const Data& d, bool atrasados, const std::string& hoy);

// "hoy", "ayer" or "hace N días".
std::string haceDias(int dias);

void deudores(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
