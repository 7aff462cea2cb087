#include "store/pagos.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace tarvelo {
namespace {

double numero(const nlohmann::json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return 0;
  double v = it->get<double>();
  return std::isfinite(v) ? v : 0;
}

// Shortest decimal form, never an exponent for shop amounts, never "-0".
std::string corto(double v) {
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

std::string splitTexto(const std::vector<PagoLeg>& legs) {
  std::string out = "[";
  for (size_t i = 0; i < legs.size(); ++i) {
    const PagoLeg& l = legs[i];
    if (i) out += ',';
    out += "{\"medio\":";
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

}  // namespace tarvelo
