// What the month pages' tests share: rows by date, and a store in a folder of
// its own with one year closed into its archive file.
#pragma once

#include <fmt/format.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "store/archivo_cierre.h"
#include "store/data.h"
#include "store/store.h"
#include "tests/carpeta_temporal.h"

namespace tarvelo::prueba {

// A row dated fecha with the cells given.
inline Row en(std::string fecha,
              std::initializer_list<std::pair<std::string_view, std::string>> celdas) {
  Row r(celdas);
  r.set("fecha", std::move(fecha));
  return r;
}

// A store over its own folder whose year anio is closed (on 2 January of the
// next year) into "cierre-" + anio + ".json", the archive holding tablas.
struct TiendaCerrada {
  CarpetaTemporal dir;
  Store s;
  ArchivoCierre a;
  TiendaCerrada(int anio, Tables tablas) {
    s.dir = dir.str();
    a.cierre = {.Anio = anio,
                .Hasta = fmt::format("{}-12-31", anio),
                .Archivo = fmt::format("cierre-{}.json", anio),
                .Cuando = fmt::format("{}-01-02 09:00:00", anio + 1)};
    a.tables = std::move(tablas);
    dir.escribir(a.cierre.Archivo, codificarArchivo(a));
    s.D.Cierres = {a.cierre};
  }
};

}  // namespace tarvelo::prueba
