// The program's routes against the route table: every route listed is bound
// by some subsystem and answers something other than the not-found page, and
// every POST of the table, guarded or public, refuses a request from another
// site before its handler runs.
#include "app/rutas.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/base64.h"
#include "store/fotos.h"
#include "store/store.h"
#include "tests/carpeta_temporal.h"
#include "tests/sales/presu_fixture.h"
#include "tests/sales/venta_fixture.h"
#include "tests/web/fixture_web.h"

namespace tarvelo {
namespace {

using Ruta = std::pair<std::string, std::string>;  // method, pattern

// Routes of the table whose handlers are not registered yet: none. A route
// added to the table before its handler goes here until the handler lands.
const std::set<Ruta> kTodaviaSinLigar = {};

constexpr const char* kFoto = "00112233445566778899";

// The program's router over a shop in a temporary folder, with an
// administrator signed in and what the wildcards below name: sale 1, quote 1,
// a photo and the shop's logo.
struct Programa : prueba::MarcoEnCarpeta {
  Programa() : MarcoEnCarpeta("tarvelo-rutas-") {
    for (const RegistrarRutas& registrar : rutasDelPrograma()) registrar(*a, *r);
    usuario("ana", "admin");
    tok = sesion("ana");
    s.D.rowsMut("ventas").push_back(prueba::lineaVenta("1", "000001", "Yerba", "1", "100", "100"));
    s.D.rowsMut("presupuestos").push_back(prueba::lineaPresu("1", "Yerba", "1", "100", "100"));
    s.D.Config.empresa.Logo = platform::base64Encode("logo");
    prueba::escribirArchivo(fotoArchivo(s, kFoto, false), "grande");
    prueba::escribirArchivo(fotoArchivo(s, kFoto, true), "mini");
  }
  std::string tok;
};

// A request path for the pattern, each wildcard given a value the shop has;
// a page that shows one record named in its query gets sale 1.
std::string destino(std::string patron) {
  if (patron == "/foto/{id}") return std::string("/foto/") + kFoto;
  if (patron == "/ventas/cambiar") return patron + "?id=1";
  // The price list has no CSV: its downloads are the PDF, the workbook and the catalogue.
  if (patron == "/precios/{fmt}") return "/precios/catalogo";
  // The cash report has no CSV either: a workbook or a PDF.
  if (patron == "/caja/{fmt}") return "/caja/xlsx";
  // The accountant's report and the shrinkage audit have no CSV either.
  if (patron == "/contador/{fmt}" || patron == "/merma/{fmt}")
    return patron.substr(0, patron.find("{fmt}")) + "xlsx";
  // A closed year exports only its movements and quotes.
  if (patron == "/cierres/{anio}/t/{table}/{fmt}") return "/cierres/2024/t/ventas/csv";
  static const std::map<std::string, std::string> valores = {
      {"{table}", "productos"}, {"{fmt}", "csv"},   {"{nro}", "1"}, {"{id}", "1"},
      {"{sec}", "ventas"},      {"{anio}", "2024"}, {"{$}", ""},
  };
  for (const auto& [comodin, valor] : valores)
    for (auto p = patron.find(comodin); p != std::string::npos; p = patron.find(comodin))
      patron.replace(p, comodin.size(), valor);
  return patron;
}

std::set<Ruta> sinLigar(const Router& r) {
  std::set<Ruta> out;
  for (const RutaDef& d : r.sinLigar()) out.insert({d.metodo, d.patron});
  return out;
}

TEST(RutasDelPrograma, EveryRouteOfTheTableIsBound) {
  Programa m;
  EXPECT_EQ(sinLigar(*m.r), kTodaviaSinLigar);
}

TEST(RutasDelPrograma, EveryPostOfTheTableRefusesAnotherSiteBeforeItsHandlerRuns) {
  Programa m;
  const Data antes = m.s.D;
  const std::vector<std::pair<std::string, std::string>> ajenos[] = {
      {{"Origin", "http://evil.example"}},
      {{"Sec-Fetch-Site", "same-site"}},  // no Origin, but the browser says where it came from
      {{"Sec-Fetch-Site", "cross-site"}},
  };
  int vistas = 0;
  for (const auto* tabla : {&rutasGuardadas(), &rutasPublicas()})
    for (const RutaDef& d : *tabla) {
      if (d.metodo != "POST") continue;
      ++vistas;
      for (const auto& cab : ajenos) {
        auto con = cab;
        con.emplace_back("Cookie", "zqx=" + m.tok);
        con.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        auto w = m.pedir("POST", destino(d.patron), con, "nombre=Otro&usuario=ana&clave=x");
        EXPECT_EQ(w->status(), 403) << d.patron << " " << cab[0].first << ": " << cab[0].second;
        EXPECT_NE(w->escrito().find("Eso no vino del sistema"), std::string::npos) << d.patron;
      }
    }
  EXPECT_GT(vistas, 0);
  // No handler ran: the document is as it was and the session still opens pages.
  EXPECT_TRUE(m.s.D == antes);
  EXPECT_EQ(m.get(m.tok, "/perfil")->status(), 200);
}

TEST(RutasDelPrograma, EveryBoundRouteAnswersSomethingOtherThanNotFound) {
  Programa m;
  for (const auto* tabla : {&rutasGuardadas(), &rutasPublicas()})
    for (const RutaDef& d : *tabla) {
      if (d.metodo.empty() || kTodaviaSinLigar.count({d.metodo, d.patron})) continue;
      // Ending the program is its whole answer; its binding is checked above.
      if (d.patron == "/salir") continue;
      auto w = m.pedir(d.metodo, destino(d.patron), {{"Cookie", "zqx=" + m.sesion("ana")}});
      EXPECT_NE(w->status(), 404) << d.metodo << " " << destino(d.patron);
    }
}

}  // namespace
}  // namespace tarvelo
