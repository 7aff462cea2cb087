/*
 * Builds a whole shop document in memory from a few word lists and a seeded random generator,
 * scaled by the counts it is given. Products, customers and suppliers come first, because sales,
 * the other movements and quotes refer to them by name; returns then draw from the finished sales,
 * and bag openings from the products. Values pass through the store's own number texts before they
 * are multiplied, so the totals agree with the figures the rows show. One id counter runs through
 * all the rows, and a last pass fills in the fields left out. The order of the random draws is
 * part of the result: adding, removing or moving one changes what is generated after it.
 */
#include "bench/bigshop.h"

#include <fmt/format.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "store/formats.h"
#include "store/registry.h"

namespace tarvelo::bench {
namespace {

// The three lists that follow combine into product names: 30 bases, 8 brands and 10 sizes give
// 2,400 different ones. Changing a length changes which name each product number gets.
const std::vector<std::string> kBases = {
    "Almendras peladas", "Nueces mariposa",  "Maní tostado",
    "Pasas de uva",      "Azúcar mascabo",   "Yerba mate",
    "Café molido",       "Té verde",         "Harina de garbanzo",
    "Avena arrollada",   "Quinoa blanca",    "Lentejas",
    "Aceite de oliva",   "Miel de campo",    "Jabón blanco",
    "Limpiador cítrico", "Castañas de cajú", "Semillas de chía",
    "Galletas de arroz", "Mix energético",   "Dulce de leche",
    "Garbanzos",         "Porotos negros",   "Pimentón dulce",
    "Orégano",           "Canela en rama",   "Jugo de limón",
    "Salsa de tomate",   "Fideos de sémola", "Arroz yamaní"};
const std::vector<std::string> kMarcas = {"La Espiga", "Don Ñato", "El Molino",  "Campo Alegre",
                                          "Ñandú",     "San José", "Los Álamos", "Granja Núñez"};
const std::vector<std::string> kTamanos = {"100 g", "250 g",  "500 g", "1 kg", "2 kg",
                                           "5 kg",  "500 ml", "1 l",   "x 12", "suelto"};
const std::vector<std::string> kCategorias = {"Frutos secos", "Aceites", "Almacén",  "Cereales",
                                              "Snacks",       "Bebidas", "Limpieza", "Otros"};
const std::vector<std::string> kNombres = {
    "María José", "Sebastián", "Lucía",  "Martín", "Sofía",     "Joaquín", "Valentina", "Tomás",
    "Agustina",   "Nicolás",   "Camila", "Matías", "Florencia", "Ramón",   "Inés",      "Germán"};
const std::vector<std::string> kApellidos = {
    "Gómez",   "Núñez",  "Pérez",     "Fernández", "Rodríguez", "López", "Martínez", "González",
    "Sánchez", "Ibáñez", "Domínguez", "Álvarez",   "Suárez",    "Muñoz", "Giménez",  "Benítez"};
// The sales loop compares against the text "Cuenta corriente" to decide that a customer is needed,
// so that entry must keep its spelling there and here.
const std::vector<std::string> kMedios = {"Efectivo",           "Transferencia",
                                          "Mercado Pago",       "Tarjeta de débito",
                                          "Tarjeta de crédito", "Cuenta corriente"};
const std::vector<std::string> kUsuarios = {"admin", "caja1", "caja2", "vendedora", "deposito"};

// Source of all the random choices. The engine's number sequence for a seed is fixed by the C++
// standard, but the distributions' results are not, so the same seed can give another document
// under another standard library.
class Gen {
 public:
  explicit Gen(uint32_t seed) : rng_(seed) {}
  // The bounds are inclusive, hence n - 1; n must be at least 1, since 0 - 1 would wrap to the
  // largest size_t.
  size_t idx(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
  double real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  // Uses up one draw whatever the outcome, so changing a probability keeps this call's place in
  // the sequence, though a branch that draws more can still shift what follows.
  bool chance(double p) { return real(0, 1) < p; }
  // Returns a reference into the list, valid as long as the list lives and isn't reallocated.
  template <class V>
  const auto& de(const V& v) {
    return v[idx(v.size())];
  }

 private:
  std::mt19937 rng_;
};

// Machine number texts as the store writes them: money to the cent, quantities
// of up to three decimals.
std::string plata(double v) { return fstr(v); }
// Rounds before formatting: 1.23456 becomes 1235 thousandths, then 1.235.
std::string cant(double v) { return fqty(std::round(v * 1000) / 1000); }

// A date of 2023-2024 as YYYY-MM-DD; day 0 is 2023-01-01.
std::string fecha(int dia) {
  // Takes off whole years, then whole months. Day 424 loses the 365 of 2023 and leaves 59; January
  // takes 31, and the 28 left falls inside the 29 days of February 2024, giving 2024-02-29.
  static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 2023;
  for (;;) {
    const int len = (year % 4 == 0) ? 366 : 365;
    if (dia < len) break;
    dia -= len;
    ++year;
  }
  int m = 0;
  for (;; ++m) {
    int len = mdays[m] + ((m == 1 && year % 4 == 0) ? 1 : 0);
    if (dia < len) break;
    dia -= len;
  }
  return fmt::format("{:04d}-{:02d}-{:02d}", year, m + 1, dia + 1);
}

// Puts a random time from 09:00:00 to 20:59:59 after the date. Rows of one day get unrelated
// times, so a table in date order is not in order by this text within a day.
std::string momento(const std::string& f, Gen& g) {
  return fmt::format("{} {:02d}:{:02d}:{:02d}", f, g.entre(9, 20), g.entre(0, 59), g.entre(0, 59));
}

// A CUIT whose check digit is right (numbers whose digit would be 10 are drawn again).
std::string cuit(Gen& g) {
  // One weight per digit of the two-digit prefix and the eight-digit number; the drawn range keeps
  // that number at eight digits.
  static constexpr int kPesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  for (;;) {
    const std::string d =
        fmt::format("{}{:08d}", g.chance(0.5) ? "20" : "30", g.entre(10000000, 45000000));
    int sum = 0;
    for (int i = 0; i < 10; ++i) sum += (d[i] - '0') * kPesos[i];
    // For 20-12345678 the weighted sum is 148, which leaves 5 over 11, so the digit is 6. A
    // remainder of 0 gives 11, written as 0.
    int c = 11 - sum % 11;
    if (c == 11) c = 0;
    if (c == 10) continue;
    return d.substr(0, 2) + "-" + d.substr(2, 8) + "-" + std::to_string(c);
  }
}

// What later tables need of a product, kept beside its stored row so they needn't read it back.
// The cost stays as text, so a sale line copies exactly what the product shows.
struct Producto {
  std::string nombre;
  std::string costo;  // as stored
  bool kilo;
};

// A quantity of the product: whole units, or kilos with up to three decimals.
std::string cantidadDe(const Producto& p, Gen& g, int hasta) {
  // Both branches give more than zero, which the returns rely on when they divide a line's total
  // by its quantity.
  return p.kilo ? cant(g.real(0.1, hasta)) : std::to_string(g.entre(1, hasta));
}

}  // namespace

Data bigShop(const TamanoTienda& t) {
  // A fixed seed: the same sizes give the same document in each run of one build, so timings can
  // be compared.
  Gen g(20240305);
  Data d;
  d.Version = Data::kVersion;
  d.Config.negocio = "Dietética La Espiga";
  d.Config.rev = 37;
  d.Config.empresa.Razon = "La Espiga S.R.L.";
  d.Config.empresa.CUIT = "30-71234567-8";
  d.Config.empresa.IVA = "Monotributista";
  d.Config.empresa.Domicilio = "Av. Belgrano 1234, San Miguel de Tucumán";
  d.Config.sub_cat["Frutos secos"] = {"Almendras", "Nueces", "Maní"};
  int64_t seq = 0;
  // One counter for rows of all tables and for the change log, so no id repeats between them. The
  // first one given is "1".
  auto nextId = [&] { return std::to_string(++seq); };

  // Products.
  std::vector<Producto> prods;
  // This reference is read again when bags are opened, after other tables have been added, so
  // adding a table must not move the rows of this one.
  auto& productos = d.rowsMut("productos");
  productos.reserve(t.productos);
  for (size_t i = 0; i < t.productos; ++i) {
    Producto p;
    // The base changes fastest, then the brand, then the size. Product 31 takes base 1, brand 1
    // and size 0: "Nueces mariposa Don Ñato 100 g".
    p.nombre = fmt::format("{} {} {}", kBases[i % kBases.size()],
                           kMarcas[(i / kBases.size()) % kMarcas.size()],
                           kTamanos[(i / (kBases.size() * kMarcas.size())) % kTamanos.size()]);
    // From product 2,400 on the combinations repeat, so the index is added. Names must differ
    // because the other tables identify a product by name.
    if (i >= kBases.size() * kMarcas.size() * kTamanos.size()) p.nombre += fmt::format(" #{}", i);
    p.costo = plata(g.real(150, 25000));
    p.kilo = g.chance(0.2);
    Row r;
    r.set("id", nextId());
    r.set("_rev", std::to_string(g.entre(1, 6)));
    r.set("codigo", fmt::format("P-{:04d}", i + 1));
    r.set("nombre", p.nombre);
    r.set("tipo", "Producto");
    r.set("categoria", g.de(kCategorias));
    r.set("subcategoria", "");
    r.set("unidad", p.kilo ? "Kilo" : "Unidad");
    r.set("costo", p.costo);
    r.set("margen", g.chance(0.3) ? std::to_string(g.entre(25, 80)) : "");
    r.set("precio_manual", "");
    r.set("stock_inicial", std::to_string(g.entre(0, 200)));
    // Every 25th product sold by the unit is a closed bag of one sold by the kilo.
    if (!p.kilo && i % 25 == 7 && i > 0) {
      // Walks back from i - 1 to 0 and takes the nearest earlier product sold by the kilo; prods
      // holds exactly the products before this one. Testing before decrementing lets the unsigned
      // index reach 0 without wrapping. If there is none, the row stays an ordinary product.
      for (size_t k = i; k-- > 0;)
        if (prods[k].kilo) {
          r.set("alimenta", prods[k].nombre);
          r.set("contenido_kg", g.chance(0.5) ? "10" : "25");
          break;
        }
    }
    r.set("stock_minimo", g.chance(0.4) ? std::to_string(g.entre(2, 20)) : "");
    // Days 400 to 900 run from 2024-02-05 to 2025-06-19, so some expiry dates fall after the last
    // sale.
    r.set("vence", g.chance(0.2) ? fecha(g.entre(400, 900)) : "");
    productos.push_back(std::move(r));
    prods.push_back(std::move(p));
  }

  // Customers and suppliers.
  std::vector<std::string> clientes;
  auto& cli = d.rowsMut("clientes");
  for (size_t i = 0; i < t.clientes; ++i) {
    // The trailing number keeps names unique where first name and surname repeat; sales,
    // collections and quotes point to customers by this text.
    std::string n = fmt::format("{} {} {}", g.de(kNombres), g.de(kApellidos), i + 1);
    Row r;
    r.set("id", nextId());
    r.set("_rev", "1");
    r.set("nombre", n);
    r.set("tipo", "Persona humana");
    r.set("cuit", g.chance(0.3) ? cuit(g) : "");
    r.set("iva", "Consumidor final");
    r.set("telefono", fmt::format("381 4{:06d}", g.entre(0, 999999)));
    r.set("whatsapp", fmt::format("549381{:07d}", g.entre(0, 9999999)));
    r.set("email", g.chance(0.4) ? fmt::format("cliente{}@correo.com.ar", i) : "");
    r.set("direccion", fmt::format("Calle {} {}", g.de(kApellidos), g.entre(100, 3000)));
    r.set("saldo_inicial", g.chance(0.1) ? plata(g.real(0, 50000)) : "");
    r.set("notas", g.chance(0.1) ? "Paga los viernes. Prefiere transferencia." : "");
    cli.push_back(std::move(r));
    clientes.push_back(std::move(n));
  }
  std::vector<std::string> proveedores;
  auto& prov = d.rowsMut("proveedores");
  for (size_t i = 0; i < t.proveedores; ++i) {
    std::string n = fmt::format("Distribuidora {} {}", g.de(kApellidos), i + 1);
    Row r;
    r.set("id", nextId());
    r.set("_rev", "1");
    r.set("nombre", n);
    r.set("razon_social", n + " S.A.");
    r.set("cuit", cuit(g));
    r.set("rubro", g.de(kCategorias));
    r.set("contacto", g.de(kNombres));
    r.set("telefono", fmt::format("381 4{:06d}", g.entre(0, 999999)));
    // A quarter of the suppliers have no term; the rest get 15, 30, 45 or 60 days.
    r.set("plazo", g.chance(0.25) ? "" : std::to_string(g.entre(1, 4) * 15));
    prov.push_back(std::move(r));
    proveedores.push_back(std::move(n));
  }

  // 365 days of 2023 plus 366 of 2024, so the last day index is 730.
  const int dias = 731;
  // Sales: grouped into tickets of 1 to 5 lines, dates in order.
  auto& ventas = d.rowsMut("ventas");
  ventas.reserve(t.ventas);
  int64_t nro = 0;
  while (ventas.size() < t.ventas) {
    // The day follows from the lines written so far, which keeps dates in order and spreads them
    // over both years. With 150,000 lines wanted and 75,000 written it is 365, that is 2024-01-01.
    // The size is below the target here, so the day stays under 731.
    const int dia = static_cast<int>(ventas.size() * dias / t.ventas);
    const std::string f = fecha(dia);
    const std::string cuando = momento(f, g);
    const std::string grupo = fmt::format("{:06d}", ++nro);
    // The last ticket is cut to the room left, so the table ends with exactly the number of lines
    // asked for.
    const size_t lineas =
        std::min<size_t>(static_cast<size_t>(g.entre(1, 5)), t.ventas - ventas.size());
    const bool dividido = g.chance(0.05);
    const std::string medio = dividido ? "Dividido" : g.de(kMedios);
    // A sale on account needs someone to owe it, so it gets a customer; about 15% of the others do
    // too. The short circuit skips the chance draw for sales on account.
    const std::string cliente =
        (medio == "Cuenta corriente" || g.chance(0.15)) ? g.de(clientes) : "";
    const std::string usuario = g.de(kUsuarios);
    const bool anulada = g.chance(0.01);
    std::string split;
    if (dividido) {
      // The doubled braces are fmt's escape for literal ones, so the text is a JSON list of two
      // payments. It is built once per ticket and stored on each of its lines.
      split = fmt::format(
          R"([{{"medio":"Efectivo","monto":{},"paga_con":{}}},{{"medio":"Mercado Pago","monto":{}}}])",
          plata(g.real(500, 5000)), g.entre(1, 5) * 1000, plata(g.real(500, 5000)));
    }
    for (size_t l = 0; l < lineas; ++l) {
      const Producto& p = g.de(prods);
      const std::string qt = cantidadDe(p, g, p.kilo ? 3 : 6);
      // Reads the numbers back from the stored texts, so the total comes from the rounded figures
      // in the row and not from the raw draws.
      const double q = num(qt), costo = num(p.costo);
      // Price is cost plus 40%, raised to the next hundred: 1234.56 gives 1728.38 and then 1800.
      // Two units at 10% off total 3240, and the profit is 3240 - 2469.12 = 770.88.
      const double precio = std::ceil(costo * 1.4 / 100) * 100;
      const double desc = g.chance(0.1) ? 10 : 0;
      const double total = precio * q * (1 - desc / 100);
      Row r;
      r.set("id", nextId());
      r.set("_rev", "1");
      r.set("fecha", f);
      r.set("nro", grupo);
      r.set("grupo", grupo);
      r.set("producto", p.nombre);
      r.set("variante", "");
      r.set("cantidad", qt);
      if (p.kilo) r.set("unidad", "kg");
      r.set("precio_unit", plata(precio));
      r.set("costo_unit", p.costo);
      r.set("descuento", desc > 0 ? "10" : "");
      // As the sale's validation computes them.
      r.set("total", fstr(total));
      r.set("ganancia", fstr(total - costo * q));
      r.set("medio", medio);
      r.set("cliente", cliente);
      r.set("nota", g.chance(0.03) ? "Pedido por WhatsApp, retira mañana" : "");
      r.set("usuario", usuario);
      r.set("cargado_en", cuando);
      if (dividido) r.set("_split", split);
      // Drawn once per ticket, so its lines are voided together. They stay in the table, and the
      // returns further on have to pass over them.
      if (anulada) {
        r.set("anulada", f);
        r.set("motivo_anula", "Error de carga");
        r.set("anulada_por", "admin");
      }
      ventas.push_back(std::move(r));
    }
  }
  // The next sale's number is past every sale's, as the counter leaves it.
  d.Config.comp_sig = nro + 1;

  // Other movements, in proportions a shop shows.
  struct Parte {
    // A table and its share of the other movements asked for. Returns read the sales and openings
    // read the products, so both must be filled before this loop.
    const char* tabla;
    double peso;
  } partes[] = {{"compras", 0.35}, {"cobros", 0.15},       {"pagos", 0.08},    {"gastos", 0.17},
                {"ajustes", 0.08}, {"devoluciones", 0.05}, {"aperturas", 0.04}};
  for (const auto& parte : partes) {
    // Asking for 1,000 movements gives 350 purchases and 150 collections. The shares add up to
    // 0.92, so the tables together hold a little less than the number asked for.
    const size_t n =
        static_cast<size_t>(std::llround(parte.peso * static_cast<double>(t.otrosMovimientos)));
    auto& rows = d.rowsMut(parte.tabla);
    rows.reserve(n);
    const std::string tabla = parte.tabla;
    for (size_t i = 0; i < n; ++i) {
      // Spreads the rows evenly and in date order: row 1,750 of 3,500 falls on day 365,
      // 2024-01-01.
      const std::string f = fecha(static_cast<int>(i * dias / std::max<size_t>(n, 1)));
      Row r;
      r.set("id", nextId());
      r.set("_rev", "1");
      r.set("fecha", f);
      r.set("usuario", g.de(kUsuarios));
      r.set("cargado_en", momento(f, g));
      // Drawn for each row, even in the tables that don't use a product. Moving it into the
      // branches that do would change all the values drawn afterwards.
      const Producto& p = g.de(prods);
      const double costo = num(p.costo);
      if (tabla == "compras") {
        r.set("nro", fmt::format("{:06d}", i + 1));
        r.set("proveedor", g.de(proveedores));
        r.set("producto", p.nombre);
        r.set("variante", "");
        const std::string qt = cantidadDe(p, g, 60);
        // The purchase cost varies up to 10% either way from the product's. It is turned into text
        // first and the total is worked out from that text, so the row adds up.
        const std::string cu = plata(costo * g.real(0.9, 1.1));
        r.set("cantidad", qt);
        if (p.kilo) r.set("unidad", "kg");
        r.set("costo_unit", cu);
        r.set("total", fstr(num(cu) * num(qt)));
        r.set("medio", g.chance(0.5) ? "Cuenta corriente" : "Transferencia");
        r.set("nota", fmt::format("Factura A 0003-{:08d}", g.entre(1, 99999)));
      } else if (tabla == "cobros") {
        r.set("cliente", g.de(clientes));
        r.set("medio", g.chance(0.5) ? "Efectivo" : "Transferencia");
        r.set("monto", plata(g.real(1000, 60000)));
        r.set("nota", "");
      } else if (tabla == "pagos") {
        r.set("proveedor", g.de(proveedores));
        r.set("medio", "Transferencia");
        r.set("monto", plata(g.real(20000, 400000)));
        r.set("nota", fmt::format("Transferencia nº {}", g.entre(100000, 999999)));
      } else if (tabla == "gastos") {
        r.set("categoria", g.chance(0.3) ? "Servicios (luz, gas, agua)" : "Packaging y insumos");
        r.set("descripcion",
              g.chance(0.5) ? "Bolsas kraft y etiquetas" : "Factura de luz del bimestre");
        r.set("medio", "Efectivo");
        r.set("monto", plata(g.real(2000, 90000)));
      } else if (tabla == "ajustes") {
        r.set("producto", p.nombre);
        r.set("variante", "");
        r.set("tipo", g.chance(0.5) ? "Ajuste: falta" : "Rotura o vencimiento");
        r.set("cantidad", cantidadDe(p, g, 4));
        if (p.kilo) r.set("unidad", "kg");
        r.set("costo_unit", p.costo);
        r.set("concepto", "Pérdida al fraccionar");
        r.set("nota", "");
      } else if (tabla == "devoluciones") {
        // Part of a live line of a sale of that day or before, refunded in cash.
        const Row* v = nullptr;
        // Draws again until a line fits, so there must be a live sale on or before this day. The
        // dates compare correctly as text because they are written year first. Early days take
        // more tries, as few sales are old enough.
        while (!v) {
          const Row& c = ventas[g.idx(ventas.size())];
          if (c.get("anulada").empty() && c.get("fecha") <= f) v = &c;
        }
        // Gives back one unit or kilo, or the whole line if it was for less.
        const double q = std::min(1.0, num(v->get("cantidad")));
        r.set("producto", v->get("producto"));
        r.set("variante", "");
        r.set("cantidad", cant(q));
        if (v->get("unidad") == "kg") r.set("unidad", "kg");
        // The refund is the line's share after discount: 3240 for 2 units returns 1620 for 1.
        r.set("monto", plata(num(v->get("total")) / num(v->get("cantidad")) * q));
        r.set("medio", "Efectivo");
        r.set("motivo", "Vino con el envase roto");
        r.set("cliente", v->get("cliente"));
        r.set("venta_id", v->get("id"));
        r.set("venta", v->get("nro"));
      } else if (tabla == "aperturas") {
        // One closed bag opened into the product it feeds.
        const Row* b = nullptr;
        // Draws again until it hits a closed bag, so the products must include at least one.
        while (!b) {
          const Row& c = productos[g.idx(productos.size())];
          if (!c.get("alimenta").empty()) b = &c;
        }
        const double kg = num(b->get("contenido_kg"));
        r.set("bolsa", b->get("nombre"));
        r.set("suelto", b->get("alimenta"));
        r.set("cantidad", "1");
        r.set("kg", fqty(kg));
        // Spreads the bag's cost over its kilos: 20000 for 25 kg is 800 per kilo. Bags are given
        // 10 or 25 when built, so the divisor isn't zero.
        r.set("costo_kg", plata(num(b->get("costo")) / kg));
        r.set("nota", "");
      }
      rows.push_back(std::move(r));
    }
  }

  // Quotes as the quote save stores them: one row per line, the quote-wide
  // values (dates, customer, state, discount, user) the same on every line.
  // Their own generator, so the other tables do not depend on how many there are.
  {
    // The ids still come from the shared counter, so more quotes do move the ids of the change log
    // that follows, though not its drawn values.
    Gen q(20251231);
    auto& rows = d.rowsMut("presupuestos");
    // A quote has 1 to 5 lines, 3 on average, so this usually comes close to the final size.
    rows.reserve(t.presupuestos * 3);
    for (size_t k = 0; k < t.presupuestos; ++k) {
      const int dia = static_cast<int>(k * dias / std::max<size_t>(t.presupuestos, 1));
      const std::string f = fecha(dia);
      const std::string nro = fmt::format("{:04d}", k + 1);
      const std::string cliente = q.chance(0.7) ? q.de(clientes) : "";
      const std::string usuario = q.de(kUsuarios);
      const std::string cargado = momento(f, q);
      const double u = q.real(0, 1);
      // One draw splits the states: about half pending, 30% accepted and 20% rejected.
      const char* estado = u < 0.5 ? "Pendiente" : (u < 0.8 ? "Aceptado" : "Rechazado");
      const double desc = q.chance(0.3) ? 10 : 0;
      // Tickets average three lines, so a third of the lines is about the number of sales: 150,000
      // lines give numbers from 1 to 50,000. The range needs at least 3 sale lines. It is drawn
      // for each quote, whatever its state, so the state doesn't shift the draws.
      const std::string venta = fmt::format("{:06d}", q.entre(1, static_cast<int>(t.ventas / 3)));
      const int lineas = q.entre(1, 5);
      for (int l = 0; l < lineas; ++l) {
        const Producto& p = q.de(prods);
        // Cost plus 40% rounded to the cent, without the step up to the next hundred that sales
        // use: 1234.56 gives 1728.38.
        const double precio = std::round(num(p.costo) * 140) / 100;
        // Loose goods are quoted in quarter kilos, from 0.25 to 2; the rest in 1 to 10 units.
        const double cantidad = p.kilo ? q.entre(1, 8) * 0.25 : q.entre(1, 10);
        Row r;
        r.set("id", nextId());
        r.set("_rev", "1");
        r.set("nro", nro);
        r.set("fecha", f);
        // Valid for 15 days but not past the last day covered: a quote of day 725 ends on day 730,
        // 2024-12-31.
        r.set("valido_hasta", fecha(std::min(dias - 1, dia + 15)));
        r.set("cliente", cliente);
        r.set("producto", p.nombre);
        if (p.kilo) r.set("unidad", "kg");
        r.set("cantidad", cant(cantidad));
        r.set("precio_unit", plata(precio));
        if (desc > 0) r.set("descuento", plata(desc));
        r.set("total", plata(precio * cantidad * (1 - desc / 100)));
        r.set("estado", estado);
        // The state is a plain char pointer; the string_view makes this compare the text, where ==
        // between pointers would compare addresses.
        if (estado == std::string_view("Aceptado")) {
          r.set("venta", venta);
          r.set("aceptado_por", usuario);
        }
        if (estado == std::string_view("Rechazado")) {
          r.set("motivo_rechazo", q.chance(0.5) ? "le pareció caro" : "");
          r.set("rechazado_por", usuario);
        }
        r.set("usuario", usuario);
        r.set("cargado_en", cargado);
        rows.push_back(std::move(r));
      }
    }
    // Quotes are numbered from 1, so after 100 of them the next number is 101.
    d.Config.presu_sig = static_cast<int64_t>(t.presupuestos + 1);
  }

  // Change log.
  d.Cambios.reserve(t.cambios);
  for (size_t i = 0; i < t.cambios; ++i) {
    const std::string f = fecha(static_cast<int>(i * dias / t.cambios));
    const Producto& p = g.de(prods);
    Cambio c;
    c.ID = nextId();
    c.Cuando = momento(f, g);
    c.Usuario = g.de(kUsuarios);
    c.Tabla = "Productos";
    c.Registro = p.nombre;
    c.Campo = "Costo ($)";
    // The new value is the product's current cost and the old one is 90% of it, so each entry
    // agrees with the product's row as it stands.
    c.Antes = plata(num(p.costo) * 0.9);
    c.Despues = p.costo;
    d.Cambios.push_back(std::move(c));
  }

  // A saved row holds every field of its table, empty when nothing was typed.
  for (const Table& tb : tablas()) {
    // Tables without rows are skipped. Just the missing fields are set, so values already written
    // stay. This must run after all the tables are filled, or later rows would lack fields.
    auto it = d.Tables.find(tb.Key);
    if (it == d.Tables.end()) continue;
    for (Row& r : it->second)
      for (const Field& f : tb.Fields)
        if (!r.has(f.Key)) r.set(f.Key, "");
  }

  // The document's one account. The other names in kUsuarios appear as text on rows, with no user
  // behind them.
  User admin;
  admin.ID = 1;
  admin.Usuario = "admin";
  admin.Nombre = "Ana Pérez";
  admin.Rol = "admin";
  admin.Salt = "c2FsdHNhbHRzYWx0c2FsdA==";
  admin.Hash = "q83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJq80=";
  admin.Activo = true;
  d.Users.push_back(admin);
  // Holds the last id given out, so numbering that goes on from here repeats none of the rows'
  // ids.
  d.Seq = seq;
  return d;
}

}  // namespace tarvelo::bench
