// The reading of big files on several threads: same Data and same errors as one
// plain reading, whatever the layout of the text.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "store/json_reader.h"
#include "store/json_writer.h"
#include "tests/status_asserts.h"

namespace tarvelo {
namespace {

struct Lectura {
  Data d;
  Status e;
  size_t adoptados = 0;
};

// Reads text from a file; hilos = 1 is the plain reading. Small ranges so that a
// test-sized document is split.
Lectura leerArchivo(const std::string& text, unsigned hilos) {
  std::FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  Lectura l;
  LecturaParalela op;
  op.hilos = hilos;
  op.minimoPorHilo = 1024;
  op.adoptados = &l.adoptados;
  l.e = decodeDataFile(f, l.d, op);
  std::fclose(f);
  return l;
}

// Sales with every kind of text the writer escapes (quotes, backslashes, control
// characters, < > &, U+2028, accents, four-byte letters, bad UTF-8), empty and long
// texts, and rows of different shapes; tables after ventas and the change log.
Data documento(size_t ventas) {
  Data d;
  d.Version = 4;
  d.Seq = 77;
  const std::string raros[] = {"",
                               "comillas \" y barra \\",
                               "línea\nnueva\ttab\r",
                               "<b>&amp;</b>",
                               "sep\xE2\x80\xA8lineas",
                               "mal \xC3 utf8 \xFF",
                               "emoji \xF0\x9F\x98\x80 ñandú",
                               "\n   {\"id\": \"falso\"},",
                               std::string(3000, 'x')};
  for (size_t i = 0; i < ventas; ++i) {
    Row r{{"id", std::to_string(i)},
          {"_rev", "1"},
          {"producto", "Garbanzos ñ " + std::to_string(i * 7)},
          {"nota", raros[i % std::size(raros)]}};
    if (i % 5 == 0) r.set("_split", "Efectivo:100|Transferencia:50");
    if (i % 11 == 0) r.set("anulada", "1");
    d.rowsMut("ventas").push_back(std::move(r));
  }
  for (int i = 0; i < 50; ++i) {
    d.rowsMut("zonas").push_back(
        Row{{"id", std::to_string(i)}, {"nombre", "Zona \"" + std::to_string(i)}});
  }
  d.rowsMut("vacia");
  for (int i = 0; i < 400; ++i) {
    Cambio c;
    c.ID = std::to_string(i);
    c.Tabla = "ventas";
    c.Campo = "nota";
    c.Antes = raros[static_cast<size_t>(i) % std::size(raros)];
    d.Cambios.push_back(c);
  }
  return d;
}

std::string texto(const Data& d) {
  auto bytes = encodeData(d);
  EXPECT_TRUE(bytes.ok());
  return *bytes;
}

// Replaces the first occurrence of from (after position desde) with to.
std::string cambiar(std::string s, const std::string& from, const std::string& to,
                    size_t desde = 0) {
  const size_t at = s.find(from, desde);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

TEST(DatosJsonParalelo, SameDataAsThePlainReading) {
  const Data d = documento(4000);
  const std::string escrito = texto(d);
  const size_t medio = escrito.size() / 2;
  // Hand edits in the middle of the big list: rows on one line, keys out of order and
  // repeated, null values, a null row, an empty row, blanks around commas.
  std::string editado =
      cambiar(escrito, "\n   {", "\n   {\"b\":\"2\",\"a\":null,\"b\":\"3\"},null,{},\n   {", medio);
  editado = cambiar(editado, "},\n   {", "}  ,\r\n\t {", medio + escrito.size() / 8);
  // A big change log and few rows: the ranges fall on change entries, which look like rows.
  Data cambios = documento(30);
  for (int i = 0; i < 6000; ++i)
    cambios.Cambios.push_back(cambios.Cambios[static_cast<size_t>(i % 400)]);
  // Compact text: no line breaks, nothing to split on.
  std::string compacto;
  {
    JsonWriter w(compacto, false);
    w.beginObject();
    w.key("tables");
    w.beginObject();
    w.key("ventas");
    w.beginArray();
    for (const Row& r : d.rows("ventas")) writeRow(w, r);
    w.endArray();
    w.endObject();
    w.endObject();
  }

  struct Caso {
    const char* nombre;
    std::string text;
    bool seReparte;  // the readers ahead must have been used
  };
  const Caso casos[] = {{"escrito", escrito, true},
                        {"editado", editado, true},
                        {"registro de cambios", texto(cambios), false},
                        {"compacto", compacto, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto plano = decodeData(c.text);
    ASSERT_TRUE(plano.ok()) << plano.error();
    for (unsigned hilos : {2u, 4u, 7u}) {
      SCOPED_TRACE(hilos);
      Lectura l = leerArchivo(c.text, hilos);
      ASSERT_OK(l.e);
      EXPECT_EQ(l.d, *plano);
      if (c.seReparte) EXPECT_GT(l.adoptados, 0u);
    }
  }
  // The edits did change what is read, so the cases above compare different Data.
  auto plano = decodeData(editado);
  ASSERT_TRUE(plano.ok());
  EXPECT_EQ(plano->rows("ventas").size(), d.rows("ventas").size() + 3);
  EXPECT_EQ(decodeData(escrito)->rows("ventas").size(), d.rows("ventas").size());
}

// A fault inside a range read ahead (or in the main reader's own part) is described
// exactly as the plain reading describes it, path, line and byte included.
TEST(DatosJsonParalelo, DamagedRowsAreReportedLikeThePlainReading) {
  const std::string escrito = texto(documento(4000));
  const size_t tres = escrito.size() * 3 / 4;
  const size_t uno = escrito.size() / 10;
  const std::string dentro = "\"producto\": \"Garbanzos";
  struct Caso {
    const char* nombre;
    std::string text;
    const char* dice;
  };
  const Caso casos[] = {
      {"número en una fila", cambiar(escrito, "\"_rev\": \"1\"", "\"_rev\": 1", tres),
       "se esperaba un texto y hay un número"},
      {"sintaxis", cambiar(escrito, dentro, "\"producto\" \"Garbanzos", tres), "línea"},
      {"objeto en una fila", cambiar(escrito, "\"_rev\": \"1\"", "\"_rev\": {}", uno),
       "se esperaba un texto y hay un objeto"},
      {"control sin escapar", cambiar(escrito, "Garbanzos ñ", "Garbanzos\x01", tres), "línea"},
      {"cortado", escrito.substr(0, tres), "cortado"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Lectura plano = leerArchivo(c.text, 1);
    ASSERT_FALSE(plano.e.ok());
    EXPECT_NE(plano.e.message().find(c.dice), std::string::npos) << plano.e.message();
    for (unsigned hilos : {3u, 6u}) {
      Lectura l = leerArchivo(c.text, hilos);
      ASSERT_FALSE(l.e.ok());
      EXPECT_EQ(l.e.message(), plano.e.message());
    }
  }
  // The path names the row: the one the plain memory reading names too.
  const std::string conNumero = cambiar(escrito, "\"_rev\": \"1\"", "\"_rev\": 1", tres);
  auto mem = decodeData(conNumero);
  ASSERT_FALSE(mem.ok());
  EXPECT_EQ(leerArchivo(conNumero, 4).e.message(), mem.error());
  EXPECT_NE(mem.error().find("en tables.ventas["), std::string::npos) << mem.error();
}

}  // namespace
}  // namespace tarvelo
