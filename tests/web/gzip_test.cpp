// Compressed answers: which Accept-Encoding values accept gzip, and what a
// whole body becomes on its way out.
#include "web/gzip.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/inflar.h"
#include "web/http.h"

namespace tarvelo {
namespace {

TEST(Gzip, AcceptEncodingValues) {
  struct Caso {
    const char* valor;
    bool acepta;
  } casos[] = {
      {"gzip, deflate, br", true},
      {"br;q=1.0, gzip;q=0.8, *;q=0.1", true},
      {"GZIP", true},
      {"x-gzip", true},
      {"*", true},
      {"", false},
      {"identity", false},
      {"deflate, br", false},
      {"gzip;q=0", false},
      {"gzip;q=0.0, *", false},
      {"*;q=0", false},
      {"gzipx", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(aceptaGzip(c.valor), c.acepta) << "\"" << c.valor << "\"";
}

std::string pagina() {
  std::string html = "<!doctype html><ul>";
  for (int i = 0; i < 2000; ++i) html += "<li>Producto " + std::to_string(i) + "</li>";
  return html + "</ul>";
}

TEST(Gzip, BigTextGoesCompressedToWhoAcceptsIt) {
  const std::string html = pagina();
  Respuesta w;
  w.aceptarGzip(true);
  w.texto(200, "text/html; charset=utf-8", html);
  EXPECT_EQ(w.get("Content-Encoding"), "gzip");
  EXPECT_EQ(w.get("Vary"), "Accept-Encoding");
  const std::string cuerpo = w.escrito();
  EXPECT_EQ(w.get("Content-Length"), std::to_string(cuerpo.size()));
  EXPECT_LT(cuerpo.size(), html.size() / 4);
  EXPECT_EQ(inflar(cuerpo), html);
}

TEST(Gzip, OthersGetThePlainBodyAndTheVary) {
  const std::string html = pagina();
  Respuesta w;
  w.texto(200, "text/html; charset=utf-8", html);
  EXPECT_EQ(w.get("Content-Encoding"), "");
  EXPECT_EQ(w.get("Vary"), "Accept-Encoding");
  EXPECT_EQ(w.escrito(), html);
}

TEST(Gzip, SmallBodiesAndBinaryTypesGoAsTheyAre) {
  struct Caso {
    const char* tipo;
    std::string cuerpo;
  } casos[] = {
      {"text/html; charset=utf-8", std::string(kMinGzip - 1, 'a')},
      {"image/png", std::string(100000, 'a')},
      {"application/pdf", std::string(100000, 'a')},
  };
  for (const Caso& c : casos) {
    Respuesta w;
    w.aceptarGzip(true);
    w.texto(200, c.tipo, c.cuerpo);
    EXPECT_EQ(w.get("Content-Encoding"), "") << c.tipo;
    EXPECT_EQ(w.get("Vary"), "") << c.tipo;
    EXPECT_EQ(w.escrito(), c.cuerpo) << c.tipo;
  }
}

}  // namespace
}  // namespace tarvelo
