/*
 * Drives the installer's terminal through pipes instead of a console and checks the text it
 * writes: no escape sequences, and the closing lines whole. The input pipe gets no data and its
 * write end stays open, so a wait for a key would hang the test.
 */
#include "installer/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace tarvelo::instalador {
namespace {

TEST(TerminalSinPantalla, WritesPlainLinesAndWaitsForNothing) {
  int entrada[2], salida[2];
  ASSERT_EQ(::pipe(entrada), 0);
  ASSERT_EQ(::pipe(salida), 0);
  {
    Terminal t("Instalador · versión 1.24", entrada[0], salida[1]);
    t.mostrar([&] {
      t.paso("Instalando en: /x\nCerrando el programa si estaba abierto...", 15);
      t.paso("Copiando archivos...", 30);
      t.aviso("Uno.");
      t.fin(true, {"No pude crear la carpeta del programa: no.", "Otra línea."});
    });
  }
  ::close(salida[1]);
  std::string visto;
  char buf[512];
  // read returns 0 only once the write end is closed, so that close has to come first.
  for (ssize_t n; (n = ::read(salida[0], buf, sizeof buf)) > 0;) visto.append(buf, n);
  // Reports may be drawn together, but none is lost and the end is whole.
  EXPECT_EQ(visto.find("\x1b"), std::string::npos);
  EXPECT_NE(visto.find("Aviso: Uno.\n"), std::string::npos);
  EXPECT_TRUE(visto.ends_with("No pude crear la carpeta del programa: no.\nOtra línea.\n"))
      << visto;
  const std::string primero = "[ 15%] Instalando en: /x\n       Cerrando el programa";
  // The 15% report may be absent, so its layout is checked only when drawn: the second line is
  // indented seven columns, the width of "[ 15%] ".
  if (visto.find("[ 15%]") != std::string::npos) {
    EXPECT_NE(visto.find(primero), std::string::npos) << visto;
  }
  ::close(salida[0]);
  ::close(entrada[0]);
  ::close(entrada[1]);
}

}  // namespace
}  // namespace tarvelo::instalador
