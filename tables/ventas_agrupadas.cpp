#include "tables/ventas_agrupadas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "store/agg.h"
#include "store/bolsas.h"
#include "store/busca.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/pagos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/variantes.h"
#include "tables/busqueda.h"
#include "web/plantillas.h"

namespace tarvelo {
namespace {

// Half away from zero to 6 decimals / to the cent.
double redondear(double x, double escala) {
  double v = std::round(std::fabs(x) * escala) / escala;
  return x < 0 ? -v : v;
}

// Numeric order of ids: shorter first, then by text.
bool idAntes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::vector<Head> cabezasVentas(const std::string& ord, const std::string& dir) {
  std::vector<Head> h = {
      {"Nro.", "nro", "", "", "", ""},
      {"Fecha y hora", "fecha", "", "", "", "k"},
      {"Cliente", "cliente", "", "", "nom", "k"},
      {"Productos", "_cant", "", "", "r", ""},
      {"Medio", "medio", "", "", "", "k"},
      {"Total", "total", "", "", "r", "k1"},
      {"Usuario", "usuario", "", "", "", ""},
      {"Estado", "_estado", "", "", "", "k"},
  };
  for (Head& x : h)
    if (x.Key == ord) x.Dir = dir;
  return h;
}

std::string textoCuenta(double q, bool kg, const char* kgTxt, const char* uno, const char* varios) {
  if (kg) return qty(q) + kgTxt;
  if (std::fabs(q - 1) < kCasiCero) return uno;
  return qty(q) + varios;
}

// Reads the fields of a sale line in one walk over its cells.
enum Campo {
  cId,
  cFecha,
  cNro,
  cGrupo,
  cCliente,
  cUsuario,
  cMedio,
  cSplit,
  cCargado,
  cMotivoFecha,
  cPresupuesto,
  cCambioDe,
  cCambioId,
  cAnulada,
  cMotivoAnula,
  cUnidad,
  cProducto,
  cVariante,
  cCantidad,
  cPrecio,
  cDescuento,
  cTotal,
  cNCampos
};
constexpr std::string_view kNombres[cNCampos] = {
    "id",        "fecha",       "nro",          "grupo",        "cliente",     "usuario",
    "medio",     "_split",      "cargado_en",   "motivo_fecha", "presupuesto", "cambio_de",
    "cambio_id", "anulada",     "motivo_anula", "unidad",       "producto",    "variante",
    "cantidad",  "precio_unit", "descuento",    "total"};

class Lector {
 public:
  Lector() {
    for (int i = 0; i < cNCampos; ++i) keys_[i] = internKey(kNombres[i]);
  }
  void leer(const Row& r) {
    vals_.fill(&vacio_);
    for (const Row::Cell& c : r)
      for (int i = 0; i < cNCampos; ++i)
        if (c.key == keys_[i]) {
          vals_[i] = &c.value;
          break;
        }
  }
  const std::string& operator[](Campo c) const { return *vals_[c]; }

 private:
  std::string vacio_;
  std::array<const std::string*, cNCampos> keys_{};
  std::array<const std::string*, cNCampos> vals_{};
};

}  // namespace

namespace {

// What the sort needs of one matching sale; the full VentaFila is built only
// for the sales that are shown.
struct Resumen {
  // Its lines as indices into rows, in their order: a chain from primera
  // through the shared next-line list (kFin ends it).
  uint32_t primera = 0, ultima = 0, cant = 0;
  double vivas = 0, todas = 0;
  bool anulada = true;
  double total = 0;
};

constexpr uint32_t kFin = UINT32_MAX;

// What the grouping reads of a line besides its key (nullptr: missing).
struct LineaVenta {
  const std::string *id = nullptr, *anulada = nullptr;
};

// The sale lines grouped, in the order of their rows: each line's sale, and
// every sale whole (its lines chained through sig, its sums).
struct GruposVentas {
  std::vector<uint32_t> deFila;
  std::vector<LineaVenta> lin;
  std::vector<Resumen> res;
  std::vector<uint32_t> sig;
};

// A grouping seen as one list of positions: those of a head (sales that all
// come before the rest), then those of the rest, each over its own rows.
class VistaGrupos {
 public:
  struct Tramo {
    const GruposVentas* g = nullptr;
    const Row* const* ptr = nullptr;  // the rows in order, or
    const uint32_t* idx = nullptr;    // their places in the table `tabla`
    const Row* tabla = nullptr;
    size_t n = 0;
    const Row& fila(uint32_t p) const { return ptr ? *ptr[p] : tabla[idx[p]]; }
  };
  VistaGrupos(const Tramo& cab, const Tramo& resto)
      : cab_(cab),
        resto_(resto),
        h_(static_cast<uint32_t>(cab.n)),
        hv_(cab.g ? static_cast<uint32_t>(cab.g->res.size()) : 0) {}

  size_t filas() const { return h_ + resto_.n; }
  const Row& fila(uint32_t p) const { return p < h_ ? cab_.fila(p) : resto_.fila(p - h_); }
  uint32_t deFila(uint32_t p) const {
    return p < h_ ? cab_.g->deFila[p] : resto_.g->deFila[p - h_] + hv_;
  }
  const LineaVenta& lin(uint32_t p) const {
    return p < h_ ? cab_.g->lin[p] : resto_.g->lin[p - h_];
  }
  uint32_t sig(uint32_t p) const {
    if (p < h_) return cab_.g->sig[p];
    const uint32_t q = resto_.g->sig[p - h_];
    return q == kFin ? kFin : q + h_;
  }
  size_t ventas() const { return hv_ + (resto_.g ? resto_.g->res.size() : 0); }
  Resumen venta(uint32_t k) const {
    if (k < hv_) return cab_.g->res[k];
    Resumen r = resto_.g->res[k - hv_];
    r.primera += h_, r.ultima += h_;
    return r;
  }

 private:
  Tramo cab_, resto_;
  uint32_t h_, hv_;
};

// The sales a request orders and shows: every sale of the view, or those
// the dates and words left (their own sums and chains, in the view's places).
struct Fuente {
  const VistaGrupos& v;
  const std::vector<Resumen>* res = nullptr;
  const std::vector<uint32_t>* sig = nullptr;
  size_t size() const { return res ? res->size() : v.ventas(); }
  Resumen operator[](uint32_t k) const { return res ? (*res)[k] : v.venta(k); }
  uint32_t siguiente(uint32_t p) const { return sig ? (*sig)[p] : v.sig(p); }
  const Row& fila(uint32_t p) const { return v.fila(p); }
};

// The full sale from its lines (rows[i] for i along the chain of res in sig).
VentaFila construir(const User& u, const FiltroVentas& f, const Fuente& fu, const Resumen& res,
                    const std::map<std::string, double>& devueltas, const std::string& hoy,
                    Lector& l) {
  const VentasExtra* ex = f.Extra;
  const ServiciosLista& sv = serviciosLista();
  VentaFila v;
  const Row& r0 = fu.fila(res.primera);
  l.leer(r0);
  v.Fecha = dmy(l[cFecha]);
  v.OtraFecha = l[cMotivoFecha];
  v.Cliente = l[cCliente];
  v.Usuario = l[cUsuario];
  v.Medio = medioTxt(r0);
  v.MedioRaw = l[cMedio];
  v.Pago = pagoResumen(r0);
  v.OtroDia = l[cFecha] != hoy;
  v.Orden = l[cFecha] + " " + l[cCargado];
  v.NroNum = num(l[cNro]);
  v.Presu = l[cPresupuesto];
  if (!l[cCambioDe].empty() || !l[cCambioId].empty()) {
    v.Pago += " (en un cambio solo se mueve la diferencia)";
    v.CambioDe = l[cCambioDe].empty() ? "sin número" : l[cCambioDe];
    if (ex) {
      auto it = ex->trajo.find(l[cNro]);
      if (it != ex->trajo.end() && !it->second.empty()) {
        std::string t;
        double suma = 0;
        for (const Row* d : it->second) {
          if (!t.empty()) t += ", ";
          t += qtyU(num(d->get("cantidad")), d->get("unidad") == "kg") + " x " + prodTxt(*d);
          suma += num(d->get("monto"));
        }
        v.Trajo = t + " (" + money(suma) + ")";
      }
    }
  }
  {
    const std::string& c = l[cCargado];
    const std::string& fe = l[cFecha];
    if (c.size() >= 16 && fe.size() == 10 && c.starts_with(fe)) v.Hora = c.substr(11, 5);
  }

  v.Items.reserve(res.cant);
  for (uint32_t i = res.primera; i != kFin; i = fu.siguiente(i)) {
    const Row& r = fu.fila(i);
    l.leer(r);
    ListRow lr;
    lr.ID = l[cId];
    lr.Nro = l[cNro];
    lr.Anulada = !recorta(l[cAnulada]).empty();
    lr.Motivo = l[cMotivoAnula];
    lr.Kg = l[cUnidad] == "kg";
    lr.Prod = recorta(l[cVariante]).empty() ? l[cProducto] : l[cProducto] + " · " + l[cVariante];
    const double cant = num(l[cCantidad]), precio = num(l[cPrecio]), desc = num(l[cDescuento]),
                 total = num(l[cTotal]);
    lr.Precio = precio * (1 - desc / 100);
    lr.PuedeDevolver = sv.puedeDevolver && sv.puedeDevolver(u.Rol, r);
    if (sv.puedeAnular && sv.puedeAnular(u, "ventas", r)) v.PuedeAnular = true;
    double devuelto = 0, cambiado = 0;
    if (auto it = devueltas.find(lr.ID); it != devueltas.end()) devuelto = it->second;
    if (ex)
      if (auto it = ex->cam.find(lr.ID); it != ex->cam.end()) cambiado = it->second;
    lr.Disponible = redondear(cant - devuelto, 1e6);
    if (l[cMedio] == "Dividido") lr.Split = l[cSplit];
    const double puras = devuelto - cambiado;
    if (puras > kCasiCero) {
      lr.DevTxt = textoCuenta(puras, lr.Kg, " kg devuelto", "1 devuelta", " devueltas");
      v.Dev = true;
    }
    if (cambiado > kCasiCero) {
      lr.CamTxt = textoCuenta(cambiado, lr.Kg, " kg cambiado", "1 cambiada", " cambiadas");
      v.Cambiada = true;
    }
    if (ex && ex->cambiar && !lr.Anulada && lr.Disponible > kCasiCero && sv.puedeCambiar &&
        sv.puedeCambiar(u, r, ex->cfg)) {
      lr.Cambiar = true;
      v.Cambiar = true;
    }
    lr.Cells = {{qty(cant) + (lr.Kg ? " kg" : ""), "r", "", "", ""},
                {money(precio), "r", "", "", ""},
                {desc > 0 ? numAR(desc) + " %" : "", "r", "", "", ""},
                {money(total), "r", "", "", ""}};
    if (lr.Anulada && v.Motivo.empty()) v.Motivo = lr.Motivo;
    v.Items.push_back(std::move(lr));
  }
  std::stable_sort(v.Items.begin(), v.Items.end(),
                   [](const ListRow& a, const ListRow& b) { return idAntes(a.ID, b.ID); });
  v.ID = v.Items.front().ID;
  v.Nro = v.Items.front().Nro;
  v.Cant = static_cast<int>(v.Items.size());
  v.Anulada = res.anulada;
  v.Vivas = res.vivas;
  v.Todas = res.todas;
  v.Total = res.total;
  return v;
}

}  // namespace

namespace {

// Every line's sale: the first pass of the grouping, which reads only the
// lines (the key, the id and the void mark), with each sale's lines chained
// in order and summed whole.
GruposVentas agruparLineas(const std::vector<const Row*>& rows) {
  GruposVentas g;
  const size_t n = rows.size();
  // Keys are views into the rows; a sale's lines mostly come one after
  // another, so the previous line's sale is tried before the maps.
  std::unordered_map<std::string_view, uint32_t> porNro, porId;  // key -> sale
  porNro.reserve(n / 2);
  g.deFila.resize(n);
  g.lin.resize(n);
  g.sig.assign(n, kFin);
  g.res.reserve(n / 2);
  const std::string* kNroK = internKey("nro");
  const std::string* kGrupoK = internKey("grupo");
  const std::string* kIdK = internKey("id");
  const std::string* kAnuladaK = internKey("anulada");
  const std::string* kTotalK = internKey("total");
  static const std::string vacio;
  std::string_view ultima;
  bool ultimaPorId = false;
  uint32_t ultimo = UINT32_MAX;
  constexpr size_t kAdelante = 8;  // rows whose cells are fetched ahead of the walk
  for (size_t i = 0; i < n; ++i) {
    if (i + kAdelante < n) {
      const Row& a = *rows[i + kAdelante];
      const char* p = reinterpret_cast<const char*>(a.empty() ? nullptr : &*a.begin());
      for (size_t b = 0; p && b < a.size() * sizeof(Row::Cell); b += 64) __builtin_prefetch(p + b);
    }
    const Row& r = *rows[i];
    // One walk over the cells, which are in key order.
    const std::string *nro = &vacio, *grupo = &vacio, *total = &vacio;
    LineaVenta& ln = g.lin[i];
    for (const Row::Cell& c : r) {
      if (c.key == kNroK)
        nro = &c.value;
      else if (c.key == kGrupoK)
        grupo = &c.value;
      else if (c.key == kIdK)
        ln.id = &c.value;
      else if (c.key == kAnuladaK)
        ln.anulada = &c.value;
      else if (c.key == kTotalK)
        total = &c.value;
    }
    const std::string* id = ln.id ? ln.id : &vacio;
    // ventaClave: the trimmed grupo, else the trimmed nro (one space of
    // keys), else the id (another).
    std::string_view clave = recorta(*grupo);
    if (clave.empty()) clave = recorta(*nro);
    const bool porIdFila = clave.empty();
    if (porIdFila) clave = *id;
    const uint32_t fila = static_cast<uint32_t>(i);
    if (ultimo == UINT32_MAX || porIdFila != ultimaPorId || clave != ultima) {
      auto& m = porIdFila ? porId : porNro;
      auto [it, nuevo] = m.try_emplace(clave, static_cast<uint32_t>(g.res.size()));
      if (nuevo) {
        g.res.emplace_back();
        g.res.back().primera = fila;
      } else {
        g.sig[g.res[it->second].ultima] = fila;
      }
      ultimo = it->second;
      ultima = clave;
      ultimaPorId = porIdFila;
    } else {
      g.sig[g.res[ultimo].ultima] = fila;
    }
    g.deFila[i] = ultimo;
    Resumen& s = g.res[ultimo];
    s.ultima = fila;
    ++s.cant;
    const double t = num(*total);
    s.todas += t;
    if (!ln.anulada || recorta(*ln.anulada).empty()) {
      s.anulada = false;
      s.vivas += t;
    }
  }
  for (Resumen& s : g.res) s.total = redondear(s.anulada ? s.todas : s.vivas, 100);
  return g;
}

struct Grupo {
  uint64_t mascara = 0;  // words found so far (up to 64 words)
  std::string texto;     // the whole text, only beyond 64 words
  bool enRango = false;  // has a line within the dates
  int fila = -1;         // index in the result, once built
};

// The sales with a line within the dates and the words, each with its
// matching lines only.
void filtrar(const FiltroVentas& f, const VistaGrupos& g, const std::vector<std::string>& palabras,
             std::vector<Resumen>& res, std::vector<uint32_t>& sig) {
  auto enRango = [&](const std::string& fecha) {
    return (f.Desde.empty() || fecha >= f.Desde) && (f.Hasta.empty() || fecha <= f.Hasta);
  };
  const bool muchas = palabras.size() > 64;
  const uint64_t todas = palabras.empty()                    ? 0
                         : (muchas || palabras.size() == 64) ? ~0ull
                                                             : (1ull << palabras.size()) - 1;
  const uint32_t n = static_cast<uint32_t>(g.filas());
  std::vector<Grupo> grupos(g.ventas());
  std::vector<char> rango(n);
  std::string texto;
  for (uint32_t i = 0; i < n; ++i) {
    const Row& r = g.fila(i);
    if (!enRango(r.get("fecha"))) continue;
    rango[i] = 1;
    Grupo& gr = grupos[g.deFila(i)];
    gr.enRango = true;
    if (palabras.empty()) continue;
    texto.clear();
    textoBuscaEn(texto, r);
    if (muchas) {
      gr.texto += texto;
      continue;
    }
    for (size_t w = 0; w < palabras.size(); ++w)
      if (!(gr.mascara >> w & 1) && texto.find(palabras[w]) != std::string::npos)
        gr.mascara |= 1ull << w;
  }
  auto coincide = [&](const Grupo& gr) {
    if (!gr.enRango) return false;
    if (palabras.empty()) return true;
    if (muchas) return coincideBusca(gr.texto, palabras);
    return gr.mascara == todas;
  };
  // Without a chosen order only the first kTopeLista sales are shown, and
  // only they need their sums and states.
  const bool resumirTodas = !f.Ord.empty();
  sig.assign(n, kFin);
  for (uint32_t i = 0; i < n; ++i) {
    Grupo& gr = grupos[g.deFila(i)];
    if (!rango[i] || !coincide(gr)) continue;
    const uint32_t fila = static_cast<uint32_t>(i);
    if (gr.fila < 0) {
      gr.fila = static_cast<int>(res.size());
      res.emplace_back();
      res.back().primera = fila;
    } else {
      sig[res[static_cast<size_t>(gr.fila)].ultima] = fila;
    }
    Resumen& s = res[static_cast<size_t>(gr.fila)];
    s.ultima = fila;
    ++s.cant;
    if (!resumirTodas && gr.fila >= kTopeLista) continue;
    const double t = num(g.fila(i).get("total"));
    s.todas += t;
    const std::string* anul = g.lin(i).anulada;
    if (!anul || recorta(*anul).empty()) {
      s.anulada = false;
      s.vivas += t;
    }
  }
  for (Resumen& s : res) s.total = redondear(s.anulada ? s.todas : s.vivas, 100);
}

// Whether each sale has a line returned other than by an exchange.
std::vector<char> conDevolucion(const Fuente& res, const std::map<std::string, double>& devueltas,
                                const VentasExtra* ex) {
  std::vector<char> out(res.size());
  if (devueltas.empty()) return out;
  std::unordered_map<std::string_view, double> dev, cam;
  dev.reserve(devueltas.size());
  for (const auto& [k, v] : devueltas) dev.emplace(k, v);
  if (ex) {
    cam.reserve(ex->cam.size());
    for (const auto& [k, v] : ex->cam) cam.emplace(k, v);
  }
  for (size_t k = 0; k < res.size(); ++k)
    for (uint32_t i = res[static_cast<uint32_t>(k)].primera; i != kFin && !out[k];
         i = res.siguiente(i)) {
      const std::string* id = res.v.lin(i).id;
      if (!id) continue;
      auto it = dev.find(*id);
      if (it == dev.end()) continue;
      double c = 0;
      if (auto ic = cam.find(*id); ic != cam.end()) c = ic->second;
      if (it->second - c > kCasiCero) out[k] = 1;
    }
  return out;
}

VentasAgrupadas agruparCon(const User& u, const FiltroVentas& f, const VistaGrupos& g,
                           const std::vector<std::string>& palabras,
                           const std::map<std::string, double>& devueltas) {
  VentasAgrupadas out;
  out.Heads = cabezasVentas(f.Ord, f.Dir);
  out.Total = static_cast<int64_t>(g.ventas());
  // Without dates or words every sale matches whole: the grouping is the answer.
  std::vector<Resumen> propios;
  std::vector<uint32_t> sigPropio;
  Fuente res{g};
  if (!(f.Desde.empty() && f.Hasta.empty() && palabras.empty())) {
    filtrar(f, g, palabras, propios, sigPropio);
    res.res = &propios;
    res.sig = &sigPropio;
  }

  // The order: indices into res.
  std::vector<uint32_t> orden(res.size());
  for (uint32_t i = 0; i < orden.size(); ++i) orden[i] = i;
  if (!f.Ord.empty()) {
    const bool desc = f.Dir == "desc";
    auto porClave = [&](auto key) {
      using K = decltype(key(0u));
      std::vector<K> k(res.size());
      for (uint32_t i = 0; i < res.size(); ++i) k[i] = key(i);
      std::stable_sort(orden.begin(), orden.end(),
                       [&](uint32_t a, uint32_t b) { return desc ? k[b] < k[a] : k[a] < k[b]; });
    };
    auto primera = [&](uint32_t i) -> const Row& { return res.fila(res[i].primera); };
    const std::string& o = f.Ord;
    if (o == "nro")
      porClave([&](uint32_t i) { return num(primera(i).get("nro")); });
    else if (o == "total")
      porClave([&](uint32_t i) { return res[i].total; });
    else if (o == "_cant")
      porClave([&](uint32_t i) { return res[i].cant; });
    else if (o == "fecha")
      porClave(
          [&](uint32_t i) { return primera(i).get("fecha") + " " + primera(i).get("cargado_en"); });
    else if (o == "medio")
      porClave([&](uint32_t i) { return minusculas(medioTxt(primera(i))); });
    else if (o == "cliente" || o == "usuario")
      porClave([&](uint32_t i) { return minusculas(primera(i).get(o)); });
    else if (o == "_estado") {
      const std::vector<char> dev = conDevolucion(res, devueltas, f.Extra);
      porClave([&](uint32_t i) -> std::string_view {
        return res[i].anulada ? "anulada" : dev[i] ? "devolucion" : "";
      });
    }
  }

  out.Shown = static_cast<int64_t>(res.size());
  const size_t n = std::min(res.size(), static_cast<size_t>(kTopeLista));
  const std::string hoy = today();
  Lector l;
  out.Ventas.reserve(n);
  for (size_t k = 0; k < n; ++k)
    out.Ventas.push_back(construir(u, f, res, res[orden[k]], devueltas, hoy, l));
  return out;
}

// The grouping of every line seen, flat: a position is a place in the
// standard order. Line cells are read through pointers into the rows' cells,
// which stay where they are when the table's rows move (a Row moves its cells
// whole); rows are named by their place in the table, which appends keep.
static_assert(std::is_nothrow_move_constructible_v<Row>);
struct Plano {
  std::vector<uint32_t> idx;  // the table row at each position
  GruposVentas grupos;
  // A hash of each sale's key -> the table row of one of its lines.
  std::unordered_map<uint64_t, uint32_t> claves;
};

// The grouping kept for a revision of ventas: a flat base, shared by the
// revisions folded from it, and a head grouped alone: the rows appended since
// that come before every row of the base and start sales of their own (the
// day's checkouts). vistas: how many rows of ventas it has seen.
struct GruposVentasVigentes {
  std::shared_ptr<const Plano> base;
  std::vector<uint32_t> cabIdx;  // the head's table rows, in order
  GruposVentas cab;
  size_t vistas = 0;
};

// The head joins the base once it has more rows than this: regrouping it
// stays small, and joining costs one copy of the base every so many rows.
size_t topeCabeza(size_t base) { return std::max<size_t>(2048, base / 64); }

// The key agruparLineas groups a line by (ventaClave), and whether it is an id.
std::pair<std::string_view, bool> claveDe(const Row& r) {
  std::string_view clave = recorta(r.get("grupo"));
  if (clave.empty()) clave = recorta(r.get("nro"));
  if (!clave.empty()) return {clave, false};
  return {r.get("id"), true};
}

uint64_t hashClave(const Row& r) {
  auto [clave, porId] = claveDe(r);
  return std::hash<std::string_view>{}(clave) ^ (porId ? 0x9e3779b97f4a7c15ULL : 0);
}

GruposVentasVigentes gruposNuevos(const Store& s, const Table& t) {
  const std::vector<Row>& rows = s.D.rows(t.Key);
  const std::shared_ptr<const std::vector<const Row*>> filas = ordenVigente(s, t);
  auto p = std::make_shared<Plano>();
  p->grupos = agruparLineas(*filas);
  p->idx.reserve(filas->size());
  for (const Row* f : *filas) p->idx.push_back(static_cast<uint32_t>(f - rows.data()));
  p->claves.reserve(p->grupos.res.size());
  for (const Resumen& r : p->grupos.res) {
    const uint32_t i = p->idx[r.primera];
    p->claves.emplace(hashClave(rows[i]), i);
  }
  GruposVentasVigentes v;
  v.base = std::move(p);
  v.vistas = rows.size();
  return v;
}

// The head and the base as one flat grouping, for v to change: the base
// itself when nothing else holds it and there is no head, else a copy.
std::shared_ptr<Plano> aplanar(GruposVentasVigentes& v, const std::vector<Row>& rows) {
  const bool solo = v.base.use_count() == 1;
  if (v.cabIdx.empty() && solo) {
    auto p = std::const_pointer_cast<Plano>(std::move(v.base));
    v.base.reset();
    return p;
  }
  const Plano& b = *v.base;
  const GruposVentas &c = v.cab, &g = b.grupos;
  const auto h = static_cast<uint32_t>(v.cabIdx.size());
  const auto hv = static_cast<uint32_t>(c.res.size());
  auto p = std::make_shared<Plano>();
  GruposVentas& o = p->grupos;
  const size_t n = h + b.idx.size();
  p->idx.reserve(n);
  p->idx = v.cabIdx;
  p->idx.insert(p->idx.end(), b.idx.begin(), b.idx.end());
  o.deFila.reserve(n);
  o.deFila = c.deFila;
  for (uint32_t x : g.deFila) o.deFila.push_back(x + hv);
  o.lin.reserve(n);
  o.lin = c.lin;
  o.lin.insert(o.lin.end(), g.lin.begin(), g.lin.end());
  o.sig.reserve(n);
  o.sig = c.sig;
  for (uint32_t x : g.sig) o.sig.push_back(x == kFin ? kFin : x + h);
  o.res.reserve(hv + g.res.size());
  o.res = c.res;
  for (Resumen r : g.res) {
    r.primera += h, r.ultima += h;
    o.res.push_back(r);
  }
  if (solo)
    p->claves = std::move(std::const_pointer_cast<Plano>(v.base)->claves);
  else
    p->claves = b.claves;
  for (const Resumen& r : c.res) {
    const uint32_t i = v.cabIdx[r.primera];
    p->claves.emplace(hashClave(rows[i]), i);
  }
  v.base.reset();
  v.cabIdx.clear();
  v.cab = {};
  return p;
}

// The line as agruparLineas reads it.
LineaVenta lineaDe(const Row& r) {
  LineaVenta ln;
  for (const Row::Cell& c : r) {
    if (c.name() == "id")
      ln.id = &c.value;
    else if (c.name() == "anulada")
      ln.anulada = &c.value;
  }
  return ln;
}

// Takes in the rows appended to the table since v saw its first `vistos`:
// those that start sales of their own (a checkout's lines) are grouped alone,
// and both groupings are laid on the new order (each line at its new place,
// the sales in the order of their first lines); a line of a kept sale joins
// its chain and its sums. False when it cannot (a key's hash that names
// another key): then the grouping is made again.
bool plegarPlano(Plano& v, size_t vistos, const Store& s, const Table& t) {
  const std::vector<Row>& rows = s.D.rows(t.Key);
  std::shared_ptr<const std::vector<const Row*>> filas = ordenVigente(s, t);
  const GruposVentas& g = v.grupos;
  const size_t n = g.lin.size();
  bool sirve = rows.size() >= vistos && filas->size() == rows.size() && n == vistos;
  // Where the new rows are in the new order: the ones of new sales, and the
  // ones that join a kept sale (with a row of that sale).
  std::vector<uint32_t> donde, dondeUnen;
  std::vector<const Row*> nuevas;
  std::vector<uint32_t> filaDeLaVenta;
  std::vector<std::pair<uint64_t, uint32_t>> claves;
  // The kept place of each table row seen: the kept rows keep their order.
  std::vector<uint32_t> antes(vistos);
  uint32_t vistas = 0;
  for (size_t p = 0; sirve && p < filas->size(); ++p) {
    const Row* r = (*filas)[p];
    const auto i = static_cast<uint32_t>(r - rows.data());
    if (i < vistos) {
      antes[i] = vistas++;
      continue;
    }
    const uint64_t h = hashClave(*r);
    if (auto it = v.claves.find(h); it != v.claves.end()) {
      sirve = claveDe(rows[it->second]) == claveDe(*r);
      dondeUnen.push_back(static_cast<uint32_t>(p));
      filaDeLaVenta.push_back(it->second);
      continue;
    }
    donde.push_back(static_cast<uint32_t>(p));
    nuevas.push_back(r);
    claves.emplace_back(h, i);
  }
  if (!sirve) return false;
  // Every new row's place, to count those before each kept line.
  std::vector<uint32_t> todas;
  std::merge(donde.begin(), donde.end(), dondeUnen.begin(), dondeUnen.end(),
             std::back_inserter(todas));
  GruposVentas gn = agruparLineas(nuevas);
  // The new place of each kept line: after the new lines before it.
  std::vector<uint32_t> lugar(n);
  for (size_t i = 0, j = 0; i < n; ++i) {
    while (j < todas.size() && todas[j] <= i + j) ++j;
    lugar[i] = static_cast<uint32_t>(i + j);
  }
  // The sales merged by the place of their first line.
  std::vector<uint32_t> deVieja(g.res.size()), deNueva(gn.res.size());
  GruposVentas out;
  out.res.reserve(g.res.size() + gn.res.size());
  for (size_t a = 0, b = 0; a < g.res.size() || b < gn.res.size();) {
    const bool vieja = b == gn.res.size() ||
                       (a < g.res.size() && lugar[g.res[a].primera] < donde[gn.res[b].primera]);
    if (vieja) {
      deVieja[a] = static_cast<uint32_t>(out.res.size());
      Resumen r = g.res[a++];
      r.primera = lugar[r.primera], r.ultima = lugar[r.ultima];
      out.res.push_back(r);
    } else {
      deNueva[b] = static_cast<uint32_t>(out.res.size());
      Resumen r = gn.res[b++];
      r.primera = donde[r.primera], r.ultima = donde[r.ultima];
      out.res.push_back(r);
    }
  }
  const size_t m = filas->size();
  out.deFila.resize(m);
  out.lin.resize(m);
  out.sig.assign(m, kFin);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t p = lugar[i];
    out.deFila[p] = deVieja[g.deFila[i]];
    out.lin[p] = g.lin[i];
    if (g.sig[i] != kFin) out.sig[p] = lugar[g.sig[i]];
  }
  for (size_t j = 0; j < donde.size(); ++j) {
    const uint32_t p = donde[j];
    out.deFila[p] = deNueva[gn.deFila[j]];
    out.lin[p] = gn.lin[j];
    if (gn.sig[j] != kFin) out.sig[p] = donde[gn.sig[j]];
  }
  // Lines of kept sales: into the chain at their place, and into the sums.
  std::vector<uint32_t> movidas;  // sales whose first line is now another
  for (size_t j = 0; j < dondeUnen.size(); ++j) {
    const uint32_t p = dondeUnen[j];
    const uint32_t k = out.deFila[lugar[antes[filaDeLaVenta[j]]]];
    Resumen& r = out.res[k];
    out.deFila[p] = k;
    out.lin[p] = lineaDe(*(*filas)[p]);
    if (p < r.primera) {
      out.sig[p] = r.primera;
      r.primera = p;
      movidas.push_back(k);
    } else {
      uint32_t q = r.primera;
      while (out.sig[q] != kFin && out.sig[q] < p) q = out.sig[q];
      out.sig[p] = out.sig[q];
      out.sig[q] = p;
    }
    r.ultima = std::max(r.ultima, p);
    ++r.cant;
    const double x = num((*filas)[p]->get("total"));
    r.todas += x;
    if (!out.lin[p].anulada || recorta(*out.lin[p].anulada).empty()) {
      r.anulada = false;
      r.vivas += x;
    }
    r.total = redondear(r.anulada ? r.todas : r.vivas, 100);
  }
  if (!movidas.empty()) {
    // A sale whose first line moved up takes its place among the sales: the
    // others are still in order, so the two lists are merged.
    std::sort(movidas.begin(), movidas.end());
    movidas.erase(std::unique(movidas.begin(), movidas.end()), movidas.end());
    std::sort(movidas.begin(), movidas.end(),
              [&](uint32_t a, uint32_t b) { return out.res[a].primera < out.res[b].primera; });
    std::vector<char> movida(out.res.size());
    for (uint32_t k : movidas) movida[k] = 1;
    std::vector<uint32_t> nuevo(out.res.size());
    std::vector<Resumen> res;
    res.reserve(out.res.size());
    size_t b = 0;
    auto poner = [&](uint32_t k) {
      nuevo[k] = static_cast<uint32_t>(res.size());
      res.push_back(out.res[k]);
    };
    for (uint32_t a = 0; a < out.res.size(); ++a) {
      if (movida[a]) continue;
      while (b < movidas.size() && out.res[movidas[b]].primera < out.res[a].primera)
        poner(movidas[b++]);
      poner(a);
    }
    while (b < movidas.size()) poner(movidas[b++]);
    out.res = std::move(res);
    for (uint32_t& x : out.deFila) x = nuevo[x];
  }
  v.grupos = std::move(out);
  v.idx.resize(m);
  for (size_t p = 0; p < m; ++p) v.idx[p] = static_cast<uint32_t>((*filas)[p] - rows.data());
  for (const auto& [h, i] : claves) v.claves.emplace(h, i);
  return true;
}

// Takes in the rows appended since v was made. When they all come before the
// base and start sales of their own, only the head is grouped again and the
// base is shared; else the head joins the base and the rows are folded in.
void plegarGrupos(GruposVentasVigentes& v, const Store& s, const Table& t) {
  const std::vector<Row>& rows = s.D.rows(t.Key);
  if (rows.size() < v.vistas) {
    v = gruposNuevos(s, t);
    return;
  }
  const Plano& b = *v.base;
  const Row* primera = b.idx.empty() ? nullptr : &rows[b.idx.front()];
  bool alFrente = true;
  for (size_t i = v.vistas; alFrente && i < rows.size(); ++i)
    alFrente = (!primera || movAntes(rows[i], *primera)) && !b.claves.count(hashClave(rows[i]));
  if (alFrente) {
    auto antes = [&rows](uint32_t x, uint32_t y) { return movAntes(rows[x], rows[y]); };
    std::vector<uint32_t> nuevas(rows.size() - v.vistas);
    std::iota(nuevas.begin(), nuevas.end(), static_cast<uint32_t>(v.vistas));
    std::stable_sort(nuevas.begin(), nuevas.end(), antes);
    std::vector<uint32_t> cab;
    cab.reserve(v.cabIdx.size() + nuevas.size());
    // on a tie the rows seen before stay first, as the stable sort leaves them
    std::merge(v.cabIdx.begin(), v.cabIdx.end(), nuevas.begin(), nuevas.end(),
               std::back_inserter(cab), antes);
    std::vector<const Row*> filas;
    filas.reserve(cab.size());
    for (uint32_t i : cab) filas.push_back(&rows[i]);
    v.cab = agruparLineas(filas);
    v.cabIdx = std::move(cab);
    v.vistas = rows.size();
    if (v.cabIdx.size() > topeCabeza(b.idx.size())) v.base = aplanar(v, rows);
    return;
  }
  const size_t vistas = v.vistas;
  std::shared_ptr<Plano> p = aplanar(v, rows);
  if (!plegarPlano(*p, vistas, s, t)) {
    v = gruposNuevos(s, t);
    return;
  }
  v.base = std::move(p);
  v.vistas = rows.size();
}

}  // namespace

VentasAgrupadas agruparVentas(const User& u, const FiltroVentas& f,
                              const std::vector<const Row*>& rows,
                              const std::vector<std::string>& palabras,
                              const std::map<std::string, double>& devueltas) {
  const GruposVentas g = agruparLineas(rows);
  return agruparCon(u, f, VistaGrupos({}, {&g, rows.data(), nullptr, nullptr, rows.size()}),
                    palabras, devueltas);
}

VentasAgrupadas agruparVentas(const Store& s, const User& u, const FiltroVentas& f,
                              const std::vector<std::string>& palabras,
                              const std::map<std::string, double>& devueltas) {
  s.mu.AssertReadHeld();
  const Table& t = *findTable(tabla::ventas);
  const std::shared_ptr<const GruposVentasVigentes> g = s.derivados.obtener<GruposVentasVigentes>(
      s.mu, "ventas:agrupadas", {t.Key}, [&s, &t] { return gruposNuevos(s, t); },
      [&s, &t](GruposVentasVigentes& v) { plegarGrupos(v, s, t); });
  const Row* tabla = s.D.rows(t.Key).data();
  const Plano& b = *g->base;
  const VistaGrupos vista({&g->cab, nullptr, g->cabIdx.data(), tabla, g->cabIdx.size()},
                          {&b.grupos, nullptr, b.idx.data(), tabla, b.idx.size()});
  return agruparCon(u, f, vista, palabras, devueltas);
}

void vistaVentas(const ListData& ld, const VentasAgrupadas& va, bool buscando, Vista& v) {
  const bool cerrado = ld.Cierre.has_value();
  for (const Head& h : va.Heads) {
    Vista& hv = v.fila("Head");
    hv.set("Label", h.Label).set("HKey", h.Key).set("Cls", h.Cls);
    hv.set("Link", ld.Link(h)).set("Flecha", ld.Flecha(h));
  }
  for (const VentaFila& s : va.Ventas) {
    Vista& f = v.fila("Venta");
    f.set("ID", s.ID).set("Nro", s.Nro).set("Fecha", s.Fecha).set("Hora", s.Hora);
    f.set("Cliente", s.Cliente).set("Medio", s.Medio).set("Usuario", s.Usuario);
    f.setInt("Cant", s.Cant).set("Total", money(s.Total)).set("Pago", s.Pago);
    f.set("Cls", s.Anulada ? "anul" : "");
    f.set("CompURL", (ld.CompURL.empty() ? std::string("/comprobante/") : ld.CompURL) + s.ID);
    if (!s.Hora.empty()) f.fila("ConHora").set("Hora", s.Hora);
    if (!s.OtraFecha.empty()) f.fila("ConOtra").set("Otra", "Va con otra fecha: " + s.OtraFecha);
    if (s.Cliente.empty())
      f.si("SinCliente");
    else
      f.fila("ConCliente").set("Cliente", s.Cliente);
    if (s.Anulada) {
      f.fila("EstAnulada").set("Motivo", s.Motivo);
    } else {
      if (!s.CambioDe.empty()) f.fila("EstCambio").set("CambioDe", s.CambioDe);
      if (s.Dev)
        f.si("EstDev");
      else if (s.Cambiada)
        f.si("EstCambiada");
      else if (s.CambioDe.empty())
        f.si("EstNada");
    }
    if (s.Cambiar) f.fila("Cambiar").set("ID", s.ID);
    if (ld.CanAnul && s.PuedeAnular && !s.Anulada)
      f.fila("Anular").set("ID", s.ID).set("Nro", s.Nro).set("FechaAn", s.OtroDia ? s.Fecha : "");
    if (s.Anulada) f.fila("PieAnulada").set("Motivo", s.Motivo);
    if (!s.Presu.empty()) {
      if (cerrado)
        f.fila("PresuTxt").set("Presu", s.Presu);
      else
        f.fila("PresuLink").set("Presu", s.Presu);
    }
    if (!s.CambioDe.empty()) {
      Vista& c = f.fila("PieCambio");
      c.set("CambioDe", s.CambioDe);
      if (!s.Trajo.empty()) c.fila("Trajo").set("Trajo", s.Trajo);
    }
    for (const ListRow& it : s.Items) {
      Vista& li = f.fila("Linea");
      li.set("Cls", it.Anulada ? "anul" : "").set("Prod", it.Prod).set("ID", it.ID);
      for (const Cell& c : it.Cells) li.fila("Celda").set("T", c.T).set("C", c.C);
      if (!it.DevTxt.empty()) li.fila("DevTxt").set("T", it.DevTxt);
      if (!it.CamTxt.empty()) li.fila("CamTxt").set("T", it.CamTxt);
      if (it.Cambiar) li.fila("CambiarL").set("ID", it.ID).set("VID", s.ID);
      if (ld.CanDevolver && it.PuedeDevolver && !it.Anulada && it.Disponible > 0) {
        Vista& d = li.fila("Devolver");
        d.set("ID", it.ID).set("Disp", fqty(it.Disponible)).set("Split", it.Split);
        d.set("Medio", s.MedioRaw).set("Cli", s.Cliente).set("Prod", it.Prod);
        d.set("Precio", fqty(it.Precio));
        if (it.Kg) d.si("Kg");
      }
    }
  }
  if (va.Ventas.empty()) {
    v.fila("SinVentas")
        .set("Txt", buscando  ? "No hay ventas que coincidan con la búsqueda o el filtro."
                    : cerrado ? "En el año cerrado no quedó ninguna venta."
                              : "Todavía no hay ventas. Tocá \"+ Nueva venta\" para cargar la "
                                "primera.");
  }
  std::string pie = "Mostrando " + std::to_string(va.Ventas.size()) + " de " +
                    std::to_string(va.Shown) + " ventas (hay " + std::to_string(va.Total) +
                    " en total";
  if (va.Shown > kTopeLista) pie += "; se muestran las primeras 300, usá el buscador";
  pie += "). Tocá una venta para ver sus productos.";
  v.set("Pie", pie);
}

void ventasPorVenta(App&, const User& u, ListData& ld, const Store& st,
                    const std::vector<std::string>& palabras,
                    const std::map<std::string, double>& devueltas) {
  FiltroVentas f{ld.Desde, ld.Hasta, ld.Ord, ld.Dir, ld.ventasExtra ? &*ld.ventasExtra : nullptr};
  VentasAgrupadas va = agruparVentas(st, u, f, palabras, devueltas);
  ld.PorVenta = true;
  ld.Heads = va.Heads;
  ld.Total = va.Total;
  ld.Shown = va.Shown;
  Vista v;
  vistaVentas(ld, va, !ld.Q.empty() || !ld.Desde.empty() || !ld.Hasta.empty(), v);
  std::string html;
  if (Status no = expandir("ventastab", v, html); !no.ok())
    html = "<p class=\"err\">Error: " + no.message() + "</p>";
  ld.VentasHtml = std::move(html);
}

void instalarVentasAgrupadas() { serviciosLista().ventasPorVenta = ventasPorVenta; }

}  // namespace tarvelo
