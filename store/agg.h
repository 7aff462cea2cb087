// Aggregates, stock and prices: the business arithmetic every screen shares.
//
// Nothing here is stored. Stock, debts, counts and sale prices are worked out
// from the rows each time: `agg` makes one pass over the movement tables and
// fills an Agg, and `stock`, `estado`, `price` and the rest answer from a row
// and that Agg in constant time. An Agg belongs to the caller, reflects the
// rows as they were when it was made, and is dropped at the end of the request;
// a caller that changes rows and needs stock that includes the change calls
// `agg` again.
//
// Names are compared two ways that are not interchangeable: Agg keys are the
// name lower-cased (Unicode simple lower-case mapping, `aggKey`, not trimmed);
// direct comparisons use `igualPlegado` (simple case folding, accents count).
//
// Locks: none taken here. Every function that reads the document needs the
// caller's store lock, the read side at least, for as long as it uses the
// rows, the Agg and the numbers worked out from them. Nothing here changes
// the document.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/status.h"
#include "store/data.h"
#include "store/folding.h"
#include "store/row.h"
#include "store/store.h"

namespace tarvelo {

// ---- names -------------------------------------------------------------

// The lookup key of a name: every character through the simple Unicode
// lower-case mapping, the same text as minusculas() (store/folding.h); an
// ASCII name costs one pass. Not trimmed.
std::string aggKey(std::string_view name);
// The same, written into out (its capacity is reused).
void aggKeyInto(std::string_view name, std::string& out);

// Direct name comparisons use igualPlegado (store/folding.h): simple case
// folding, accents and spacing count (Café and cafe differ).

// ---- the aggregate -------------------------------------------------------

// The distinct keys of one Agg, each stored once; the maps point into it.
struct AggClaves {
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_set<std::string, Hash, std::equal_to<>> set;
  const std::string* intern(std::string_view key);
  const std::string* find(std::string_view key) const;
};

// One of the Agg's lookups: key (already lower-cased) to value; a key never
// written reads as 0 (or ""). Iterating gives (const std::string* key, value)
// pairs in no particular order.
template <class T>
class AggMap {
 public:
  using Map = std::unordered_map<const std::string*, T>;

  // The entry under an already lower-cased key.
  const T& operator[](std::string_view key) const {
    if (!claves_ || map_.empty()) return cero();
    const std::string* k = claves_->find(key);
    if (!k) return cero();
    auto it = map_.find(k);
    return it == map_.end() ? cero() : it->second;
  }
  // The entry under a name, lower-cased here with aggKey.
  const T& de(std::string_view name) const { return (*this)[aggKey(name)]; }
  bool contains(std::string_view key) const {
    const std::string* k = claves_ ? claves_->find(key) : nullptr;
    return k && map_.count(k);
  }
  size_t size() const { return map_.size(); }
  bool empty() const { return map_.empty(); }
  typename Map::const_iterator begin() const { return map_.begin(); }
  typename Map::const_iterator end() const { return map_.end(); }

  // Filling (the aggregate pass): the slot of an interned key, 0 when new.
  T& slot(const std::string* key) { return map_[key]; }
  // The entry under an interned key, 0 when it has none.
  T en(const std::string* key) const {
    auto it = map_.find(key);
    return it == map_.end() ? T{} : it->second;
  }
  void usar(std::shared_ptr<const AggClaves> c) { claves_ = std::move(c); }
  // Points the entries at the same keys in nuevas (a copy of the store they
  // point into now), which c holds.
  void reclavar(const AggClaves& nuevas, std::shared_ptr<const AggClaves> c) {
    Map m;
    m.reserve(map_.size());
    for (const auto& [k, v] : map_) m.emplace(nuevas.find(*k), v);
    map_ = std::move(m);
    claves_ = std::move(c);
  }

 private:
  static const T& cero() {
    static const T z{};
    return z;
  }
  std::shared_ptr<const AggClaves> claves_;
  Map map_;
};

// The seventeen lookups, each keyed by a lower-cased name. A customer's
// balance is CliDeuda - CliCob, a supplier's ProvDeuda - ProvPag; the screens
// that show balances subtract themselves. Copies share the key store.
struct Agg {
  AggMap<double> Compras;         // product: live purchases, sum of cantidad
  AggMap<double> Ventas;          // product: live sales, sum of cantidad
  AggMap<double> Ajustes;         // product: all adjustments, +/- cantidad by tipo
  AggMap<double> Devoluciones;    // product: live returns, sum of cantidad
  AggMap<double> Aperturas;       // product: bag openings, -cantidad of bags, +kg of loose
  AggMap<double> VarMov;          // variant key (vkey): net variant movements
  AggMap<double> VarIni;          // product, trimmed: sum of its variants' stock_inicial
  AggMap<double> CliDeuda;        // customer: current-account debt
  AggMap<double> CliCob;          // customer: live collections
  AggMap<double> ProvDeuda;       // supplier: current-account debt
  AggMap<double> ProvPag;         // supplier: live payments
  AggMap<int64_t> CompraCant;     // supplier: live purchase lines
  AggMap<double> CompraTot;       // supplier: sum of cantidad x costo_unit
  AggMap<int64_t> VentaCant;      // customer: live sale lines with a customer
  AggMap<double> VentaTot;        // customer: those lines' total
  AggMap<std::string> UltCompra;  // supplier: greatest fecha of live purchases
  AggMap<std::string> UltVenta;   // customer: greatest fecha of live sales

  std::shared_ptr<const AggClaves> Claves;  // the keys the maps point into
};

// One pass over the movement tables (sales twice: lines, then payment lines).
Agg agg(const Data& d);

// The aggregate of the revision in force, made once and shared by the requests
// that read it (store/derivados.h: the caller holds s.mu; under the write lock
// it is the document as the lock found it). Rows appended to its tables (a
// sale, a purchase, a return, a payment) are folded into the kept one, with
// the same sums in the same order as a fresh pass; the lookups that several
// tables feed are kept by table for that. Read it, never change it: an Agg
// copied out of it shares its keys (the fold then takes keys of its own).
std::shared_ptr<const Agg> aggVigente(const Store& s);
// The parts of the document the aggregate reads.
const Derivados::Partes& partesAgg();

// Counts a live sale line that is not stored yet in the stock lookups (Ventas
// and, for a variant, VarMov) as the pass would count it once stored, so an
// operation that validates several lines against one aggregate sees the lines
// before each one. A name the aggregate never saw gives the Agg a key store of
// its own first (a copy of the kept aggregate shares the kept one's): use it on
// an Agg this request owns, a copy of aggVigente's included.
void sumarVenta(Agg& a, const Row& venta);
// The same for a live return not stored yet (Devoluciones and, for a variant,
// VarMov): its goods count as stock again.
void sumarDevolucion(Agg& a, const Row& devolucion);

// ---- stock and prices ------------------------------------------------------

// The product's stock: stock_inicial + purchases - sales + adjustments +
// returns + bag openings + its variants' opening stock. Services get a number
// too; callers skip them.
double stock(const Agg& a, const Row& producto);
// What a stock starts from, taken once from its row, for a caller that keeps it
// per revision of the products (or the variants): the lookup key and the
// opening stock.
struct BaseStock {
  std::string clave;
  double inicial = 0;
};
BaseStock baseStock(const Row& producto);
// The same as stock(a, producto) from its base.
double stock(const Agg& a, const BaseStock& b);
// stock_minimo, or the setting when it is blank ("0" means no minimum).
double stockMin(const Config& c, const Row& producto);
// "SIN STOCK" (stock <= 0), "REPONER" (stock <= minimum) or "OK"; a service is "OK".
std::string estado(const Config& c, const Agg& a, const Row& producto);
// The sale price: a manual price above 0 as it is; else cost plus margin
// rounded up to the price step. Never negative.
double price(const Config& c, const Row& producto);
// True when the product has a cost and sells at or below it.
bool aPerdida(const Config& c, const Row& producto);

// ---- account balances --------------------------------------------------------

// Sum over the rows of a master table of the positive balances, debt minus
// what was paid (by the aggregate key of nombre); a balance in the shop's
// favour reduces nothing. Customers: (clientes, CliDeuda, CliCob); suppliers:
// (proveedores, ProvDeuda, ProvPag).
double saldosPositivos(const Data& d, std::string_view tabla, const AggMap<double>& deuda,
                       const AggMap<double>& pagado);

// ---- product kinds and whole units ---------------------------------------

bool esServicio(const Row& producto);
// nullptr reads as "no product": false.
bool esKg(const Row* producto);
inline bool esKg(const Row& producto) { return esKg(&producto); }
// "kilos" for "Kilo" (trimmed, any case), else "unidades".
std::string unidadTxt(std::string_view unidad);
// The refusal of a fractional quantity of a product sold by the unit, else Ok.
// `frase` names the quantity ("la cantidad", "el stock inicial", ...).
Status enteroMsg(const Row* producto, std::string_view frase, double cantidad);

// ---- sales, returns and payment lines ------------------------------------

// "n:" + trimmed grupo, else "n:" + trimmed nro, else "id:" + id.
std::string ventaClave(const Row& venta);
// The live rows of ventas / devoluciones, in table order (pointers into the document).
std::vector<const Row*> vivas(const Data& d);
std::vector<const Row*> devVivas(const Data& d);
// Live sales minus live returns with desde <= fecha <= hasta (text order).
double ventasNetas(const Data& d, std::string_view desde, std::string_view hasta);
// The same figure from the live sales' and returns' dates and amounts kept for
// the revision in force (one walk over a compact list; the same sums in the
// same order; appended rows fold in). The caller holds s.mu, as for aggVigente.
double ventasNetasVigentes(const Store& s, std::string_view desde, std::string_view hasta);

// Payment lines: the given rows in order, each split sale ("Dividido") replaced
// by one line per leg (fecha, usuario, cliente, medio = the leg's, total =
// fstr of its amount), once per grupo; a split row without grupo gives
// nothing. Unsplit rows are the given rows themselves. Move-only: `filas`
// points into `nuevas` and into the caller's rows.
struct PagoLineas {
  std::vector<const Row*> filas;
  std::deque<Row> nuevas;
  PagoLineas() = default;
  PagoLineas(PagoLineas&&) = default;
  PagoLineas& operator=(PagoLineas&&) = default;
  PagoLineas(const PagoLineas&) = delete;
  PagoLineas& operator=(const PagoLineas&) = delete;
};
PagoLineas pagoLineas(const std::vector<const Row*>& ventas);
PagoLineas pagoLineas(const std::vector<Row>& ventas);

// Exact medio -> sum of num(total).
std::unordered_map<std::string, double> sumByMedio(const std::vector<const Row*>& filas);
// Sum of num(total) over rows whose medio equals `medio` ignoring case.
double sumMedioFold(const std::vector<const Row*>& filas, std::string_view medio);
// Exact medio -> refunded monto; a "Dividido" return by its own legs.
std::unordered_map<std::string, double> devPorMedio(const std::vector<const Row*>& devs);

// True when the current-account method is `medio` (equal ignoring case).
bool esCuentaCorriente(const Config& c, std::string_view medio);

// ---- guards for forms and validation ---------------------------------------

// Whether a negative number is accepted in table t, field f, for the typed
// row; id is the edited row's (empty for a new row). Any saldo_inicial; a
// stock_inicial only when it is the negative value already stored.
bool negativoPermitido(const Data& d, std::string_view t, std::string_view f, const Row& fila,
                       std::string_view id);
// Whether the stored row's opening stock or balance is locked (closed year,
// or the row is already in use). nullptr or a row without id: false.
bool inicialBloqueado(const Data& d, std::string_view t, const Row* fila);
// The same answer, with the uses of names taken from the index of the revision
// in force (usosVigentes) instead of a scan. The caller holds s.mu.
bool inicialBloqueadoVigente(const Store& s, std::string_view t, const Row* fila);
// Whether another product or variant (id differs) has the code, trimmed and
// ignoring case. Products and variants share one space of codes.
bool codigoUsado(const Data& d, std::string_view codigo, std::string_view id);

}  // namespace tarvelo
