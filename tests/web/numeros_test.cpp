// The shared number, search and CUIT cases (tests/cases/numeros.json) against the
// server's functions; e2e/numeros.test.js runs the same file in the browser.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "store/busca.h"
#include "store/formats.h"

namespace tarvelo {
namespace {

// The path starts at the source folder, so the working directory does not matter. A missing or
// malformed file makes parse throw and the test fail.
nlohmann::json casos() {
  std::ifstream in(std::string(TARVELO_SOURCE_DIR) + "/tests/cases/numeros.json");
  return nlohmann::json::parse(in);
}

// A case is a pair of text and expected value; null means the reader must refuse the text, not
// read it as 0.
TEST(NumerosCompartidos, ReadersMatchTheTable) {
  auto c = casos();
  for (const char* f : {"leerNum", "leerKg"}) {
    for (const auto& caso : c[f]) {
      std::string t = caso[0];
      auto r = std::string(f) == "leerNum" ? leerNum(t) : leerKg(t);
      if (caso[1].is_null()) {
        EXPECT_FALSE(r.ok) << f << "(" << t << ") = " << r.valor;
      } else {
        EXPECT_TRUE(r.ok) << f << "(" << t << ")";
        EXPECT_DOUBLE_EQ(r.valor, caso[1].get<double>()) << f << "(" << t << ")";
      }
    }
  }
}

// Here the pair is a number and its exact text. The plataAR cases go through fstr first and then
// plataCampo, so a slip in either shows up there.
TEST(NumerosCompartidos, WritersMatchTheTable) {
  auto c = casos();
  for (const auto& caso : c["money"])
    EXPECT_EQ(money(caso[0]), caso[1].get<std::string>()) << caso[0];
  for (const auto& caso : c["numAR"])
    EXPECT_EQ(numAR(caso[0]), caso[1].get<std::string>()) << caso[0];
  // The browser's plataAR is the form field text of a stored amount.
  for (const auto& caso : c["plataAR"])
    EXPECT_EQ(plataCampo(fstr(caso[0])), caso[1].get<std::string>()) << caso[0];
  for (const auto& caso : c["centavos"])
    EXPECT_EQ(fstr(caso[0]), caso[1].get<std::string>()) << caso[0];
}

TEST(NumerosCompartidos, SearchMatchesTheTable) {
  auto c = casos();
  for (const auto& caso : c["buscar"]) {
    std::string texto = caso["texto"], q = caso["q"];
    // The text is normalised and the query split into words before they are compared; the case
    // says only whether they match.
    EXPECT_EQ(coincideBusca(normBusca(texto), palabrasBusca(q)), caso["si"].get<bool>())
        << texto << " / " << q;
  }
}

TEST(NumerosCompartidos, CuitCheckMatchesTheTable) {
  auto c = casos();
  for (const auto& caso : c["cuit"]) {
    std::string t = caso[0];
    CuitLeido r = cuitOK(t);
    // Null again means refused. An accepted number is compared in the form cuitOK returns, not as
    // typed.
    if (caso[1].is_null()) {
      EXPECT_FALSE(r.ok) << t << " = " << r.cuit;
    } else {
      EXPECT_TRUE(r.ok) << t;
      EXPECT_EQ(r.cuit, caso[1].get<std::string>()) << t;
    }
  }
}

}  // namespace
}  // namespace tarvelo
