/*
 * Fills a shop with an invented business and takes it out again. seedDemo sends each row through
 * Semilla, which validates it against the document as it grows, marks it and appends it, so master
 * rows come before the movements that name them. Movements refer to products, customers and
 * suppliers by name, and so do the two functions for removal: demoEnUso looks for real movements
 * resting on example names, and borrarDatosDemo erases without asking, so a caller has to run
 * demoEnUso first. Nothing here saves or takes a lock.
 */
#include "setup/demo.h"

#include <fmt/format.h>

#include <set>
#include <unordered_set>
#include <utility>

#include "store/bolsas.h"
#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/users.h"
#include "store/validar.h"

namespace tarvelo {

namespace {

// The sample people and numbers are invented (555 numbers, example.com).
constexpr const char* kClientePrimero = "Julieta Ejemplo";
constexpr const char* kClienteSegundo = "Ramiro Muestra";

// Adds the example rows one after another and remembers the first failure, so seedDemo can be
// written as a plain list and look at fallo() at the end. It holds a reference to the store, which
// must outlive it.
class Semilla {
 public:
  // Today is read once, so all the dates count back from the same day even if midnight passes
  // during the seed.
  explicit Semilla(Store& s) : s_(s), hoy_(today()) {}

  // dia(0) is today and dia(6) is six days ago.
  std::string dia(int atras) const { return sumarDias(hoy_, -atras); }

  // Validates the row as an administrator's, marks it and appends it; the
  // first refusal is kept and every later row is skipped.
  void fila(std::string_view tabla, Row row, bool fechas = false) {
    if (!fallo_.ok()) return;
    const Table* t = findTable(tabla);
    Validacion v = validarFila(s_.D, *t, row, {.rol = rol::admin, .fechas = fechas});
    if (!v.ok()) {
      fallo_ = v.estado.withPrefix("seed " + std::string(tabla) + ": ");
      return;
    }
    // An opening has its own step through aplicarApertura, which must come before addRow because
    // the row is moved away there.
    if (tabla == tabla::aperturas) (void)aplicarApertura(s_.D, row, false);
    // The mark is set after validation, so the validator sees the row as it would a typed one.
    row.set("_demo", "1");
    addRow(s_.D, tabla, std::move(row));
  }

  void venta(Row row) {
    // Checked here as well as in fila, so that a seed that has already failed uses up no more
    // receipt numbers.
    if (!fallo_.ok()) return;
    Config& c = s_.D.Config;
    // A counter below 1 starts at 1, which gives "000001". The example has 14 sales, so from there
    // the counter ends at 15.
    if (c.comp_sig < 1) c.comp_sig = 1;
    row.set("nro", fmt::format("{:06d}", c.comp_sig));
    ++c.comp_sig;
    fila(tabla::ventas, std::move(row));
  }

  Status fallo() const { return fallo_; }

 private:
  Store& s_;
  std::string hoy_;
  Status fallo_;
};

// Values are texts in the form a user would type, and they are filled in by position, so the order
// of the members matters. precio goes to precio_manual; only the cereal bar has one, and the
// others leave it empty and carry just cost and margin.
struct Producto {
  const char *codigo, *nombre, *categoria, *subcategoria, *costo, *margen, *precio, *stock, *minimo;
};

// The names serve as keys: kVentas and the purchases, adjustments and openings below repeat them
// letter by letter, so a name changed here must be changed there too.
constexpr Producto kEnvasados[] = {
    {"ALM100", "Almendras x 100 g", "Frutos secos", "Almendras", "2800", "50", "", "80", "20"},
    {"NUE100", "Nueces mariposa x 100 g", "Frutos secos", "Nueces", "2300", "50", "", "60", "20"},
    {"MIX250", "Mix de frutos secos x 250 g", "Frutos secos", "Mixes", "4200", "45", "", "40",
     "10"},
    {"ACE500", "Aceite de oliva x 500 ml", "Aceites", "", "9800", "35", "", "30", "8"},
    {"YER500", "Yerba orgánica x 500 g", "Almacén", "", "3900", "40", "", "80", "20"},
    {"MIE350", "Miel pura x 350 g", "Almacén", "", "3600", "50", "", "30", "8"},
    {"GRA500", "Granola x 500 g", "Cereales", "", "3100", "55", "", "40", "10"},
    {"BAR001", "Barra de cereal x unidad", "Snacks", "", "450", "80", "990", "200", "50"},
};

// atras counts days back from today. An empty cliente is a sale without a named customer.
struct Venta {
  int atras;
  const char *producto, *cantidad, *descuento, *medio, *cliente;
};

// Runs from the oldest day to today, so the receipt numbers rise with the dates. The two sales on
// "Cuenta corriente" are the ones that name a customer, and both customers are added before these
// rows are used.
const Venta kVentas[] = {
    {6, "Almendras x 100 g", "5", "0", "Efectivo", ""},
    {6, "Yerba orgánica x 500 g", "10", "0", "Mercado Pago", ""},
    {5, "Mix de frutos secos x 250 g", "4", "5", "Efectivo", ""},
    {5, "Miel pura x 350 g", "6", "0", "Tarjeta de débito", ""},
    {4, "Aceite de oliva x 500 ml", "6", "0", "Cuenta corriente", "Dietética La Espiga"},
    {3, "Granola x 500 g", "8", "0", "Transferencia", ""},
    {2, "Barra de cereal x unidad", "40", "10", "Efectivo", ""},
    {1, "Nueces mariposa x 100 g", "12", "0", "Cuenta corriente", kClientePrimero},
    {0, "Almendras x 100 g", "6", "0", "Efectivo", ""},
    {0, "Yerba orgánica x 500 g", "8", "0", "Mercado Pago", ""},
    {0, "Granola x 500 g", "4", "0", "Tarjeta de débito", ""},
    {0, "Miel pura x 350 g", "3", "0", "Efectivo", ""},
};

// The fields whose value, in a voided row, ties the row to example data.
constexpr std::string_view kCamposNombre[] = {"producto", "cliente", "proveedor", "bolsa",
                                              "suelto"};

// The form in which names are compared: " Almendras X 100 g" and "almendras x 100 g" give the same
// key. Both removal functions must use it, or one would miss rows that the other finds.
std::string clave(std::string_view nombre) { return minusculas(recorta(nombre)); }

}  // namespace

std::string mkCuit(std::string_view prefijo, std::string_view base) {
  int64_t n = 0;
  // base must hold digits only, since each character is taken as one without a check.
  for (char c : base) n = n * 10 + (c - '0');
  // The weights of the CUIT check, one for each of the ten digits before the check digit.
  static constexpr int kPesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  for (int i = 0; i < 100; ++i) {
    std::string cand = std::string(prefijo) + fmt::format("{:08d}", n + i);
    // The sum below reads ten characters, so a shorter candidate, such as one digit of prefix and
    // eight of number, is passed over.
    if (cand.size() < 10) continue;
    int suma = 0;
    for (int k = 0; k < 10; ++k) suma += (cand[k] - '0') * kPesos[k];
    const int r = suma % 11;
    // A remainder of 1 would need the check digit 10, which doesn't fit in one place, so the next
    // number is tried.
    if (r == 1) continue;
    // For "30" and "70010020" the weighted sum is 15 + 21 + 6 + 6 = 48, the remainder by 11 is 4
    // and the check digit 7, giving "30700100207". Remainder 0 is set apart because 11 - 0 would
    // add two digits.
    return cand + std::to_string(r == 0 ? 0 : 11 - r);
  }
  return "";
}

Status seedDemo(Store& s) {
  s.mu.AssertWriteHeld();
  Semilla sm(s);
  // Replaces the whole subcategory map, ahead of the products that use these names. It isn't put
  // back if a later row is refused.
  s.D.Config.sub_cat = {{"Frutos secos", {"Almendras", "Nueces", "Mixes"}}};

  for (const Producto& p : kEnvasados)
    sm.fila(tabla::productos, Row{{"codigo", p.codigo},
                                  {"nombre", p.nombre},
                                  {"categoria", p.categoria},
                                  {"subcategoria", p.subcategoria},
                                  {"costo", p.costo},
                                  {"margen", p.margen},
                                  {"precio_manual", p.precio},
                                  {"stock_inicial", p.stock},
                                  {"stock_minimo", p.minimo}});
  // Sold by weight, with a decimal comma in the stock. It starts at 1,5 kg, under its minimum of
  // 2, until a bag is opened further down.
  sm.fila(tabla::productos, Row{{"codigo", "ALMSUE"},
                                {"nombre", "Almendras sueltas"},
                                {"categoria", "Frutos secos"},
                                {"subcategoria", "Almendras"},
                                {"unidad", "Kilo"},
                                {"costo", "24000"},
                                {"margen", "50"},
                                {"stock_inicial", "1,5"},
                                {"stock_minimo", "2"}});
  // The closed bag names the loose product it feeds in alimenta, so it comes after that product.
  sm.fila(tabla::productos, Row{{"codigo", "ALM10K"},
                                {"nombre", "Almendras bolsa x 10 kg"},
                                {"categoria", "Frutos secos"},
                                {"subcategoria", "Almendras"},
                                {"unidad", "Unidad"},
                                {"costo", "230000"},
                                {"margen", "30"},
                                {"stock_inicial", "3"},
                                {"stock_minimo", "1"},
                                {"contenido_kg", "10"},
                                {"alimenta", "Almendras sueltas"}});

  sm.fila(tabla::clientes, Row{{"nombre", kClientePrimero},
                               {"tipo", "Persona humana"},
                               {"iva", "Consumidor final"},
                               {"telefono", "011 5555-0101"},
                               {"whatsapp", "5491155550101"},
                               {"email", "julieta@example.com"},
                               {"cuit", mkCuit("20", "31415926")}});
  sm.fila(tabla::clientes, Row{{"nombre", "Dietética La Espiga"},
                               {"razon_social", "La Espiga S.R.L."},
                               {"tipo", "Persona jurídica"},
                               {"iva", "Responsable inscripto"},
                               {"telefono", "011 5555-0102"},
                               {"whatsapp", "5491155550102"},
                               {"cuit", mkCuit("30", "71234560")}});
  sm.fila(tabla::clientes, Row{{"nombre", kClienteSegundo},
                               {"tipo", "Persona humana"},
                               {"iva", "Monotributista"},
                               {"whatsapp", "5491155550103"},
                               {"cuit", mkCuit("27", "28182845")}});

  sm.fila(tabla::proveedores, Row{{"nombre", "Frutos del Sur"},
                                  {"razon_social", "Frutos del Sur S.A."},
                                  {"rubro", "Frutos secos"},
                                  {"contacto", "Marcela"},
                                  {"condiciones", "Contado"},
                                  {"cuit", mkCuit("30", "70010020")}});
  sm.fila(tabla::proveedores, Row{{"nombre", "Distribuidora Norte"},
                                  {"razon_social", "Distribuidora Norte S.R.L."},
                                  {"rubro", "Aceites y almacén"},
                                  {"contacto", "Hernán"},
                                  {"condiciones", "30 días"},
                                  {"cuit", mkCuit("30", "70020030")}});
  sm.fila(tabla::proveedores, Row{{"nombre", "Almacén Mayorista"},
                                  {"rubro", "Almacén"},
                                  {"condiciones", "Contado"},
                                  {"cuit", mkCuit("30", "70030040")}});

  // The three purchases are numbered by hand and dated 9, 8 and 7 days back, before the earliest
  // sale.
  sm.fila(tabla::compras, Row{{"nro", "000001"},
                              {"fecha", sm.dia(9)},
                              {"proveedor", "Frutos del Sur"},
                              {"producto", "Almendras x 100 g"},
                              {"cantidad", "40"},
                              {"costo_unit", "2900"},
                              {"medio", "Transferencia"}});
  sm.fila(tabla::compras, Row{{"nro", "000002"},
                              {"fecha", sm.dia(8)},
                              {"proveedor", "Distribuidora Norte"},
                              {"producto", "Aceite de oliva x 500 ml"},
                              {"cantidad", "24"},
                              {"costo_unit", "10200"},
                              {"medio", "Cuenta corriente"},
                              {"nota", "Paga a 30 días"}});
  sm.fila(tabla::compras, Row{{"nro", "000003"},
                              {"fecha", sm.dia(7)},
                              {"proveedor", "Almacén Mayorista"},
                              {"producto", "Yerba orgánica x 500 g"},
                              {"cantidad", "60"},
                              {"costo_unit", "4000"},
                              {"medio", "Efectivo"}});
  // The next purchase number after the three above; it is left alone if some row so far was
  // refused.
  if (sm.fallo().ok()) s.D.Config.compra_sig = 4;

  // A service: no cost and no stock, just a manual price. It must be in the document before the
  // sale further down that names it.
  sm.fila(tabla::productos, Row{{"nombre", "Armado de canasta de regalo"},
                                {"tipo", "Servicio"},
                                {"costo", ""},
                                {"precio_manual", "3500"},
                                {"categoria", "Otros"}});

  for (const Venta& v : kVentas)
    sm.venta(Row{{"fecha", sm.dia(v.atras)},
                 {"producto", v.producto},
                 {"cantidad", v.cantidad},
                 {"descuento", v.descuento},
                 {"medio", v.medio},
                 {"cliente", v.cliente}});
  // Dated yesterday but added after today's sales, so from here on a higher receipt number doesn't
  // mean a later date.
  sm.venta(Row{{"fecha", sm.dia(1)},
               {"producto", "Armado de canasta de regalo"},
               {"cantidad", "1"},
               {"medio", "Efectivo"}});

  sm.fila(tabla::cobros, Row{{"fecha", sm.dia(0)},
                             {"cliente", "Dietética La Espiga"},
                             {"medio", "Transferencia"},
                             {"monto", "30000"},
                             {"nota", "Pago parcial"}});
  // Part payment of the oil bought on account: 24 x 10200 is 244800, and 100000 paid leaves 144800
  // owing.
  sm.fila(tabla::pagos, Row{{"fecha", sm.dia(0)},
                            {"proveedor", "Distribuidora Norte"},
                            {"medio", "Transferencia"},
                            {"monto", "100000"},
                            {"nota", "Pago parcial"}});
  sm.fila(tabla::gastos, Row{{"fecha", sm.dia(3)},
                             {"categoria", "Alquiler"},
                             {"descripcion", "Alquiler del local"},
                             {"medio", "Transferencia"},
                             {"monto", "250000"}});
  sm.fila(tabla::gastos, Row{{"fecha", sm.dia(0)},
                             {"categoria", "Servicios (luz, gas, agua)"},
                             {"descripcion", "Luz"},
                             {"medio", "Efectivo"},
                             {"monto", "18000"}});
  sm.fila(tabla::ajustes, Row{{"fecha", sm.dia(2)},
                              {"producto", "Miel pura x 350 g"},
                              {"tipo", "Rotura o vencimiento"},
                              {"cantidad", "2"},
                              {"concepto", "Rotura de envase"},
                              {"nota", "Frasco roto en el depósito"}});
  // The opening passes the date rules like a typed one (they let openings by).
  sm.fila(tabla::aperturas,
          Row{{"fecha", sm.dia(3)}, {"bolsa", "Almendras bolsa x 10 kg"}, {"cantidad", "1"}}, true);
  sm.venta(Row{{"fecha", sm.dia(1)},
               {"producto", "Almendras sueltas"},
               {"cantidad", "1,25"},
               {"medio", "Efectivo"}});
  // This adjustment gives the weight found, in real, and not an amount to take off. The figures
  // fit together: 1,5 kg at the start plus a 10 kg bag less 1,25 sold is 10,25, so weighing 10
  // leaves 0,25 as loss.
  sm.fila(tabla::ajustes, Row{{"fecha", sm.dia(0)},
                              {"producto", "Almendras sueltas"},
                              {"tipo", "Merma (cargo lo que quedó)"},
                              {"real", "10"},
                              {"concepto", "Pérdida al fraccionar"},
                              {"nota", "Pesado al cerrar"}});
  return sm.fallo();
}

bool esDemo(const Row& r) { return r.get("_demo") == "1"; }

// Voided example rows count too, since only the mark is looked at. It stops at the first one
// found, so the full scan happens when there are none.
bool hayDemo(const Data& d) {
  for (const auto& [k, rows] : d.Tables)
    for (const Row& r : rows)
      if (esDemo(r)) return true;
  return false;
}

std::vector<std::string> demoEnUso(const Data& d) {
  // One set of names for each master table, so a real customer who shares a name with an example
  // product isn't taken for a use of it.
  std::map<std::string_view, std::unordered_set<std::string>> nombres;
  for (std::string_view m : {tabla::productos, tabla::clientes, tabla::proveedores}) {
    auto& n = nombres[m];
    for (const Row& r : d.rows(m))
      if (esDemo(r))
        if (std::string k = clave(r.get("nombre")); !k.empty()) n.insert(std::move(k));
  }
  struct Ref {
    std::string_view tabla, campo, maestra;
  };
  // Each entry says which field of which table holds a name from which master. A new table that
  // refers to a master has to be added here, or its movements won't hold back the deletion.
  static constexpr Ref kRefs[] = {
      {tabla::ventas, "producto", tabla::productos},
      {tabla::compras, "producto", tabla::productos},
      {tabla::ajustes, "producto", tabla::productos},
      {tabla::aperturas, "bolsa", tabla::productos},
      {tabla::aperturas, "suelto", tabla::productos},
      {tabla::presupuestos, "producto", tabla::productos},
      {tabla::ventas, "cliente", tabla::clientes},
      {tabla::presupuestos, "cliente", tabla::clientes},
      {tabla::cobros, "cliente", tabla::clientes},
      {tabla::compras, "proveedor", tabla::proveedores},
      {tabla::pagos, "proveedor", tabla::proveedores},
  };
  std::vector<std::string> out;
  // Keyed by master and compared name, so spellings that differ in capitals are listed once, as
  // the first movement wrote them, while a name used both as product and as customer appears
  // twice.
  std::set<std::pair<std::string_view, std::string>> vistos;
  for (const Ref& ref : kRefs) {
    const auto& n = nombres[ref.maestra];
    if (n.empty()) continue;
    for (const Row& r : d.rows(ref.tabla)) {
      // Example rows are deleted anyway, and voided rows that name example data go along with
      // them, so neither stands in the way.
      if (esDemo(r) || !vigente(r)) continue;
      const std::string& valor = r.get(ref.campo);
      std::string k = clave(valor);
      if (k.empty() || !n.count(k)) continue;
      if (vistos.emplace(ref.maestra, k).second) out.push_back(valor);
    }
  }
  return out;
}

int64_t borrarDatosDemo(Data& d) {
  // Gathered before anything is erased, because the master rows that supply the names are removed
  // too. Here the three masters share one set, so a voided row goes if one of its name fields
  // matches an example name of whichever kind.
  std::unordered_set<std::string> nombres;
  for (std::string_view m : {tabla::productos, tabla::clientes, tabla::proveedores})
    for (const Row& r : d.rows(m))
      if (esDemo(r))
        if (std::string k = clave(r.get("nombre")); !k.empty()) nombres.insert(std::move(k));
  auto nombraDemo = [&](const Row& r) {
    // A live row is never removed for the name it carries, only for its own mark.
    if (vigente(r)) return false;
    for (std::string_view c : kCamposNombre)
      if (nombres.count(clave(r.get(c)))) return true;
    return false;
  };
  int64_t quitadas = 0;
  for (auto& [k, rows] : d.Tables) {
    const size_t antes = rows.size();
    std::erase_if(rows, [&](const Row& r) { return esDemo(r) || nombraDemo(r); });
    quitadas += static_cast<int64_t>(antes - rows.size());
  }
  return quitadas;
}

}  // namespace tarvelo
