// Every text a counter post stores, one character over its field's limit, is
// refused with the limit's message before anything changes: the document in
// memory and the file on disk stay as they were. One character less is no
// length refusal.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "sales/rutas_anular.h"
#include "sales/rutas_cambio.h"
#include "sales/rutas_cobro.h"
#include "sales/rutas_compra.h"
#include "sales/rutas_devolver.h"
#include "sales/rutas_presupuestos.h"
#include "store/candado.h"
#include "store/json_writer.h"
#include "tests/carpeta_temporal.h"
#include "tests/status_asserts.h"
#include "tests/usuarios_prueba.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba {
namespace {

using Campos = std::vector<std::pair<std::string, std::string>>;

// A shop with a sale, a purchase and a pending quote, every counter route
// bound, and the administrator's session (every right, and the other date).
struct Mostrador : MarcoEnCarpeta {
  // The clock is a member, so it starts after the base frame is built and before the constructor
  // body runs. With today fixed at 2025-06-15, the posted fecha 2025-06-10 is five days back and
  // valido_hasta 2025-06-30 is still ahead, whatever day the tests run.
  platform::ScopedClock reloj{platform::fromLocal(2025, 6, 15, 12, 0, 0)};
  std::string tok;

  // Binds the routes first, then fills the document in memory, and saves last, so that when a test
  // takes its snapshots the file holds this same shop.
  Mostrador() : MarcoEnCarpeta("tarvelo-largos-") {
    // The braced list deduces one element type, so the registrars must share a signature; one with
    // other parameters would have to be called apart.
    for (auto registrar : {registrarRutasCobro, registrarRutasCompra, registrarRutasDevolver,
                           registrarRutasAnular, registrarRutasPresupuestos, registrarRutasCambio})
      registrar(*a, *r);
    Data& d = s.D;
    d.Version = Data::kVersion;
    d.Config.medios = {"Efectivo", "Tarjeta", "Cuenta corriente"};
    agregarUsuario(d, "ana", "admin");
    tok = sesion("ana");
    d.rowsMut("productos")
        .push_back(Row({{"id", "1"},
                        {"_rev", "1"},
                        {"nombre", "Yerba"},
                        {"costo", "1000"},
                        {"stock_inicial", "9"}}));
    d.rowsMut("proveedores").push_back(Row({{"id", "2"}, {"_rev", "1"}, {"nombre", "Molinos"}}));
    // The cases for return, void and exchange address this row by id 3. It sold 2 at 1400, total
    // 2800, so taking back 1 stays within what was sold.
    d.rowsMut("ventas").push_back(Row({{"id", "3"},
                                       {"_rev", "1"},
                                       {"nro", "000001"},
                                       {"grupo", "000001"},
                                       {"fecha", "2025-06-15"},
                                       {"producto", "Yerba"},
                                       {"cantidad", "2"},
                                       {"precio_unit", "1400"},
                                       {"total", "2800"},
                                       {"medio", "Efectivo"},
                                       {"usuario", "ana"}}));
    // The void case posts id 4 with tabla compras, so it needs a stored purchase: 12 at 1000 make
    // the 12000 of its total.
    d.rowsMut("compras").push_back(Row({{"id", "4"},
                                        {"_rev", "1"},
                                        {"nro", "000001"},
                                        {"fecha", "2025-06-15"},
                                        {"proveedor", "Molinos"},
                                        {"producto", "Yerba"},
                                        {"cantidad", "12"},
                                        {"costo_unit", "1000"},
                                        {"total", "12000"},
                                        {"medio", "Efectivo"},
                                        {"usuario", "ana"}}));
    // The rejection case finds this quote by nro 0001, not by its id, and needs it pending.
    d.rowsMut("presupuestos")
        .push_back(Row({{"id", "5"},
                        {"_rev", "1"},
                        {"nro", "0001"},
                        {"fecha", "2025-06-15"},
                        {"valido_hasta", "2025-06-30"},
                        {"producto", "Yerba"},
                        {"cantidad", "1"},
                        {"precio_unit", "1400"},
                        {"total", "1400"},
                        {"estado", "Pendiente"}}));
    // The lock lasts to the end of the constructor and is gone before documento() locks the same
    // mutex for reading.
    EscrituraGuard g(s.mu);
    EXPECT_OK(save(s));
  }

  // Encodes the whole document under the read lock, so one string comparison covers the tables
  // together, not just the one a route would write to.
  std::string documento() {
    LecturaGuard g(s.mu);
    auto e = encodeData(s.D);
    return e.ok() ? *e : e.error();
  }
};

// Repeats the whole string, not a byte: with "ñ", two bytes in UTF-8, n = 201 gives 201 characters
// in 402 bytes. n = 0 gives an empty string.
std::string repetir(std::string_view s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// One cart line shared by the sale and quote cases, so those cases differ only in their other form
// fields.
const std::string kVenta =
    R"([{"n":"Yerba","q":1,"p":1400,"p0":1400,"f0":"","e":"a","v":"1","vl":""}])";

// Each case posts twice to the same shop: first one character over the limit, where nothing may
// change, then exactly at the limit, where the post may go through.
TEST(TextosLargos, EveryCounterTextIsHeldToItsFieldBeforeAnythingChanges) {
  struct Caso {
    const char* ruta;
    Campos base;        // a post that goes through without the text
    const char* campo;  // the posted text
    // Counted in characters, not bytes. The same number is written out in msg, so a changed limit
    // has to be changed in both.
    size_t tope;
    const char* msg;
  };
  // Some texts come with the fields they belong to: cliente_wa and proveedor_wa with a new name
  // and its create flag, motivo_fecha with a date other than today. The label in the message
  // belongs to the route, not to the field: motivo is "Motivo" in most cases and "Motivo del
  // rechazo" for a quote.
  const Caso casos[] = {
      {"/venta/cobrar",
       {{"items", kVenta}, {"pagos", ""}, {"medio", "Efectivo"}},
       "cliente",
       200,
       "Cliente es demasiado largo: como máximo 200 caracteres."},
      {"/venta/cobrar",
       {{"items", kVenta}, {"medio", "Efectivo"}, {"cliente", "Nueva"}, {"crear_cliente", "1"}},
       "cliente_wa",
       40,
       "WhatsApp es demasiado largo: como máximo 40 caracteres."},
      {"/venta/cobrar",
       {{"items", kVenta}, {"medio", "Efectivo"}, {"fecha", "2025-06-10"}},
       "motivo_fecha",
       200,
       "Por qué va con otra fecha es demasiado largo: como máximo 200 caracteres."},
      {"/presupuesto/guardar",
       {{"items", kVenta}, {"valido_hasta", "2025-06-30"}},
       "cliente",
       200,
       "Cliente es demasiado largo: como máximo 200 caracteres."},
      {"/presupuesto/guardar",
       {{"items", kVenta}, {"cliente", "Nueva"}, {"crear_cliente", "1"}},
       "cliente_wa",
       40,
       "WhatsApp es demasiado largo: como máximo 40 caracteres."},
      {"/compra/guardar",
       {{"items", R"([{"n":"Yerba","q":"1","c":"1000"}])"}, {"medio", "Efectivo"}},
       "proveedor",
       200,
       "Proveedor es demasiado largo: como máximo 200 caracteres."},
      {"/compra/guardar",
       {{"items", R"([{"n":"Yerba","q":"1","c":"1000"}])"},
        {"medio", "Efectivo"},
        {"proveedor", "Distribuidora"},
        {"crear_proveedor", "1"}},
       "proveedor_wa",
       40,
       "WhatsApp es demasiado largo: como máximo 40 caracteres."},
      {"/compra/guardar",
       {{"items", R"([{"n":"Yerba","q":"1","c":"1000"}])"},
        {"medio", "Efectivo"},
        {"proveedor", "Molinos"}},
       "nota",
       200,
       "Nota es demasiado largo: como máximo 200 caracteres."},
      {"/compra/guardar",
       {{"items", R"([{"n":"Yerba","q":"1","c":"1000"}])"},
        {"medio", "Efectivo"},
        {"proveedor", "Molinos"},
        {"fecha", "2025-06-10"}},
       "motivo_fecha",
       200,
       "Por qué va con otra fecha es demasiado largo: como máximo 200 caracteres."},
      {"/ventas/devolver",
       {{"id", "3"}, {"cantidad", "1"}},
       "motivo",
       200,
       "Motivo es demasiado largo: como máximo 200 caracteres."},
      {"/ventas/anular",
       {{"id", "3"}},
       "motivo",
       200,
       "Motivo es demasiado largo: como máximo 200 caracteres."},
      {"/anular",
       {{"id", "4"}, {"tabla", "compras"}},
       "motivo",
       200,
       "Motivo es demasiado largo: como máximo 200 caracteres."},
      {"/ventas/cambiar",
       {{"id", "3"}, {"devs", R"([{"id":"3","q":"1"}])"}, {"items", R"([{"n":"Yerba","q":"1"}])"}},
       "motivo",
       200,
       "Motivo es demasiado largo: como máximo 200 caracteres."},
      {"/presupuestos/rechazar",
       {{"nro", "0001"}},
       "motivo",
       200,
       "Motivo del rechazo es demasiado largo: como máximo 200 caracteres."},
  };
  for (const Caso& c : casos) {
    // The field alone would not identify a failing case, since motivo is posted to five routes.
    SCOPED_TRACE(std::string(c.ruta) + " " + c.campo);
    // A new shop for each case: the post at the limit may return, void or reject the seeded rows,
    // and a later case would then be refused for another reason.
    Mostrador m;
    const std::string antes = m.documento();
    const std::string archivo = contenido(m.dir / "datos.json");
    Campos f = c.base;
    // Appended last, so that f.back() below is this text. For a limit of 40 it is 41 characters in
    // 82 bytes.
    f.emplace_back(c.campo, repetir("ñ", c.tope + 1));
    auto w = m.post(m.tok, c.ruta, f);
    // A refusal is a redirect too, so the status alone does not prove it; the message checked next
    // does.
    EXPECT_EQ(w->status(), 303);
    EXPECT_EQ(err(*w), c.msg);
    EXPECT_EQ(m.documento(), antes);
    EXPECT_EQ(contenido(m.dir / "datos.json"), archivo);

    // Swaps only the text and keeps the other fields. At a limit of 200 this is 400 bytes, so a
    // route that counted bytes would refuse it and fail here.
    f.back().second = repetir("ñ", c.tope);
    auto justo = m.post(m.tok, c.ruta, f);
    // Looks only for the length complaint: a refusal for some other reason does not fail the test.
    EXPECT_EQ(err(*justo).find("demasiado largo"), std::string::npos) << err(*justo);
  }
}

// A purchase line names its product in its refusals, and an address bar
// carries the refusal: the name is held to the field too.
TEST(TextosLargos, APurchaseLinesProductIsHeldToItsField) {
  Mostrador m;
  const std::string antes = m.documento();
  // The JSON is joined from three pieces to put a name of 300 characters, 100 over the limit,
  // inside the line.
  auto w = m.post(m.tok, "/compra/guardar",
                  {{"items", R"([{"n":")" + std::string(300, 'x') + R"(","q":"1","c":"1"}])"},
                   {"medio", "Efectivo"},
                   {"proveedor", "Molinos"}});
  EXPECT_EQ(err(*w), "Producto es demasiado largo: como máximo 200 caracteres.");
  // The name alone is 300 bytes, so an address shorter than that cannot be carrying it whole.
  EXPECT_LT(w->get("Location").size(), 300u);
  EXPECT_EQ(m.documento(), antes);
}

}  // namespace
}  // namespace tarvelo::prueba
