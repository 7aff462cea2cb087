#include "sales/checkout_form.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace tarvelo {

namespace {

using nlohmann::json;

// The field k of the object into *texto / *numero; false when it is there with
// another type (or a number that is not finite). Absent and null leave it.
bool texto(const json& o, const char* k, std::string* out) {
  auto f = o.find(k);
  if (f == o.end() || f->is_null()) return true;
  if (!f->is_string()) return false;
  *out = f->get<std::string>();
  return true;
}
bool numero(const json& o, const char* k, double* out) {
  auto f = o.find(k);
  if (f == o.end() || f->is_null()) return true;
  if (!f->is_number()) return false;
  double v = f->get<double>();
  if (!std::isfinite(v)) return false;
  *out = v;
  return true;
}

// The objects of a JSON list; none when the text is not one.
std::optional<json> lista(std::string_view t) {
  json j = json::parse(t.begin(), t.end(), nullptr, false);
  if (j.is_discarded() || !j.is_array()) return std::nullopt;
  for (const json& e : j)
    if (!e.is_object()) return std::nullopt;
  return j;
}

}  // namespace

std::optional<std::vector<ItemVenta>> leerItemsVenta(std::string_view t) {
  auto j = lista(t);
  if (!j) return std::nullopt;
  std::vector<ItemVenta> out;
  out.reserve(j->size());
  for (const json& e : *j) {
    ItemVenta it;
    bool bien = texto(e, "n", &it.N) && numero(e, "q", &it.Q) && numero(e, "p", &it.P) &&
                numero(e, "p0", &it.P0) && texto(e, "f0", &it.F0) && texto(e, "e", &it.E) &&
                texto(e, "v", &it.V) && texto(e, "vl", &it.VL);
    if (!bien) return std::nullopt;
    out.push_back(std::move(it));
  }
  return out;
}

std::optional<std::vector<PagoLeg>> leerPagosVenta(std::string_view t) {
  auto j = lista(t);
  if (!j) return std::nullopt;
  std::vector<PagoLeg> out;
  out.reserve(j->size());
  for (const json& e : *j) {
    PagoLeg l;
    bool bien = texto(e, "medio", &l.Medio) && numero(e, "monto", &l.Monto) &&
                numero(e, "paga_con", &l.PagaCon);
    if (!bien) return std::nullopt;
    out.push_back(std::move(l));
  }
  return out;
}

}  // namespace tarvelo
