/*
 * Turns rows into lists of dated debts by customer or supplier, and keeps the carried part of
 * those debts as text in the row. Both builders walk the live movements first and then append what
 * movsGuardados reads from the customer or supplier rows, under the same aggKey, so a name's live
 * and carried debts end in one list. guardarMovs and movsGuardados share the JSON keys `f` and `m`
 * and must change together. reiniciarSaldoInicial writes through guardarMovs, so a typed opening
 * balance later comes back as a carried debt.
 */
#include "store/movs.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_set>

#include "store/agg.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/json_writer.h"
#include "store/pagos.h"
#include "store/rows.h"

namespace tarvelo {

std::string guardarMovs(const std::vector<mov>& movs) {
  if (movs.empty()) return "";
  std::string out = "[";
  for (size_t i = 0; i < movs.size(); ++i) {
    if (i) out += ',';
    out += "{\"f\":";
    appendJsonString(out, movs[i].fecha);
    // fqty: rounded to 9 decimals, halves away from zero, shortest text.
    out += ",\"m\":" + fqty(movs[i].monto) + "}";
  }
  return out + "]";
}

std::vector<mov> movsGuardados(const Row& r) {
  std::vector<mov> out;
  const std::string& txt = r.get(kSaldoMovs);
  if (blanco(txt)) return out;
  // With exceptions off, broken text parses to a discarded value, which is not an array, so it
  // leaves by the same exit as a JSON value of another type.
  nlohmann::json j = nlohmann::json::parse(txt, nullptr, /*allow_exceptions=*/false);
  if (!j.is_array()) return out;
  out.reserve(j.size());
  for (const auto& e : j) {
    mov m;
    if (e.is_object()) {
      auto f = e.find("f");
      if (f != e.end() && f->is_string()) m.fecha = f->get<std::string>();
      auto v = e.find("m");
      if (v != e.end() && v->is_number()) m.monto = v->get<double>();
    }
    // Pushed even when nothing could be read, so the result is as long as the JSON list:
    // [7,{"f":"2024-11-03","m":"x"}] gives an empty date with 0, then 2024-11-03 with 0.
    out.push_back(std::move(m));
  }
  return out;
}

namespace {

void agregarGuardados(const Data& d, std::string_view tabla,
                      std::map<std::string, std::vector<mov>>& out) {
  for (const Row& r : d.rows(tabla)) {
    if (blanco(r.get(kSaldoMovs))) continue;
    std::vector<mov> ms = movsGuardados(r);
    // Must come before out[...], which would otherwise create an empty entry for a name that
    // carries nothing.
    if (ms.empty()) continue;
    auto& lista = out[aggKey(r.get("nombre"))];
    lista.insert(lista.end(), ms.begin(), ms.end());
  }
}

}  // namespace

std::map<std::string, std::vector<mov>> movsDeudaCli(const Data& d) {
  std::map<std::string, std::vector<mov>> out;
  const std::string& cc = d.Config.cuenta_corriente;
  // The payment lines of pagoLineas read in place: no line rows are made,
  // and a line without customer is passed over before its other cells.
  std::unordered_set<std::string_view> grupos;
  // grupos holds views into the rows' own cells, so the rows must stay unchanged during this walk.
  for (const Row& r : d.rows("ventas")) {
    if (!vigente(r)) continue;
    const std::string& medio = r.get("medio");
    if (medio != kDividido) {
      const std::string& cli = r.get("cliente");
      if (cli.empty() || !igualPlegado(medio, cc)) continue;
      out[aggKey(cli)].push_back({r.get("fecha"), num(r.get("total"))});
      continue;
    }
    // a split sale once per grupo, by the legs of its first line
    const std::string& g = r.get("grupo");
    // Each line carries the legs of the whole sale: without this check, a three-line sale with a
    // 500 current-account leg would count as 1,500. The grupo is marked before the customer is
    // read, so its first live line decides for the whole sale.
    if (g.empty() || !grupos.insert(g).second) continue;
    const std::string& cli = r.get("cliente");
    if (cli.empty()) continue;
    for (const PagoLeg& l : parsePagos(r))
      if (igualPlegado(l.Medio, cc))
        out[aggKey(cli)].push_back({r.get("fecha"), num(fstr(l.Monto))});  // as the line holds it
  }
  agregarGuardados(d, "clientes", out);
  return out;
}

std::map<std::string, std::vector<mov>> movsDeudaProv(const Data& d) {
  std::map<std::string, std::vector<mov>> out;
  const std::string& cc = d.Config.cuenta_corriente;
  for (const Row& c : d.rows("compras")) {
    // The amount is worked out from the line itself: 12 units at 350 become one movement of 4,200.
    if (!vigente(c) || !igualPlegado(c.get("medio"), cc)) continue;
    out[aggKey(c.get("proveedor"))].push_back(
        {c.get("fecha"), num(c.get("cantidad")) * num(c.get("costo_unit"))});
  }
  agregarGuardados(d, "proveedores", out);
  return out;
}

void reiniciarSaldoInicial(Row& row, const Row* guardada, bool bloqueado) {
  // A new row starts again even when bloqueado is true. For a stored one the balances are compared
  // as numbers, so retyping the same amount keeps its movements and their dates.
  bool reset = !guardada ||
               (!bloqueado && num(guardada->get("saldo_inicial")) != num(row.get("saldo_inicial")));
  if (!reset) return;
  // Both fields are cleared first, so nothing of the old balance survives: 1500 leaves today's
  // date and one movement, -200 only the date, 0 neither.
  row.erase(kSaldoMovs);
  row.erase("_saldo_fecha");
  double K = num(row.get("saldo_inicial"));
  if (K != 0) row.set("_saldo_fecha", today());
  if (K > 0) row.set(kSaldoMovs, guardarMovs({{today(), K}}));
}

}  // namespace tarvelo
