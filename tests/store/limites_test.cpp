/*
 * Checks that over-long values are refused by their length, with messages that stay short
 * themselves. The first two tests call limiteCampo, chequearLargo and citaCorta directly on texts
 * built by repetir. The last one goes through validarFila with values of a million characters, so
 * it shows that the row validator applies the same limits and does not touch the document when it
 * refuses.
 */
#include "store/limites.h"

#include <gtest/gtest.h>

#include "store/data.h"
#include "store/registry.h"
#include "store/validar.h"

namespace tarvelo {
namespace {

// n counts copies, not bytes: repetir("ñ", 200) is 200 characters in 400 bytes, which is what
// makes a byte count fail these tests.
std::string repetir(std::string_view s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Limites, EachKindAtItsLimitPassesOneMoreIsRefusedNamingTheField) {
  struct {
    Kind kind;
    size_t tope;
    const char* mensaje;
  } casos[] = {
      {.kind = Kind::longText,
       .tope = 5000,
       .mensaje = "Notas es demasiado largo: como máximo 5.000 caracteres."},
      {.kind = Kind::tel,
       .tope = 40,
       .mensaje = "Notas es demasiado largo: como máximo 40 caracteres."},
      {.kind = Kind::money,
       .tope = 40,
       .mensaje = "Notas es demasiado largo: como máximo 40 caracteres."},
      {.kind = Kind::cuit,
       .tope = 20,
       .mensaje = "Notas es demasiado largo: como máximo 20 caracteres."},
      {.kind = Kind::text,
       .tope = 200,
       .mensaje = "Notas es demasiado largo: como máximo 200 caracteres."},
      {.kind = Kind::cli,
       .tope = 200,
       .mensaje = "Notas es demasiado largo: como máximo 200 caracteres."},
  };
  for (const auto& c : casos) {
    Field f{.Key = "notas", .Label = "Notas", .Kind = c.kind};
    EXPECT_EQ(limiteCampo(c.kind), c.tope) << kindName(c.kind);
    // Counted in characters: a field full of "ñ" (two bytes each) still fits.
    EXPECT_TRUE(chequearLargo(f, repetir("ñ", c.tope)).ok()) << kindName(c.kind);
    // One character over: for tel that is 41. The message opens with the field's Label, "Notas",
    // not with its Key.
    EXPECT_EQ(chequearLargo(f, repetir("ñ", c.tope + 1)).message(), c.mensaje) << kindName(c.kind);
  }
}

TEST(Limites, AQuoteIsAShortPrefixCutOnACharacter) {
  EXPECT_EQ(citaCorta("corto"), "corto");
  // Without a second argument the cut is at 60 characters: 61 go in, 60 and the ellipsis come out.
  // A cut by bytes would keep only 30 of these two-byte letters.
  EXPECT_EQ(citaCorta(repetir("á", 61)), repetir("á", 60) + "…");
  EXPECT_EQ(citaCorta(std::string(1000000, '9'), 10), "9999999999…");
}

TEST(Limites, TheValidatorRefusesAHugeNoteAndLeavesTheDocument) {
  Data d;
  const Table* t = findTable("clientes");
  ASSERT_NE(t, nullptr);
  Row row{{"nombre", "Dora"}, {"notas", std::string(1000000, 'x')}};
  Validacion v = validarFila(d, *t, row, {.rol = "admin"});
  EXPECT_EQ(v.estado.message(), "Notas es demasiado largo: como máximo 5.000 caracteres.");
  EXPECT_TRUE(d.rows("clientes").empty());
  // A refused row must not use up cod_sig either: it still equals that of a fresh document.
  EXPECT_EQ(d.Config.cod_sig, Data().Config.cod_sig);
  // A number that long is refused by its length, never quoted whole.
  const Table* p = findTable("productos");
  Row prod{{"nombre", "Yerba"}, {"costo", std::string(1000000, '1')}};
  v = validarFila(d, *p, prod, {.rol = "admin"});
  EXPECT_EQ(v.estado.message().find("111111111111111111111111111111111111111111"),
            std::string::npos)
      << v.estado.message();
  EXPECT_LT(v.estado.message().size(), 200u);
}

}  // namespace
}  // namespace tarvelo
