#include "store/rows.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/clock.h"
#include "store/folding.h"
#include "store/registry.h"

namespace tarvelo {
namespace {

// Newer first: a longer id is a greater number; equal lengths compare as text.
bool idMayor(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() > b.size();
  return a > b;
}

}  // namespace

Row& addRow(Data& d, std::string_view table, Row row) {
  ++d.Seq;
  row.set("id", std::to_string(d.Seq));
  row.set("_rev", "1");
  auto& list = d.rowsMut(table);
  list.push_back(std::move(row));
  return list.back();
}

std::string nextRev(std::string_view rev) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(rev.data(), rev.data() + rev.size(), v);
  if (ec != std::errc() || p != rev.data() + rev.size() || rev.empty()) v = 0;
  if (v == std::numeric_limits<int64_t>::max()) v = 0;  // cannot go further
  return std::to_string(v + 1);
}

std::string momentoAhora() {
  auto t = platform::toLocal(platform::now());
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour,
                     t.minute, t.second);
}

void stampMov(Row& row, const User& user) {
  row.set("usuario", user.Usuario);
  row.set("cargado_en", momentoAhora());
}

std::vector<const Row*> sortedRows(const std::vector<Row>& rows, bool master) {
  // Each row's sort fields are looked up once, not on every comparison: the
  // sort compares views into the rows, which stay put under the caller's lock.
  std::vector<const Row*> out;
  out.reserve(rows.size());
  if (master) {
    struct Clave {
      std::string_view nombre;
      const Row* row;
    };
    std::vector<Clave> k;
    k.reserve(rows.size());
    for (const Row& r : rows) k.push_back({r.get("nombre"), &r});
    std::stable_sort(k.begin(), k.end(),
                     [](const Clave& a, const Clave& b) { return antes(a.nombre, b.nombre); });
    for (const Clave& c : k) out.push_back(c.row);
  } else {
    struct Clave {
      std::string_view fecha, id;
      const Row* row;
    };
    std::vector<Clave> k;
    k.reserve(rows.size());
    for (const Row& r : rows) k.push_back({r.get("fecha"), r.get("id"), &r});
    std::stable_sort(k.begin(), k.end(), [](const Clave& a, const Clave& b) {
      if (a.fecha != b.fecha) return a.fecha > b.fecha;
      return idMayor(a.id, b.id);
    });
    for (const Clave& c : k) out.push_back(c.row);
  }
  return out;
}

std::vector<const Row*> sortedRows(const std::vector<Row>& rows, const Table& t) {
  return sortedRows(rows, t.Master);
}

std::vector<std::string> dropCols(const std::vector<std::string>& cols,
                                  const std::vector<std::string>& drop) {
  std::vector<std::string> out;
  for (const auto& c : cols) {
    bool fuera = std::any_of(drop.begin(), drop.end(),
                             [&](const std::string& d) { return igualFold(c, d); });
    if (!fuera) out.push_back(c);
  }
  return out;
}

}  // namespace tarvelo
