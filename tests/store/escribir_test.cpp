#include "store/escribir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bigshop.h"
#include "platform/files.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/json_writer.h"
#include "store/store.h"
#include "tests/carpeta_temporal.h"

namespace tarvelo {
namespace {

// A store on a fresh folder with a file that equals memory, and two kept
// values: one of the products, one of the sales.
class Escribir : public ::testing::Test {
 protected:
  void SetUp() override {
    s.dir = carpeta.str();
    s.path = (carpeta / "datos.json").string();
    s.D.Tables["productos"] = {Row{{"id", "1"}, {"nombre", "Yerba"}}};
    s.D.Tables["ventas"] = {Row{{"id", "2"}, {"producto", "Yerba"}}};
    s.D.Seq = 2;
    EscrituraGuard g(s.mu);
    ASSERT_TRUE(save(s).ok());
  }

  // How many rows each table has, as kept values of that table alone.
  size_t kept(std::string_view tabla) {
    LecturaGuard g(s.mu);
    return *s.derivados.obtener<size_t>(s.mu, std::string("filas:") + std::string(tabla), {tabla},
                                        [&] { return s.D.rows(tabla).size(); });
  }

  std::string archivo() { return prueba::contenido(carpeta / "datos.json"); }
  std::string memoria() { return *encodeData(s.D); }

  // A sale appended through the one end of a write.
  Status vender() {
    EscrituraGuard g(s.mu);
    Deshacer undo(s.D, s.D.Config);
    undo.largo(s.D, "ventas");
    s.D.rowsMut("ventas").push_back(Row{{"id", std::to_string(++s.D.Seq)}});
    return escribirCambio(s, undo);
  }

  prueba::CarpetaTemporal carpeta{"tarvelo-escribir-"};
  Store s;
};

TEST_F(Escribir, ASavedChangeReachesTheFileAndKeepsWhatItDidNotTouch) {
  EXPECT_EQ(kept("productos"), 1u);
  EXPECT_EQ(kept("ventas"), 1u);
  const uint64_t n0 = s.derivados.calculados();
  ASSERT_TRUE(vender().ok());
  EXPECT_EQ(archivo(), memoria());
  EXPECT_EQ(kept("ventas"), 2u);
  EXPECT_EQ(kept("productos"), 1u);
  EXPECT_EQ(s.derivados.calculados(), n0 + 1) << "only the sales' value is computed again";
}

TEST_F(Escribir, AFailedWriteIsUndoneAndReportedOnce) {
  EXPECT_EQ(kept("productos"), 1u);
  EXPECT_EQ(kept("ventas"), 1u);
  const std::string antes = memoria();
  const std::string enDisco = archivo();
  const uint64_t n0 = s.derivados.calculados();
  std::filesystem::create_directory(carpeta / "datos.json.tmp");  // the write cannot start
  Status e = vender();
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(e.message().rfind(std::string(kNoSePudoGuardar), 0), 0u) << e.message();
  EXPECT_EQ(e.message().find("No se pudo guardar", 1), std::string::npos) << e.message();
  EXPECT_EQ(memoria(), antes);
  EXPECT_EQ(archivo(), enDisco);
  EXPECT_EQ(kept("ventas"), 1u);
  EXPECT_EQ(kept("productos"), 1u);
  EXPECT_EQ(s.derivados.calculados(), n0 + 1) << "the products' value survives a failed write";
  // The lock is free again and the next write goes through.
  std::filesystem::remove(carpeta / "datos.json.tmp");
  ASSERT_TRUE(vender().ok());
  EXPECT_EQ(archivo(), memoria());
  EXPECT_EQ(s.D.rows("ventas").size(), 2u);
}

// The folder's flush fails after the rename: the file holds the sale already
// and the next start reads it, so the sale stays in memory and is answered as
// written, whether the flush tried again works or not.
TEST_F(Escribir, AFailedFolderFlushAfterTheRenameKeepsTheChange) {
  for (int fallas : {1, 100}) {
    SCOPED_TRACE(fallas);
    const size_t antes = s.D.rows("ventas").size();
    int vistas = 0;
    Status e;
    {
      platform::ScopedFallaArchivos falla([&](platform::PasoArchivo p, const std::string&) {
        if (p != platform::PasoArchivo::sincronizarCarpeta) return 0;
        return vistas++ < fallas ? EIO : 0;
      });
      e = vender();
    }
    EXPECT_TRUE(e.ok()) << e.message();
    EXPECT_EQ(vistas, fallas == 1 ? 2 : 3) << "tried again twice at most";
    EXPECT_EQ(s.D.rows("ventas").size(), antes + 1);
    EXPECT_EQ(archivo(), memoria());
    // The next write copies from the file that holds the sale.
    ASSERT_TRUE(vender().ok());
    EXPECT_EQ(archivo(), memoria());
  }
}

// At start the file's layout is learned only from a file that is exactly the
// encoding of memory; either way the next write leaves the full encoding.
TEST(EscribirArchivo, TheStartLearnsTheLayoutOnlyOfAFileThatIsTheEncoding) {
  for (bool aMano : {false, true}) {
    SCOPED_TRACE(aMano);
    prueba::CarpetaTemporal carpeta{"tarvelo-conocer-"};
    Data d;
    d.Tables["clientes"] = {Row{{"id", "1"}, {"nombre", "Ana"}}};
    d.Tables["ventas"] = {Row{{"id", "2"}, {"producto", "Yerba"}}};
    d.Seq = 2;
    std::string bytes = *encodeData(d);
    if (aMano) bytes += "\n";  // the same document, other bytes
    ASSERT_TRUE(platform::escribirDurable((carpeta / "datos.json").string(), bytes).ok());
    Store s;  // as a start leaves it: memory read from the file, no write yet
    s.dir = carpeta.str();
    s.path = (carpeta / "datos.json").string();
    s.D = d;
    conocerArchivo(s);
    EXPECT_EQ(s.escrito != nullptr, !aMano);
    {
      EscrituraGuard g(s.mu);
      Deshacer undo(s.D, s.D.Config);
      undo.largo(s.D, "ventas");
      s.D.rowsMut("ventas").push_back(Row{{"id", std::to_string(++s.D.Seq)}});
      ASSERT_TRUE(escribirCambio(s, undo).ok());
    }
    EXPECT_EQ(prueba::contenido(carpeta / "datos.json"), *encodeData(s.D));
  }
}

// Readers may read the change while the file is written: the writer is in the
// save hold when the write starts, and holds the write lock again after a failure.
TEST_F(Escribir, ReadersGetInWhileTheFileIsWritten) {
  bool leido = false;
  {
    EscrituraGuard g(s.mu);
    Deshacer undo(s.D, s.D.Config);
    undo.fila(s.D, "productos", 0);
    s.D.rowsMut("productos")[0].set("nombre", "Mate");
    ASSERT_TRUE(escribirCambio(s, undo).ok());
    EXPECT_FALSE(s.mu.escribiendo());
    std::thread lector([&] {
      LecturaGuard l(s.mu);
      leido = s.D.rows("productos")[0].get("nombre") == "Mate";
    });
    lector.join();
  }
  EXPECT_TRUE(leido);
}

bench::TamanoTienda chica() {
  bench::TamanoTienda t;
  t.productos = 300;
  t.clientes = 150;
  t.proveedores = 30;
  t.ventas = 17000;  // enough for the sales to be written by the helper threads
  t.otrosMovimientos = 1200;
  t.presupuestos = 100;
  t.cambios = 100;
  return t;
}

// Each save copies from the file what did not change since the last one; the
// file is always byte for byte what a full encoding of memory writes.
TEST(EscribirArchivo, TheFileIsWhatAFullEncodingWritesAfterEveryKindOfChange) {
  prueba::CarpetaTemporal carpeta("tarvelo-escribir-");
  Store s;
  s.dir = carpeta.str();
  s.path = (carpeta / "datos.json").string();
  s.D = bench::bigShop(chica());
  auto cambiar = [&](const std::function<void(Deshacer&, Data&)>& f) {
    EscrituraGuard g(s.mu);
    Deshacer undo(s.D, s.D.Config);
    f(undo, s.D);
    return escribirCambio(s, undo);
  };
  auto vender = [](Deshacer& u, Data& d) {
    u.largo(d, "ventas");
    Row r = d.rows("ventas").back();
    r.set("id", std::to_string(++d.Seq));
    d.rowsMut("ventas").push_back(r);
  };
  struct Caso {
    const char* nombre;
    std::function<void()> hacer;
  };
  const std::vector<Caso> casos = {
      {"the first save, under the write lock",
       [&] {
         EscrituraGuard g(s.mu);
         ASSERT_TRUE(save(s).ok());
       }},
      {"the first save in the save hold", [&] { ASSERT_TRUE(cambiar(vender).ok()); }},
      {"a sale appended", [&] { ASSERT_TRUE(cambiar(vender).ok()); }},
      {"two sales and a payment appended",
       [&] {
         ASSERT_TRUE(cambiar([&](Deshacer& u, Data& d) {
                       vender(u, d);
                       vender(u, d);
                       u.largo(d, "cobros");
                       d.rowsMut("cobros").push_back(Row{{"id", "c1"}, {"monto", "5"}});
                     }).ok());
       }},
      {"a product edited in place",
       [&] {
         ASSERT_TRUE(cambiar([](Deshacer& u, Data& d) {
                       u.fila(d, "productos", 3);
                       d.rowsMut("productos")[3].set("costo", "123.45");
                     }).ok());
       }},
      {"a sale line voided, one appended after it",
       [&] {
         ASSERT_TRUE(cambiar([&](Deshacer& u, Data& d) {
                       u.fila(d, "ventas", 10);
                       d.rowsMut("ventas")[10].set("anulada", "2025-06-15");
                       vender(u, d);
                     }).ok());
       }},
      {"a row removed",
       [&] {
         ASSERT_TRUE(cambiar([](Deshacer& u, Data& d) {
                       u.quitada(d, "gastos", 0);
                       d.rowsMut("gastos").erase(d.rowsMut("gastos").begin());
                     }).ok());
       }},
      {"a new table and the settings",
       [&] {
         ASSERT_TRUE(cambiar([](Deshacer& u, Data& d) {
                       u.largo(d, "tabla_nueva");
                       d.rowsMut("tabla_nueva").push_back(Row{{"id", "n1"}});
                       d.Config.negocio = "Otro nombre";
                     }).ok());
       }},
      {"a whole table rewritten",
       [&] {
         ASSERT_TRUE(cambiar([](Deshacer& u, Data& d) {
                       u.tabla(d, "clientes");
                       for (Row& r : d.rowsMut("clientes")) r.set("tel", "1");
                     }).ok());
       }},
      {"a failed write undone, then a sale",
       [&] {
         std::filesystem::create_directory(carpeta / "datos.json.tmp");
         EXPECT_FALSE(cambiar(vender).ok());
         std::filesystem::remove(carpeta / "datos.json.tmp");
         ASSERT_TRUE(cambiar(vender).ok());
       }},
      {"a writer that names nothing, then a sale",
       [&] {
         {
           EscrituraGuard g(s.mu);
           s.D.rowsMut("ventas")[0].set("nota", "a mano");
           ASSERT_TRUE(save(s).ok());
         }
         ASSERT_TRUE(cambiar(vender).ok());
       }},
      {"the file replaced by another program, then a sale",
       [&] {
         {
           EscrituraGuard g(s.mu);
           ASSERT_TRUE(save(s).ok());
         }
         ASSERT_TRUE(cambiar(vender).ok());
         // Another program writes the file anew, with other bytes for the
         // products: nothing of it may be copied.
         Data otro = s.D;
         otro.rowsMut("productos")[0].set("nombre", "Escrito por otro programa, más largo");
         prueba::escribirArchivo(carpeta / "datos.json", *encodeData(otro));
         ASSERT_TRUE(cambiar(vender).ok());
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.hacer();
    ASSERT_TRUE(prueba::contenido(carpeta / "datos.json") == *encodeData(s.D));
  }
}

// A value that folds appended rows in: appends are folded, anything else (an
// edit, a failed append undone, a writer that names nothing) computes afresh.
TEST_F(Escribir, AppendedRowsAreFoldedIntoKeptValuesAndNothingElseIs) {
  struct Filas {
    size_t vistas = 0;
  };
  int calculos = 0, plegados = 0;
  auto leer = [&] {
    LecturaGuard g(s.mu);
    return s.derivados
        .obtener<Filas>(
            s.mu, "filas:ventas", {"ventas"},
            [&] {
              ++calculos;
              return Filas{s.D.rows("ventas").size()};
            },
            [&](Filas& f) {
              ++plegados;
              f.vistas = s.D.rows("ventas").size();
            })
        ->vistas;
  };
  EXPECT_EQ(leer(), 1u);
  ASSERT_TRUE(vender().ok());
  ASSERT_TRUE(vender().ok());
  EXPECT_EQ(leer(), 3u);
  EXPECT_EQ(calculos, 1);
  EXPECT_EQ(plegados, 1) << "two appends, one fold when read";
  {
    EscrituraGuard g(s.mu);
    Deshacer undo(s.D, s.D.Config);
    undo.fila(s.D, "ventas", 0);
    s.D.rowsMut("ventas")[0].set("producto", "Mate");
    ASSERT_TRUE(escribirCambio(s, undo).ok());
  }
  EXPECT_EQ(leer(), 3u);
  EXPECT_EQ(calculos, 2) << "an edit is not an append";
  std::filesystem::create_directory(carpeta / "datos.json.tmp");
  EXPECT_FALSE(vender().ok());
  std::filesystem::remove(carpeta / "datos.json.tmp");
  EXPECT_EQ(leer(), 3u);
  EXPECT_EQ(calculos, 3) << "a failed append went again";
  { EscrituraGuard g(s.mu); }
  EXPECT_EQ(leer(), 3u);
  EXPECT_EQ(calculos, 4) << "a writer that names nothing";
  EXPECT_EQ(plegados, 1);
}

}  // namespace
}  // namespace tarvelo
