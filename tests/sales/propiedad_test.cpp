// The seeded property test of the counter: a few hundred random steps
// (checkouts, returns, exchanges, purchases, voids of sales and purchase lines, a void
// racing a return of the same sale, a day going by, the stock block switched)
// over the small shop of tests/sales/propiedad.h, through the real handlers.
// Some steps are posted twice at once, some meet a failed save. After every
// step the stock, the balances and the money by method must equal the test's
// own ledger, and the rows must keep their rules; a refused or failed step
// leaves the document byte for byte; the file reopened equals memory.
//
// The seed is printed with any failure; TARVELO_SEMILLA=n runs that seed again.
//
// To add a kind of step: write a function of the Paso signature below that
// posts its request (honouring Ronda), says whether the document changed, and
// records in p.libro what an accepted step asked for; then add its row to
// pasos().
#include "tests/sales/propiedad.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>

#include "sales/firma_precio.h"
#include "store/dias.h"
#include "store/formats.h"
#include "tests/sales/tienda_ventas.h"

namespace tarvelo::prueba::propiedad {
namespace {

// The loop stops early at the first failure, so this is the most steps one run takes. The reopened
// file is compared after steps 49, 99, 149 and 199 and once more at the end.
constexpr int kPasos = 240;

// How one step is run: with every save failing, and whether to post its
// request twice at once (steps that have no such request ignore it).
struct Ronda {
  // The step does not break the save itself: the test loop does that around it. A step reads this
  // flag only to predict that its request must be refused.
  bool guardadoRoto = false;
  // Both posts carry the very same form, and so the same token where the form has one. A step must
  // therefore expect one success between the two, except where each post is a request in its own
  // right, as with returns.
  bool dosALaVez = false;
};

// What a step did: a line for the failure messages, and whether it may have
// changed the document (false: it must be byte for byte as before).
struct Hecho {
  std::string desc;
  // Steps set this from what they predicted, or from the answers in the race and always to true
  // for the stock block. When it is false the test loop compares the whole document with its copy
  // from before the step.
  bool cambio = false;
};

struct Paso {
  const char* nombre;
  // Only the proportion matters. The weights in pasos() add up to 47, so a weight of 10 is drawn
  // about 21 times in 100 and a weight of 1 about twice.
  int peso;       // how often it is drawn, against the others
  bool rompible;  // posts to a handler: may be run with every save failing
  Hecho (*correr)(Propiedad& p, Azar& z, const Ronda& r);
};

// Answers of a post made once or twice at once.
struct Respuestas {
  std::vector<std::unique_ptr<Respuesta>> w;
  // Each comparison adds 0 or 1, so the result runs from 0 to the number of posts. Matching the
  // beginning is enough because many messages go on with amounts or numbers after the fixed text.
  int empiezan(const char* param, std::string_view inicio) const {
    int n = 0;
    for (const auto& x : w) n += prueba::param(*x, param).starts_with(inicio);
    return n;
  }
  std::string textos() const {
    std::string out;
    for (const auto& x : w) out += " [ok=" + ok(*x) + " err=" + err(*x) + "]";
    return out;
  }
};
// The result holds one answer or two, and the order of two says nothing about which request was
// served first. Callers therefore count answers by their text and never look at a given position.
Respuestas enviar(Propiedad& p, const Ronda& r, const std::string& rol, const std::string& ruta,
                  const Form& f) {
  Respuestas out;
  if (r.dosALaVez) {
    auto [a, b] = p.dosVeces(rol, ruta, f);
    out.w.push_back(std::move(a));
    out.w.push_back(std::move(b));
  } else {
    out.w.push_back(p.post(rol, ruta, f));
  }
  return out;
}

// A quantity of the article: whole units, or kilos in quarters.
double cantidad(Azar& z, const Articulo& a, int hasta) {
  // Quarters are exact in binary, so adding and subtracting kilos does not drift. With hasta 3, a
  // draw of 5 gives 1.25 kg, and the largest draw, 12, gives 3 kg.
  return a.kg ? z.entre(1, hasta * 4) * 0.25 : z.entre(1, hasta);
}

std::string pagosJSON(const std::vector<PagoLeg>& legs) {
  std::string out = "[";
  for (const PagoLeg& l : legs)
    out += (out.size() > 1 ? "," : "") +
           fmt::format(R"({{"medio":"{}","monto":{}}})", l.Medio, fqty(l.Monto));
  return out + "]";
}

// ---- checkout

Hecho venta(Propiedad& p, Azar& z, const Ronda& r) {
  // Shuffling the positions and cutting the list gives distinct articles, which lets the stock be
  // checked line by line below. The shuffle takes its seed from z, so it repeats with the run's
  // seed. The shop needs at least three articles, or resize would pad the list with position 0.
  std::vector<size_t> arts(articulos().size());
  for (size_t i = 0; i < arts.size(); ++i) arts[i] = i;
  std::shuffle(arts.begin(), arts.end(), std::mt19937(static_cast<uint32_t>(z.entre(0, 1 << 30))));
  arts.resize(static_cast<size_t>(z.entre(1, 3)));

  VentaM v;
  v.fecha = p.hoy();
  v.cliente = z.si(0.6) ? z.uno(kClientes) : "";
  std::vector<prueba::Linea> items;
  // This is worked out from the ledger before anything is posted. Services have no stock to run
  // short of, and the small tolerance lets a sale of exactly what is left count as enough.
  bool alcanza = true;
  for (size_t a : arts) {
    const Articulo& ar = articulos()[a];
    double q = cantidad(z, ar, 3);
    if (!ar.servicio && q > p.libro.stock(a) + 1e-9) alcanza = false;
    items.push_back({.n = ar.producto, .q = q, .p = ar.precio, .vl = ar.variante});
    v.lineas.push_back({.art = a, .q = q});
    // Each line is rounded to cents before it is added, and the sum is rounded again afterwards to
    // drop the binary noise of adding.
    v.total += centavos(ar.precio * q);
  }
  v.total = centavos(v.total);
  if (z.si(0.6)) {
    v.legs = {{.Medio = z.uno(kMedios), .Monto = v.total}};
  } else {
    std::vector<std::string> m = kMedios;
    std::shuffle(m.begin(), m.end(), std::mt19937(static_cast<uint32_t>(z.entre(0, 1 << 30))));
    // The first leg takes from 10 to 90 percent of the total and the second takes the rest, so the
    // two always add up to it. With a total of 1234.50 and a draw of 3 the legs are 370.35 and
    // 864.15.
    double uno = centavos(v.total * z.entre(1, 9) / 10);
    v.legs = {{.Medio = m[0], .Monto = uno}, {.Medio = m[1], .Monto = centavos(v.total - uno)}};
  }
  bool enCuenta = std::any_of(v.legs.begin(), v.legs.end(),
                              [](const PagoLeg& l) { return l.Medio == kCuenta; });
  // The verdict is fixed before posting, so the answer is checked against the ledger and not the
  // other way round. A leg on account needs a customer, and short stock refuses the sale only
  // while the block is on.
  const bool acepta =
      !(enCuenta && v.cliente.empty()) && (alcanza || !p.bloqueando()) && !r.guardadoRoto;

  const std::string rol = z.uno(std::vector<std::string>{"cajero", "vendedor", "admin"});
  // The ledger keeps the role as the user, because puedeAnularVenta later compares the two to tell
  // whether a seller or cashier is voiding a sale of their own.
  v.usuario = rol;
  const std::string t = p.token();
  const Form f = {{"items", itemsJSON(items)},
                  {"pagos", pagosJSON(v.legs)},
                  {"tok", t},
                  {"cliente", v.cliente}};
  const size_t antes = p.datos().rows("ventas").size();
  // The next receipt number is read before the post, so that the new rows can be compared with it
  // afterwards. A counter at 42 gives 000042.
  const std::string nro = fmt::format("{:06d}", p.datos().Config.comp_sig);
  Respuestas res = enviar(p, r, rol, "/venta/cobrar", f);
  Hecho h{fmt::format("venta de {} por {} ({}) a \"{}\", {}{}", items.size(), money(v.total),
                      pagosJSON(v.legs), v.cliente, rol, res.textos()),
          acepta};
  // One success is expected even when the form is posted twice, since both posts carry the same
  // token. The other answer must then be the warning that the sale is already there.
  const int hechas = res.empiezan("ok", "Venta registrada");
  EXPECT_EQ(hechas, acepta ? 1 : 0) << h.desc;
  if (acepta && r.dosALaVez) {
    EXPECT_EQ(res.empiezan("warn", "Esa venta ya estaba registrada"), 1) << h.desc;
  }
  if (hechas != 1) return h;

  std::vector<Row> filas = p.nuevas("ventas", antes);
  EXPECT_EQ(filas.size(), v.lineas.size()) << h.desc;
  if (filas.size() != v.lineas.size()) return h;
  // Rows and ledger lines are paired by position, so the new rows must come in the order in which
  // the items were posted. The size check above keeps the index in range when they do not match in
  // number.
  for (size_t i = 0; i < filas.size(); ++i) {
    v.lineas[i].id = filas[i].get("id");
    EXPECT_EQ(filas[i].get("nro"), nro) << h.desc;
  }
  v.nro = nro;
  // Returns and quotes refer to a sale by its position in this vector. Sales may only be appended,
  // never removed or reordered; a void just marks the entry.
  p.libro.ventas.push_back(std::move(v));
  return h;
}

// ---- returns

// The refund of q of the line as the sale was paid: whole to its one method,
// or shared in the proportion of the legs.
DevM reintegro(const VentaM& v, size_t venta, size_t linea, double q) {
  // For a sale of 1000 paid 300 in cash and 700 by card, a return worth 200 gives 60 and 140. The
  // shares stay unrounded and dividida marks them as split, while a sale with one method gets a
  // single amount in cents.
  DevM d{.venta = venta, .linea = linea, .q = q};
  const double a = articulos()[v.lineas[linea].art].precio * q;
  if (v.legs.size() == 1) {
    d.porMedio[v.legs[0].Medio] = centavos(a);
  } else {
    for (const PagoLeg& l : v.legs) d.porMedio[l.Medio] += l.Monto / v.total * a;
    d.dividida = true;
  }
  return d;
}

Hecho devolucion(Propiedad& p, Azar& z, const Ronda& r) {
  Libro& lb = p.libro;
  if (lb.ventas.empty()) return {"devolución sin ventas", false};
  const size_t vi = static_cast<size_t>(z.entre(0, static_cast<int>(lb.ventas.size()) - 1));
  const VentaM& v = lb.ventas[vi];
  const size_t li = static_cast<size_t>(z.entre(0, static_cast<int>(v.lineas.size()) - 1));
  const LineaM& l = v.lineas[li];
  const Articulo& ar = articulos()[l.art];
  // What is left to give back according to the ledger: the quantity sold less what was already
  // returned of this line.
  const double queda = l.q - lb.devuelto(vi, li);

  double q;
  // Three draws in ten try an edge: nothing at all, more than is left, and a fraction. Half a unit
  // must be refused for goods sold by the unit but may pass for a service. The other seven ask for
  // something plausible.
  switch (z.entre(0, 9)) {
    case 0:
      q = 0;
      break;
    case 1:
      q = queda + (ar.kg ? 0.5 : 1);
      break;
    case 2:
      q = ar.kg ? 0.25 : 0.5;
      break;
    default:
      if (queda < 1e-9) {
        q = 1;
      } else if (ar.kg) {
        // With 0.75 kg left this gives 3 quarters, and the tolerance keeps a value a hair below
        // 0.75 from dropping to 2. If less than a quarter is left the count is still 1, and the
        // min below cuts the quantity to the remainder.
        int cuartos = std::max(1, static_cast<int>(std::floor(queda / 0.25 + 1e-9)));
        q = std::min(queda, z.entre(1, cuartos) * 0.25);
      } else {
        // A service may have 0.5 left, which lround turns into 1, so the range stays valid. The
        // request is then for more than what is left, and the loop below expects it to be refused.
        q = z.entre(1, static_cast<int>(std::lround(queda)));
      }
  }
  const std::string rol = z.uno(std::vector<std::string>{"cajero", "vendedor", "gerente", "admin"});
  // Cashiers and sellers may return goods only on the day of the sale; managers and admins on any
  // day.
  const bool puede = rol == "admin" || rol == "gerente" || v.fecha == p.hoy();
  // Only goods sold by the unit take whole numbers (a service may go by halves).
  const bool entera = ar.kg || ar.servicio || std::fabs(q - std::round(q)) < 1e-9;
  const bool valida = !v.anulada && puede && q > 0 && entera && !r.guardadoRoto;
  // Each post takes what the one before it left.
  std::vector<double> tomadas;
  // The form has no token, so two posts are two separate returns. With 3 left and q 2, the first
  // takes 2 and the second is refused for the 1 that remains; with q 1 both go through. The ledger
  // gets one entry for each quantity taken.
  double resto = queda;
  for (int i = 0; i < (r.dosALaVez ? 2 : 1); ++i) {
    if (!valida || q > resto + 0.0005) break;
    tomadas.push_back(std::min(q, resto));
    resto -= tomadas.back();
  }

  const std::string cantidadTxt = numAR(q);
  const size_t antes = p.datos().rows("devoluciones").size();
  Respuestas res = enviar(p, r, rol, "/ventas/devolver",
                          {{"id", l.id}, {"cantidad", cantidadTxt}, {"motivo", "prueba"}});
  Hecho h{fmt::format("devolución de {} de la línea {} (vendida {}, quedaban {}), {}{}",
                      cantidadTxt, l.id, qty(l.q), qty(queda), rol, res.textos()),
          !tomadas.empty()};
  const int hechas = res.empiezan("ok", "Devolución registrada");
  EXPECT_EQ(hechas, static_cast<int>(tomadas.size())) << h.desc;
  if (hechas != static_cast<int>(tomadas.size())) return h;
  EXPECT_EQ(p.nuevas("devoluciones", antes).size(), tomadas.size()) << h.desc;
  for (double t : tomadas) lb.devs.push_back(reintegro(v, vi, li, t));
  return h;
}

// ---- purchases

Hecho compra(Propiedad& p, Azar& z, const Ronda& r) {
  // Services are left out, since only goods with stock are bought. At least two such articles must
  // exist for the resize below to keep the positions distinct.
  std::vector<size_t> arts;
  for (size_t i = 0; i < articulos().size(); ++i)
    if (!articulos()[i].servicio) arts.push_back(i);
  std::shuffle(arts.begin(), arts.end(), std::mt19937(static_cast<uint32_t>(z.entre(0, 1 << 30))));
  arts.resize(static_cast<size_t>(z.entre(1, 2)));
  const std::string medio = z.si(0.5) ? kEfectivo : kCuenta;
  std::vector<CompraM> lineas;
  std::string items = "[";
  for (size_t a : arts) {
    const Articulo& ar = articulos()[a];
    CompraM c{.art = a,
              .q = cantidad(z, ar, 5),
              .costo = z.entre(5, 30) * 100.0,
              .medio = medio,
              .fecha = p.hoy()};
    items +=
        (items.size() > 1 ? "," : "") + fmt::format(R"({{"n":"{}","q":"{}","c":"{}"}})",
                                                    ar.nombreCompra(), numAR(c.q), numAR(c.costo));
    lineas.push_back(c);
  }
  items += "]";
  const std::string rol = z.uno(std::vector<std::string>{"admin", "deposito"});
  const size_t antes = p.datos().rows("compras").size();
  Respuestas res = enviar(p, r, rol, "/compra/guardar",
                          {{"items", items},
                           {"proveedor", kProveedor},
                           {"medio", medio},
                           {"fecha", p.hoy()},
                           {"tok", p.token()},
                           {"confirmo", "1"}});
  // Both roles drawn here may register purchases and the form is always complete, so a failed save
  // is the only reason to refuse. A double post must still leave a single purchase.
  const bool acepta = !r.guardadoRoto;
  Hecho h{fmt::format("compra {} en {}, {}{}", items, medio, rol, res.textos()), acepta};
  const int hechas = res.empiezan("ok", "Compra registrada");
  EXPECT_EQ(hechas, acepta ? 1 : 0) << h.desc;
  if (hechas != 1) return h;
  std::vector<Row> filas = p.nuevas("compras", antes);
  EXPECT_EQ(filas.size(), lineas.size()) << h.desc;
  if (filas.size() != lineas.size()) return h;
  // The ids exist only once the rows are stored, so each line gets its id here before it enters
  // the ledger. The later void posts that id.
  for (size_t i = 0; i < filas.size(); ++i) {
    lineas[i].id = filas[i].get("id");
    p.libro.compras.push_back(lineas[i]);
  }
  return h;
}

// The article of a sale row.
size_t articuloDe(const Row& r) {
  for (size_t i = 0; i < articulos().size(); ++i)
    if (articulos()[i].producto == r.get("producto") &&
        articulos()[i].variante == r.get("variante"))
      return i;
  // The failure is recorded without throwing. Position 0 is returned only so that the step can
  // finish, and the test loop stops after it.
  ADD_FAILURE() << "no article " << r.get("producto") << " " << r.get("variante");
  return 0;
}

// ---- exchanges

// What goes out in an exchange: an article and its quantity.
struct Llevado {
  size_t art = 0;
  double q = 0;
};

Hecho cambio(Propiedad& p, Azar& z, const Ronda& r) {
  Libro& lb = p.libro;
  if (lb.ventas.empty()) return {"cambio sin ventas", false};
  const size_t vi = static_cast<size_t>(z.entre(0, static_cast<int>(lb.ventas.size()) - 1));
  // The sale and its line are copies, not references, because the step ends by appending to
  // lb.ventas, and that may move its elements to new storage.
  const VentaM v = lb.ventas[vi];
  const size_t li = static_cast<size_t>(z.entre(0, static_cast<int>(v.lineas.size()) - 1));
  const LineaM l = v.lineas[li];
  const Articulo& ar = articulos()[l.art];
  const double queda = l.q - lb.devuelto(vi, li);
  double q;
  if (z.si(0.1)) {
    q = queda + (ar.kg ? 0.5 : 1);
  } else if (queda < 1e-9) {
    q = 1;
  } else if (ar.kg) {
    int cuartos = std::max(1, static_cast<int>(std::floor(queda / 0.25 + 1e-9)));
    q = std::min(queda, z.entre(1, cuartos) * 0.25);
  } else {
    // Here the remainder is rounded down: a service with 2.5 left is asked for 1 or 2. With 0.5
    // left the request is 1, which is too much, and cabe predicts the refusal.
    q = z.entre(1, std::max(1, static_cast<int>(std::floor(queda + 1e-9))));
  }
  std::vector<Llevado> lleva;
  // The same article may be drawn twice, unlike in a sale. That is why the stock check below adds
  // the quantities by article before comparing them.
  for (int i = z.entre(1, 2); i > 0; --i) {
    const size_t a = static_cast<size_t>(z.entre(0, static_cast<int>(articulos().size()) - 1));
    lleva.push_back({a, cantidad(z, articulos()[a], 2)});
  }
  const std::string medio = z.uno(kMedios);
  const std::string rol = z.uno(std::vector<std::string>{"cajero", "vendedor", "gerente", "admin"});

  // What the handler must decide. Prices never move and there are no
  // discounts, so the price paid (the pools) is today's price.
  const bool jefe = rol == "admin" || rol == "gerente";
  // Managers and admins may exchange goods of any date. The other roles have 30 days, and a sale
  // exactly 30 days old is still accepted.
  const bool enVentana = jefe || v.fecha >= sumarDias(p.hoy(), -30);
  const bool entera = ar.kg || ar.servicio || std::fabs(q - std::round(q)) < 1e-9;
  // The same tolerance as in returns: a request a trifle over the remainder passes, but the ledger
  // records only what was left, which traido holds.
  const bool cabe = q <= queda + 0.0005;
  const double traido = std::min(q, queda);
  const double valor = centavos(ar.precio * traido);
  double total = 0;
  std::map<size_t, double> porArticulo;
  for (const Llevado& x : lleva) {
    total += articulos()[x.art].precio * x.q;
    porArticulo[x.art] += x.q;
  }
  // Goods brought back count as available for what goes out. With no stock of an article, bringing
  // one and taking one of the same must pass, while taking two must not under the block.
  bool alcanza = true;
  for (const auto& [a, cant] : porArticulo)
    if (!articulos()[a].servicio && cant > lb.stock(a) + (a == l.art ? traido : 0) + 1e-9)
      alcanza = false;
  // Positive means the customer pays the difference, negative that the shop gives money back.
  // Bringing goods worth 1000 and taking 1500 gives 500; taking 700 gives -300.
  const double dif = centavos(total - valor);
  std::string medioFinal = medio;
  bool medioOK = true;
  // An even exchange ignores the posted method: it is recorded under the method of the sale if
  // there was just one, or else as cash. Otherwise an account needs a customer, and money back by
  // another method needs the day of the sale or a manager or admin.
  if (std::fabs(dif) < 0.005) {
    medioFinal = v.legs.size() == 1 ? v.legs[0].Medio : kEfectivo;
  } else if (medio == kCuenta) {
    medioOK = !v.cliente.empty();
  } else if (dif < 0) {
    medioOK = v.fecha == p.hoy() || jefe;
  }
  const bool acepta = !v.anulada && enVentana && cabe && entera && traido > 1e-9 &&
                      (alcanza || !p.bloqueando()) && medioOK && !r.guardadoRoto;

  std::string items = "[";
  for (const Llevado& x : lleva)
    items += (items.size() > 1 ? "," : "") +
             fmt::format(R"({{"n":"{}","q":"{}"}})", articulos()[x.art].nombreCompra(), numAR(x.q));
  items += "]";
  const Form f = {{"id", l.id},
                  {"devs", fmt::format(R"([{{"id":"{}","q":"{}"}}])", l.id, numAR(q))},
                  {"items", items},
                  {"tok", p.token()},
                  {"medio", medio}};
  const size_t antesV = p.datos().rows("ventas").size();
  const size_t antesD = p.datos().rows("devoluciones").size();
  const std::string nro = fmt::format("{:06d}", p.datos().Config.comp_sig);
  Respuestas res = enviar(p, r, rol, "/ventas/cambiar", f);
  Hecho h{fmt::format("cambio de {} de la línea {} (quedaban {}) por {} en {}, {}{}", numAR(q),
                      l.id, qty(queda), items, medio, rol, res.textos()),
          acepta};
  const int hechos = res.empiezan("ok", "Cambio registrado (venta " + nro + ")");
  EXPECT_EQ(hechos, acepta ? 1 : 0) << h.desc;
  if (acepta && r.dosALaVez) {
    EXPECT_EQ(res.empiezan("warn", "Ese cambio ya estaba registrado (venta " + nro + ")"), 1)
        << h.desc;
  }
  if (hechos != 1) return h;

  const std::vector<Row> filas = p.nuevas("ventas", antesV);
  const std::vector<Row> devs = p.nuevas("devoluciones", antesD);
  EXPECT_EQ(devs.size(), 1u) << h.desc;
  EXPECT_FALSE(filas.empty()) << h.desc;
  if (devs.size() != 1 || filas.empty()) return h;
  EXPECT_EQ(devs[0].get("medio"), medioFinal) << h.desc;
  EXPECT_EQ(devs[0].get("cambio"), nro) << h.desc;
  VentaM nueva{.nro = nro, .fecha = p.hoy(), .cliente = v.cliente, .usuario = rol};
  nueva.cambio = true;
  // The lines are rebuilt from the stored rows, and their number is not compared with the items
  // posted. What must agree is the sum of their totals, checked after the loop.
  for (const Row& fila : filas) {
    EXPECT_EQ(fila.get("medio"), medioFinal) << h.desc;
    EXPECT_EQ(fila.get("cambio_de"), v.nro) << h.desc;
    nueva.lineas.push_back(
        {.id = fila.get("id"), .art = articuloDe(fila), .q = num(fila.get("cantidad"))});
    nueva.total += num(fila.get("total"));
  }
  EXPECT_NEAR(nueva.total, total, 0.005) << h.desc;
  nueva.legs = {{.Medio = medioFinal, .Monto = nueva.total}};
  // The return and the new sale go under one method, so its balance moves only by the difference:
  // goods worth 1000 back and a sale of 1500 leave 500. The receipt number in d.cambio ties the
  // return to that sale, which is how a void finds it.
  DevM d{.venta = vi, .linea = li, .q = traido};
  d.cambio = nro;
  d.porMedio[medioFinal] = valor;
  lb.devs.push_back(std::move(d));
  lb.ventas.push_back(std::move(nueva));
  return h;
}

// ---- voids

// Who may void the sale: an admin any day; on the day of the sale a manager,
// and sellers and cashiers their own sales.
bool puedeAnularVenta(const std::string& rol, const VentaM& v, const std::string& hoy) {
  if (rol == "admin") return true;
  // A cashier voiding a seller's sale is refused even on the same day, because usuario holds the
  // role that made the sale.
  return v.fecha == hoy && (rol == "gerente" || v.usuario == rol);
}

// A sale voided takes its live returns with it and sends its quote back.
void anularEnLibro(Libro& lb, size_t vi) {
  // Say goods of sale A were exchanged, giving sale B. Voiding B also voids the return stored
  // against A, so those goods count as sold again and A can itself be voided. Marking a return
  // that was already void changes nothing.
  VentaM& v = lb.ventas[vi];
  v.anulada = true;
  for (DevM& d : lb.devs)
    if (d.venta == vi) d.anulada = true;
  // An empty venta is what makes a quote open, so it can be edited or sold again after this.
  if (v.presu) lb.presus[*v.presu].venta.reset();
  // An exchange's sale takes back what was brought for it.
  if (v.cambio)
    for (DevM& d : lb.devs)
      if (d.cambio == v.nro) d.anulada = true;
}

// A live return of goods exchanged blocks the void of their sale.
bool conCambioVivo(const Libro& lb, size_t vi) {
  return std::any_of(lb.devs.begin(), lb.devs.end(), [&](const DevM& d) {
    return d.venta == vi && !d.anulada && !d.cambio.empty();
  });
}

Hecho anulaVenta(Propiedad& p, Azar& z, const Ronda& r) {
  Libro& lb = p.libro;
  if (lb.ventas.empty()) return {"anulación sin ventas", false};
  const size_t vi = static_cast<size_t>(z.entre(0, static_cast<int>(lb.ventas.size()) - 1));
  const VentaM& v = lb.ventas[vi];
  // Any line of the sale voids it whole.
  const LineaM& l = z.uno(v.lineas);
  const std::string rol = z.uno(std::vector<std::string>{"admin", "gerente", "cajero", "vendedor"});
  // An ordinary return does not stop the void, because the void takes it along. Only a return that
  // belongs to a live exchange does.
  const bool acepta =
      !v.anulada && puedeAnularVenta(rol, v, p.hoy()) && !conCambioVivo(lb, vi) && !r.guardadoRoto;
  Respuestas res = enviar(p, r, rol, "/ventas/anular",
                          {{"id", l.id}, {"motivo", "prueba"}, {"volver", "/t/ventas"}});
  Hecho h{fmt::format("anulación de la venta {} (línea {}, del {} por {}), {}{}", v.nro, l.id,
                      v.fecha, v.usuario, rol, res.textos()),
          acepta};
  const int hechas = res.empiezan("ok", v.cambio ? "Cambio anulado" : "Venta anulada");
  EXPECT_EQ(hechas, acepta ? 1 : 0) << h.desc;
  // There is no token in this form. The second request is refused because it finds the sale
  // already voided by the first, so the answer is an error and not a warning.
  if (acepta && r.dosALaVez) {
    EXPECT_EQ(res.empiezan("err", "Ya estaba anulado."), 1) << h.desc;
  }
  if (hechas == 1) anularEnLibro(lb, vi);
  return h;
}

Hecho anulaCompra(Propiedad& p, Azar& z, const Ronda& r) {
  Libro& lb = p.libro;
  if (lb.compras.empty()) return {"anulación sin compras", false};
  CompraM& c = lb.compras[static_cast<size_t>(z.entre(0, static_cast<int>(lb.compras.size()) - 1))];
  const std::string rol = z.uno(std::vector<std::string>{"admin", "gerente", "deposito"});
  const bool puede = rol != "deposito" || c.fecha == p.hoy();
  // The stock plays no part in this verdict: a purchase is expected to be voided even if its goods
  // were sold since. The deposito role is limited to purchases of the same day.
  const bool acepta = !c.anulada && puede && !r.guardadoRoto;
  Respuestas res =
      enviar(p, r, rol, "/anular",
             {{"tabla", "compras"}, {"id", c.id}, {"motivo", "prueba"}, {"volver", "/t/compras"}});
  Hecho h{fmt::format("anulación de la compra {} del {}, {}{}", c.id, c.fecha, rol, res.textos()),
          acepta};
  const int hechas = res.empiezan("ok", "Compra anulada");
  EXPECT_EQ(hechas, acepta ? 1 : 0) << h.desc;
  if (hechas == 1) c.anulada = true;
  return h;
}

// An administrator voids a sale while another returns goods of it: whichever
// goes first, no return may stay live on a voided line.
Hecho anulaMientrasDevuelve(Propiedad& p, Azar& z, const Ronda& r) {
  Libro& lb = p.libro;
  if (lb.ventas.empty()) return {"carrera sin ventas", false};
  const size_t vi = static_cast<size_t>(z.entre(0, static_cast<int>(lb.ventas.size()) - 1));
  const VentaM& v = lb.ventas[vi];
  const size_t li = static_cast<size_t>(z.entre(0, static_cast<int>(v.lineas.size()) - 1));
  const LineaM& l = v.lineas[li];
  const double queda = l.q - lb.devuelto(vi, li);
  const double q = articulos()[l.art].kg ? 0.25 : 1;
  // The async policy makes each post run on its own thread. Both lambdas hold references to locals
  // and to the ledger's line, so both results are collected before the ledger is touched.
  auto anula = std::async(std::launch::async, [&] {
    return p.post("admin", "/ventas/anular",
                  {{"id", l.id}, {"motivo", "carrera"}, {"volver", "/t/ventas"}});
  });
  auto devuelve = std::async(std::launch::async, [&] {
    return p.post("admin", "/ventas/devolver", {{"id", l.id}, {"cantidad", numAR(q)}});
  });
  auto wa = anula.get(), wd = devuelve.get();
  const bool anulo = ok(*wa).starts_with(v.cambio ? "Cambio anulado" : "Venta anulada");
  const bool devolvio = ok(*wd).starts_with("Devolución registrada");
  Hecho h{fmt::format("anulación de la venta {} y devolución de {} de la línea {} a la vez: "
                      "[ok={} err={}] [ok={} err={}]",
                      v.nro, numAR(q), l.id, ok(*wa), err(*wa), ok(*wd), err(*wd)),
          anulo || devolvio};
  // The void must succeed whichever request goes first, since an ordinary return does not block
  // it. Only the return has an open outcome.
  const bool anulable = !v.anulada && !conCambioVivo(lb, vi) && !r.guardadoRoto;
  EXPECT_EQ(anulo, anulable) << h.desc;
  // These are the cases where the return fails in either order. Otherwise both answers are valid,
  // and the ledger follows the one that came.
  if (v.anulada || q > queda + 0.0005 || r.guardadoRoto) {
    EXPECT_FALSE(devolvio) << h.desc;
  }
  // A return after the void would have been refused: one that went through
  // came first, and the void took it.
  if (devolvio) lb.devs.push_back(reintegro(v, vi, li, std::min(q, queda)));
  // This comes after the return is recorded, because anularEnLibro marks only the returns already
  // in the ledger. The other way round, the new one would stay live on a voided sale.
  if (anulo) anularEnLibro(lb, vi);
  return h;
}

// ---- quotes

// Distinct articles, between a and b of them, in a random order.
std::vector<size_t> algunos(Azar& z, int a, int b) {
  std::vector<size_t> arts(articulos().size());
  for (size_t i = 0; i < arts.size(); ++i) arts[i] = i;
  std::shuffle(arts.begin(), arts.end(), std::mt19937(static_cast<uint32_t>(z.entre(0, 1 << 30))));
  arts.resize(static_cast<size_t>(z.entre(a, b)));
  return arts;
}

// Lines of a quote: the articles at their price, as the sale screen posts them.
std::vector<LineaM> lineasDePresu(Azar& z, std::vector<prueba::Linea>& items) {
  std::vector<LineaM> out;
  for (size_t a : algunos(z, 1, 3)) {
    const Articulo& ar = articulos()[a];
    double q = cantidad(z, ar, 4);
    // The posted items and the ledger's lines are filled together, so both describe the same quote
    // in the same order.
    items.push_back({.n = ar.producto, .q = q, .p = ar.precio, .vl = ar.variante});
    out.push_back({.art = a, .q = q});
  }
  return out;
}

std::string lineasTxt(const std::vector<LineaM>& ls) {
  std::string out;
  for (const LineaM& l : ls)
    out += (out.empty() ? "" : ", ") + qty(l.q) + " " + articulos()[l.art].nombreCompra();
  return out;
}

Hecho presupuesto(Propiedad& p, Azar& z, const Ronda& r) {
  std::vector<prueba::Linea> items;
  PresuM q{.lineas = lineasDePresu(z, items)};
  const std::string cliente = z.si(0.5) ? z.uno(kClientes) : "";
  const std::string rol = z.uno(std::vector<std::string>{"vendedor", "cajero", "admin"});
  const size_t antes = p.datos().rows("presupuestos").size();
  Respuestas res = enviar(p, r, rol, "/presupuesto/guardar",
                          {{"items", itemsJSON(items)}, {"tok", p.token()}, {"cliente", cliente}});
  // A quote takes no stock, so neither a shortage nor the block can refuse it.
  const bool acepta = !r.guardadoRoto;
  Hecho h{fmt::format("presupuesto de {} a \"{}\", {}{}", lineasTxt(q.lineas), cliente, rol,
                      res.textos()),
          acepta};
  const int hechas = res.empiezan("ok", "Presupuesto ");
  EXPECT_EQ(hechas, acepta ? 1 : 0) << h.desc;
  if (acepta && r.dosALaVez) {
    EXPECT_EQ(res.empiezan("warn", "Ese presupuesto ya estaba guardado"), 1) << h.desc;
  }
  if (hechas != 1) return h;
  std::vector<Row> filas = p.nuevas("presupuestos", antes);
  EXPECT_EQ(filas.size(), q.lineas.size()) << h.desc;
  if (filas.empty()) return h;
  // The number is not predicted but read from the first new row. The other rows must share it, and
  // no earlier quote may have it.
  q.nro = filas.front().get("nro");
  for (const Row& f : filas) EXPECT_EQ(f.get("nro"), q.nro) << h.desc;
  for (const PresuM& otro : p.libro.presus)
    EXPECT_NE(otro.nro, q.nro) << h.desc << ": a quote number given twice";
  p.libro.presus.push_back(std::move(q));
  return h;
}

// A quote of the ledger: an open one most of the time, any one otherwise.
std::optional<size_t> unPresu(const Libro& lb, Azar& z) {
  if (lb.presus.empty()) return std::nullopt;
  std::vector<size_t> abiertos;
  for (size_t i = 0; i < lb.presus.size(); ++i)
    if (!lb.presus[i].venta) abiertos.push_back(i);
  // The remaining draws pick from the whole list, open quotes included. They are what brings in
  // quotes already sold, whose edit or sale must be refused.
  if (!abiertos.empty() && z.si(0.85)) return z.uno(abiertos);
  return static_cast<size_t>(z.entre(0, static_cast<int>(lb.presus.size()) - 1));
}

Hecho editarPresu(Propiedad& p, Azar& z, const Ronda& r) {
  Libro& lb = p.libro;
  std::optional<size_t> qi = unPresu(lb, z);
  if (!qi) return {"editar sin presupuestos", false};
  PresuM& q = lb.presus[*qi];
  std::vector<prueba::Linea> items;
  std::vector<LineaM> nuevas = lineasDePresu(z, items);
  const std::string rol = z.uno(std::vector<std::string>{"vendedor", "gerente"});
  Respuestas res = enviar(p, r, rol, "/presupuesto/guardar",
                          {{"items", itemsJSON(items)}, {"tok", p.token()}, {"editar", q.nro}});
  const bool abierto = !q.venta;
  const bool acepta = abierto && !r.guardadoRoto;
  Hecho h{fmt::format("editar el presupuesto {} ({}) a {}, {}{}", q.nro,
                      abierto ? "abierto" : "vendido", lineasTxt(nuevas), rol, res.textos()),
          acepta};
  const int hechas = res.empiezan("ok", "Presupuesto " + q.nro + " guardado");
  EXPECT_EQ(hechas, acepta ? 1 : 0) << h.desc;
  // A sold quote is refused before any save is tried, so the same message is expected from every
  // post, even in a round where saves fail.
  if (!abierto) {
    EXPECT_EQ(res.empiezan("err", "El presupuesto " + q.nro +
                                      " ya pasó a venta: ya no se puede "
                                      "cambiar."),
              static_cast<int>(res.w.size()))
        << h.desc;
  }
  if (hechas == 1) q.lineas = std::move(nuevas);
  return h;
}

Hecho ventaPresu(Propiedad& p, Azar& z, const Ronda& r) {
  Libro& lb = p.libro;
  std::optional<size_t> qi = unPresu(lb, z);
  if (!qi) return {"venta de presupuesto sin presupuestos", false};
  const PresuM& q = lb.presus[*qi];
  VentaM v;
  v.fecha = p.hoy();
  v.cliente = z.si(0.5) ? z.uno(kClientes) : "";
  v.presu = *qi;
  std::vector<prueba::Linea> items;
  bool alcanza = true;
  // The lines of a quote are distinct articles, so each can be compared with the stock on its own.
  // The comparison uses the whole quantity, quoted plus extra.
  for (const LineaM& l : q.lineas) {
    const Articulo& ar = articulos()[l.art];
    // Sometimes more than quoted: the rest goes at today's price, the same here.
    double extra = z.si(0.3) ? cantidad(z, ar, 2) : 0;
    double cant = l.q + extra;
    if (!ar.servicio && cant > lb.stock(l.art) + 1e-9) alcanza = false;
    items.push_back({.n = ar.producto, .q = cant, .p = ar.precio, .vl = ar.variante});
    v.total += centavos(ar.precio * cant);
  }
  v.total = centavos(v.total);
  v.legs = {{.Medio = z.si(0.5) ? kEfectivo : kTarjeta, .Monto = v.total}};
  const bool abierto = !q.venta;
  const bool acepta = abierto && (alcanza || !p.bloqueando()) && !r.guardadoRoto;
  const std::string rol = z.uno(std::vector<std::string>{"cajero", "vendedor", "admin"});
  v.usuario = rol;
  const size_t antes = p.datos().rows("ventas").size();
  const std::string nro = fmt::format("{:06d}", p.datos().Config.comp_sig);
  Respuestas res = enviar(p, r, rol, "/venta/cobrar",
                          {{"items", itemsJSON(items)},
                           {"pagos", pagosJSON(v.legs)},
                           {"tok", p.token()},
                           {"cliente", v.cliente},
                           {"presu", q.nro}});
  Hecho h{fmt::format("venta del presupuesto {} ({}) por {}, {}{}", q.nro,
                      abierto ? "abierto" : "vendido", money(v.total), rol, res.textos()),
          acepta};
  const int hechas = res.empiezan("ok", "Venta registrada");
  EXPECT_EQ(hechas, acepta ? 1 : 0) << h.desc;
  if (!abierto) {
    EXPECT_EQ(res.empiezan("err", "El presupuesto " + q.nro + " ya pasó a venta (venta "),
              static_cast<int>(res.w.size()))
        << h.desc;
  }
  if (hechas != 1) return h;
  EXPECT_EQ(res.empiezan("ok", "Venta registrada por " + money(v.total) + ". El presupuesto " +
                                   q.nro + " quedó Aceptado."),
            1)
      << h.desc;
  // One item may be stored as more than one row, such as 2 quoted and 0.5 extra, so the quantities
  // are added by article before they are compared with what was posted.
  std::map<size_t, double> vendido;
  for (const Row& f : p.nuevas("ventas", antes)) {
    EXPECT_EQ(f.get("nro"), nro) << h.desc;
    EXPECT_EQ(f.get("presupuesto"), q.nro) << h.desc;
    v.lineas.push_back({.id = f.get("id"), .art = articuloDe(f), .q = num(f.get("cantidad"))});
    vendido[v.lineas.back().art] += v.lineas.back().q;
  }
  for (const auto& it : items) {
    size_t a = 0;
    for (size_t i = 0; i < articulos().size(); ++i)
      if (articulos()[i].producto == it.n && articulos()[i].variante == it.vl) a = i;
    EXPECT_NEAR(vendido[a], it.q, 1e-9) << h.desc << ": " << it.n;
  }
  v.nro = nro;
  lb.ventas.push_back(std::move(v));
  // The sale must already be in the ledger, as its position is the last one. From here on the
  // quote counts as sold until that sale is voided.
  lb.presus[*qi].venta = lb.ventas.size() - 1;
  return h;
}

// The void of a live sale that came from a quote and had nothing returned.
Hecho anularVentaPresu(Propiedad& p, Azar& z, const Ronda& r) {
  Libro& lb = p.libro;
  std::vector<size_t> cands;
  for (size_t i = 0; i < lb.ventas.size(); ++i) {
    const VentaM& v = lb.ventas[i];
    bool devuelta = false;
    // A single line with something returned rules the sale out. As the post is made by an admin,
    // only a failed save can then refuse the void.
    for (size_t l = 0; l < v.lineas.size(); ++l) devuelta = devuelta || lb.devuelto(i, l) > 0;
    if (v.presu && !v.anulada && !devuelta) cands.push_back(i);
  }
  if (cands.empty()) return {"anular sin ventas de presupuesto", false};
  const size_t vi = z.uno(cands);
  VentaM& v = lb.ventas[vi];
  const PresuM& q = lb.presus[*v.presu];
  Respuestas res =
      enviar(p, r, "admin", "/ventas/anular",
             {{"id", v.lineas.front().id}, {"motivo", "prueba"}, {"volver", "/t/ventas"}});
  const bool acepta = !r.guardadoRoto;
  Hecho h{fmt::format("anular la venta {} del presupuesto {}{}", v.nro, q.nro, res.textos()),
          acepta};
  const int hechas = res.empiezan("ok", "Venta anulada");
  EXPECT_EQ(hechas, acepta ? 1 : 0) << h.desc;
  if (hechas != 1) return h;
  // With two posts either answer may be the successful one, so the text about the quote is looked
  // for in whichever that is.
  for (const auto& w : res.w)
    if (ok(*w).starts_with("Venta anulada")) {
      EXPECT_NE(ok(*w).find(" El presupuesto " + q.nro + " volvió a "), std::string::npos)
          << h.desc;
    }
  anularEnLibro(lb, vi);
  return h;
}

// ---- the shop around the counter

Hecho otroDia(Propiedad& p, Azar&, const Ronda&) {
  p.otroDia();
  // A new day must not touch the document by itself, so the byte comparison applies to this step
  // too.
  return {"pasa un día: " + p.hoy(), false};
}

Hecho bloqueo(Propiedad& p, Azar&, const Ronda&) {
  p.bloqueo(!p.bloqueando());
  return {p.bloqueando() ? "bloqueo de stock puesto" : "bloqueo de stock sacado", true};
}

// The steps and how often each is drawn.
const std::vector<Paso>& pasos() {
  // The order and the weights of these rows decide which step each draw gives. Adding, moving or
  // reweighting a row makes an old seed run a different sequence.
  static const std::vector<Paso> t = {
      {"venta", 10, true, venta},
      {"devolución", 8, true, devolucion},
      {"cambio", 6, true, cambio},
      {"compra", 4, true, compra},
      {"anulación de venta", 2, true, anulaVenta},
      {"anulación de compra", 2, true, anulaCompra},
      {"anulación y devolución a la vez", 1, true, anulaMientrasDevuelve},
      {"otro día", 1, false, otroDia},
      {"bloqueo", 1, false, bloqueo},
      {"presupuesto", 4, true, presupuesto},
      {"editar presupuesto", 2, true, editarPresu},
      {"venta de presupuesto", 4, true, ventaPresu},
      {"anular venta de presupuesto", 2, true, anularVentaPresu},
  };
  return t;
}

const Paso& sortear(Azar& z) {
  int total = 0;
  for (const Paso& p : pasos()) total += p.peso;
  // The weights are taken off the draw until it reaches zero or less. A draw of 12 leaves 2 after
  // the sale's 10 and -6 after the return's 8, so a return is run.
  int x = z.entre(1, total);
  for (const Paso& p : pasos())
    if ((x -= p.peso) <= 0) return p;
  return pasos().back();
}

uint32_t semilla() {
  // A value that does not begin with a number makes stoul throw, so a mistyped seed does not
  // quietly become a random one.
  if (const char* s = std::getenv("TARVELO_SEMILLA")) return static_cast<uint32_t>(std::stoul(s));
  return std::random_device{}();
}

TEST_F(Propiedad, RandomStepsKeepTheLedger) {
  const uint32_t sem = semilla();
  SCOPED_TRACE(fmt::format("semilla {} (TARVELO_SEMILLA={} la repite)", sem, sem));
  Azar z(sem);
  // After a failure the ledger and the document may no longer agree, and further steps would only
  // report the same difference again.
  for (int i = 0; i < kPasos && !HasFailure(); ++i) {
    const Paso& paso = sortear(z);
    // Braced initialisers are evaluated in order, so the draws repeat with the seed. About 8 in
    // 100 breakable steps meet a failed save and 15 in 100 steps are doubled. A step that cannot
    // be broken skips the first draw altogether.
    const Ronda r{.guardadoRoto = paso.rompible && z.si(0.08), .dosALaVez = z.si(0.15)};
    const std::string antes = documento();
    romperGuardado(r.guardadoRoto);
    Hecho h = paso.correr(*this, z, r);
    // Saving is restored before the checks, so the failure covers the step alone.
    romperGuardado(false);
    const std::string desc = fmt::format("paso {} ({}{}): {}", i, paso.nombre,
                                         r.guardadoRoto ? ", sin guardar" : "", h.desc);
    // Setting VERPASOS prints every step as it is run, which shows the path that led to a failure.
    if (std::getenv("VERPASOS")) std::cerr << desc << "\n";
    if (!h.cambio) {
      EXPECT_TRUE(documento() == antes) << desc << ": the document changed";
    }
    comprobar(desc);
    if (i % 50 == 49) comprobarArchivo();
  }
  comprobarArchivo();
}

}  // namespace
}  // namespace tarvelo::prueba::propiedad
