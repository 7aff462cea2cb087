#include "sales/venta_catalogo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "platform/random.h"
#include "sales/firma_precio.h"
#include "store/candado.h"
#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/fotos.h"
#include "store/json_writer.h"
#include "store/mas_vendidos.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/users.h"
#include "store/variantes.h"
#include "web/errores.h"
#include "web/gzip.h"
#include "web/script_version.h"

namespace tarvelo {
namespace {

constexpr size_t kTopVendidos = 16;
constexpr int kDiasVendidos = 30;

// What the entries read: the products (bags, photos, categories, prices), the
// variants and the settings (the price's margin and step).
const Derivados::Partes& partesEntradas() {
  static const Derivados::Partes p = {tabla::productos, tabla::variantes, kParteConfig};
  return p;
}

// What the catalogue proper reads: the entries' parts and the customers; not
// the movements, so a sale leaves its address as it was.
const Derivados::Partes& partesCatalogo() {
  static const Derivados::Partes p = {tabla::productos, tabla::variantes, kParteConfig,
                                      tabla::clientes};
  return p;
}

// What the stock script reads: the rows the stock starts from (products and
// variants: the entries are its keys) and the movements it is made of; sales
// and returns also make the best sellers.
const Derivados::Partes& partesStock() {
  static const Derivados::Partes p = {tabla::productos, tabla::variantes, "compras",     "ventas",
                                      "ajustes",        "aperturas",      "devoluciones"};
  return p;
}

double seisDecimales(double v) {
  if (!std::isfinite(v)) return 0;
  return std::round(v * 1e6) / 1e6;  // std::round: half away from zero
}

// The entries with costs, no stock and no signatures, and for each what its
// stock starts from (taken from the rows once per revision of the entries).
struct Entradas {
  struct Filas {
    BaseStock base;  // the product's, or the variant's
    bool variante = false;
    std::vector<BaseStock> bolsas;  // in the order of the entry's bolsas
  };
  std::vector<ProductoPagina> prods;
  std::vector<Filas> filas;  // one per entry
  std::vector<std::string> cats;
  std::string huella;  // fingerprint of the entries' names, labels and bags, in order
};

using PorNombre = std::unordered_map<std::string, std::vector<const Row*>>;

// The bags of every loose product at once (what bolsasDe gives for each), by
// the folded trimmed loose product's name.
PorNombre bolsasPorSuelto(const Data& d) {
  PorNombre out;
  for (const Row& p : d.rows(tabla::productos)) {
    std::string_view alimenta = recorta(p.get("alimenta"));
    if (!alimenta.empty() && num(p.get("contenido_kg")) > 0)
      out[clavePlegada(alimenta)].push_back(&p);
  }
  for (auto& [k, l] : out)
    std::sort(l.begin(), l.end(),
              [](const Row* x, const Row* y) { return antes(x->get("nombre"), y->get("nombre")); });
  return out;
}

// The variants of every product at once, by the folded trimmed product name,
// each list in table order then ordenVar (as variantesDe gives them).
PorNombre variantesPorProducto(const Data& d) {
  PorNombre out;
  for (const Row& v : d.rows(tabla::variantes))
    out[clavePlegada(recorta(v.get("producto")))].push_back(&v);
  for (auto& [k, l] : out)
    std::stable_sort(l.begin(), l.end(),
                     [](const Row* x, const Row* y) { return ordenVar(*x, *y); });
  return out;
}

ProductoPagina entradaProducto(const Config& c, const Row& p, const PorNombre& bolsas,
                               Entradas::Filas& filas) {
  ProductoPagina q;
  q.nombre = p.get("nombre");
  q.codigo = p.get("codigo");
  q.precio = price(c, p);
  q.costo = num(p.get("costo"));
  q.servicio = esServicio(p);
  q.rev = p.get("_rev");
  q.kg = esKg(p);
  filas.base = baseStock(p);
  if (auto it = q.kg ? bolsas.find(clavePlegada(recorta(q.nombre))) : bolsas.end();
      it != bolsas.end())
    for (const Row* b : it->second) {
      q.bolsas.push_back(
          BolsaPagina{.nombre = b->get("nombre"), .kg = num(b->get("contenido_kg"))});
      filas.bolsas.push_back(baseStock(*b));
    }
  q.foto = fotoURL(p.get("_foto"), true);
  std::string_view cat = recorta(p.get("categoria"));
  q.categoria = cat.empty() ? std::string(kSinCategoria) : std::string(cat);
  return q;
}

void ordenarCategorias(std::vector<std::string>& cats) {
  std::stable_sort(cats.begin(), cats.end(), [](const std::string& x, const std::string& y) {
    bool sx = x == kSinCategoria, sy = y == kSinCategoria;
    if (sx != sy) return sy;
    return antes(x, y);
  });
  if (cats.size() == 1) cats.clear();
}

void agregarVariantes(Entradas& e, const Data& d) {
  auto porProducto = variantesPorProducto(d);
  if (porProducto.empty()) return;
  std::unordered_map<std::string, const Row*> productos;  // first row of each folded name
  for (const Row& p : d.rows(tabla::productos))
    productos.emplace(clavePlegada(p.get("nombre")), &p);
  const size_t n = e.prods.size();
  for (size_t i = 0; i < n; ++i) {
    auto pit = productos.find(clavePlegada(e.prods[i].nombre));
    if (pit == productos.end()) continue;
    auto vit = porProducto.find(clavePlegada(recorta(e.prods[i].nombre)));
    if (vit == porProducto.end()) continue;
    for (const Row* var : vit->second) {
      ProductoPagina v = e.prods[i];
      v.codigo = var->get("codigo");
      v.etiqueta = varLabel(*var);
      v.deProducto = static_cast<int>(i) + 1;
      v.foto = fotoURL(fotoDeVariante(*var, pit->second), true);
      v.bolsas.clear();
      v.kg = false;
      v.variantes = 0;
      e.prods.push_back(std::move(v));
      e.filas.push_back(Entradas::Filas{.base = baseStockVar(*var), .variante = true});
      ++e.prods[i].variantes;
    }
  }
}

// What tells one list of entries from another for the stock script, which
// gives the stock by position: names, labels and bags, in order.
std::string huellaDe(const std::vector<ProductoPagina>& prods) {
  std::string k;
  for (const ProductoPagina& p : prods) {
    k += p.nombre;
    k += '\0';
    k += p.etiqueta;
    k += '\0';
    k += std::to_string(p.bolsas.size());
    k += '\n';
  }
  return fmt::format("{:016x}", std::hash<std::string>{}(k));
}

Entradas armarEntradas(const Data& d) {
  Entradas e;
  const auto& productos = d.rows(tabla::productos);
  const PorNombre bolsas = bolsasPorSuelto(d);
  std::vector<ProductoPagina> prods;
  std::vector<Entradas::Filas> filas(productos.size());
  prods.reserve(productos.size());
  std::unordered_set<std::string> cats;
  for (size_t i = 0; i < productos.size(); ++i) {
    prods.push_back(entradaProducto(d.Config, productos[i], bolsas, filas[i]));
    if (cats.insert(prods.back().categoria).second) e.cats.push_back(prods.back().categoria);
  }
  ordenarCategorias(e.cats);
  std::vector<size_t> orden(prods.size());
  std::iota(orden.begin(), orden.end(), 0);
  std::stable_sort(orden.begin(), orden.end(),
                   [&](size_t x, size_t y) { return antes(prods[x].nombre, prods[y].nombre); });
  e.prods.reserve(prods.size());
  e.filas.reserve(prods.size());
  for (size_t i : orden) {
    e.prods.push_back(std::move(prods[i]));
    e.filas.push_back(std::move(filas[i]));
  }
  agregarVariantes(e, d);
  e.huella = huellaDe(e.prods);
  return e;
}

// The entries in force.
std::shared_ptr<const Entradas> entradasVigentes(const Store& s) {
  return s.derivados.obtener<Entradas>(s.mu, "venta:entradas", partesEntradas(),
                                       [&s] { return armarEntradas(s.D); });
}

std::vector<std::string> firmasDe(const Entradas& e) {
  std::vector<std::string> out;
  out.reserve(e.prods.size());
  for (const ProductoPagina& p : e.prods)
    out.push_back(p.deProducto ? out[p.deProducto - 1] : firmaPrecio(p.nombre, p.precio));
  return out;
}

// The signatures of the entries in force for today: one HMAC per product per
// day or per change of the products. Guarded by its own mutex, which calls out
// to nothing that locks.
struct FirmasDelDia {
  std::mutex mu;
  std::shared_ptr<const Entradas> de;
  std::string dia;
  std::shared_ptr<const std::vector<std::string>> firmas;
};
FirmasDelDia& firmasDelDia() {
  static FirmasDelDia f;
  return f;
}

std::shared_ptr<const std::vector<std::string>> firmasVigentes(
    const std::shared_ptr<const Entradas>& e) {
  FirmasDelDia& f = firmasDelDia();
  const std::string hoy = today();
  {
    std::lock_guard<std::mutex> g(f.mu);
    if (f.de == e && f.dia == hoy) return f.firmas;
  }
  auto firmas = std::make_shared<const std::vector<std::string>>(firmasDe(*e));
  std::lock_guard<std::mutex> g(f.mu);
  f.de = e;
  f.dia = hoy;
  f.firmas = firmas;
  return firmas;
}

// The stock of an entry as the page shows it.
double stockEntrada(const Entradas::Filas& f, const Agg& a) {
  return seisDecimales(f.variante ? stockVar(a, f.base) : stock(a, f.base));
}

void llenarStock(std::vector<ProductoPagina>& prods, const Entradas& e, const Agg& a) {
  for (size_t i = 0; i < prods.size(); ++i) {
    const Entradas::Filas& f = e.filas[i];
    prods[i].stock = stockEntrada(f, a);
    for (size_t j = 0; j < f.bolsas.size(); ++j)
      prods[i].bolsas[j].stock = seisDecimales(stock(a, f.bolsas[j]));
  }
}

void llenarClientes(CatalogoVenta& c, const Data& d) {
  std::unordered_set<std::string> vistos;  // the first customer of a name decides its discount
  for (const Row& r : d.rows(tabla::clientes)) {
    const std::string& nombre = r.get("nombre");
    c.clientes.push_back(nombre);
    if (!vistos.insert(clavePlegada(nombre)).second) continue;
    double desc = num(r.get("descuento"));
    if (desc > 0 && desc <= 100 && !recorta(nombre).empty())
      c.cliDesc.emplace(minusculas(nombre), desc);
  }
  std::sort(c.clientes.begin(), c.clientes.end());
}

// The catalogue proper: the entries without stock, signed, and the customers.
CatalogoVenta catalogoDe(const Data& d, const Entradas& e, const std::vector<std::string>& firmas,
                         bool conCosto) {
  CatalogoVenta c;
  c.prods = e.prods;
  for (size_t i = 0; i < c.prods.size(); ++i) {
    c.prods[i].firma = firmas[i];
    if (!conCosto) c.prods[i].costo = 0;
  }
  c.cats = e.cats;
  c.huella = e.huella;
  llenarClientes(c, d);
  return c;
}

std::string desdeVendidos() { return sumarDias(today(), -kDiasVendidos); }

void escribirProd(JsonWriter& w, const ProductoPagina& p) {
  w.beginObject();
  w.member("n", p.nombre);
  w.member("c", p.codigo);
  w.memberNum("p", p.precio);
  w.memberNum("co", p.costo);
  w.member("fi", p.firma);
  w.memberBool("sv", p.servicio);
  w.member("v", p.rev);
  if (p.kg) w.memberBool("k", true);
  if (!p.bolsas.empty()) {
    w.key("b");
    w.beginArray();
    for (const auto& b : p.bolsas) {
      w.beginObject();
      w.member("n", b.nombre);
      w.memberNum("kg", b.kg);
      w.endObject();
    }
    w.endArray();
  }
  if (!p.foto.empty()) w.member("f", p.foto);
  if (!p.categoria.empty()) w.member("ca", p.categoria);
  if (p.variantes) w.memberInt("nv", p.variantes);
  if (p.deProducto) w.memberInt("vp", p.deProducto);
  if (!p.etiqueta.empty()) w.member("vl", p.etiqueta);
  w.endObject();
}

// Adds the customers' datalist where the script stands and the catalogue's
// members to the page's data element, before the page's own script reads it.
constexpr std::string_view kAntes =
    "(function(C){var D=document,s=D.currentScript,l=D.createElement('datalist');l.id='dl-cli';"
    "C.cli.forEach(function(v){var o=D.createElement('option');o.value=v;l.appendChild(o);});"
    "s.parentNode.insertBefore(l,s);var e=D.getElementById('venta-datos'),V;if(!e)return;"
    "try{V=JSON.parse(e.textContent);}catch(x){return;}"
    "Object.keys(C.datos).forEach(function(k){V[k]=C.datos[k];});"
    "e.textContent=JSON.stringify(V);})(";
// Gives each entry of the page's data element its stock, in order, adds Top
// and marks the stock as come (ConStock), when the entries there are the ones
// the stock was made for (their fingerprint E): else, a catalogue of another
// revision or none, the page offers nothing and asks for a reload.
constexpr std::string_view kAntesStock =
    "(function(C){var e=document.getElementById('venta-datos'),V;if(!e||!Array.isArray(C.S))return;"
    "try{V=JSON.parse(e.textContent);}catch(x){return;}"
    "if(!Array.isArray(V.Prods)||V.E!==C.E||V.Prods.length!==C.S.length)return;"
    "V.Prods.forEach(function(p,i){var x=C.S[i],b=p.b||[];"
    "if(Array.isArray(x)){p.s=+x[0]||0;b.forEach(function(y,j){y.s=+x[j+1]||0;});}"
    "else{p.s=+x||0;b.forEach(function(y){y.s=0;});}});"
    "V.Top=C.Top;V.ConStock=true;e.textContent=JSON.stringify(V);})(";

// The stock script of the entries prods (of fingerprint h): stockDe(i) is entry
// i's stock, bolsaDe(i, j) that of its j-th bag, both already rounded.
template <class S, class B>
std::string scriptStockDe(const std::vector<ProductoPagina>& prods, std::string_view h, S stockDe,
                          B bolsaDe, const std::vector<std::string>& top) {
  std::string json;
  json.reserve(prods.size() * 6 + 256);
  JsonWriter w(json, /*indent=*/false);
  w.beginObject();
  w.member("E", h);
  w.key("S");
  w.beginArray();
  for (size_t i = 0; i < prods.size(); ++i) {
    const ProductoPagina& p = prods[i];
    if (p.bolsas.empty()) {
      w.number(stockDe(i));
      continue;
    }
    w.beginArray();
    w.number(stockDe(i));
    for (size_t j = 0; j < p.bolsas.size(); ++j) w.number(bolsaDe(i, j));
    w.endArray();
  }
  w.endArray();
  w.stringList("Top", top);
  w.endObject();
  if (!w.error().empty()) json = "{}";
  return llamadaConJson(kAntesStock, json);
}

// A process's catalogue addresses are its own: a restart draws a new key for
// the signatures.
const std::string& semillaProceso() {
  static const std::string s = platform::randomBytes(8);
  return s;
}

// The last script of each form (with and without costs); guarded by its own
// mutex, which calls out to nothing that locks.
struct Scripts {
  std::mutex mu;
  std::shared_ptr<const CatalogoScript> de[2];
};
Scripts& scripts() {
  static Scripts s;
  return s;
}

// The last stock script (it has one form); guarded by its own mutex, which
// calls out to nothing that locks.
struct UltimoStock {
  std::mutex mu;
  std::shared_ptr<const CatalogoScript> de;
};
UltimoStock& ultimoStock() {
  static UltimoStock s;
  return s;
}

// The etag of the parts partes in force, with the day, this process and form.
std::string etagDe(const Store& s, const Derivados::Partes& partes, std::string_view forma) {
  std::string k = semillaProceso();
  k += fmt::format("|{}|{}|{}", static_cast<const void*>(&s), today(), forma);
  for (std::string_view p : partes) {
    const Derivados::Marca m = s.derivados.marca(p);
    k += fmt::format("|{}.{}", m.todo, m.parte);
  }
  return fmt::format("{:016x}", std::hash<std::string>{}(k));
}

std::vector<std::string> nombresTop(const std::vector<TopP>& top) {
  std::vector<std::string> out;
  out.reserve(top.size());
  for (const TopP& t : top) out.push_back(t.N);
  return out;
}

// Who may ask for either script.
bool puedeVender(const User& u) {
  return can(u.Rol, "ventas", accion::add) || can(u.Rol, "presupuestos", accion::add);
}

}  // namespace

CatalogoVenta catalogoVenta(const Data& d, const Agg& a, bool conCosto) {
  const Entradas e = armarEntradas(d);
  CatalogoVenta c = catalogoDe(d, e, firmasDe(e), conCosto);
  llenarStock(c.prods, e, a);
  c.top = nombresTop(masVendidos(d, desdeVendidos(), kTopVendidos));
  return c;
}

CatalogoVenta catalogoVenta(const Store& s, bool conCosto) {
  const auto e = entradasVigentes(s);
  CatalogoVenta c = catalogoDe(s.D, *e, *firmasVigentes(e), conCosto);
  llenarStock(c.prods, *e, *aggVigente(s));
  c.top = nombresTop(masVendidos(s, desdeVendidos(), kTopVendidos));
  return c;
}

std::string scriptCatalogo(const CatalogoVenta& c) {
  std::string json;
  JsonWriter w(json, /*indent=*/false);
  w.beginObject();
  w.stringList("cli", c.clientes);
  w.key("datos");
  w.beginObject();
  w.member("E", c.huella);
  w.key("Prods");
  w.beginArray();
  for (const auto& p : c.prods) escribirProd(w, p);
  w.endArray();
  w.key("CliDesc");
  w.beginObject();
  for (const auto& [k, d] : c.cliDesc) w.memberNum(k, d);
  w.endObject();
  w.endObject();
  w.endObject();
  if (!w.error().empty()) json = R"({"cli":[],"datos":{}})";
  return llamadaConJson(kAntes, json);
}

std::string scriptStock(const CatalogoVenta& c) {
  return scriptStockDe(
      c.prods, c.huella, [&](size_t i) { return c.prods[i].stock; },
      [&](size_t i, size_t j) { return c.prods[i].bolsas[j].stock; }, c.top);
}

std::string etagCatalogo(const Store& s, bool conCosto) {
  return etagDe(s, partesCatalogo(), conCosto ? "1" : "0");
}

std::shared_ptr<const CatalogoScript> catalogoVigente(const Store& s, bool conCosto) {
  Scripts& sc = scripts();
  const std::string etag = etagCatalogo(s, conCosto);
  {
    std::lock_guard<std::mutex> g(sc.mu);
    if (sc.de[conCosto] && sc.de[conCosto]->etag == etag) return sc.de[conCosto];
  }
  auto nuevo = std::make_shared<CatalogoScript>();
  nuevo->etag = etag;
  const auto e = entradasVigentes(s);
  nuevo->js = scriptCatalogo(catalogoDe(s.D, *e, *firmasVigentes(e), conCosto));
  nuevo->gz = gzipDe(nuevo->js);
  std::lock_guard<std::mutex> g(sc.mu);
  sc.de[conCosto] = nuevo;
  return nuevo;
}

std::string direccionCatalogo(const Store& s, bool conCosto) {
  return "/venta/catalogo/" + etagCatalogo(s, conCosto) + ".js";
}

std::string etagStock(const Store& s) { return etagDe(s, partesStock(), "s"); }

std::shared_ptr<const CatalogoScript> stockVigente(const Store& s) {
  UltimoStock& sk = ultimoStock();
  const std::string etag = etagStock(s);
  {
    std::lock_guard<std::mutex> g(sk.mu);
    if (sk.de && sk.de->etag == etag) return sk.de;
  }
  auto nuevo = std::make_shared<CatalogoScript>();
  nuevo->etag = etag;
  const auto e = entradasVigentes(s);
  const auto a = aggVigente(s);
  const auto& filas = e->filas;
  nuevo->js = scriptStockDe(
      e->prods, e->huella, [&](size_t i) { return stockEntrada(filas[i], *a); },
      [&](size_t i, size_t j) { return seisDecimales(stock(*a, filas[i].bolsas[j])); },
      nombresTop(masVendidos(s, desdeVendidos(), kTopVendidos)));
  nuevo->gz = gzipDe(nuevo->js);
  std::lock_guard<std::mutex> g(sk.mu);
  sk.de = nuevo;
  return nuevo;
}

std::string direccionStock(const Store& s) { return "/venta/stock/" + etagStock(s) + ".js"; }

ResumenCatalogo resumenCatalogo(const Store& s) {
  const auto e = entradasVigentes(s);
  return ResumenCatalogo{.cats = e->cats, .vacio = e->prods.empty()};
}

ResumenCatalogo resumenCatalogo(const Data& d) {
  // As armarEntradas finds them, without the entries: a variant comes only
  // with its product.
  ResumenCatalogo r;
  std::unordered_set<std::string> vistas;
  for (const Row& p : d.rows(tabla::productos)) {
    std::string_view cat = recorta(p.get("categoria"));
    std::string c = cat.empty() ? std::string(kSinCategoria) : std::string(cat);
    if (vistas.insert(c).second) r.cats.push_back(std::move(c));
  }
  ordenarCategorias(r.cats);
  r.vacio = d.rows(tabla::productos).empty();
  return r;
}

void catalogoGet(App& a, Respuesta& w, Pedido& p, const User& u) {
  if (!puedeVender(u)) return sinPermiso(a, w, p, &u);
  const bool conCosto = !rolSinCostos(u.Rol);
  std::shared_ptr<const CatalogoScript> c;
  std::string actual;
  {
    LecturaGuard g(a.s.mu);
    actual = etagCatalogo(a.s, conCosto);
    if (!scriptAlDia(p, actual)) c = catalogoVigente(a.s, conCosto);
  }
  enviarScript(w, p, actual, c ? &c->js : nullptr, c ? &c->gz : nullptr);
}

void stockGet(App& a, Respuesta& w, Pedido& p, const User& u) {
  if (!puedeVender(u)) return sinPermiso(a, w, p, &u);
  std::shared_ptr<const CatalogoScript> c;
  std::string actual;
  {
    LecturaGuard g(a.s.mu);
    actual = etagStock(a.s);
    if (!scriptAlDia(p, actual)) c = stockVigente(a.s);
  }
  enviarScript(w, p, actual, c ? &c->js : nullptr, c ? &c->gz : nullptr);
}

}  // namespace tarvelo
