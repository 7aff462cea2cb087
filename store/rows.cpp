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
bool idMayor(const std::string& a, const std::string& b) {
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
  std::vector<const Row*> out;
  out.reserve(rows.size());
  for (const Row& r : rows) out.push_back(&r);
  if (master) {
    std::stable_sort(out.begin(), out.end(), [](const Row* a, const Row* b) {
      return antes(a->get("nombre"), b->get("nombre"));
    });
  } else {
    std::stable_sort(out.begin(), out.end(), [](const Row* a, const Row* b) {
      const std::string& fa = a->get("fecha");
      const std::string& fb = b->get("fecha");
      if (fa != fb) return fa > fb;
      return idMayor(a->get("id"), b->get("id"));
    });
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
