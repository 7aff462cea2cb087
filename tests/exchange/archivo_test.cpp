/*
 * Checks how closed years are read back: archivo() loads a year's archive file and keeps it cached
 * in the store, and fuenteMes() chooses between an archive and the live data for a given month.
 * Apart from the death test, the tests write their archives through Tienda::cerrar() and then take
 * a LecturaGuard, because archivo() ends the process without the read lock. archivosLeidos() is a
 * running count, so tests compare it with a value taken beforehand.
 */
#include "exchange/archivo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/candado.h"
#include "store/json_writer.h"
#include "store/renames.h"
#include "tests/carpeta_temporal.h"
#include "tests/status_asserts.h"

namespace tarvelo {
namespace {

// With only 2024 given, Hasta is "2024-12-31" and Cuando "2025-01-02 09:00:00". Passing cuando
// makes another close of the same year: same file name, different moment.
Cierre cierreDe(int64_t anio, std::string cuando = "") {
  Cierre c;
  c.Anio = anio;
  c.Hasta = std::to_string(anio) + "-12-31";
  c.Archivo = nombreArchivoCierre(anio);
  c.Cuando = cuando.empty() ? std::to_string(anio + 1) + "-01-02 09:00:00" : cuando;
  c.Usuario = "ana";
  return c;
}

// The total doubles as a marker: tests read it from the first row to tell which file or list the
// rows came from.
Row venta(std::string id, std::string fecha, std::string medio, std::string total) {
  return Row{{"id", std::move(id)},
             {"fecha", std::move(fecha)},
             {"medio", std::move(medio)},
             {"total", std::move(total)},
             {"producto", "Nueces"}};
}

// A live store on a temporary folder with closes and their archive files.
struct Tienda {
  // Declared before the store, so it is destroyed after it and the folder outlives the store that
  // points into it.
  prueba::CarpetaTemporal dir;
  Store s;
  Tienda() {
    s.dir = dir.str();
    s.path = s.dir + "/datos.json";
    // The spellings that archived sales are brought to when read; "Cheque" is left out so that one
    // test has an unknown method.
    s.D.Config.medios = {"Efectivo", "Mercado Pago", "Tarjeta"};
    s.D.Tables["productos"] = {Row{{"nombre", "Nueces"}}};
    // The only live sale is of 2026 with a total of 10, a value the month table uses to recognise
    // the live store.
    s.D.Tables["ventas"] = {venta("90", "2026-02-01", "Efectivo", "10")};
    s.D.Users = {User{.ID = 1, .Usuario = "ana", .Rol = "admin", .Activo = true}};
  }
  // Writes the archive of c with the given sales and adds c to the closes.
  std::string cerrar(const Cierre& c, std::vector<Row> ventas) {
    // Nothing is really closed here: the live sales stay as they are. Closes are appended in call
    // order, so Cierres[0] is the first one written, whatever its year.
    ArchivoCierre a;
    a.cierre = c;
    a.tables["ventas"] = std::move(ventas);
    a.cambiosArchivados = {{.ID = "5", .Tabla = "Ventas", .Despues = std::to_string(c.Anio)}};
    std::string bytes = codificarArchivo(a);
    dir.escribir(c.Archivo, bytes);
    s.D.Cierres.push_back(c);
    return bytes;
  }
};

TEST(Archivo, ReadsTheFileOnceUntilTheCacheIsDropped) {
  Tienda t;
  t.cerrar(cierreDe(2024), {venta("1", "2024-05-02", "Efectivo", "100")});
  LecturaGuard g(t.s.mu);
  const uint64_t antes = archivosLeidos();
  auto a = archivo(t.s, t.s.D.Cierres[0]);
  ASSERT_OK(a);
  auto b = archivo(t.s, t.s.D.Cierres[0]);
  ASSERT_OK(b);
  // Same address, not just equal contents: the second call hands out the cached object.
  EXPECT_EQ(a->get(), b->get());
  EXPECT_EQ(archivosLeidos() - antes, 1u);
  olvidarArchivos(t.s);
  ASSERT_OK(archivo(t.s, t.s.D.Cierres[0]));
  EXPECT_EQ(archivosLeidos() - antes, 2u);
}

TEST(Archivo, AnEntryServesOnlyWhileItsFileAndMomentMatchTheClose) {
  Tienda t;
  t.cerrar(cierreDe(2024, "2025-01-02 09:00:00"), {venta("1", "2024-05-02", "Efectivo", "100")});
  LecturaGuard g(t.s.mu);
  ASSERT_OK(archivo(t.s, t.s.D.Cierres[0]));
  // The year closed again later: the file now holds the new close.
  Cierre otra = cierreDe(2024, "2025-02-10 18:00:00");
  // The file name depends on the year alone, so this overwrites the first archive while its cached
  // entry is still there. An entry matched by year only would give back the sale of 100 instead of
  // 7.
  ArchivoCierre nuevo;
  nuevo.cierre = otra;
  nuevo.tables["ventas"] = {venta("2", "2024-06-01", "Efectivo", "7")};
  t.dir.escribir(otra.Archivo, codificarArchivo(nuevo));
  const uint64_t antes = archivosLeidos();
  auto a = archivo(t.s, otra);
  ASSERT_OK(a);
  EXPECT_EQ(archivosLeidos() - antes, 1u);
  EXPECT_EQ((*a)->tables.at("ventas")[0].get("total"), "7");
}

TEST(Archivo, ErrorsNameTheFileAndCacheNothing) {
  Tienda t;
  t.cerrar(cierreDe(2024), {});
  t.cerrar(cierreDe(2023), {});
  // Cuts the good 2023 archive short, so the file exists but does not parse.
  t.dir.escribir("cierre-2023.json", "{\"anio\": 2023, \"tables\": [");
  Cierre perdido = cierreDe(2022);                       // never written
  Cierre ajeno = cierreDe(2024, "2024-12-31 23:00:00");  // the file is of a later close
  Cierre afuera = cierreDe(2024);
  afuera.Archivo = "../../etc/passwd";
  // The named file does exist, damaged, in the folder. The expected "not found" instead of
  // "damaged" shows that a name other than the year's own is refused without judging its contents.
  Cierre otroNombre = cierreDe(2024);
  otroNombre.Archivo = "cierre-2023.json";
  struct Caso {
    const char* nombre;
    Cierre c;
    std::string error;
  };
  const Caso casos[] = {
      {"missing", perdido, "no se encontró el archivo cierre-2022.json en la carpeta de datos"},
      {"damaged", t.s.D.Cierres[1], "el archivo cierre-2023.json está dañado"},
      {"another close", ajeno, "el archivo cierre-2024.json es de otro cierre del año 2024"},
      {"path outside", afuera, "no se encontró el archivo ../../etc/passwd en la carpeta de datos"},
      {"another year's name", otroNombre,
       "no se encontró el archivo cierre-2023.json en la carpeta de datos"},
  };
  LecturaGuard g(t.s.mu);
  for (const Caso& c : casos) {
    auto a = archivo(t.s, c.c);
    ASSERT_FALSE(a.ok()) << c.nombre;
    EXPECT_EQ(a.error(), c.error) << c.nombre;
  }
  // A failed read must leave no entry, or later calls could be served from it.
  EXPECT_TRUE(t.s.archivos.empty());
}

TEST(Archivo, AppliesRenamesThenConfiguredSpellingsLeavingTheFileAsItWas) {
  Tienda t;
  // A split sale keeps its methods inside the _split JSON, 600 + 400 = 1000, so renames and
  // spellings have to reach into that text while "Dividido" itself stays.
  Row dividido = venta("2", "2024-05-03", "Dividido", "1000");
  dividido.set("grupo", "g");
  dividido.set("_split", R"([{"medio":"mp viejo","monto":600},{"medio":"efectivo","monto":400}])");
  const std::string bytes =
      t.cerrar(cierreDe(2024),
               {venta("1", "2024-05-02", " MP Viejo ", "100"), dividido,
                venta("3", "2024-05-04", "TARJETA", "5"), venta("4", "2024-05-05", "Cheque", "8")});
  {
    // The rename comes after the archive was written, so the file still holds the old name and
    // only the reading can apply it. The block ends the write guard before the read guard is taken
    // on the same lock.
    EscrituraGuard w(t.s.mu);
    renombrarMedios(t.s, {{"mp viejo", "Mercado Pago"}});
  }
  LecturaGuard g(t.s.mu);
  auto a = archivo(t.s, t.s.D.Cierres[0]);
  ASSERT_OK(a);
  const auto& v = (*a)->tables.at("ventas");
  // " MP Viejo " matches the rename of "mp viejo" despite its spaces and capitals.
  EXPECT_EQ(v[0].get("medio"), "Mercado Pago");
  EXPECT_EQ(v[1].get("medio"), "Dividido");
  EXPECT_EQ(v[1].get("_split"),
            R"([{"medio":"Mercado Pago","monto":600},{"medio":"Efectivo","monto":400}])");
  EXPECT_EQ(v[2].get("medio"), "Tarjeta");
  // Neither renamed nor configured, so it passes through unchanged.
  EXPECT_EQ(v[3].get("medio"), "Cheque");
  EXPECT_EQ(prueba::contenido(t.dir / "cierre-2024.json"), bytes);
}

TEST(FuenteMes, PicksTheEarliestCloseThatHoldsTheMonth) {
  Tienda t;
  t.cerrar(cierreDe(2024), {venta("1", "2024-05-02", "Efectivo", "2024")});
  t.cerrar(cierreDe(2025), {venta("2", "2025-05-02", "Efectivo", "2025")});
  LecturaGuard g(t.s.mu);
  struct Caso {
    const char* mes;
    bool archivada;
    std::string total;  // of the first sale of the source
  };
  // Both closes end after 2024-05, and the one ending first wins. 2025-12 is still inside the
  // second close, while 2026-01 is past every Hasta and goes to the live store.
  const Caso casos[] = {
      {"2024-05", true, "2024"},
      {"2023-01", true, "2024"},  // before the first close: the oldest archive
      {"2025-12", true, "2025"},
      {"2026-01", false, "10"},
  };
  for (const Caso& c : casos) {
    FuenteMes f = fuenteMes(t.s, c.mes);
    EXPECT_EQ(f.archivada(), c.archivada) << c.mes;
    ASSERT_FALSE(f.datos().rows("ventas").empty()) << c.mes;
    EXPECT_EQ(f.datos().rows("ventas")[0].get("total"), c.total) << c.mes;
    EXPECT_EQ(avisoFuente(f), "") << c.mes;
  }
}

TEST(FuenteMes, TheViewBorrowsTheArchiveAndTheLiveListsAndHoldsNothingElse) {
  Tienda t;
  t.s.D.Tables["variantes"] = {Row{{"producto", "Nueces"}}};
  // Not zero, so that the view's Seq of 0 below proves it was not copied from the live document.
  t.s.D.Seq = 50;
  t.cerrar(cierreDe(2024), {venta("1", "2024-05-02", "Efectivo", "100")});
  LecturaGuard g(t.s.mu);
  FuenteMes f = fuenteMes(t.s, "2024-05");
  ASSERT_TRUE(f.archivada());
  const Data& d = f.datos();
  auto cache = t.s.archivos.at(2024);
  // Comparing addresses proves that the rows are borrowed, from the cache for sales and from the
  // live document for products, and not copied.
  EXPECT_EQ(&d.rows("ventas"), &cache->tables.at("ventas"));
  EXPECT_EQ(&d.rows("productos"), &t.s.D.rows("productos"));
  EXPECT_TRUE(d.rows("variantes").empty());
  EXPECT_TRUE(d.Cierres.empty());
  EXPECT_EQ(d.Seq, 0);
  EXPECT_EQ(d.Config, t.s.D.Config);
  EXPECT_EQ(d.Users, t.s.D.Users);
  ASSERT_EQ(d.Cambios.size(), 1u);
  EXPECT_EQ(d.Cambios[0].Despues, "2024");
  EXPECT_EQ(f.store().dir, t.s.dir);
  // Saved by mistake, it would put a year's archive in place of the document.
  EXPECT_FALSE(encodeData(d).ok());
}

TEST(FuenteMes, FallsBackToTheLiveStoreWithAWarningWhenTheArchiveIsGone) {
  Tienda t;
  t.cerrar(cierreDe(2024), {venta("1", "2024-05-02", "Efectivo", "100")});
  // Removed before anything has read it, so there is no cached entry to hide the loss.
  std::filesystem::remove(t.dir / "cierre-2024.json");
  LecturaGuard g(t.s.mu);
  FuenteMes f = fuenteMes(t.s, "2024-05");
  EXPECT_FALSE(f.archivada());
  EXPECT_EQ(&f.datos(), &t.s.D);
  EXPECT_EQ(avisoFuente(f),
            "No se pudo abrir el año cerrado 2024 (no se encontró el archivo cierre-2024.json en "
            "la carpeta de datos): las cifras de ese día pueden faltar.");
}

#ifndef NDEBUG
TEST(ArchivoDeathTest, AskingForTheStoreLockWithTheCacheHeldEndsTheProcess) {
  Tienda t;
  // Lock order: the store lock comes first and the cache second; the reverse could deadlock two
  // threads, so it ends the process. The statement runs in a child process, which leaves t usable
  // for the next check.
  EXPECT_DEATH(
      {
        CacheArchivos c(t.s, false);
        t.s.mu.RLock();
      },
      "candado: pedido con la caché de archivos tomada");
  // No guard is held here, which is what this check needs.
  EXPECT_DEATH(archivo(t.s, cierreDe(2024)).ok(), "candado: hace falta el candado de lectura");
}
#endif

}  // namespace
}  // namespace tarvelo
