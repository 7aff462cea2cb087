/*
 * Renders the "carpetas" template from a filled CarpetasData and checks the resulting HTML by
 * exact substring. chooser() loads the templates, fills the view and expands it; tiene() then
 * looks for fragments, so a changed space or attribute order in the template shows up here. The
 * last test renders nothing and checks only the shape of the example path.
 */
#include "setup/carpetas.h"

#include <gtest/gtest.h>

#include "tests/status_asserts.h"
#include "web/plantillas.h"

namespace tarvelo {
namespace {

std::string chooser(const CarpetasData& c) {
  cargarPlantillas();
  Vista v;
  llenarCarpetas(v, c);
  std::string out;
  EXPECT_OK(expandir("carpetas", v, out));
  EXPECT_EQ(faltantes("carpetas", v), std::vector<std::string>{});
  return out;
}

bool tiene(const std::string& html, const std::string& s) {
  return html.find(s) != std::string::npos;
}

TEST(Carpetas, TicksTheCurrentFolderAndOffersNoCopyWhenAsked) {
  const CarpetasData c{.Lista = {{"/media/ana/PEN/Copias Tarvelo", "PEN (pendrive)"},
                                 {"/home/ana/Documentos/Copias Tarvelo", "Documentos de ana"}},
                       .Actual = "/home/ana/Documentos/Copias Tarvelo",
                       .Apagar = true,
                       .Ejemplo = "/media/ana/PENDRIVE/Copias Tarvelo",
                       .Buscar = "/config?tab=2"};
  const std::string h = chooser(c);
  // The > right after the value proves that this folder is not ticked, while the stored one below
  // carries checked.
  EXPECT_TRUE(tiene(h, "value=\"/media/ana/PEN/Copias Tarvelo\">"));
  EXPECT_TRUE(tiene(h, "value=\"/home/ana/Documentos/Copias Tarvelo\" checked>"));
  EXPECT_TRUE(tiene(h, "<b>PEN (pendrive)</b>"));
  EXPECT_TRUE(tiene(h, "value=\"\"> <span><b>No hacer copia extra</b>"));  // not ticked
  EXPECT_TRUE(tiene(h, "Solo quedan las copias de esta computadora."));
  EXPECT_FALSE(tiene(h, "No encontramos ningún pendrive"));
  EXPECT_TRUE(tiene(h, "href=\"/config?tab=2\""));
  EXPECT_TRUE(tiene(h, "🔄 Buscar de nuevo"));
  EXPECT_TRUE(tiene(h, "Otra carpeta (escribir la dirección)"));
  EXPECT_TRUE(tiene(h, "name=\"backup_otra\""));
  EXPECT_TRUE(tiene(h, "placeholder=\"Ej: /media/ana/PENDRIVE/Copias Tarvelo\""));
}

TEST(Carpetas, AnEmptyListWarnsAndTheOffSwitchIsTickedWithoutAFolder) {
  const std::string h = chooser(
      {.Lista = {}, .Actual = "", .Apagar = true, .Ejemplo = "x", .Buscar = "/asistente?paso=3"});
  EXPECT_TRUE(tiene(h,
                    "No encontramos ningún pendrive ni disco conectado. Conectá uno y tocá "
                    "\"Buscar de nuevo\"."));
  EXPECT_TRUE(tiene(h, "value=\"\" checked>"));
  // The label carries markup and the path a quote that would end the value attribute early, so
  // both must come out escaped.
  const std::string sin = chooser({.Lista = {{"/media/x\"y", "<i>x</i>"}},
                                   .Actual = "",
                                   .Apagar = false,
                                   .Ejemplo = "x",
                                   .Buscar = "/b"});
  EXPECT_FALSE(tiene(sin, "No hacer copia extra"));
  EXPECT_FALSE(tiene(sin, "<i>x</i>"));
  EXPECT_TRUE(tiene(sin, "&lt;i&gt;x&lt;/i&gt;"));
  EXPECT_FALSE(tiene(sin, "/media/x\"y"));
}

TEST(Carpetas, TheExampleNamesThisSystemsMountPlace) {
  const std::string e = ejemploCarpetaCopia();
  EXPECT_TRUE(e.starts_with("/media/")) << e;
  EXPECT_TRUE(e.ends_with("/PENDRIVE/Copias Tarvelo")) << e;
  // The two checks above can share one slash and would pass "/media/PENDRIVE/Copias Tarvelo";
  // being longer than the form with an empty middle means there is a name between them.
  EXPECT_GT(e.size(), std::string("/media//PENDRIVE/Copias Tarvelo").size()) << e;
}

}  // namespace
}  // namespace tarvelo
