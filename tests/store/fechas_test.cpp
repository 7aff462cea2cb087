/*
 * Checks the rules that guard a record by its date: which roles may save or change a row of
 * another day, when a written reason is demanded, and what change-log entry results. The Fechas
 * fixture pins the clock to 10/03/2025 and fills a Data with stored rows and one closed period;
 * controlFecha judges an incoming row against both. logFecha then compares the stored row with the
 * new one and appends to Data::Cambios, so it needs the old row still at hand. tocaFecha and
 * puedeTocar answer whether a user may touch a stored row.
 */
#include "store/fechas.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "store/registry.h"
#include "store/store.h"
#include "tests/status_asserts.h"

namespace tarvelo {
namespace {

// Today is 10/03/2025 in every test.
constexpr const char* kHoy = "2025-03-10";
// These neighbours of kHoy are plain literals, as is the date in the fixture's clock. Moving one
// without the others would turn "yesterday" cases into something else.
constexpr const char* kAyer = "2025-03-09";
constexpr const char* kManana = "2025-03-11";

// The four messages are compared whole, so a change of wording in the date rules has to be
// repeated here.
const std::string kSoloAdmin = "Solo la administradora puede cargar esto con fecha de otro día.";
const std::string kMotivoEdicion =
    "Es de un día anterior: escribí por qué lo cambiás (por ejemplo, \"el monto estaba mal\"). "
    "Queda en el Registro de cambios.";
const std::string kMotivoNuevo =
    "La fecha es de un día anterior: escribí por qué va con otra fecha (por ejemplo, \"me olvidé "
    "de cargarlo ayer\").";
const std::string kMotivoRepetido =
    "Es de un día anterior: escribí por qué lo cambiás ahora (por ejemplo, \"el monto estaba "
    "mal\"), no el motivo de cuando se cargó.";

// The ID is the same for each user built here; tests tell users apart by login and role, the two
// things the permission rules are checked on.
User usuario(const char* login, const char* rol) {
  User u;
  u.ID = 1;
  u.Usuario = login;
  u.Nombre = login;
  u.Rol = rol;
  u.Activo = true;
  return u;
}

class Fechas : public ::testing::Test {
 protected:
  // As a fixture member the clock is set before SetUp runs and holds until the test body is over.
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 10, 12, 0, 0)};
  Data d;

  // v1 and c1 carry a reason, so an edit can be caught repeating it, while g1 is just as old with
  // an empty one. The closing makes dates up to and including 2024-12-31 closed: 2024-12-31 passes
  // through controlFecha, 2025-01-01 does not.
  void SetUp() override {
    d.rowsMut("ventas").push_back(Row{{"id", "v1"}, {"fecha", kAyer}, {"motivo_fecha", "tarde"}});
    d.rowsMut("ventas").push_back(Row{{"id", "v2"}, {"fecha", kHoy}});
    d.rowsMut("compras").push_back(
        Row{{"id", "c1"}, {"fecha", kAyer}, {"motivo_fecha", "me olvidé"}});
    d.rowsMut("gastos").push_back(Row{{"id", "g1"}, {"fecha", kAyer}, {"motivo_fecha", ""}});
    Cierre c;
    c.Anio = 2024;
    c.Hasta = "2024-12-31";
    d.Cierres.push_back(c);
  }
};

TEST_F(Fechas, ControlFecha) {
  // A marker that no case uses as its reason. It keeps "left alone" apart from "", which means
  // controlFecha blanked the reason.
  const char* kSinTocar = "\x01";  // motivo_fecha must stay as given
  struct {
    const char* rol;
    const char* tabla;
    const char* fecha;
    const char* motivo;
    const char* id;
    const std::string* msg;  // nullptr: accepted
    const char* motivoDespues;
  } cases[] = {
      // Outside admin only today's date, and for an edit the stored row's too.
      {"vendedor", "ventas", kAyer, "", "", &kSoloAdmin, kSinTocar},
      {"vendedor", "ventas", kHoy, "", "v1", &kSoloAdmin, kSinTocar},
      {"vendedor", "ventas", kHoy, "x", "v2", nullptr, ""},
      {"cajero", "gastos", kHoy, "", "", nullptr, ""},
      {"vendedor", "ventas", " 2025-03-10 ", "x", "", nullptr, ""},
      {"gerente", "ventas", kManana, "", "", &kSoloAdmin, kSinTocar},
      {"gerente", "pagos", kAyer, "porque sí", "", &kSoloAdmin, kSinTocar},
      {"consulta", "cobros", "2025-03-01", "", "nuevo-id", &kSoloAdmin, kSinTocar},
      {"", "ventas", kAyer, "", "", &kSoloAdmin, kSinTocar},
      // An id no stored row has: nothing stored to compare with.
      {"vendedor", "cobros", kHoy, "", "no-existe", nullptr, ""},
      // The administrator: an earlier day needs a reason, a new one on edit.
      {"admin", "compras", kAyer, "", "", &kMotivoNuevo, kSinTocar},
      {"admin", "compras", kAyer, "  ", "", &kMotivoNuevo, kSinTocar},
      {"admin", "compras", kAyer, "me olvidé", "", nullptr, kSinTocar},
      {"admin", "compras", kAyer, "", "c1", &kMotivoEdicion, kSinTocar},
      {"admin", "compras", kAyer, " me olvidé ", "c1", &kMotivoRepetido, kSinTocar},
      {"admin", "compras", kAyer, "Me olvidé", "c1", nullptr, kSinTocar},  // case counts
      {"admin", "compras", kHoy, "", "c1", nullptr, ""},                   // moved to today
      {"admin", "gastos", kAyer, "", "g1", &kMotivoEdicion, kSinTocar},
      {"admin", "gastos", kAyer, "ticket perdido", "g1", nullptr, kSinTocar},
      {"admin", "ventas", kManana, "sobra", "", nullptr, ""},
      {"admin", "ventas", kHoy, "sobra", "", nullptr, ""},
      // Not date-controlled, malformed or closed: passes here, the validator decides.
      {"vendedor", "ajustes", kAyer, "", "", nullptr, kSinTocar},
      {"vendedor", "devoluciones", kAyer, "", "", nullptr, kSinTocar},
      {"vendedor", "ventas", "05/03/2025", "", "", nullptr, kSinTocar},
      {"vendedor", "ventas", "2025-02-30", "", "", nullptr, kSinTocar},
      {"vendedor", "ventas", "", "", "", nullptr, kSinTocar},
      {"vendedor", "cobros", "2024-06-01", "", "", nullptr, kSinTocar},
      {"vendedor", "cobros", "2024-12-31", "", "", nullptr, kSinTocar},
      {"vendedor", "cobros", "2025-01-01", "", "", &kSoloAdmin, kSinTocar},
      {"admin", "cobros", "2024-06-01", "", "", nullptr, kSinTocar},
      {"admin", "cobros", "2025-01-01", "", "", &kMotivoNuevo, kSinTocar},
  };
  // Accepted rows dated today or later lose their reason: an admin's "sobra" with kManana ends as
  // "". Rows refused, or let through as uncontrolled, malformed or closed, keep what was typed.
  // The date is trimmed for the comparison, since " 2025-03-10 " passes for a vendedor, yet the
  // row keeps its spaces.
  for (auto& c : cases) {
    // Built anew for each case because controlFecha may change the row it is given. The id travels
    // as a separate argument, where an empty one means a new record.
    Row row{{"fecha", c.fecha}, {"motivo_fecha", c.motivo}};
    Status e = controlFecha(d, c.tabla, row, c.id, c.rol);
    std::string ctx =
        std::string(c.rol) + " " + c.tabla + " " + c.fecha + " [" + c.motivo + "] id=" + c.id;
    if (c.msg) {
      EXPECT_FALSE(e.ok()) << ctx;
      EXPECT_EQ(e.message(), *c.msg) << ctx;
    } else {
      EXPECT_OK(e) << ctx;
    }
    // The std::string makes this a comparison of texts; two const char* would compare addresses.
    std::string quiere = c.motivoDespues == std::string(kSinTocar) ? c.motivo : c.motivoDespues;
    EXPECT_EQ(row.get("motivo_fecha"), quiere) << ctx;
    EXPECT_EQ(row.get("fecha"), c.fecha) << ctx;  // never rewritten here
  }
}

TEST_F(Fechas, ControlFechaEditNeedsEveryStoredCopyOfToday) {
  // Rows of one sale share an id; one line of another day keeps it closed.
  d.rowsMut("ventas").push_back(Row{{"id", "v3"}, {"fecha", kHoy}});
  // The copy of today comes first on purpose: a check that stopped at the first row with the id
  // would accept this edit.
  d.rowsMut("ventas").push_back(Row{{"id", "v3"}, {"fecha", kAyer}});
  Row row{{"fecha", kHoy}};
  EXPECT_EQ(controlFecha(d, "ventas", row, "v3", "vendedor").message(), kSoloAdmin);
  // A reason given before on any copy counts as the stored one.
  d.rowsMut("ventas").push_back(Row{{"id", "v3"}, {"fecha", kAyer}, {"motivo_fecha", "otra"}});
  // Two of the three stored copies have no reason and the last one has "otra", so the repeat is
  // found only if the search goes on past the copies without one.
  Row r2{{"fecha", kAyer}, {"motivo_fecha", "otra"}};
  EXPECT_EQ(controlFecha(d, "ventas", r2, "v3", "admin").message(), kMotivoRepetido);
}

// A row dated today has its reason blanked, but a row without that field must not gain an empty
// one. Hence has() and not a comparison with "".
TEST_F(Fechas, ControlFechaDoesNotAddAMissingReason) {
  Row row{{"fecha", kHoy}};
  EXPECT_OK(controlFecha(d, "ventas", row, "", "vendedor"));
  EXPECT_FALSE(row.has("motivo_fecha"));
}

// The closing with the greatest Anio decides, wherever it stands in the list and whatever its
// Hasta. With two closings of 2024 the first wins, giving "2024-06-30" although the second reaches
// "2024-12-31". No closings give an empty date.
TEST(CerradoHasta, GreatestYearFirstOfTies) {
  auto cierre = [](int64_t anio, const char* hasta) {
    Cierre c;
    c.Anio = anio;
    c.Hasta = hasta;
    return c;
  };
  struct {
    std::vector<Cierre> cierres;
    const char* hasta;
  } cases[] = {
      {{}, ""},
      {{cierre(2023, "2023-12-31")}, "2023-12-31"},
      {{cierre(2024, "2024-12-31"), cierre(2022, "2022-12-31")}, "2024-12-31"},
      {{cierre(2022, "2022-12-31"), cierre(2024, "2024-06-30"), cierre(2024, "2024-12-31")},
       "2024-06-30"},
  };
  for (auto& c : cases) {
    Store s;
    s.D.Cierres = c.cierres;
    EXPECT_EQ(cerradoHasta(s.D), c.hasta);
  }
}

// tocaFecha applies the date rule by role, and puedeTocar narrows it by user, so no case has puede
// without toca. A cajero may touch only gastos of today under their own login, compared without
// regard to case. Unlike controlFecha, the stored date is not trimmed here, and a missing date
// does not count as today.
TEST_F(Fechas, TocaFechaYPuedeTocar) {
  User admin = usuario("ana", "admin");
  User gerente = usuario("gero", "gerente");
  User vendedor = usuario("vero", "vendedor");
  // Mixed case, so that both "caja1" and "CAJA1" in the rows differ from the login and still have
  // to match it.
  User cajero = usuario("Caja1", "cajero");
  struct {
    const User* u;
    const char* tabla;
    Row row;
    bool toca;   // tocaFecha with the user's role
    bool puede;  // puedeTocar
  } cases[] = {
      {&admin, "ventas", Row{{"fecha", kAyer}}, true, true},
      {&admin, "gastos", Row{{"fecha", "2020-01-01"}, {"usuario", "otro"}}, true, true},
      {&gerente, "ventas", Row{{"fecha", kHoy}}, true, true},
      {&gerente, "compras", Row{{"fecha", kAyer}}, false, false},
      {&gerente, "pagos", Row{{"fecha", kManana}}, false, false},
      {&gerente, "ajustes", Row{{"fecha", kAyer}}, true, true},
      {&gerente, "productos", Row{{"nombre", "Yerba"}}, true, true},
      {&vendedor, "cobros", Row{{"fecha", kHoy}}, true, true},
      {&vendedor, "cobros", Row{{"fecha", " 2025-03-10"}}, false, false},  // exact text
      {&vendedor, "cobros", Row{}, false, false},
      {&cajero, "gastos", Row{{"fecha", kHoy}, {"usuario", "caja1"}}, true, true},
      {&cajero, "gastos", Row{{"fecha", kHoy}, {"usuario", "CAJA1"}}, true, true},
      {&cajero, "gastos", Row{{"fecha", kHoy}, {"usuario", "otro"}}, true, false},
      {&cajero, "gastos", Row{{"fecha", kHoy}}, true, false},
      {&cajero, "gastos", Row{{"fecha", kAyer}, {"usuario", "Caja1"}}, false, false},
      {&cajero, "ventas", Row{{"fecha", kHoy}, {"usuario", "Caja1"}}, true, false},
      {&cajero, "clientes", Row{{"nombre", "Juan"}}, true, false},
  };
  for (auto& c : cases) {
    std::string ctx = c.u->Rol + " " + c.tabla + " " + c.row.get("fecha");
    EXPECT_EQ(tocaFecha(c.u->Rol, c.tabla, c.row), c.toca) << ctx;
    EXPECT_EQ(puedeTocar(*c.u, c.tabla, c.row), c.puede) << ctx;
  }
}

TEST_F(Fechas, TodayFollowsTheClock) {
  Row row{{"fecha", kHoy}};
  User g = usuario("gero", "gerente");
  EXPECT_TRUE(puedeTocar(g, "ventas", row));
  // One second past midnight is enough to make the same unchanged row yesterday's. This clock is a
  // local, so it ends before the fixture's own, keeping the two scopes properly nested.
  platform::ScopedClock despues(platform::fromLocal(2025, 3, 11, 0, 0, 1));
  EXPECT_FALSE(puedeTocar(g, "ventas", row));
  EXPECT_EQ(controlFecha(d, "ventas", row, "", "gerente").message(), kSoloAdmin);
}

class LogFecha : public Fechas {
 protected:
  User admin = usuario("ana", "admin");
  // The key must belong to a registered table, because the result of findTable is dereferenced
  // directly.
  const Table& tabla(const char* key) { return *findTable(key); }
};

// An entry is expected when the row is dated before today or its date was changed. Registro joins
// the descriptive fields and the amount with " · " and skips a blank variant, so "Yerba", " " and
// 10 give "Yerba · $ 10".
TEST_F(LogFecha, Entries) {
  struct {
    const char* tabla;
    // No value stands for a new record; otherwise this is the row as stored before the edit.
    std::optional<Row> antes;
    Row nuevo;
    const char* registro;  // nullptr: no entry
    // Takes one of three forms: "cargado el" plus today for a new record, "editado el" plus today
    // when the date stayed the same, or the old date when it moved.
    const char* previo;
    const char* despues;
  } cases[] = {
      {"compras", std::nullopt,
       Row{{"fecha", kAyer},
           {"proveedor", "Distribuidora Sur"},
           {"total", "1500"},
           {"motivo_fecha", "me olvidé"}},
       "Distribuidora Sur · $ 1.500", "cargado el 10/03/2025", "09/03/2025: me olvidé"},
      {"compras", Row{{"fecha", kAyer}, {"motivo_fecha", "me olvidé"}},
       Row{{"fecha", kAyer},
           {"proveedor", "Distribuidora Sur"},
           {"total", "1200.5"},
           {"motivo_fecha", "el monto estaba mal"}},
       "Distribuidora Sur · $ 1.200,50", "editado el 10/03/2025",
       "09/03/2025: el monto estaba mal"},
      {"gastos", Row{{"fecha", "2025-03-01"}},
       Row{{"fecha", "2025-03-05"},
           {"categoria", "Luz"},
           {"monto", "800"},
           {"motivo_fecha", "era otro día"}},
       "Luz · $ 800", "01/03/2025", "05/03/2025: era otro día"},
      {"cobros", std::nullopt, Row{{"fecha", "2025-03-01"}, {"cliente", "Juan"}, {"monto", "250"}},
       "Juan · $ 250", "cargado el 10/03/2025", "01/03/2025"},
      {"ventas", std::nullopt,
       Row{{"fecha", kAyer},
           {"producto", "Remera"},
           {"variante", "M / Rojo"},
           {"total", "3000"},
           {"motivo_fecha", "tarde"}},
       "Remera · M / Rojo · $ 3.000", "cargado el 10/03/2025", "09/03/2025: tarde"},
      // A later date logs only when it was changed.
      {"ventas", std::nullopt, Row{{"fecha", kManana}, {"producto", "Yerba"}, {"total", "10"}},
       nullptr, nullptr, nullptr},
      {"ventas", Row{{"fecha", kHoy}},
       Row{{"fecha", kManana}, {"producto", "Yerba"}, {"variante", " "}, {"total", "10"}},
       "Yerba · $ 10", "10/03/2025", "11/03/2025"},
      {"ventas", std::nullopt, Row{{"fecha", kHoy}, {"producto", "Yerba"}}, nullptr, nullptr,
       nullptr},
      {"pagos", Row{{"fecha", kHoy}}, Row{{"fecha", kHoy}, {"proveedor", "X"}}, nullptr, nullptr,
       nullptr},
      // Tables outside the five never log here.
      {"ajustes", std::nullopt, Row{{"fecha", kAyer}, {"producto", "Yerba"}}, nullptr, nullptr,
       nullptr},
  };
  for (auto& c : cases) {
    // A fresh Data for each case, so the size of Cambios counts the entries of this one call.
    Data dd;
    logFecha(dd, admin, tabla(c.tabla), c.antes ? &*c.antes : nullptr, c.nuevo);
    std::string ctx = std::string(c.tabla) + " " + c.nuevo.get("fecha");
    if (!c.registro) {
      EXPECT_TRUE(dd.Cambios.empty()) << ctx;
      continue;
    }
    // Must stop the test here, since the next line reads the first element.
    ASSERT_EQ(dd.Cambios.size(), 1u) << ctx;
    const Cambio& e = dd.Cambios[0];
    // The entry holds the table's title, not the key it was looked up by.
    EXPECT_EQ(e.Tabla, tabla(c.tabla).Title) << ctx;
    EXPECT_EQ(e.Usuario, "ana") << ctx;
    EXPECT_EQ(e.Registro, c.registro) << ctx;
    EXPECT_EQ(e.Campo, "Fecha de otro día") << ctx;
    EXPECT_EQ(e.Antes, c.previo) << ctx;
    EXPECT_EQ(e.Despues, c.despues) << ctx;
  }
}

// The administrator backdates a purchase, then edits it twice, as the save does:
// the date rules first, then the row is stored, then the log.
TEST_F(LogFecha, BackdatedPurchaseScenario) {
  const Table& t = tabla("compras");
  Row nueva{
      {"id", "c9"}, {"fecha", kAyer}, {"proveedor", "Sur"}, {"total", "100"}, {"motivo_fecha", ""}};
  // The id passed is empty although the row already has "c9": nothing is stored under it yet, so
  // this is judged as a new record.
  EXPECT_EQ(controlFecha(d, "compras", nueva, "", "admin").message(), kMotivoNuevo);
  nueva.set("motivo_fecha", "me olvidé");
  EXPECT_OK(controlFecha(d, "compras", nueva, "", "admin"));
  // The null previous row marks a creation, which is why Antes reads "cargado el".
  logFecha(d, admin, t, nullptr, nueva);
  d.rowsMut("compras").push_back(nueva);
  ASSERT_EQ(d.Cambios.size(), 1u);
  EXPECT_EQ(d.Cambios[0].Antes, "cargado el 10/03/2025");
  EXPECT_EQ(d.Cambios[0].Despues, "09/03/2025: me olvidé");

  Row edit = nueva;
  edit.set("total", "120");
  // The edit is a copy of the stored row and still carries "me olvidé", so the reason counts as
  // repeated until a new one is written.
  EXPECT_EQ(controlFecha(d, "compras", edit, "c9", "admin").message(), kMotivoRepetido);
  edit.set("motivo_fecha", "el monto estaba mal");
  EXPECT_OK(controlFecha(d, "compras", edit, "c9", "admin"));
  // back() is the stored c9, pushed last and still with total 100. Its date equals the edit's,
  // hence "editado el" and not an old date.
  logFecha(d, admin, t, &d.rows("compras").back(), edit);
  ASSERT_EQ(d.Cambios.size(), 2u);
  EXPECT_EQ(d.Cambios[1].Antes, "editado el 10/03/2025");
  EXPECT_EQ(d.Cambios[1].Despues, "09/03/2025: el monto estaba mal");
  EXPECT_EQ(d.Cambios[1].Registro, "Sur · $ 120");

  // Nobody else may touch it any more.
  User g = usuario("gero", "gerente");
  EXPECT_FALSE(puedeTocar(g, "compras", d.rows("compras").back()));
  // The incoming row is dated today, so the refusal comes from the stored copy: a gerente cannot
  // free an old purchase by moving its date.
  Row otra = edit;
  otra.set("fecha", kHoy);
  EXPECT_EQ(controlFecha(d, "compras", otra, "c9", "gerente").message(), kSoloAdmin);
}

}  // namespace
}  // namespace tarvelo
