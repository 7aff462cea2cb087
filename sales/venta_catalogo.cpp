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

// What the whole catalogue reads: the entries' parts, the movements the stock
// is made of (sales and returns also make the best sellers) and the customers.
const Derivados::Partes& partesCatalogo() {
  static const Derivados::Partes p = {tabla::productos, tabla::variantes, kParteConfig,
                                      "compras",        "ventas",         "ajustes",
                                      "aperturas",      "devoluciones",   tabla::clientes};
  return p;
}

double seisDecimales(double v) {
  if (!std::isfinite(v)) return 0;
  return std::round(v * 1e6) / 1e6;  // std::round: half away from zero
}

// The entries with costs, no stock and no signatures, and for each the rows
// its stock comes from.
struct Entradas {
  struct Filas {
    const Row* fila = nullptr;  // the product's row, or the variant's
    bool variante = false;
    std::vector<const Row*> bolsas;  // in the order of the entry's bolsas
  };
  std::vector<ProductoPagina> prods;
  std::vector<Filas> filas;  // one per entry
  std::vector<std::string> cats;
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
  filas.fila = &p;
  if (auto it = q.kg ? bolsas.find(clavePlegada(recorta(q.nombre))) : bolsas.end();
      it != bolsas.end())
    for (const Row* b : it->second) {
      q.bolsas.push_back(
          BolsaPagina{.nombre = b->get("nombre"), .kg = num(b->get("contenido_kg"))});
      filas.bolsas.push_back(b);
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
      e.filas.push_back(Entradas::Filas{.fila = var, .variante = true});
      ++e.prods[i].variantes;
    }
  }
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
    prods.push_back(entradaProducto(d.config, productos[i], bolsas, filas[i]));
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
  return e;
}

// The entries in force (they point into the document: valid under the lock
// they were obtained under).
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

void llenarStock(std::vector<ProductoPagina>& prods, const Entradas& e, const Agg& a) {
  for (size_t i = 0; i < prods.size(); ++i) {
    const Entradas::Filas& f = e.filas[i];
    prods[i].stock = seisDecimales(f.variante ? stockVar(a, *f.fila) : stock(a, *f.fila));
    for (size_t j = 0; j < f.bolsas.size(); ++j)
      prods[i].bolsas[j].stock = seisDecimales(stock(a, *f.bolsas[j]));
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

CatalogoVenta catalogoDe(const Data& d, const Entradas& e, const std::vector<std::string>& firmas,
                         const Agg& a, const std::vector<TopP>& top, bool conCosto) {
  CatalogoVenta c;
  c.prods = e.prods;
  for (size_t i = 0; i < c.prods.size(); ++i) {
    c.prods[i].firma = firmas[i];
    if (!conCosto) c.prods[i].costo = 0;
  }
  llenarStock(c.prods, e, a);
  c.cats = e.cats;
  for (const TopP& t : top) c.top.push_back(t.N);
  llenarClientes(c, d);
  return c;
}

std::string desdeVendidos() { return sumarDias(today(), -kDiasVendidos); }

void escribirProd(JsonWriter& w, const ProductoPagina& p) {
  w.beginObject();
  w.member("n", p.nombre);
  w.member("c", p.codigo);
  w.memberNum("p", p.precio);
  w.memberNum("s", p.stock);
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
      w.memberNum("s", b.stock);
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
constexpr std::string_view kDespues = ");\n";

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

}  // namespace

CatalogoVenta catalogoVenta(const Data& d, const Agg& a, bool conCosto) {
  const Entradas e = armarEntradas(d);
  return catalogoDe(d, e, firmasDe(e), a, masVendidos(d, desdeVendidos(), kTopVendidos), conCosto);
}

CatalogoVenta catalogoVenta(const Store& s, bool conCosto) {
  const auto e = entradasVigentes(s);
  const auto firmas = firmasVigentes(e);
  return catalogoDe(s.D, *e, *firmas, *aggVigente(s), masVendidos(s, desdeVendidos(), kTopVendidos),
                    conCosto);
}

std::string scriptCatalogo(const CatalogoVenta& c) {
  std::string json;
  JsonWriter w(json, /*indent=*/false);
  w.beginObject();
  w.stringList("cli", c.clientes);
  w.key("datos");
  w.beginObject();
  w.key("Prods");
  w.beginArray();
  for (const auto& p : c.prods) escribirProd(w, p);
  w.endArray();
  w.stringList("Top", c.top);
  w.key("CliDesc");
  w.beginObject();
  for (const auto& [k, d] : c.cliDesc) w.memberNum(k, d);
  w.endObject();
  w.endObject();
  w.endObject();
  if (!w.error().empty()) json = R"({"cli":[],"datos":{}})";
  std::string js;
  js.reserve(kAntes.size() + json.size() + kDespues.size());
  js.append(kAntes).append(json).append(kDespues);
  return js;
}

std::string etagCatalogo(const Store& s, bool conCosto) {
  std::string k = semillaProceso();
  k += fmt::format("|{}|{}|{}", static_cast<const void*>(&s), today(), conCosto ? 1 : 0);
  for (std::string_view p : partesCatalogo()) {
    const Derivados::Marca m = s.derivados.marca(p);
    k += fmt::format("|{}.{}", m.todo, m.parte);
  }
  return fmt::format("{:016x}", std::hash<std::string>{}(k));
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
  nuevo->js = scriptCatalogo(catalogoVenta(s, conCosto));
  nuevo->gz = gzipDe(nuevo->js);
  std::lock_guard<std::mutex> g(sc.mu);
  sc.de[conCosto] = nuevo;
  return nuevo;
}

std::string direccionCatalogo(const Store& s, bool conCosto) {
  return "/venta/catalogo/" + etagCatalogo(s, conCosto) + ".js";
}

ResumenCatalogo resumenCatalogo(const Store& s) {
  const auto e = entradasVigentes(s);
  return ResumenCatalogo{.cats = e->cats, .vacio = e->prods.empty()};
}

ResumenCatalogo resumenCatalogo(const Data& d) {
  Entradas e = armarEntradas(d);
  return ResumenCatalogo{.cats = std::move(e.cats), .vacio = e.prods.empty()};
}

void catalogoGet(App& a, Respuesta& w, Pedido& p, const User& u) {
  if (!can(u.Rol, "ventas", accion::add) && !can(u.Rol, "presupuestos", accion::add))
    return sinPermiso(a, w, p, &u);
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

}  // namespace tarvelo
