#include "store/rows.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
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

// The first 16 bytes of a text as two numbers whose order is the bytes' order
// (big-endian, zero-padded), so most comparisons are two integer compares.
struct Prefijo {
  uint64_t hi = 0, lo = 0;
  explicit Prefijo(std::string_view s) {
    for (size_t i = 0; i < 16 && i < s.size(); ++i) {
      uint64_t b = static_cast<unsigned char>(s[i]);
      if (i < 8)
        hi |= b << (56 - 8 * i);
      else
        lo |= b << (56 - 8 * (i - 8));
    }
  }
  friend bool operator==(const Prefijo&, const Prefijo&) = default;
  bool operator<(const Prefijo& o) const { return hi != o.hi ? hi < o.hi : lo < o.lo; }
};

// A movement's place in the standard order: fecha descending in byte order,
// then id descending as a number.
struct ClaveMov {
  Prefijo fecha, id;
  uint32_t nFecha, nId;
  const Row* row;

  static ClaveMov de(std::string_view fecha, std::string_view id, const Row* r) {
    return {Prefijo(fecha), Prefijo(id), static_cast<uint32_t>(fecha.size()),
            static_cast<uint32_t>(id.size()), r};
  }

  struct Antes {
    bool operator()(const ClaveMov& a, const ClaveMov& b) const {
      if (!(a.fecha == b.fecha)) return b.fecha < a.fecha;
      // Same first 16 bytes: two short texts differ only in their zeros at
      // the end, so the longer is the greater; longer texts are compared whole.
      if (a.nFecha != b.nFecha) {
        if (a.nFecha <= 16 && b.nFecha <= 16) return a.nFecha > b.nFecha;
        return a.row->get("fecha") > b.row->get("fecha");
      }
      if (a.nFecha > 16) {
        const std::string &fa = a.row->get("fecha"), &fb = b.row->get("fecha");
        if (fa != fb) return fa > fb;
      }
      if (a.nId != b.nId) return a.nId > b.nId;
      if (!(a.id == b.id)) return b.id < a.id;
      return a.nId > 16 && idMayor(a.row->get("id"), b.row->get("id"));
    }
  };
};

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

std::string tomarNroVenta(Data& d) { return fmt::format("{:06d}", d.Config.comp_sig++); }
std::string tomarNroCompra(Data& d) { return fmt::format("{:06d}", d.Config.compra_sig++); }

bool vigente(std::string_view anulada) { return blanco(anulada); }
bool vigente(const Row& movimiento) { return vigente(movimiento.get("anulada")); }

void stampMov(Row& row, const User& user) {
  row.set("usuario", user.Usuario);
  row.set("cargado_en", momentoAhora());
}

std::vector<const Row*> sortedRows(const std::vector<Row>& rows, bool master) {
  // Each row's sort fields are read once, not on every comparison.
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
    return out;
  }
  const std::string* kFecha = internKey("fecha");
  const std::string* kId = internKey("id");
  std::vector<ClaveMov> k;
  k.reserve(rows.size());
  constexpr size_t kAdelante = 8;  // rows whose cells are fetched ahead of the walk
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i + kAdelante < rows.size() && !rows[i + kAdelante].empty())
      __builtin_prefetch(&*rows[i + kAdelante].begin());
    const Row& r = rows[i];
    std::string_view fecha, id;
    int faltan = 2;
    for (const Row::Cell& c : r) {
      if (c.key == kFecha)
        fecha = c.value, --faltan;
      else if (c.key == kId)
        id = c.value, --faltan;
      if (!faltan) break;
    }
    k.push_back(ClaveMov::de(fecha, id, &r));
  }
  std::stable_sort(k.begin(), k.end(), ClaveMov::Antes{});
  for (const ClaveMov& c : k) out.push_back(c.row);
  return out;
}

bool movAntes(const Row& a, const Row& b) {
  return ClaveMov::Antes{}(ClaveMov::de(a.get("fecha"), a.get("id"), &a),
                           ClaveMov::de(b.get("fecha"), b.get("id"), &b));
}

std::vector<const Row*> sortedRows(const std::vector<Row>& rows, const Table& t) {
  return sortedRows(rows, t.Master);
}

namespace {

// The standard order kept with each row's index, so that rows appended to a
// movement table are put in their places (as the stable sort puts them: after
// the rows of the same key already there) and the pointers made again, the
// table's rows having perhaps moved.
struct OrdenKept {
  std::vector<const Row*> filas;
  std::vector<uint32_t> idx;
};

OrdenKept ordenNuevo(const std::vector<Row>& rows, bool master) {
  OrdenKept k;
  k.filas = sortedRows(rows, master);
  k.idx.reserve(k.filas.size());
  for (const Row* r : k.filas) k.idx.push_back(static_cast<uint32_t>(r - rows.data()));
  return k;
}

void plegarOrden(OrdenKept& k, const std::vector<Row>& rows, bool master) {
  const size_t n = k.idx.size();
  if (master || n > rows.size()) {
    k = ordenNuevo(rows, master);
    return;
  }
  auto clave = [&rows](size_t i) {
    const Row& r = rows[i];
    return ClaveMov::de(r.get("fecha"), r.get("id"), &r);
  };
  std::vector<ClaveMov> nuevas;
  for (size_t i = n; i < rows.size(); ++i) nuevas.push_back(clave(i));
  std::stable_sort(nuevas.begin(), nuevas.end(), ClaveMov::Antes{});
  std::vector<uint32_t> idx;
  idx.reserve(rows.size());
  size_t desde = 0;
  for (const ClaveMov& c : nuevas) {
    // after every kept row that does not come later than it
    auto it = std::partition_point(k.idx.begin() + static_cast<std::ptrdiff_t>(desde), k.idx.end(),
                                   [&](uint32_t i) { return !ClaveMov::Antes{}(c, clave(i)); });
    const size_t hasta = static_cast<size_t>(it - k.idx.begin());
    idx.insert(idx.end(), k.idx.begin() + static_cast<std::ptrdiff_t>(desde), it);
    idx.push_back(static_cast<uint32_t>(c.row - rows.data()));
    desde = hasta;
  }
  idx.insert(idx.end(), k.idx.begin() + static_cast<std::ptrdiff_t>(desde), k.idx.end());
  k.idx = std::move(idx);
  k.filas.resize(k.idx.size());
  for (size_t i = 0; i < k.idx.size(); ++i) k.filas[i] = &rows[k.idx[i]];
}

}  // namespace

std::shared_ptr<const std::vector<const Row*>> ordenVigente(const Store& s, const Table& t) {
  s.mu.AssertReadHeld();
  const std::vector<Row>& rows = s.D.rows(t.Key);
  const bool master = t.Master;
  auto k = s.derivados.obtener<OrdenKept>(
      s.mu, "orden:" + t.Key, {t.Key}, [&] { return ordenNuevo(rows, master); },
      [&](OrdenKept& v) { plegarOrden(v, rows, master); });
  return std::shared_ptr<const std::vector<const Row*>>(k, &k->filas);
}

std::vector<std::string> dropCols(const std::vector<std::string>& cols,
                                  const std::vector<std::string>& drop) {
  std::vector<std::string> out;
  for (const auto& c : cols) {
    bool fuera = std::any_of(drop.begin(), drop.end(),
                             [&](const std::string& d) { return igualPlegado(c, d); });
    if (!fuera) out.push_back(c);
  }
  return out;
}

}  // namespace tarvelo
