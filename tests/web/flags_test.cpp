#include "web/flags.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

TEST(Flags, OneOrTwoDashesValuesAfterABlankOrEquals) {
  struct {
    std::vector<std::string> args;
    std::string puerto, datos;
    bool servidor, abrir, version;
  } casos[] = {
      {{}, "", "", false, false, false},
      {{"-puerto", "9000", "-datos", "/d"}, "9000", "/d", false, false, false},
      {{"--puerto=9000", "--datos=/a b"}, "9000", "/a b", false, false, false},
      {{"-puerto="}, "", "", false, false, false},
      {{"-datos", "-servidor"}, "", "-servidor", false, false, false},  // a value is a value
      {{"-servidor", "--abrir", "-version"}, "", "", true, true, true},
      {{"-servidor=false", "-abrir=T", "-version=0"}, "", "", false, true, false},
      {{"-puerto", "1", "-puerto", "2"}, "2", "", false, false, false},
      {{"-servidor", "--", "resto"}, "", "", true, false, false},
  };
  for (const auto& c : casos) {
    Flags f = leerFlags(c.args);
    std::string caso;
    for (const auto& a : c.args) caso += a + " ";
    EXPECT_EQ(f.error, "") << caso;
    EXPECT_EQ(f.puerto, c.puerto) << caso;
    EXPECT_EQ(f.datos, c.datos) << caso;
    EXPECT_EQ(f.servidor, c.servidor) << caso;
    EXPECT_EQ(f.abrir, c.abrir) << caso;
    EXPECT_EQ(f.version, c.version) << caso;
  }
}

TEST(Flags, MalformedLinesAreErrorsAndHelpIsNot) {
  for (std::vector<std::string> a : std::vector<std::vector<std::string>>{{"-bogus"},
                                                                          {"-puerto"},
                                                                          {"-servidor=quizas"},
                                                                          {"suelto"},
                                                                          {"-"},
                                                                          {"---puerto=1"},
                                                                          {"-=1"}})
    EXPECT_NE(leerFlags(a).error, "") << a[0];
  for (const char* h : {"-h", "--help", "-help"}) {
    Flags f = leerFlags({h});
    EXPECT_TRUE(f.ayuda) << h;
    EXPECT_EQ(f.error, "") << h;
  }
  std::string uso = usoFlags();
  for (const char* t : {"puerto (por defecto 8080)", "carpeta donde se guardan los datos",
                        "modo servidor: no abre el navegador",
                        "solo abre el navegador si el sistema ya está en marcha (lo usa el acceso "
                        "directo)",
                        "muestra la versión"})
    EXPECT_NE(uso.find(t), std::string::npos) << t;
}

}  // namespace
}  // namespace tarvelo
