// VAT (IVA) as the shop applies it: the rate options and how a typed rate is
// understood, the rate of a product and of a recorded line, the VAT contained
// in gross amounts, a net amount made gross, and the monthly VAT estimate.
//
// Every amount stored is final, VAT included: VAT is only separated out of
// gross amounts, except in conIVA (a cost typed without VAT). Lines carry the
// rate they were recorded with in `_iva` (fstr of the percentage), stamped
// only while the business is "Responsable inscripto"; the estimate counts
// only stamped lines.
//
// A percentage of -100 or less (which would divide by zero or flip signs) and
// a non-finite one are never accepted, so every division here is safe.
//
// Locks: none of its own. ivaNorm and ivaPct touch no shared data; the
// functions taking Data read the document they are given and write nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

// The canonical rate text of a typed one: one of alicuotas() ("21 %",
// "10,5 %", "27 %", "Exento") or "" (the default); nullopt when refused.
// Accepts "21", "21,0", "21%", "0,21", "10.5", "exenta", "0"; refuses "0,0",
// "5", "-21", "100".
std::optional<std::string> ivaNorm(std::string_view typed);
// The percentage of a stored rate text or an `_iva` stamp: "Exento" 0, a
// machine number, else a number in Argentine notation; nullopt when refused.
std::optional<double> ivaPct(std::string_view text);

// The product's percentage: its own `iva`, else the business default
// (iva_def), else 21. nullptr: the default.
double ivaProd(const Data& d, const Row* producto);
// Stamps a sale, quote or purchase line with its product's rate (`_iva`)
// when the company is a registered VAT payer (Responsable inscripto), and
// leaves it alone otherwise. producto: the line's product when the caller has
// it at hand; without it, the product is found by the line's `producto`.
void sellarIva(const Data& d, Row& linea, const Row* producto);
void sellarIva(const Data& d, Row& linea);
// A line's percentage: its `_iva`, else that of the first product whose
// nombre equals its producto ignoring case.
double ivaFila(const Data& d, const Row& linea);
// The VAT contained in the totals of the stamped lines, rounded to cents.
double ivaContenido(const Data& d, const std::vector<const Row*>& lineas);
double ivaContenido(const Data& d, const std::vector<Row>& lineas);
// The gross amount of a net one at the product's rate, rounded to cents.
double conIVA(const Data& d, const Row* producto, double neto);

// One rate group of the estimate.
struct IVAAlic {
  std::string Alic;  // "21 %", "10,5 %", "Exento"
  double Pct = 0;
  double Neto = 0;  // without VAT
  double IVA = 0;
};

// One row of the by-rate table.
struct IVAFila {
  std::string Alic;
  double VNeto = 0, VIVA = 0;  // sales without VAT, sales VAT
  double CNeto = 0, CIVA = 0;  // purchases without VAT, purchase VAT
};

// The month's VAT estimate. Amounts in pesos, rounded to cents except
// VentasConIVA. Hay: at least one stamped line took part.
struct IVAMes {
  std::vector<IVAAlic> Ventas;   // by rate, highest first
  std::vector<IVAAlic> Compras;  // by rate, highest first
  double VentasNeto = 0, VentasIVA = 0;
  double ComprasNeto = 0, ComprasIVA = 0;
  double Diferencia = 0;  // positive: VAT to pay; negative: balance in favour
  double CostoNeto = 0;
  double GananciaNeta = 0;
  double VentasConIVA = 0;
  bool Hay = false;

  // One row per rate found in Ventas or Compras, highest rate first.
  std::vector<IVAFila> Filas() const;
};

// The estimate of the month mes ("YYYY-MM"): stamped live sales less their
// returns, stamped live purchases. Expenses never take part.
IVAMes ivaMes(const Data& d, std::string_view mes);

}  // namespace tarvelo
