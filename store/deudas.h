// Debts and due dates: which part of a balance is still unpaid and since
// when, the customers with old debts, the suppliers past their payment term
// and the products in stock about to expire.
//
// Payments cover the oldest debts first, so a balance still owed is laid on
// the newest debt movements (impagos). Pure computation over the document
// given, with no lock of its own; nothing changes.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "store/agg.h"
#include "store/data.h"
#include "store/movs.h"

namespace tarvelo {

// A balance at or under this is settled.
inline constexpr double kDeudaMinima = 0.004;

// The balance laid on the movements, newest first: the stable date sort keeps
// movements of one day in the order given. Movements of 0 or less are passed
// over; a balance larger than all of them leaves the excess on the oldest one
// taken. A balance of kDeudaMinima or less gives nothing.
std::vector<mov> impagos(std::vector<mov> movs, double saldo);

// One customer or supplier with an old or overdue debt.
struct DeudaVieja {
  std::string Nombre;  // as stored
  double Saldo = 0;    // the whole balance owed
  double Atraso = 0;   // the part that is old (customers) or past due (suppliers)
  std::string Desde;   // the oldest unpaid movement's date
  int Dias = 0;        // days from Desde to today
  std::string Vence;   // suppliers: Desde + Plazo
  int Vencido = 0;     // suppliers: days from Vence to today
  int Plazo = 0;       // suppliers: the payment term in days
  bool operator==(const DeudaVieja&) const = default;
};

// Customers owing money dated before hoy - n days (n = -1: every unpaid
// movement up to today counts), by Atraso decreasing, ties in table order.
std::vector<DeudaVieja> clientesAtrasados(const Data& d, const Agg& a, int n,
                                          const std::string& hoy);
// The same over movsDeudaCli(d) already built, for callers asking twice.
std::vector<DeudaVieja> clientesAtrasados(const Data& d, const Agg& a, int n,
                                          const std::string& hoy,
                                          const std::map<std::string, std::vector<mov>>& movs);
// Suppliers with a payment term whose unpaid purchases are past it (the due
// day itself is not), by Atraso decreasing, ties in table order. A term that
// is empty, "Contado" or not a number is no term: never listed.
std::vector<DeudaVieja> proveedoresVencidos(const Data& d, const Agg& a, const std::string& hoy);

// The same in two halves, for a caller that keeps the first per revision of
// the document: what does not depend on the day (each balance laid on its
// movements), then the judgement against a day.
struct Impagos {
  std::string Nombre;     // as stored
  double Saldo = 0;       // above kDeudaMinima
  int Plazo = 0;          // suppliers: the payment term, above 0
  std::vector<mov> Movs;  // impagos() of the balance, newest first
};
// Every customer (every supplier with a term) owing more than kDeudaMinima,
// in table order.
std::vector<Impagos> impagosClientes(const Data& d, const Agg& a);
std::vector<Impagos> impagosProveedores(const Data& d, const Agg& a);
// The same over movsDeudaCli (movsDeudaProv) of d, made apart: they need no
// aggregate, so a caller may make both at once.
using MovsPorNombre = std::map<std::string, std::vector<mov>>;
std::vector<Impagos> impagosClientes(const Data& d, const Agg& a, const MovsPorNombre& movs);
std::vector<Impagos> impagosProveedores(const Data& d, const Agg& a, const MovsPorNombre& movs);
std::vector<DeudaVieja> clientesAtrasados(const std::vector<Impagos>& l, int n,
                                          const std::string& hoy);
std::vector<DeudaVieja> proveedoresVencidos(const std::vector<Impagos>& l, const std::string& hoy);

// One product in stock expiring within the window or already expired.
struct VenceItem {
  std::string Nombre;
  std::string Vence;  // YYYY-MM-DD, trimmed
  int Dias = 0;       // from today to Vence; negative when expired
  double Stock = 0;
  bool Kg = false;
  // "vence hoy", "vence mañana", "vence en 5 días", "venció hace 1 día", ...
  std::string Cuando() const;
  bool operator==(const VenceItem&) const = default;
};

// Products (not services) with stock whose vence is a real date on or before
// hoy + n days, expired ones included, earliest first (ties in table order).
std::vector<VenceItem> porVencer(const Data& d, const Agg& a, int n, const std::string& hoy);
// The same in two halves: every product with stock and a real expiry date,
// earliest first (Dias left 0), then those within hoy + n days of them.
std::vector<VenceItem> conVencimiento(const Data& d, const Agg& a);
std::vector<VenceItem> porVencer(const std::vector<VenceItem>& l, int n, const std::string& hoy);

}  // namespace tarvelo
