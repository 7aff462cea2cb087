/*
 * Pins down the JSON form of a Data, byte by byte when writing and field by field when reading.
 * One hand-built document is compared with a golden file and then read back, so a change in the
 * writer, the reader or the file itself shows up in one of those two tests. Tables of small cases
 * cover numbers, text escapes, what null, absent and unknown keys do, and the wording of errors
 * for damaged input. The last test sends a large document through a temporary file, whole and then
 * cut in half.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "store/json_reader.h"
#include "store/json_writer.h"
#include "tests/carpeta_temporal.h"
#include "tests/status_asserts.h"

namespace tarvelo {
namespace {

const std::string kGolden =
    std::string(TARVELO_SOURCE_DIR) + "/tests/store/testdata/golden_datos.json";

// The small shop document whose bytes the golden file holds, written by hand.
Data documentoChico() {
  Data d;
  // Several of the fields set below (sub_cat, billetes, desc_max, ticket_sin_atendio) are left out
  // of the JSON while empty, so they need a value here for the golden bytes to cover how they are
  // written.
  Config& c = d.Config;
  c.negocio = "Dietética \"La Espiga\"";
  c.margen = 37.5;
  c.redondeo = 50;
  c.stock_min = 2.25;
  c.medios = {"Efectivo", "Cuenta corriente"};
  c.cat_gasto = {"Alquiler"};
  c.cat_prod = {"Frutos secos", "Almacén"};
  c.sub_cat["Frutos secos"] = {"Almendras", "Nueces"};
  // An empty list under a key that exists: the golden bytes cover this as well as the filled list
  // above.
  c.sub_cat["Almacén"] = {};
  c.conceptos = {"Rotura de envase"};
  c.empresa.Razon = "Almacén <Don José> & Hijos S.R.L.";
  c.empresa.CUIT = "30-12345678-1";
  c.empresa.IVA = "Responsable inscripto";
  c.cod_modo = "auto";
  c.cod_sig = 12;
  c.comp_sig = 3;
  c.backup_extra = "/media/pendrive";
  c.permitir_precio_venta = true;
  c.ticket_ancho = "58";
  c.ticket_auto = true;
  c.ticket_sin_atendio = true;
  c.rev = 5;
  c.asis_empresa = true;
  c.rubro = "dietetica";
  c.desc_max = {{"vendedor", 10}, {"cajero", 7.5}};
  c.iva_def = "10,5 %";
  c.billetes = {1000, 2000, 0.5};
  c.cambio_dias = 15;

  User u;
  u.ID = 1;
  u.Usuario = "admin";
  u.Nombre = "Ana Pérez";
  u.Rol = "admin";
  u.Salt = "c2FsdHNhbHRzYWx0c2FsdA==";
  u.Hash = "aGFzaA==";
  u.Activo = true;
  u.ClaveCorta = true;
  d.Users.push_back(u);

  // Set out of order on purpose: rows write their keys sorted.
  Row v;
  v.set("total", "4500");
  v.set("producto", "Yerba <Suave> 1kg");
  v.set("nota", "línea1\nlínea2\t\"fin\" \\ \x01 \xE2\x80\xA8 \xFF");
  v.set("id", "7");
  v.set("fecha", "2024-03-05");
  v.set("cantidad", "2");
  v.set("_rev", "1");
  d.rowsMut("ventas").push_back(v);
  d.rowsMut("productos")
      .push_back(Row{{"nombre", "Almendras"}, {"costo", "1200.5"}, {"id", "3"}, {"_rev", "2"}});

  d.Seq = 12;
  d.Version = 4;
  // The values go by position and are all texts, so swapping two of them still compiles and only
  // shows as a difference in the golden bytes.
  d.Cambios.push_back(Cambio{"8", "2024-03-05 10:00:00", "admin", "Productos", "Almendras",
                             "Costo ($)", "1000", "1200.5"});
  Cierre ci;
  ci.Anio = 2023;
  ci.Hasta = "2023-12-31";
  ci.Archivo = "cierre-2023.json";
  ci.Cuando = "2024-01-02 09:30:00";
  ci.Usuario = "admin";
  ci.Nombre = "Ana Pérez";
  ci.Registros = 10;
  ci.PorTabla = {{"ventas", 8}, {"gastos", 2}};
  ci.Cambios = 4;
  ci.Medios = {{"tarjeta", "Débito"}};
  d.Cierres.push_back(ci);
  d.Desbloqueos = {"abc123"};
  return d;
}

TEST(DatosJson, SmallDocumentMatchesGoldenBytes) {
  auto bytes = encodeData(documentoChico());
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  // The comparison is exact, indentation and end of file included. The writer ends at the closing
  // brace, so a final newline added to the golden file by an editor makes this fail.
  EXPECT_EQ(*bytes, prueba::contenido(kGolden));
}

TEST(DatosJson, GoldenReadsBackAndWritesTheSameBytes) {
  const std::string golden = prueba::contenido(kGolden);
  auto d = decodeData(golden);
  ASSERT_TRUE(d.ok()) << d.error();
  EXPECT_EQ(d->Config.empresa.Razon, "Almacén <Don José> & Hijos S.R.L.");
  EXPECT_EQ(d->rows("ventas")[0].get("nota"),
            "línea1\nlínea2\t\"fin\" \\ \x01 \xE2\x80\xA8 \xEF\xBF\xBD");
  // The replacement mark read back is a valid character now, written as itself.
  std::string want = golden;
  // Swaps the six characters of the escape for three bytes, first occurrence only, so the golden
  // file must hold the escape exactly once. With none, find gives npos and replace throws
  // std::out_of_range.
  want.replace(want.find("\\ufffd"), 6, "\xEF\xBF\xBD");
  auto again = encodeData(*d);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, want);
}

TEST(DatosJson, NewDocumentWritesNullUsersAndEmptyTablesOnOneLine) {
  Data d;
  d.Version = 4;
  auto bytes = encodeData(d);
  ASSERT_TRUE(bytes.ok());
  // One contiguous piece fixes the order of these four members, the one-space indent and the null
  // for a user list with no entries, unlike the keys below, which vanish when empty.
  EXPECT_NE(bytes->find("\n \"users\": null,\n \"tables\": {},\n \"seq\": 0,\n \"version\": 4\n}"),
            std::string::npos)
      << *bytes;
  EXPECT_EQ(bytes->back(), '}');
  // Left out while empty.
  for (const char* k :
       {"\"cambios\"", "\"cierres\"", "\"desbloqueos\"", "\"sub_cat\"", "\"asistente\"",
        "\"billetes\"", "\"desc_max\"", "\"presu_sig\"", "\"ticket_sin_atendio\""}) {
    // The quotes are part of the search, so a longer key or a value that merely contains the word
    // does not count as a match.
    EXPECT_EQ(bytes->find(k), std::string::npos) << k;
  }
}

TEST(DatosJson, NumbersInShortestForm) {
  // The cases sit on both sides of the switch to exponent form: 1e20 is spelled out and 1e21 is
  // not, 0.000001 is plain and 1e-7 is not. The digits are the fewest that read back as the same
  // double, which is why 0.1 + 0.2 needs seventeen.
  struct Caso {
    double v;
    const char* want;
  } casos[] = {
      {40, "40"},
      {0.1, "0.1"},
      {1200.5, "1200.5"},
      {-3.25, "-3.25"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {0.000001, "0.000001"},
      {1e-7, "1e-7"},
      {2.5e-10, "2.5e-10"},
      {123456.789, "123456.789"},
      {0.1 + 0.2, "0.30000000000000004"},
  };
  for (const auto& c : casos) {
    std::string out;
    ASSERT_TRUE(appendJsonNumber(out, c.v));
    EXPECT_EQ(out, c.want) << c.v;
  }
  std::string out;
  // JSON has no way to write NaN or infinity, so the function reports failure through its result,
  // which callers have to check.
  EXPECT_FALSE(appendJsonNumber(out, std::nan("")));
  EXPECT_FALSE(appendJsonNumber(out, std::numeric_limits<double>::infinity()));
}

TEST(DatosJson, TextEscapes) {
  struct Caso {
    // A std::string and not a const char*, because one case begins with a NUL byte and is built
    // with an explicit length of 3; as a C string it would be empty.
    std::string in;
    const char* want;
  } casos[] = {
      {"a<b>&c", R"("a\u003cb\u003e\u0026c")"},
      {"\"\\/", R"("\"\\/")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x00\x1f\x7f", 3), "\"\\u0000\\u001f\x7f\""},
      {"ñandú €", "\"ñandú €\""},
      {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},
      {"a\xFF"
       "b",
       R"("a\ufffdb")"},
      {"\xC3", R"("\ufffd")"},                      // cut sequence
      {"\xE2\x82", R"("\ufffd\ufffd")"},            // one mark per bad byte
      {"\xC0\xAF", R"("\ufffd\ufffd")"},            // overlong
      {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},  // surrogate
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
  };
  for (const auto& c : casos) {
    std::string out;
    // The surrounding quotes come from the function too, so each expected text includes them.
    appendJsonString(out, c.in);
    EXPECT_EQ(out, c.want) << c.in;
  }
}

TEST(DatosJson, WriterRefusesNonFiniteNumbers) {
  Data d;
  d.Config.margen = std::nan("");
  auto bytes = encodeData(d);
  EXPECT_FALSE(bytes.ok());
  EXPECT_FALSE(bytes.error().empty());
}

TEST(DatosJson, CompactWriter) {
  std::string out;
  JsonWriter w(out, false);
  w.beginArray();
  w.beginObject();
  // The writer places the commas and colons itself; the calls only have to be nested properly,
  // each begin with its end.
  w.member("medio", "Efectivo");
  w.memberNum("monto", 1500);
  w.endObject();
  w.beginObject();
  w.endObject();
  w.endArray();
  EXPECT_EQ(out, R"([{"medio":"Efectivo","monto":1500},{}])");
}

// --- Reading -------------------------------------------------------------------

TEST(DatosJsonLectura, KeysPresentReplaceDefaultsAbsentKeepThem) {
  struct Caso {
    std::string json;
    std::function<void(const Data&)> check;
  } casos[] = {
      {R"({"config":{}})", [](const Data& d) { EXPECT_EQ(d.Config.cod_pref, "P-"); }},
      {R"({"config":{"cod_pref":""}})", [](const Data& d) { EXPECT_EQ(d.Config.cod_pref, ""); }},
      {R"({"config":{"medios":["Efectivo","Cuenta corriente"]}})",
       [](const Data& d) {
         EXPECT_EQ(d.Config.medios, (std::vector<std::string>{"Efectivo", "Cuenta corriente"}));
       }},
      {R"({"config":{"medios":null,"desc_max":null}})",
       [](const Data& d) {
         // Null empties a list or a map, whereas for a number or a text (next case) it leaves the
         // default, as if the key were absent.
         EXPECT_TRUE(d.Config.medios.empty());
         EXPECT_TRUE(d.Config.desc_max.empty());
       }},
      {R"({"config":{"margen":null,"negocio":null}})",
       [](const Data& d) {
         EXPECT_EQ(d.Config.margen, 40);
         EXPECT_EQ(d.Config.negocio, "Mi Negocio");
       }},
      {R"({"config":{"desconocido":{"a":[1,{"b":null}]},"margen":12},"otra":[true],"seq":3})",
       [](const Data& d) {
         // The unknown key comes before margen, so its nested value must be skipped to the exact
         // end for margen and seq to be read.
         EXPECT_EQ(d.Config.margen, 12);
         EXPECT_EQ(d.Seq, 3);
       }},
      {R"({"tables":{"ventas":[{"producto":"Yerba","x":null},null]},"users":null})",
       [](const Data& d) {
         // A null row still takes its place in the list as an empty row, and a null value still
         // leaves its key in the row. The ASSERT protects the indexing below, but on failure it
         // leaves only this lambda, not the whole test.
         ASSERT_EQ(d.rows("ventas").size(), 2u);
         EXPECT_EQ(d.rows("ventas")[0].get("producto"), "Yerba");
         EXPECT_TRUE(d.rows("ventas")[0].has("x"));
         EXPECT_TRUE(d.rows("ventas")[1].empty());
       }},
      {R"({"tables":null,"cambios":null})", [](const Data& d) { EXPECT_TRUE(d.Tables.empty()); }},
      {R"({"config":{"margen":-0.5e1,"cod_sig":7,"billetes":[1000,500.5]}})",
       [](const Data& d) {
         EXPECT_EQ(d.Config.margen, -5);
         // An integer field takes plain digits only: 7 is read here, while 1.5 and 1e3 are refused
         // in the damaged cases, although margen accepts -0.5e1 as -5.
         EXPECT_EQ(d.Config.cod_sig, 7);
         EXPECT_EQ(d.Config.billetes, (std::vector<double>{1000, 500.5}));
       }},
      // Escapes; lone surrogates and bad bytes read as the replacement mark.
      {"{\"tables\":{\"t\":[{\"a\":\"\\u00f1\\u003c\\/"
       "\\ud83d\\ude00\",\"b\":\"\\ud800x\",\"c\":\"\xff\xc3\xb1\"}]}}",
       [](const Data& d) {
         const Row& r = d.rows("t")[0];
         // A high surrogate with no partner becomes one mark and the x after it is kept; the
         // proper pair in "a" joins into a single four-byte character.
         EXPECT_EQ(r.get("a"), "ñ</\xF0\x9F\x98\x80");
         EXPECT_EQ(r.get("b"), "\xEF\xBF\xBDx");
         EXPECT_EQ(r.get("c"), "\xEF\xBF\xBDñ");
       }},
      {"{\"otra\":" + std::string(100, '[') + std::string(100, ']') + ",\"seq\":2}",
       [](const Data& d) { EXPECT_EQ(d.Seq, 2); }},
      // Rows whose keys come out of order still end sorted.
      {R"({"tables":{"clientes":[{"nombre":"Ana","_rev":"1","cuit":"x","nombre":"Bea"}]}})",
       [](const Data& d) {
         const Row& r = d.rows("clientes")[0];
         std::string order;
         for (const auto& c : r) order += c.name() + ",";
         // The underscore sorts before the lowercase letters. nombre came twice but appears once,
         // with the later value, Bea.
         EXPECT_EQ(order, "_rev,cuit,nombre,");
         EXPECT_EQ(r.get("nombre"), "Bea");
       }},
  };
  for (const auto& c : casos) {
    auto d = decodeData(c.json);
    ASSERT_TRUE(d.ok()) << c.json << ": " << d.error();
    c.check(*d);
  }
}

TEST(DatosJsonLectura, DamagedDocumentsSayWhere) {
  struct Caso {
    std::string json;
    const char* want;  // part of the description
  } casos[] = {
      {"", "vacío"},
      {"   \n", "vacío"},
      {"{\"seq\":1,}", "no es un JSON válido"},
      {"{\"seq\":01}", "no es un JSON válido"},
      {"{\"seq\":1.}", "no es un JSON válido"},
      {"{\"config\":{\"negocio\":\"a\tb\"}}", "no es un JSON válido"},  // raw tab in a text
      {"{\"config\":{\"negocio\":\"a\\qb\"}}", "no es un JSON válido"},
      {"{\"config\":{\"negocio\":\"\\u12G4\"}}", "no es un JSON válido"},
      {"{seq:1}", "no es un JSON válido"},
      {"{\"x\":tru}", "no es un JSON válido"},
      {"{\"x\":" + std::string(300, '[') + std::string(300, ']') + "}", "anida"},
      {R"({"config":{"margen":"40"}})", "en config.margen se esperaba un número y hay un texto"},
      {R"({"config":{"cod_sig":1.5}})", "en config.cod_sig se esperaba un número entero"},
      {R"({"config":{"cod_sig":1e3}})", "config.cod_sig"},
      {R"({"config":{"cod_sig":99999999999999999999}})", "config.cod_sig"},
      {R"({"config":{"ticket_auto":"true"}})", "config.ticket_auto se esperaba true o false"},
      {R"({"config":{"medios":"Efectivo"}})", "config.medios se esperaba una lista"},
      {R"({"config":{"medios":["Efectivo",3]}})", "config.medios[1] se esperaba un texto"},
      {R"({"config":{"empresa":{"LogoW":"10"}}})", "config.empresa.LogoW"},
      {R"({"tables":{"ventas":[{"fecha":"x"},{"cantidad":2}]}})",
       "en tables.ventas[1].cantidad se esperaba un texto y hay un número"},
      {R"({"tables":{"ventas":{"a":"b"}}})", "tables.ventas se esperaba una lista"},
      {R"({"users":[{"id":"1"}]})", "users[0].id"},
      {R"({"cambios":[{"id":8}]})", "cambios[0].id"},
      {R"({"cierres":[{"por_tabla":{"ventas":"8"}}]})", "cierres[0].por_tabla.ventas"},
      {"[]", "no es un objeto"},
      {"null", "no es un objeto"},
      {R"({"seq":1} {})", "línea 1"},
      {"{\n \"seq\": 1,\n \"version\": 4,\n}", "línea 4"},
      {"{\n \"config\": {\n  \"negocio\": \"x\"", "cortado: termina en la línea 3"},
  };
  for (const auto& c : casos) {
    auto d = decodeData(c.json);
    ASSERT_FALSE(d.ok()) << c.json;
    EXPECT_NE(d.error().find(c.want), std::string::npos) << c.json << " -> " << d.error();
  }
}

// The file reader streams in chunks: a document bigger than one chunk, with
// texts crossing chunk borders, reads the same as from memory.
TEST(DatosJsonLectura, FileReaderMatchesMemoryReader) {
  Data d;
  for (int i = 0; i < 6000; ++i) {
    d.rowsMut("ventas").push_back(Row{{"id", std::to_string(i)},
                                      {"producto", "Garbanzos ñ " + std::to_string(i * 7)},
                                      {"nota", std::string(static_cast<size_t>(i % 97), 'x')}});
  }
  d.Version = 4;
  auto bytes = encodeData(d);
  ASSERT_TRUE(bytes.ok());
  // Guards the premise of the test: if the rows ever shrink, it fails here and does not quietly
  // stop crossing chunk borders.
  ASSERT_GT(bytes->size(), 600000u);

  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes->data(), 1, bytes->size(), f);
  // The position is at the end after writing, and C requires a reposition or flush between writing
  // to a stream and reading from it.
  std::rewind(f);
  Data fromFile;
  Status e = decodeDataFile(f, fromFile);
  // Closed before the check, since a failed ASSERT returns from the test at once and would leave
  // the file open.
  std::fclose(f);
  ASSERT_OK(e);
  // Comparing with the original d works because its texts are all valid UTF-8; a bad byte would
  // come back as the replacement mark and differ.
  EXPECT_EQ(fromFile, d);

  // A cut file is damaged, with the line where it ends.
  std::string cut = bytes->substr(0, bytes->size() / 2);
  f = std::tmpfile();
  std::fwrite(cut.data(), 1, cut.size(), f);
  std::rewind(f);
  Data partial;
  e = decodeDataFile(f, partial);
  std::fclose(f);
  ASSERT_FALSE(e.ok());
  EXPECT_NE(e.message().find("cortado"), std::string::npos) << e.message();
}

}  // namespace
}  // namespace tarvelo
