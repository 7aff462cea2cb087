/*
 * Checks how a customer or supplier named in another form is created on the way, and how that row
 * is taken back. crearSiFalta adds the row to the store at once and returns an error or a
 * CreadoAlVuelo guard, which may also stand for nothing created. Destroying a guard that holds a
 * new row removes it unless conservar was called, so a caller keeps the guard until its own work
 * has succeeded and only then calls conservar.
 */
#include "sales/crear_si_falta.h"

#include <gtest/gtest.h>

#include <optional>

#include "store/data.h"

namespace tarvelo {
namespace {

Data tienda() {
  Data d;
  // New ids are taken from this counter: the first row created gets 51, which the tests below rely
  // on.
  d.Seq = 50;
  d.rowsMut("clientes") = {Row{{"id", "1"}, {"nombre", "Juan Pérez"}, {"_rev", "1"}},
                           Row{{"id", "2"}, {"nombre", "Azúcar Blanca"}, {"_rev", "1"}}};
  d.rowsMut("proveedores") = {Row{{"id", "3"}, {"nombre", "Distri"}, {"_rev", "1"}}};
  return d;
}

User de(const char* rol) {
  User u;
  u.Usuario = "u";
  u.Rol = rol;
  return u;
}

TEST(CrearSiFalta, Table) {
  struct Caso {
    const char* nombre;
    const char* tabla;
    const char* texto;
    bool crear;
    const char* rol;
    std::string err;  // "" when no error
    bool crea;
  } casos[] = {
      {"another letter case", "clientes", "JUAN PÉREZ", true, "admin", "", false},
      {"empty name", "clientes", "", true, "admin", "", false},
      {"no flag", "clientes", "Nueva", false, "admin", "", false},
      {"no right on suppliers", "proveedores", "Mayorista Sur", true, "cajero",
       "No tenés un proveedor «Mayorista Sur» y tu usuario no puede crear proveedores. Elegí uno "
       "de la lista o pedile a un administrador que lo cargue: lo que cargaste sigue ahí.",
       false},
      {"no right on customers", "clientes", "Nueva", true, "cajero",
       "No tenés un cliente «Nueva» y tu usuario no puede crear clientes. Elegí uno de la lista o "
       "pedile a un administrador que lo cargue: lo que cargaste sigue ahí.",
       false},
      {"a validation refusal", "clientes", "Azucar blanca", true, "vendedor",
       "No se pudo crear un cliente «Azucar blanca»: Ya existe un cliente «Azúcar Blanca»: es el "
       "mismo nombre, con o sin tildes. Usá ese.",
       false},
      {"created", "clientes", "Nueva", true, "vendedor", "", true},
      {"a supplier created", "proveedores", "Mayorista Sur", true, "deposito", "", true},
  };
  for (const auto& c : casos) {
    Data d = tienda();
    // A full copy, so the cases that create nothing can be compared with the tables as they were.
    const Data antes = d;
    auto r = crearSiFalta(d, c.tabla, c.texto, "11 5555-1234", c.crear, de(c.rol));
    EXPECT_EQ(r.error(), c.err) << c.nombre;
    if (!c.crea) {
      // Two outcomes end here: an error, with no guard to look at, and a success where there was
      // nothing to create.
      if (r.ok()) {
        EXPECT_FALSE(r->creado()) << c.nombre;
      }
      EXPECT_EQ(d.Tables, antes.Tables) << c.nombre;
      continue;
    }
    ASSERT_TRUE(r.ok()) << c.nombre;
    ASSERT_TRUE(r->creado()) << c.nombre;
    EXPECT_EQ(r->id(), "51") << c.nombre;
    const Row& nueva = d.rows(c.tabla).back();
    EXPECT_EQ(nueva.get("id"), "51");
    EXPECT_EQ(nueva.get("nombre"), c.texto);
    EXPECT_EQ(nueva.get("whatsapp"), "11 5555-1234");
    EXPECT_EQ(nueva.get("_rev"), "1");
    r->conservar();
  }
}

// Every way out of a refused post takes the created row back; the id is not
// reused. A kept row stays.
TEST(CrearSiFalta, GuardRemovesTheRowUnlessKept) {
  Data d = tienda();
  {
    auto r = crearSiFalta(d, "clientes", "Nueva", "", true, de("admin"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(d.rows("clientes").size(), 3u);
  }  // refused later: the guard goes away without conservar
  EXPECT_EQ(d.rows("clientes"), tienda().rows("clientes"));
  EXPECT_EQ(d.Seq, 51);

  auto lanza = [&] {
    auto r = crearSiFalta(d, "clientes", "Otra", "", true, de("admin"));
    // 51 went to the row removed above, and the counter did not go back.
    EXPECT_EQ(r->id(), "52");
    throw std::runtime_error("fallo después de crear");
  };
  // Unwinding destroys the guard inside the lambda, which is what removes the row.
  EXPECT_THROW(lanza(), std::runtime_error);
  EXPECT_EQ(d.rows("clientes").size(), 2u);

  std::optional<CreadoAlVuelo> g;
  {
    auto r = crearSiFalta(d, "clientes", "Queda", "", true, de("admin"));
    // The emptied r is destroyed at the end of this block before g is, and must no longer remove
    // the row it gave away.
    g = std::move(*r);
  }
  EXPECT_EQ(d.rows("clientes").size(), 3u);  // moved, still held
  g->conservar();
  g.reset();
  ASSERT_EQ(d.rows("clientes").size(), 3u);
  EXPECT_EQ(d.rows("clientes").back().get("id"), "53");
}

}  // namespace
}  // namespace tarvelo
