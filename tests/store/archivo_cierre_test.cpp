/*
 * Checks the file that keeps a closed year: encoding it, reading it back, and refusing damaged
 * text. archivoChico() builds the reference record, and a golden file fixes its exact bytes, so
 * writer and reader are each held to the same text and not merely to each other. The last test
 * reads a much larger archive through an open file with several threads and expects the same
 * record.
 */
#include "store/archivo_cierre.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "store/json_reader.h"
#include "tests/carpeta_temporal.h"
#include "tests/status_asserts.h"

namespace tarvelo {
namespace {

// Built from the source directory set at compile time, so the test finds the file whatever
// directory it is run from.
const std::string kGolden =
    std::string(TARVELO_SOURCE_DIR) + "/tests/store/testdata/golden_cierre.json";

// The archive whose bytes the golden file holds, written by hand: escapes, a
// "<" of a user's name, a split sale, a quote line, an empty map of arrastre.
ArchivoCierre archivoChico() {
  ArchivoCierre a;
  Cierre& c = a.cierre;
  c.Anio = 2024;
  c.Hasta = "2024-12-31";
  c.Archivo = "cierre-2024.json";
  c.Cuando = "2025-01-02 09:15:00";
  c.Usuario = "ana";
  c.Nombre = "Ana <Dueña>";
  c.Registros = 3;
  // These counts agree with the rows added below: two sales and one quote make the 3 of Registros.
  // Changing the rows, or any other value here, means changing the golden file too.
  c.PorTabla = {{"ventas", 2}, {"presupuestos", 1}};
  c.Cambios = 1;
  c.Medios = {{"mp", "Mercado Pago"}};
  a.tables["ventas"] = {
      Row{{"id", "10"},
          {"fecha", "2024-05-02"},
          {"producto", "Nueces \"mariposa\""},
          {"medio", "Dividido"},
          {"grupo", "g1"},
          {"total", "1000"},
          {"_rev", "1"},
          {"_split", R"([{"medio":"Efectivo","monto":600},{"medio":"MP","monto":400}])"}},
      Row{{"id", "11"},
          {"fecha", "2024-05-03"},
          {"medio", "Efectivo"},
          {"total", "250.5"},
          {"nota", "línea\nnueva & más"}},
  };
  a.tables["presupuestos"] = {Row{{"id", "9"},
                                  {"nro", "1"},
                                  {"fecha", "2024-03-01"},
                                  {"cliente", "Juan"},
                                  {"estado", "Rechazado"}}};
  a.cambiosArchivados = {{.ID = "12",
                          .Cuando = "2024-05-03 10:00:00",
                          .Usuario = "ana",
                          .Tabla = "Ventas",
                          .Registro = "Nueces",
                          .Campo = "Total",
                          .Antes = "900",
                          .Despues = "1000"}};
  // Carried balances and stocks are kept as text, so "1500.50" and "3.000000000" must come back
  // with their trailing zeros. Suppliers are left without entries to show that an empty map is
  // still written.
  a.arrastre.clientes = {{"Juan", "1500.50"}};
  a.arrastre.productos = {{"Nueces", "3.000000000"}, {"Almendras", "12.500000000"}};
  a.arrastre.variantes = {{"Remera · Rojo M", "2.000000000"}};
  return a;
}

// Comparing bytes also fixes what a comparison of records would miss: the order of keys, the
// indentation and the way characters are escaped.
TEST(ArchivoCierre, WritesTheGoldenFileByteForByte) {
  EXPECT_EQ(codificarArchivo(archivoChico()), prueba::contenido(kGolden));
}

TEST(ArchivoCierre, ReadsTheGoldenFileBackToTheSameRecord) {
  ArchivoCierre a;
  ASSERT_OK(decodificarArchivo(prueba::contenido(kGolden), a));
  EXPECT_EQ(a, archivoChico());
}

// por_tabla and tables are also written when empty. Only the keys of the payment methods and of
// the change log are missing from the expected text.
TEST(ArchivoCierre, LeavesOutEmptyMediosAndChangeLogButAlwaysTheFourCarriedMaps) {
  ArchivoCierre a;
  a.cierre.Anio = 2023;
  a.cierre.Archivo = nombreArchivoCierre(2023);
  EXPECT_EQ(codificarArchivo(a),
            "{\n \"anio\": 2023,\n \"hasta\": \"\",\n \"archivo\": \"cierre-2023.json\",\n"
            " \"cuando\": \"\",\n \"usuario\": \"\",\n \"nombre\": \"\",\n \"registros\": 0,\n"
            " \"por_tabla\": {},\n \"cambios\": 0,\n \"tables\": {},\n \"arrastre\": {\n"
            "  \"clientes\": {},\n  \"productos\": {},\n  \"proveedores\": {},\n"
            "  \"variantes\": {}\n }\n}");
}

// Unknown keys are skipped at the top level and inside arrastre, whatever their value: a nested
// object, a number or a boolean. This lets the reader accept a file with fields it does not know.
TEST(ArchivoCierre, SkipsUnknownKeysAndReadsMissingOnesAsEmpty) {
  ArchivoCierre a;
  ASSERT_OK(decodificarArchivo(
      R"({"futuro": {"x": [1, 2, {"y": null}]}, "anio": 2022, "cuando": "2023-01-01 10:00:00",
          "arrastre": {"productos": {"Yerba": "4"}, "otro": 3}, "extra": true})",
      a));
  EXPECT_EQ(a.cierre.Anio, 2022);
  EXPECT_EQ(a.cierre.Cuando, "2023-01-01 10:00:00");
  EXPECT_TRUE(a.cierre.Archivo.empty());
  EXPECT_TRUE(a.tables.empty());
  EXPECT_TRUE(a.cambiosArchivados.empty());
  EXPECT_EQ(a.arrastre.productos, (std::map<std::string, std::string>{{"Yerba", "4"}}));
  EXPECT_TRUE(a.arrastre.clientes.empty());
}

// The error has to lead to the spot: a number where a row expects text is reported as
// "tables.ventas[0].total", with table, row index and field. Only a fragment of each message is
// compared, so the wording around it may change.
TEST(ArchivoCierre, RefusesDamagedTextSayingWhere) {
  struct Caso {
    const char* nombre;
    const char* texto;
    const char* error;
  };
  const Caso casos[] = {
      {.nombre = "cut", .texto = "{\"anio\": 2024,", .error = "cortado"},
      {.nombre = "year as text", .texto = R"({"anio": "2024"})", .error = "anio"},
      {.nombre = "number in a row",
       .texto = R"({"tables": {"ventas": [{"total": 5}]}})",
       .error = "tables.ventas[0].total"},
      {.nombre = "not an object", .texto = "[]", .error = "no es un objeto"},
      {.nombre = "empty", .texto = "", .error = "vacío"},
  };
  for (const Caso& c : casos) {
    ArchivoCierre a;
    Status e = decodificarArchivo(c.texto, a);
    ASSERT_FALSE(e.ok()) << c.nombre;
    EXPECT_NE(e.message().find(c.error), std::string::npos) << c.nombre << ": " << e.message();
  }
}

// A file big enough for the reading on several threads gives the same record
// as the plain reading of its text.
TEST(ArchivoCierre, ReadsABigFileOnSeveralThreadsAsTheTextItHolds) {
  // Registros stays at 3 while the sales grow to 30002. The round trip still matches, because
  // neither direction checks that count against the rows.
  ArchivoCierre a = archivoChico();
  auto& ventas = a.tables["ventas"];
  for (int i = 0; i < 30000; ++i) {
    ventas.push_back(Row{{"id", std::to_string(100 + i)},
                         {"fecha", "2024-06-01"},
                         {"medio", i % 3 ? "Efectivo" : "Tarjeta"},
                         {"producto", "Producto " + std::to_string(i % 97)},
                         {"total", std::to_string(i)}});
  }
  const std::string bytes = codificarArchivo(a);
  prueba::CarpetaTemporal dir;
  std::string p = dir.escribir("cierre-2024.json", bytes);
  std::FILE* f = std::fopen(p.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // Equal records alone would not prove that the threads did any work, since a plain reading gives
  // the same result. This counter must end above 0 to show that the parallel path was used.
  size_t adoptados = 0;
  ArchivoCierre leido;
  // 64 << 10 is 65536, so four threads ask for 262144 in all. The 30000 rows take more than 80
  // bytes each, over 2.4 million, which is well past that minimum.
  Status e = decodificarArchivoAbierto(
      f, leido, {.hilos = 4, .minimoPorHilo = 64 << 10, .adoptados = &adoptados});
  // The caller owns the file and closes it before ASSERT_OK, which returns from the test on
  // failure and would otherwise leave it open.
  std::fclose(f);
  ASSERT_OK(e);
  EXPECT_GT(adoptados, 0u);
  EXPECT_EQ(leido, a);
}

}  // namespace
}  // namespace tarvelo
