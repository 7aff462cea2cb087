// A customer's current-account statement (GET /clientes/cuenta): every
// movement that made the customer owe money or paid it off, in date order,
// with a running balance; shown as a page, printed as a PDF and shared as a
// WhatsApp message. The debtors page builds every customer's statement from
// the movement rows bucketed once by customer (MovsPorCliente).
//
// Names are matched ignoring case (igualPlegado; clavePlegada for the buckets).
// Locks: the functions taking Data read the document given; cuentaPDF reads
// the live settings under the read lock its caller holds (asserted);
// cuentaCliente takes the read lock after the right check and holds it until
// the answer is written.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/data.h"
#include "store/row.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// One row of the statement.
struct MovCC {
  std::string Fecha;  // YYYY-MM-DD; "" for an opening balance without date
  std::string Det;
  double Debe = 0;   // taken on credit
  double Haber = 0;  // paid or got back
  double S = 0;      // the balance after this row
  bool operator==(const MovCC&) const = default;
};

struct Cuenta {
  std::vector<MovCC> Movs;
  double Saldo = 0;  // positive: the customer owes
};

// The live movement rows of one customer, each list in table order.
struct MovsCliente {
  std::vector<const Row*> ventas, devoluciones, cobros;
};
// clavePlegada(cliente) -> that customer's rows: one pass over the three tables.
using MovsPorCliente = std::unordered_map<std::string, MovsCliente>;
MovsPorCliente movsPorCliente(const Data& d);

// The statement of the customer named so (ignoring case), with its opening
// balance from the first customer row of that name.
Cuenta cuentaMovs(const Data& d, std::string_view nombre);
// The same from the customer's bucket and row (nullptr: no opening balance).
Cuenta cuentaMovs(const Config& c, const MovsCliente& m, const Row* cliente);
// Its final balance alone, the same to the last bit, without the detail texts.
double saldoCuenta(const Config& c, const MovsCliente& m, const Row* cliente);

// The message sent to the customer about the balance.
std::string textoCuenta(const Config& c, std::string_view nombre, double saldo);

// The statement's PDF bytes as of hoy (YYYY-MM-DD), company part included.
// The caller holds the store's read lock.
std::string cuentaPDF(App& a, std::string_view nombre, const Cuenta& cu, const std::string& hoy);
// The file name: "cuenta_" + safeName(nombre) + ".pdf".
std::string archivoCuenta(std::string_view nombre);

// The refusal without the right to see accounts.
inline constexpr std::string_view kSinPermisoCuentas =
    "No tenés permiso para ver cuentas corrientes.";
// May the role see customers' accounts (view on clientes and cobros)?
bool puedeVerCuentas(std::string_view rol);

// GET /clientes/cuenta?nombre=...[&pdf=1]
void cuentaCliente(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
