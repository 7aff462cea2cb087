// Finding the rows of one sale by the id of any of its lines.
#include "sales/venta_lineas.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tarvelo {

std::optional<LineasVenta> lineasDeVenta(const Data& d, std::string_view id) {
  if (id.empty()) return std::nullopt;
  const auto& ventas = d.rows("ventas");
  LineasVenta v;
  for (const Row& r : ventas) {
    if (r.get("id") == id) {
      v.ancla = &r;
      break;
    }
  }
  if (!v.ancla) return std::nullopt;
  const std::string& grupo = v.ancla->get("grupo");
  for (const Row& r : ventas)
    if (r.get("id") == id || (!grupo.empty() && r.get("grupo") == grupo)) v.lineas.push_back(&r);
  const std::string& nro = v.ancla->get("nro");
  v.numero = nro.empty() ? "-" : nro;
  return v;
}

namespace {

constexpr uint32_t kNinguno = UINT32_MAX;

uint32_t hashDe(std::string_view v) {
  return static_cast<uint32_t>(std::hash<std::string_view>{}(v));
}

// The rows seen with a value of one field, by the value's hash: each bucket
// chains its rows newest first. Rows of other values may share a bucket (a
// look-up compares the row's value), so nothing but positions and hashes is
// kept: building it costs one pass and no text copies.
struct Cubetas {
  struct Nodo {
    uint32_t fila, hash, previo;
  };
  std::vector<Nodo> nodos;
  std::vector<uint32_t> cabeza;  // a power of two, no fewer than the nodes

  // Room for n nodes; the chains are relinked when the buckets grow.
  void reservar(size_t n) {
    if (n <= cabeza.size()) return;
    const size_t k = std::bit_ceil(std::max<size_t>(64, 2 * n));
    cabeza.assign(k, kNinguno);
    for (uint32_t i = 0; i < nodos.size(); ++i) {
      uint32_t& c = cabeza[nodos[i].hash & (k - 1)];
      nodos[i].previo = c;
      c = i;
    }
    nodos.reserve(n);
  }

  void anticipar(uint32_t h) const {
    if (!cabeza.empty()) __builtin_prefetch(&cabeza[h & (cabeza.size() - 1)], 1);
  }

  void poner(uint32_t fila, uint32_t h) {
    reservar(nodos.size() + 1);
    uint32_t& c = cabeza[h & (cabeza.size() - 1)];
    nodos.push_back(Nodo{fila, h, c});
    c = static_cast<uint32_t>(nodos.size() - 1);
  }

  // The rows of ventas whose `clave` is exactly v, in table order.
  void buscar(const std::vector<Row>& ventas, const std::string* clave, std::string_view v,
              std::vector<size_t>& out) const {
    if (cabeza.empty()) return;
    const size_t desde = out.size();
    const uint32_t h = hashDe(v);
    for (uint32_t n = cabeza[h & (cabeza.size() - 1)]; n != kNinguno; n = nodos[n].previo) {
      const Nodo& x = nodos[n];
      if (x.hash == h && x.fila < ventas.size() && ventas[x.fila].get(*clave) == v)
        out.push_back(x.fila);
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(desde), out.end());
  }
};

// Where each id, grupo and nro of ventas is, for the rows seen.
struct IndiceVentas {
  size_t filas = 0;
  Cubetas ids, grupos, nros;  // empty grupos and nros are left out
  std::string ultimo;         // the id of the last row seen
};

const std::string* claveDe(CampoVenta c) {
  static const std::string* const kId = internKey("id");
  static const std::string* const kGrupo = internKey("grupo");
  static const std::string* const kNro = internKey("nro");
  return c == CampoVenta::id ? kId : c == CampoVenta::grupo ? kGrupo : kNro;
}

// The index still describes the rows before x.filas: a writer of this hold
// that took appended rows out and appended others leaves another row there.
bool alDia(const IndiceVentas& x, const std::vector<Row>& ventas) {
  return x.filas <= ventas.size() && (x.filas == 0 || ventas[x.filas - 1].get("id") == x.ultimo);
}

void indexar(IndiceVentas& x, const std::vector<Row>& ventas) {
  if (!alDia(x, ventas)) x = IndiceVentas{};
  static const std::string vacio;
  const std::string* const kId = claveDe(CampoVenta::id);
  const std::string* const kGrupo = claveDe(CampoVenta::grupo);
  const std::string* const kNro = claveDe(CampoVenta::nro);
  for (Cubetas* c : {&x.ids, &x.grupos, &x.nros}) c->reservar(ventas.size());
  // First the hashes, walking the rows; then each field's buckets, walking
  // the hashes: the two kinds of cache misses do not wait on each other.
  struct Hashes {
    uint32_t id, grupo, nro;
    bool conGrupo, conNro;
  };
  std::vector<Hashes> hs;
  hs.reserve(ventas.size() - x.filas);
  for (size_t i = x.filas; i < ventas.size(); ++i) {
    const std::string *id = &vacio, *grupo = &vacio, *nro = &vacio;
    // Cells are in key order, and "nro" sorts after "grupo" and "id".
    for (const Row::Cell& c : ventas[i]) {
      if (c.key == kId) {
        id = &c.value;
      } else if (c.key == kGrupo) {
        grupo = &c.value;
      } else if (c.key == kNro) {
        nro = &c.value;
        break;
      }
    }
    const uint32_t hg = grupo->empty() ? 0 : hashDe(*grupo);
    const uint32_t hn = nro->empty() ? 0 : *nro == *grupo ? hg : hashDe(*nro);
    hs.push_back(Hashes{hashDe(*id), hg, hn, !grupo->empty(), !nro->empty()});
  }
  const auto desde = static_cast<uint32_t>(x.filas);
  constexpr uint32_t kAdelante = 16;  // buckets asked for ahead of their use
  auto llenar = [&](Cubetas& c, uint32_t Hashes::*h, bool Hashes::*con) {
    for (uint32_t k = 0; k < hs.size(); ++k) {
      if (k + kAdelante < hs.size()) c.anticipar(hs[k + kAdelante].*h);
      if (!con || hs[k].*con) c.poner(desde + k, hs[k].*h);
    }
  };
  llenar(x.ids, &Hashes::id, nullptr);
  llenar(x.grupos, &Hashes::grupo, &Hashes::conGrupo);
  llenar(x.nros, &Hashes::nro, &Hashes::conNro);
  x.filas = ventas.size();
  x.ultimo = x.filas ? ventas[x.filas - 1].get("id") : std::string();
}

std::shared_ptr<const IndiceVentas> indice(const Store& s) {
  const std::vector<Row>& ventas = s.D.rows("ventas");
  return s.derivados.obtener<IndiceVentas>(
      s.mu, "ventas:lineas", {"ventas"},
      [&ventas] {
        IndiceVentas x;
        indexar(x, ventas);
        return x;
      },
      [&ventas](IndiceVentas& x) { indexar(x, ventas); });
}

}  // namespace

std::vector<size_t> filasDeVentas(const Store& s, CampoVenta campo, std::string_view valor) {
  std::vector<size_t> out;
  if (campo != CampoVenta::id && valor.empty()) return out;
  const std::vector<Row>& ventas = s.D.rows("ventas");
  const auto idx = indice(s);
  const std::string* clave = claveDe(campo);
  size_t desde = 0;
  if (alDia(*idx, ventas)) {
    const Cubetas& c = campo == CampoVenta::id      ? idx->ids
                       : campo == CampoVenta::grupo ? idx->grupos
                                                    : idx->nros;
    c.buscar(ventas, clave, valor, out);
    desde = idx->filas;
  }
  for (size_t i = desde; i < ventas.size(); ++i)
    if (ventas[i].get(*clave) == valor) out.push_back(i);
  return out;
}

std::optional<size_t> primeraDeVentas(const Store& s, std::string_view id) {
  std::vector<size_t> f = filasDeVentas(s, CampoVenta::id, id);
  if (f.empty()) return std::nullopt;
  return f.front();
}

std::vector<size_t> filasDeLaVenta(const Store& s, std::string_view id, std::string_view grupo) {
  std::vector<size_t> filas = filasDeVentas(s, CampoVenta::id, id);
  if (!grupo.empty()) {
    std::vector<size_t> g = filasDeVentas(s, CampoVenta::grupo, grupo);
    std::vector<size_t> todas;
    todas.reserve(filas.size() + g.size());
    std::set_union(filas.begin(), filas.end(), g.begin(), g.end(), std::back_inserter(todas));
    filas = std::move(todas);
  }
  return filas;
}

std::optional<LineasVenta> lineasDeVenta(const Store& s, std::string_view id) {
  if (id.empty()) return std::nullopt;
  const std::optional<size_t> ancla = primeraDeVentas(s, id);
  if (!ancla) return std::nullopt;
  const std::vector<Row>& ventas = s.D.rows("ventas");
  LineasVenta v;
  v.ancla = &ventas[*ancla];
  for (size_t i : filasDeLaVenta(s, id, v.ancla->get("grupo"))) v.lineas.push_back(&ventas[i]);
  const std::string& nro = v.ancla->get("nro");
  v.numero = nro.empty() ? "-" : nro;
  return v;
}

bool esLineaKg(const Row& r) { return r.get("unidad") == "kg"; }

}  // namespace tarvelo
