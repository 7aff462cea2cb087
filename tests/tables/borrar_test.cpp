// The record delete over a real data folder: every refusal with its text and
// address, the change log of expenses, and a failed file write that keeps
// the record.
#include "tables/borrar.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <vector>

#include "tests/tables/guardar_fixture.h"

namespace tarvelo::prueba {
namespace {

using KV = std::vector<std::pair<std::string, std::string>>;

// Runs borrarRegistro on the store the base fixture opens, so a test names just a role, a table
// and the posted form. Outcomes are read in three places: the returned url, ok and err, the
// document in memory (s.D), and datos.json in the folder. Tests that loop over cases call
// reabrir() for each one, because a successful delete would otherwise leave the next case without
// its record.
class Borrar : public TiendaEnDisco {
 protected:
  SalidaBorrar borrar(const std::string& rol, const std::string& tabla, KV kv) {
    return borrarRegistro(s, usuarioDe(rol), tabla, campos(std::move(kv)));
  }
};

// Each case starts from a fresh store and must leave no trace: err carries the text, ok stays
// empty, the document equals its earlier copy and no data file appears. A refusal for lack of
// permission leads to "/", while the later checks lead back to the table's list or to the page
// given in volver.
TEST_F(Borrar, RefusalsChangeNothing) {
  struct Caso {
    const char* nombre;
    const char* rol;
    const char* tabla;
    KV form;
    std::string url, err;
    // Null for the cases that run on the fixture data as it comes; otherwise it edits the fresh
    // document before the delete is tried.
    std::function<void(Data&)> prep = nullptr;
  };
  const std::string sinPermiso = "No tenés permiso para borrar.";
  const std::string noExiste = "Eso ya no existe: puede que otra persona lo haya borrado.";
  const std::string otra =
      "Otra persona cambió esto mientras lo tenías abierto. Recargá para ver lo último.";
  const std::string cajero =
      "Solo podés borrar tus propios gastos de hoy. Lo demás, pedíselo a un administrador o "
      "gerente.";
  // Several rows pin a boundary. A _rev of "01" does not pass for "1", a reason made of two spaces
  // counts as missing, and an initial balance of one cent is enough to keep a customer. For the
  // expense of yesterday the role decides the answer: the cashier is refused even when it is their
  // own, the manager even with a reason, and the administrator is asked for one.
  std::vector<Caso> casos = {
      {"tabla desconocida", "admin", "nada", {{"id", "1"}}, "/", sinPermiso},
      {"ventas se anulan", "admin", "ventas", {{"id", "40"}, {"_rev", "1"}}, "/", sinPermiso},
      {"compras", "admin", "compras", {{"id", "1"}}, "/", sinPermiso},
      {"cobros", "gerente", "cobros", {{"id", "1"}}, "/", sinPermiso},
      {"pagos", "admin", "pagos", {{"id", "1"}}, "/", sinPermiso},
      {"devoluciones", "admin", "devoluciones", {{"id", "1"}}, "/", sinPermiso},
      {"presupuestos", "admin", "presupuestos", {{"id", "70"}, {"_rev", "1"}}, "/", sinPermiso},
      {"vendedor no borra", "vendedor", "clientes", {{"id", "23"}, {"_rev", "1"}}, "/", sinPermiso},
      {"ya no existe",
       "admin",
       "clientes",
       {{"id", "999"}, {"_rev", "1"}},
       "/t/clientes",
       noExiste},
      {"sin id", "admin", "clientes", {}, "/t/clientes", noExiste},
      {"revisión vieja", "admin", "clientes", {{"id", "23"}, {"_rev", "01"}}, "/t/clientes", otra},
      {"cajero, gasto ajeno",
       "cajero",
       "gastos",
       {{"id", "52"}, {"_rev", "1"}},
       "/t/gastos",
       cajero},
      {"cajero, gasto propio de ayer",
       "cajero",
       "gastos",
       {{"id", "51"}, {"_rev", "1"}},
       "/t/gastos",
       cajero},
      {"gerente, gasto de ayer",
       "gerente",
       "gastos",
       {{"id", "51"}, {"_rev", "1"}, {"motivo", "doble"}},
       "/t/gastos",
       "Solo la administradora puede borrar esto: es de otro día."},
      {"admin, gasto de ayer sin motivo",
       "admin",
       "gastos",
       {{"id", "51"}, {"_rev", "1"}, {"motivo", "  "}},
       "/t/gastos",
       "Es de un día anterior: escribí por qué lo borrás (por ejemplo, \"estaba cargado dos "
       "veces\")."},
      {"variante en un presupuesto, desde su página",
       "admin",
       "variantes",
       {{"id", "61"}, {"_rev", "1"}, {"volver", "/variantes/producto?id=3"}},
       "/variantes/producto?id=3",
       "No se puede borrar la variante \"L\": tiene 1 movimientos cargados."},
      {"variante con stock inicial",
       "admin",
       "variantes",
       {{"id", "60"}, {"_rev", "1"}},
       "/t/variantes",
       "No se puede borrar la variante \"M\": tiene stock inicial (2). Ponelo en 0 primero."},
      {"producto con variantes",
       "admin",
       "productos",
       {{"id", "3"}, {"_rev", "1"}},
       "/t/productos",
       "No se puede borrar: \"Remera\" tiene 2 variantes cargadas. Borralas primero desde "
       "Variantes y fotos."},
      {"cliente con saldo de un centavo",
       "admin",
       "clientes",
       {{"id", "22"}, {"_rev", "1"}},
       "/t/clientes",
       "No se puede borrar: \"Carla\" tiene un saldo inicial de $ 0,01 (deuda que arrastra). "
       "Primero dejalo en cero con un cobro o un pago."},
      {"suelto de una bolsa",
       "admin",
       "productos",
       {{"id", "2"}, {"_rev", "3"}},
       "/t/productos",
       "No se puede borrar: \"Maní\" es el suelto que alimenta \"Bolsa maní 10kg\". Sacalo "
       "primero de esa bolsa."},
      {"producto con ventas (una anulada, en otra letra)",
       "admin",
       "productos",
       {{"id", "1"}, {"_rev", "1"}},
       "/t/productos",
       "No se puede borrar: \"Lapicera\" tiene movimientos cargados.",
       [](Data& d) { d.rowsMut("ventas").erase(d.rowsMut("ventas").begin()); }},
      {"producto comprado con otras mayúsculas",
       "admin",
       "productos",
       {{"id", "4"}, {"_rev", "1"}},
       "/t/productos",
       "No se puede borrar: \"Libre\" tiene movimientos cargados.",
       [](Data& d) {
         // The product is stored as "Libre" and the purchase says "LIBRE", so this refusal depends
         // on names being compared without regard to capitals.
         d.rowsMut("compras").push_back(Row({{"id", "91"}, {"producto", "LIBRE"}}));
       }},
      {"cliente con ventas",
       "gerente",
       "clientes",
       {{"id", "20"}, {"_rev", "1"}},
       "/t/clientes",
       "No se puede borrar: \"Ana Díaz\" tiene movimientos cargados."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    reabrir();
    // The edit has to come before the copy below; made after it, the comparison at the end would
    // see the edit itself as a change.
    if (c.prep) c.prep(s.D);
    const Data antes = s.D;
    SalidaBorrar r = borrar(c.rol, c.tabla, c.form);
    EXPECT_EQ(r.url, c.url);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.ok, "");
    // Comparing whole documents also catches side effects outside the record, such as a change log
    // entry written for a delete that was refused.
    EXPECT_TRUE(s.D == antes);
    EXPECT_FALSE(std::filesystem::exists(dir / "datos.json"));
  }
}

// The counterpart of the refusals: the row goes, the file is written, and just the deletes in
// gastos add an entry to the change log. An expense of today and one of an earlier day are logged
// with different wording, and the reason is trimmed: " estaba dos veces " ends up as "borrado:
// estaba dos veces".
TEST_F(Borrar, DeletesAndLogsOnlyExpenses) {
  struct Caso {
    const char* nombre;
    const char* rol;
    const char* tabla;
    KV form;
    std::string url;
    // An empty campo means that the delete must add no log entry; the other two are then not
    // looked at.
    std::string campo, antes, despues;  // the one log entry, or none
  };
  // The customer with a balance of 0,003 can be deleted because that is less than a cent, while
  // 0,01 is refused in the test above. Together the two rows fix where a balance starts to count.
  const Caso casos[] = {
      {"cajero, gasto propio de hoy",
       "cajero",
       "gastos",
       {{"id", "50"}, {"_rev", "1"}},
       "/t/gastos",
       "Borrado",
       "del 15/06/2025 (Efectivo)",
       "borrado"},
      {"admin, gasto de ayer con motivo",
       "admin",
       "gastos",
       {{"id", "51"}, {"_rev", "1"}, {"motivo", " estaba dos veces "}},
       "/t/gastos",
       "Borrado de otro día",
       "14/06/2025",
       "borrado: estaba dos veces"},
      {"cliente sin movimientos",
       "admin",
       "clientes",
       {{"id", "23"}, {"_rev", "1"}},
       "/t/clientes",
       "",
       "",
       ""},
      {"cliente con saldo de 0,003",
       "gerente",
       "clientes",
       {{"id", "21"}, {"_rev", "1"}},
       "/t/clientes",
       "",
       "",
       ""},
      {"producto que solo nombran presupuestos",
       "admin",
       "productos",
       {{"id", "5"}, {"_rev", "1"}},
       "/t/productos",
       "",
       "",
       ""},
      {"variante sin usos, desde su página",
       "admin",
       "variantes",
       {{"id", "60"}, {"_rev", "1"}, {"volver", "/variantes/producto?id=3"}},
       "/variantes/producto?id=3",
       "",
       "",
       ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    reabrir();
    // Makes the first quote name "Envío", for the case of a product that appears in quotes alone:
    // such a mention does not block deleting a product, although a quote does block deleting a
    // variant.
    s.D.rowsMut("presupuestos")[0].set("producto", "Envío");
    // Variant 60 is refused above for its initial stock of 2. With the stock at zero nothing else
    // holds it, so the same delete can go through.
    s.D.rowsMut("variantes")[0].set("stock_inicial", "0");
    const size_t n = s.D.rows(c.tabla).size();
    const size_t logs = s.D.Cambios.size();
    // Relies on each form listing its id first; a case with the fields in another order would look
    // up the wrong value.
    const std::string id = c.form[0].second;
    SalidaBorrar r = borrar(c.rol, c.tabla, c.form);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.ok, "Borrado.");
    EXPECT_EQ(r.url, c.url);
    // The count and the lookup complement each other: one shows that a single row went, the other
    // that it was the requested one.
    EXPECT_EQ(s.D.rows(c.tabla).size(), n - 1);
    EXPECT_EQ(fila(c.tabla, id), nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir / "datos.json"));
    if (c.campo.empty()) {
      EXPECT_EQ(s.D.Cambios.size(), logs);
      continue;
    }
    // Fatal on purpose: without the new entry, back() would read an older one, or nothing valid if
    // the log were empty.
    ASSERT_EQ(s.D.Cambios.size(), logs + 1);
    const Cambio& e = s.D.Cambios.back();
    // The log keeps the table's visible name, "Gastos", and not the key "gastos" used in the
    // request.
    EXPECT_EQ(e.Tabla, "Gastos");
    EXPECT_EQ(e.Campo, c.campo);
    EXPECT_EQ(e.Antes, c.antes);
    EXPECT_EQ(e.Despues, c.despues);
    EXPECT_TRUE(e.Registro.starts_with("Limpieza ")) << e.Registro;
    // The two expenses deleted here have different amounts, and the case does not say which
    // belongs to it, so either ending is accepted.
    EXPECT_TRUE(e.Registro.ends_with(" · $ 1.500") || e.Registro.ends_with(" · $ 800"))
        << e.Registro;
  }
}

// Deleting the last row must keep the table's key in the document with an empty list, rather than
// dropping the table.
TEST_F(Borrar, TheOnlyRowLeavesAnEmptyTable) {
  SalidaBorrar r = borrar("admin", "proveedores", {{"id", "30"}, {"_rev", "1"}});
  EXPECT_EQ(r.ok, "Borrado.");
  EXPECT_TRUE(s.D.Tables.count("proveedores"));
  EXPECT_TRUE(s.D.rows("proveedores").empty());
}

// If the file cannot be written, the row and the log must both be as before, so memory never runs
// ahead of the disk. The second attempt sends the same _rev of "1" and succeeds, which also shows
// that the failed one did not raise the revision.
TEST_F(Borrar, FailedWriteKeepsTheRecordAndTheLog) {
  romperGuardado();
  const Data antes = s.D;
  SalidaBorrar r = borrar("cajero", "gastos", {{"id", "50"}, {"_rev", "1"}});
  EXPECT_EQ(r.url, "/t/gastos");
  EXPECT_TRUE(r.err.starts_with("No se pudo guardar el archivo de datos: ")) << r.err;
  EXPECT_TRUE(s.D == antes);
  // Clears what makes the write fail, so the retry meets a folder that can be written again.
  std::filesystem::remove(dir / "datos.json.tmp");
  r = borrar("cajero", "gastos", {{"id", "50"}, {"_rev", "1"}});
  EXPECT_EQ(r.ok, "Borrado.");
  // One entry more than at the start, not two: the failed attempt left none behind.
  EXPECT_EQ(s.D.Cambios.size(), antes.Cambios.size() + 1);
}

// With two rows under id 23, the first one decides. Its revision is 1, so a form with 5 is refused
// even though the second row has exactly that revision. A form with 1 then removes the first row
// alone and "Otra Dora" stays.
TEST_F(Borrar, TheFirstRowWithTheIdIsTheOneChecked) {
  s.D.rowsMut("clientes").push_back(Row({{"id", "23"}, {"_rev", "5"}, {"nombre", "Otra Dora"}}));
  EXPECT_EQ(borrar("admin", "clientes", {{"id", "23"}, {"_rev", "5"}}).err,
            "Otra persona cambió esto mientras lo tenías abierto. Recargá para ver lo último.");
  EXPECT_EQ(borrar("admin", "clientes", {{"id", "23"}, {"_rev", "1"}}).ok, "Borrado.");
  // Stops the test if both rows were removed, since the next line dereferences the result.
  ASSERT_NE(fila("clientes", "23"), nullptr);
  EXPECT_EQ(fila("clientes", "23")->get("nombre"), "Otra Dora");
}

// Each reference of the delete rule alone blocks deleting the record it names
// (in other capitals, voided or not), and without it the same delete goes
// through: a rule left out of the list is caught by its own row here.
TEST_F(Borrar, EachReferenceAloneBlocksTheDelete) {
  struct Referencia {
    const char* tabla;
    const char* campo;
  };
  struct Caso {
    const char* tabla;  // the master table
    const char* id;
    const char* nombre;
    std::vector<Referencia> refieren;  // the tables and fields that name it
  };
  // Eleven references in all: six for products, three for customers and two for suppliers.
  // aperturas appears twice because it names products in two fields, bolsa and suelto, and each
  // must block by itself. A reference added to the delete rule needs its row here too.
  const Caso casos[] = {
      {.tabla = "productos",
       .id = "4",
       .nombre = "Libre",
       .refieren = {{"ventas", "producto"},
                    {"compras", "producto"},
                    {"ajustes", "producto"},
                    {"devoluciones", "producto"},
                    {"aperturas", "bolsa"},
                    {"aperturas", "suelto"}}},
      {.tabla = "clientes",
       .id = "23",
       .nombre = "Dora",
       .refieren = {{"ventas", "cliente"}, {"cobros", "cliente"}, {"devoluciones", "cliente"}}},
      {.tabla = "proveedores",
       .id = "30",
       .nombre = "Prov SA",
       .refieren = {{"compras", "proveedor"}, {"pagos", "proveedor"}}},
  };
  for (const Caso& c : casos) {
    const KV form = {{"id", c.id}, {"_rev", "1"}};
    std::string otraLetra = c.nombre;
    // Works byte by byte, which is enough because the three names are plain ASCII ("Prov SA"
    // becomes "PROV SA"). The cast to unsigned char is required, as toupper is undefined for
    // negative values.
    for (char& ch : otraLetra) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const Referencia& ref : c.refieren) {
      SCOPED_TRACE(std::string(c.tabla) + " por " + ref.tabla + "." + ref.campo);
      reabrir();
      // The control run: with no reference added the delete passes, so the refusal that follows
      // can come from nothing but the row pushed there.
      SalidaBorrar libre = borrar("admin", c.tabla, form);
      EXPECT_EQ(libre.err, "");
      EXPECT_EQ(libre.ok, "Borrado.");

      for (bool anulada : {false, true}) {
        // Brings back the record the control run deleted and, on the second round, discards the
        // reference row of the first.
        reabrir();
        Row r({{"id", "95"}, {"_rev", "1"}, {ref.campo, otraLetra}});
        // A voided movement still names the record, so it must block just as a live one does.
        if (anulada) r.set("anulada", kHoy);
        s.D.rowsMut(ref.tabla).push_back(r);
        const Data antes = s.D;
        SalidaBorrar refusado = borrar("admin", c.tabla, form);
        // The message quotes the name as the master record has it, not in the capitals used by the
        // reference.
        EXPECT_EQ(refusado.err, std::string("No se puede borrar: \"") + c.nombre +
                                    "\" tiene movimientos cargados.")
            << anulada;
        EXPECT_EQ(refusado.ok, "");
        EXPECT_TRUE(s.D == antes) << anulada;
        EXPECT_FALSE(std::filesystem::exists(dir / "datos.json")) << anulada;
      }
    }
  }
}

}  // namespace
}  // namespace tarvelo::prueba
