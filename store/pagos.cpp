/*
 * Reads and writes the payment legs kept in `_split` and derives from them the texts shown for a
 * sale and the division of a refund. parsePagos is the way in: pagoResumen and medioTxt parse the
 * row again at each call, and nothing is kept between calls. textoPagos writes what parsePagos
 * reads, so a change to the keys touches both. Method names are compared through igualPlegado, but
 * the "Dividido" mark by exact bytes.
 */
#include "store/pagos.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "store/folding.h"
#include "store/formats.h"

namespace tarvelo {
namespace {

// The JSON type decides and nothing is converted: a quoted "100" reads as 0, like a missing key.
double numero(const nlohmann::json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return 0;
  double v = it->get<double>();
  return std::isfinite(v) ? v : 0;
}

// Shortest decimal form, never an exponent for shop amounts, never "-0".
std::string corto(double v) {
  // -0.0 equals 0 and leaves here too, without its sign; JSON has no form for infinity or NaN.
  if (v == 0 || !std::isfinite(v)) return "0";
  if (std::fabs(v) < 1e21 && std::fabs(v) >= 1e-6) {
    std::string s = fmt::format("{}", v);
    if (s.find('e') == std::string::npos) return s;
    // fmt chose an exponent for a long integer; write it plainly.
    return fmt::format("{:.0f}", v);
  }
  return fmt::format("{}", v);
}

}  // namespace

std::vector<PagoLeg> parsePagos(const Row& r) {
  const std::string& txt = r.get("_split");
  std::vector<PagoLeg> legs;
  if (txt.empty()) return legs;
  nlohmann::json j = nlohmann::json::parse(txt, nullptr, /*allow_exceptions=*/false);
  if (!j.is_array()) return legs;
  legs.reserve(j.size());
  for (const auto& o : j) {
    // Other elements are dropped, but an object without a usable medio stays as a leg with an
    // empty method, so its amount is not lost.
    if (!o.is_object()) continue;
    PagoLeg l;
    if (auto it = o.find("medio"); it != o.end() && it->is_string())
      l.Medio = it->get<std::string>();
    l.Monto = numero(o, "monto");
    l.PagaCon = numero(o, "paga_con");
    legs.push_back(std::move(l));
  }
  return legs;
}

std::string textoPagos(const std::vector<PagoLeg>& legs) {
  std::string out = "[";
  for (size_t i = 0; i < legs.size(); ++i) {
    const PagoLeg& l = legs[i];
    if (i) out += ',';
    out += "{\"medio\":";
    // The replace handler keeps dump from throwing on a name with invalid UTF-8; the bad bytes
    // become the replacement character.
    out += nlohmann::json(l.Medio).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += ",\"monto\":";
    out += corto(l.Monto);
    if (l.PagaCon != 0) {
      out += ",\"paga_con\":";
      out += corto(l.PagaCon);
    }
    out += '}';
  }
  out += ']';
  return out;
}

std::string pagoResumen(const Row& v) {
  auto legs = parsePagos(v);
  std::string out = v.get("medio");
  if (out == kDividido) {
    out = "Dividido: ";
    for (size_t i = 0; i < legs.size(); ++i) {
      if (i) out += " + ";
      out += legs[i].Medio + " " + money(legs[i].Monto);
    }
  }
  // Also runs when the sale is not split, so a single payment with a recorded leg shows its
  // change. The change is taken per leg: 1,000 handed over for a leg of 600 gives 400, whatever
  // the other legs hold.
  for (const auto& l : legs)
    if (l.PagaCon > 0)
      out += fmt::format(" (pagó con {}, vuelto {})", money(l.PagaCon), money(l.PagaCon - l.Monto));
  return out;
}

std::string medioTxt(const Row& v) {
  const std::string& medio = v.get("medio");
  if (medio != kDividido) return medio;
  std::vector<std::string> vistos;
  for (auto& l : parsePagos(v)) {
    bool ya = std::any_of(vistos.begin(), vistos.end(),
                          [&](const std::string& m) { return igualPlegado(m, l.Medio); });
    if (!ya) vistos.push_back(std::move(l.Medio));
  }
  // A split sale whose legs can't be read still shows "Dividido" instead of an empty text.
  if (vistos.empty()) return medio;
  std::string out;
  for (size_t i = 0; i < vistos.size(); ++i) out += (i ? " + " : "") + vistos[i];
  return out;
}

// Returns the list's spelling, not the caller's: "EFECTIVO" gives "Efectivo" when that is the
// entry. cambiarMedios takes the "" of no match as a method to leave alone.
std::string canonMedio(const std::vector<std::string>& medios, std::string_view texto) {
  for (const auto& m : medios)
    if (igualPlegado(m, texto)) return m;
  return "";
}

std::vector<PagoLeg> prorratearDevolucion(const std::vector<PagoLeg>& legs, double devolucion,
                                          double total) {
  std::vector<PagoLeg> out;
  // Written as a negation so that a NaN total is refused too, before the division below.
  if (!(total > 0) || legs.empty()) return out;
  double suma = 0;
  size_t mayor = 0;
  for (const auto& l : legs) {
    double parte = centavos(l.Monto / total * devolucion);
    if (!(parte > 0)) continue;
    // mayor takes the index the new share is about to get. The strict comparison keeps the
    // earliest of equal shares.
    if (out.empty() || parte > out[mayor].Monto) mayor = out.size();
    out.push_back(PagoLeg{.Medio = l.Medio, .Monto = parte, .PagaCon = 0});
    suma += parte;
  }
  // Refunding 100 on three legs of 100 gives 33.33 each, 99.99 in all, so the first becomes 33.34.
  // Shares dropped above are not in suma, so their part lands here as well.
  if (!out.empty()) out[mayor].Monto = centavos(devolucion - suma + out[mayor].Monto);
  return out;
}

}  // namespace tarvelo
