/*
 * Gathers the candidate backup folders into a CarpetasData and draws that record through an
 * included template. Gathering walks the drives, while drawing reads only the record, so a caller
 * can gather with no lock held and draw later.
 */
#include "setup/carpetas.h"

#include "platform/equipo.h"

namespace tarvelo {

std::string ejemploCarpetaCopia() {
  std::string cuenta = platform::cuentaDelSistema();
  // Without an account name the example reads "/media/usuario/PENDRIVE/..." and has no empty path
  // segment.
  if (cuenta.empty()) cuenta = "usuario";
  return "/media/" + cuenta + "/PENDRIVE/" + std::string(kCarpetaCopias);
}

CarpetasData carpetasData(const std::string& actual, bool apagar, std::string buscar) {
  CarpetasData c;
  c.Lista = carpetasCopia(actual);
  c.Actual = actual;
  c.Apagar = apagar;
  c.Ejemplo = ejemploCarpetaCopia();
  c.Buscar = std::move(buscar);
  return c;
}

void vistaCarpetas(Vista& v, const CarpetasData& c, std::string_view marker) {
  llenarCarpetas(v.incluir(marker, "carpetas"), c);
}

void llenarCarpetas(Vista& t, const CarpetasData& c) {
  for (const CarpetaCopia& cc : c.Lista) {
    Vista& f = t.fila("Lista");
    f.set("Ruta", cc.Ruta).set("Nombre", cc.Nombre);
    // The comparison is exact text, so a stored path written differently from the listed one is
    // not marked.
    f.si("Sel", cc.Ruta == c.Actual);
  }
  if (c.Apagar) t.fila("Apagar").si("SinCarpeta", c.Actual.empty());
  t.si("Vacia", c.Lista.empty());
  t.set("Buscar", c.Buscar).set("Ejemplo", c.Ejemplo);
}

}  // namespace tarvelo
