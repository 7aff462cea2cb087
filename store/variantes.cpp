// Variant labels, identity keys, look-ups and stock.
#include "store/variantes.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "store/agg_texto.h"
#include "store/formats.h"
#include "store/registry.h"

namespace tarvelo {

// "Rojo" and "L" give "Rojo / L"; with valor2 blank the label is "Rojo" alone, without the slash.
std::string varLabel(const Row& v) {
  std::string l(recorta(v.get("valor1")));
  std::string_view v2 = recorta(v.get("valor2"));
  if (!v2.empty()) {
    l += " / ";
    l += v2;
  }
  return l;
}

// Each piece between slashes is normalised on its own, so case and the blanks around a slash stop
// counting: "Rojo / L" and "rojo/L" both give "rojo/l".
std::string normLabel(std::string_view label) {
  std::string out;
  out.reserve(label.size());
  const std::vector<std::string_view> piezas = separar(label, '/');
  for (size_t i = 0; i < piezas.size(); ++i) {
    if (i) out += '/';
    out += aggKey(palabras(piezas[i]));
  }
  return out;
}

std::string vkey(std::string_view producto, std::string_view label) {
  std::string k = aggKey(recorta(producto));
  // The zero byte keeps the two parts apart, so product "AB" with label "C" differs from "A" with
  // "BC". It is pushed as a character because appending the literal "\0" would add nothing.
  k.push_back('\0');
  k += normLabel(label);
  return k;
}

std::string prodTxt(const Row& mov) {
  const std::string& v = mov.get("variante");
  if (blanco(v)) return mov.get("producto");
  return mov.get("producto") + " · " + v;
}

namespace {

// Byte order of the lower-case forms; 0 when equal.
int comparaMinus(const std::string& a, const std::string& b) {
  return aggKey(a).compare(aggKey(b));
}

}  // namespace

// The numeric orders come before the texts, so sizes can be listed S, M, L instead of
// alphabetically. The second value is looked at only when the first one ties.
bool ordenVar(const Row& a, const Row& b) {
  double o1a = num(a.get("_orden1")), o1b = num(b.get("_orden1"));
  if (o1a != o1b) return o1a < o1b;
  const std::string &v1a = a.get("valor1"), &v1b = b.get("valor1");
  if (v1a != v1b) {
    // Spellings that differ only in case, such as "ROJO" and "rojo", give 0 and go on to the
    // second value, so they sort as one group.
    int c = comparaMinus(v1a, v1b);
    if (c != 0) return c < 0;
  }
  double o2a = num(a.get("_orden2")), o2b = num(b.get("_orden2"));
  if (o2a != o2b) return o2a < o2b;
  return comparaMinus(a.get("valor2"), b.get("valor2")) < 0;
}

std::vector<const Row*> variantesDe(const Data& d, std::string_view producto) {
  std::string_view p = recorta(producto);
  std::vector<const Row*> out;
  for (const Row& r : d.rows("variantes"))
    if (igualPlegado(recorta(r.get("producto")), p)) out.push_back(&r);
  // Stable, so variants that compare equal keep their stored order. The pointers refer into the
  // variantes table and must not be used after its list changes.
  std::stable_sort(out.begin(), out.end(),
                   [](const Row* a, const Row* b) { return ordenVar(*a, *b); });
  return out;
}

const Row* findVar(const Data& d, std::string_view producto, std::string_view label) {
  // Both sides go through vkey, so a label typed with other case or spacing still finds its
  // variant; the first in stored order wins.
  std::string k = vkey(producto, label);
  for (const Row& r : d.rows("variantes"))
    if (vkey(r.get("producto"), varLabel(r)) == k) return &r;
  return nullptr;
}

const Row* varPorCodigo(const Data& d, std::string_view codigo) {
  std::string_view c = recorta(codigo);
  // Without this, a blank code would match the first variant that has no code.
  if (c.empty()) return nullptr;
  for (const Row& r : d.rows("variantes"))
    if (igualPlegado(recorta(r.get("codigo")), c)) return &r;
  return nullptr;
}

// Separates the key and opening quantity from the row, so a caller can keep them and ask for the
// stock again without rebuilding the key.
BaseStock baseStockVar(const Row& v) {
  return BaseStock{.clave = vkey(v.get("producto"), varLabel(v)),
                   .inicial = num(v.get("stock_inicial"))};
}

double stockVar(const Agg& a, const Row& v) { return stockVar(a, baseStockVar(v)); }

double stockVar(const Agg& a, const BaseStock& b) {
  // Movements are looked up by vkey, so the aggregate's keys must be built the same way. An
  // opening 10 with movements of -3 gives 7.
  return aggtxt::finito(b.inicial + a.VarMov[b.clave]);
}

double stockDe(const Data& d, const Agg& a, const Row& producto, std::string_view label) {
  // A label that matches no variant falls through to the stock of the whole product, just as a
  // blank one does.
  if (!blanco(label))
    if (const Row* v = findVar(d, producto.get("nombre"), label)) return stockVar(a, *v);
  return stock(a, producto);
}

// The product's stock less that of its variants: 20 in all, with variants at 8 and 7, leaves 5.
double sinVariante(const Data& d, const Agg& a, const Row& producto) {
  double s = stock(a, producto);
  for (const Row* v : variantesDe(d, producto.get("nombre"))) s -= stockVar(a, *v);
  return aggtxt::finito(s);
}

namespace {

// Both use counts below go through this array, so a table added here enters both.
constexpr std::string_view kTablasUsoVariante[] = {tabla::ventas, tabla::compras, tabla::ajustes,
                                                   tabla::devoluciones, tabla::presupuestos};

}  // namespace

int64_t usosVariante(const Data& d, std::string_view producto, std::string_view label) {
  std::string k = vkey(producto, label);
  int64_t usos = 0;
  for (std::string_view t : kTablasUsoVariante)
    for (const Row& r : d.rows(t)) {
      const std::string& v = r.get("variante");
      if (!blanco(v) && vkey(r.get("producto"), v) == k) ++usos;
    }
  return usos;
}

// Gives the count of usosVariante from an index kept with the store, so repeated questions need
// not walk the tables again.
int64_t usosVarianteVigentes(const Store& s, std::string_view producto, std::string_view label) {
  s.mu.AssertReadHeld();
  // vkey -> uses, and the rows of each table counted (appended rows fold in).
  struct Indice {
    std::unordered_map<std::string, int64_t> m;
    // Parentheses make one zero per table; braces would make a list of two values.
    std::vector<size_t> filas = std::vector<size_t>(std::size(kTablasUsoVariante), 0);
  };
  // Starts after the rows already counted, so it serves both to build the index and to extend it.
  // It can only add, so the rows counted before must not have changed.
  auto sumar = [&s](Indice& x) {
    for (size_t k = 0; k < std::size(kTablasUsoVariante); ++k) {
      const std::vector<Row>& rows = s.D.rows(kTablasUsoVariante[k]);
      for (size_t i = x.filas[k]; i < rows.size(); ++i) {
        const std::string& v = rows[i].get("variante");
        if (!blanco(v)) ++x.m[vkey(rows[i].get("producto"), v)];
      }
      x.filas[k] = rows.size();
    }
  };
  const Derivados::Partes partes(std::begin(kTablasUsoVariante), std::end(kTablasUsoVariante));
  auto idx = s.derivados.obtener<Indice>(
      s.mu, "usos:variantes", partes,
      [&sumar] {
        Indice x;
        sumar(x);
        return x;
      },
      sumar);
  auto it = idx->m.find(vkey(producto, label));
  return it == idx->m.end() ? 0 : it->second;
}

}  // namespace tarvelo
