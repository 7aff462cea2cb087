/*
 * Derives from the banknotes a ceiling for the cash typed at the counter, and words the refusal
 * above it.
 */
#include "sales/paga_con.h"

#include <algorithm>

#include "store/formats.h"

namespace tarvelo {

std::vector<double> billetesVuelto(const Config& c) {
  return c.billetes.empty() ? std::vector<double>{1000, 2000, 10000, 20000} : c.billetes;
}

Status pagaConImposible(const Config& c, double pagaCon, double monto) {
  const std::vector<double> b = billetesVuelto(c);
  // With the default notes the margin is 100 times 20.000, that is 2.000.000. The list is never
  // empty here, so max_element has a value.
  const double vuelto = 100 * *std::max_element(b.begin(), b.end());
  if (!(pagaCon > monto + vuelto)) return Status::Ok();
  return Status::Invalid(
      "Pagó con " + money(pagaCon) + " para cobrar " + money(monto) + ": son más de " +
      money(vuelto) +
      " de vuelto, y nadie paga así. Revisá «Paga con» (puede que se haya escaneado un "
      "código ahí).");
}

}  // namespace tarvelo
