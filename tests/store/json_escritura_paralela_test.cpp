// The writing of long lists on helper threads: the same bytes as the plain
// writing, whatever the block size and the lists it takes, and a failed write
// stops it cleanly.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>

#include "store/json_writer.h"
#include "tests/status_asserts.h"

namespace tarvelo {
namespace {

// Every kind of text the writer escapes (quotes, backslashes, control characters,
// < > &, U+2028/U+2029, accents, four-byte letters, cut and bad UTF-8), empty and
// long texts.
const std::string kRaros[] = {"",
                              "comillas \" y barra \\",
                              "línea\nnueva\ttab\r\b\f",
                              std::string("nulo \x00 y \x1f fin", 14),
                              "<b>&amp;</b>",
                              "sep\xE2\x80\xA8lineas\xE2\x80\xA9",
                              "mal \xC3 utf8 \xFF \xED\xA0\x80",
                              "emoji \xF0\x9F\x98\x80 ñandú €",
                              "\n   {\"id\": \"falso\"},",
                              std::string(3000, 'x') + "\"",
                              "Efectivo"};

// Tables big and small (one empty, one of a single row), rows of different
// shapes, a change log, users, year closes and a configuration with numbers.
Data documento() {
  Data d;
  d.Version = 4;
  d.Seq = 123456;
  d.Config.margen = 37.5;
  d.Config.billetes = {1000, 0.5, 1e-7};
  d.Config.negocio = kRaros[4];
  User u;
  u.ID = 1;
  u.Usuario = "admin";
  u.Nombre = kRaros[7];
  d.Users.push_back(u);
  auto llenar = [](std::vector<Row>& rows, size_t n, size_t forma) {
    for (size_t i = 0; i < n; ++i) {
      Row r{{"id", std::to_string(i)}, {"_rev", "1"}};
      r.set("nota", kRaros[(i + forma) % std::size(kRaros)]);
      if ((i + forma) % 3 == 0) r.set("_split", "Efectivo:100|Transferencia:50");
      if ((i + forma) % 7 == 0) r.set(kRaros[(i / 7) % std::size(kRaros)], "clave rara");
      if ((i + forma) % 13 == 0) r = Row{};  // an empty row
      rows.push_back(std::move(r));
    }
  };
  llenar(d.rowsMut("ventas"), 2500, 0);
  llenar(d.rowsMut("compras"), 700, 1);
  llenar(d.rowsMut("clientes"), 1, 2);
  llenar(d.rowsMut("zonas"), 40, 3);
  d.rowsMut("vacia");
  for (size_t i = 0; i < 900; ++i) {
    Cambio c;
    c.ID = std::to_string(i);
    c.Tabla = "ventas";
    c.Antes = kRaros[i % std::size(kRaros)];
    c.Despues = kRaros[(i + 5) % std::size(kRaros)];
    d.Cambios.push_back(c);
  }
  Cierre ci;
  ci.Anio = 2023;
  ci.PorTabla = {{"ventas", 8}};
  d.Cierres.push_back(ci);
  d.Desbloqueos = {"abc"};
  return d;
}

struct Escrito {
  std::string texto;
  Status e;
  size_t piezas = 0;
  size_t bloques = 0;
  bool otroHilo = false;  // emit was called from a thread other than the caller
};

Escrito escribir(const Data& d, EscrituraParalela op) {
  Escrito x;
  op.bloques = &x.bloques;
  const auto yo = std::this_thread::get_id();
  x.e = encodeData(
      d,
      [&](std::string_view p) {
        x.otroHilo = x.otroHilo || std::this_thread::get_id() != yo;
        x.texto.append(p);
        ++x.piezas;
        return true;
      },
      op);
  return x;
}

TEST(DatosJsonEscrituraParalela, SameBytesAsThePlainWriting) {
  const Data d = documento();
  EscrituraParalela plain;
  plain.hilos = 1;
  const Escrito base = escribir(d, plain);
  ASSERT_OK(base.e);
  EXPECT_EQ(base.bloques, 0u);
  auto entero = encodeData(d);
  ASSERT_TRUE(entero.ok());
  EXPECT_EQ(*entero, base.texto);

  struct Caso {
    unsigned hilos;
    size_t porBloque, minimo;
    size_t bloques;  // handed on by the helpers
  } casos[] = {
      {2, 1, 1, 2500 + 700 + 1 + 40 + 900},  // every entry its own block, even a single row
      {3, 7, 1, 358 + 100 + 1 + 6 + 129},    // last blocks of each list cut short
      {4, 1000, 800, 3 + 1},                 // ventas and the change log; the rest in line
      {8, 3000, 2500, 1},                    // one block holding the whole list
      {5, 64, 2501, 0},                      // nothing long enough
      {0, 2048, 16384, 0},                   // the defaults: a small shop is written in line
  };
  for (const Caso& c : casos) {
    EscrituraParalela op;
    op.hilos = c.hilos;
    op.filasPorBloque = c.porBloque;
    op.minimoFilas = c.minimo;
    const Escrito x = escribir(d, op);
    SCOPED_TRACE(testing::Message() << c.hilos << " hilos, " << c.porBloque << " por bloque, "
                                    << c.minimo << " como mínimo");
    ASSERT_OK(x.e);
    EXPECT_EQ(x.bloques, c.bloques);
    EXPECT_FALSE(x.otroHilo);
    EXPECT_TRUE(x.texto == base.texto);  // no dump of 2 MB on failure
    if (x.texto != base.texto) {
      size_t at = 0;
      while (at < x.texto.size() && x.texto[at] == base.texto[at]) ++at;
      ADD_FAILURE() << "differ at byte " << at << ": "
                    << x.texto.substr(at > 60 ? at - 60 : 0, 120);
    }
  }
}

TEST(DatosJsonEscritura, RowKeysKeptEscapedServeBothForms) {
  // The escaped keys kept per thread serve the compact and the indented form.
  const Row r{{"medio", "Efectivo"}, {"a\"<b>", "x"}, {"\xFF", ""}};
  std::string compacto, indentado;
  for (int i = 0; i < 2; ++i) {
    compacto.clear();
    indentado.clear();
    JsonWriter c(compacto, false);
    writeRow(c, r);
    JsonWriter w(indentado, true);
    w.beginArray();
    writeRow(w, r);
    w.endArray();
    EXPECT_EQ(compacto, R"({"a\"\u003cb\u003e":"x","medio":"Efectivo","\ufffd":""})");
    EXPECT_EQ(indentado,
              "[\n {\n  \"a\\\"\\u003cb\\u003e\": \"x\",\n  \"medio\": \"Efectivo\",\n  "
              "\"\\ufffd\": \"\"\n }\n]");
  }
}

TEST(DatosJsonEscritura, EscapesFoundAnywhereInLongPlainRuns) {
  // Plain runs are scanned eight bytes at a time: a byte to escape is found at
  // every offset of the word, and its neighbours stay as they are.
  struct Caso {
    std::string byte, want;
  } casos[] = {
      {std::string(1, '\0'), "\\u0000"},
      {"\x1f", "\\u001f"},
      {"\n", "\\n"},
      {"\"", "\\\""},
      {"\\", "\\\\"},
      {"<", "\\u003c"},
      {">", "\\u003e"},
      {"&", "\\u0026"},
      {"\xC3\xB1", "\xC3\xB1"},  // ñ
      {"\xE2\x80\xA8", "\\u2028"},
      {"\xFF", "\\ufffd"},
      {"\x7f", "\x7f"},
      {"=", "="},
      {"?", "?"},
      {"'", "'"},
      {"%", "%"},
      {"]", "]"},
      {"~", "~"},
      {" ", " "},
  };
  for (const Caso& c : casos) {
    for (size_t at = 0; at <= 20; ++at) {
      const std::string antes(at, 'a'), despues(20 - at, 'z');
      std::string out;
      appendJsonString(out, antes + c.byte + despues);
      EXPECT_EQ(out, "\"" + antes + c.want + despues + "\"") << at;
    }
  }
}

TEST(DatosJsonEscrituraParalela, RefusedPieceStopsTheWriting) {
  const Data d = documento();
  EscrituraParalela op;
  op.hilos = 4;
  op.filasPorBloque = 5;
  op.minimoFilas = 100;
  const size_t piezas = escribir(d, op).piezas;
  ASSERT_GT(piezas, 100u);
  // Refused at the first piece, inside the long lists, and at the last one.
  for (size_t refusedAt : {size_t{1}, size_t{2}, piezas / 2, piezas}) {
    size_t llamadas = 0;
    bool despues = false;  // called again after refusing
    Status e = encodeData(
        d,
        [&](std::string_view) {
          despues = despues || llamadas >= refusedAt;
          return ++llamadas < refusedAt;
        },
        op);
    SCOPED_TRACE(refusedAt);
    ASSERT_FALSE(e.ok());
    EXPECT_FALSE(despues);
  }
}

TEST(DatosJsonEscrituraParalela, NonFiniteNumberWritesNothing) {
  Data d = documento();
  d.Config.billetes.push_back(std::numeric_limits<double>::infinity());
  EscrituraParalela op;
  op.hilos = 3;
  op.minimoFilas = 1;
  op.filasPorBloque = 10;
  const Escrito x = escribir(d, op);
  EXPECT_FALSE(x.e.ok());
  EXPECT_EQ(x.piezas, 0u);
}

}  // namespace
}  // namespace tarvelo
