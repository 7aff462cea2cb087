/*
 * Splits the movement tables, the quotes and the change log at the end of 2023, moving older rows
 * into the archive and keeping the rest in their order. The close record gathers its counts on the
 * way and is copied into d.Cierres last, so the document holds the finished totals.
 */
#include "bench/cierre_2023.h"

#include <string>
#include <vector>

#include "store/registry.h"

namespace tarvelo::bench {

ArchivoCierre cerrar2023(Data& d) {
  ArchivoCierre a;
  a.cierre = {.Anio = 2023,
              .Hasta = "2023-12-31",
              .Archivo = nombreArchivoCierre(2023),
              .Cuando = "2024-01-02 09:00:00",
              .Usuario = "admin",
              .Nombre = "Admin"};
  std::vector<std::string> tablas = tablasMov();
  tablas.push_back("presupuestos");
  for (const std::string& t : tablas) {
    std::vector<Row> quedan, van;
    // Dates compare as text, which follows the calendar because the year comes first: 2023-12-31
    // leaves and 2024-01-01 stays.
    for (Row& r : d.rowsMut(t))
      (r.get("fecha") <= a.cierre.Hasta ? van : quedan).push_back(std::move(r));
    d.rowsMut(t) = std::move(quedan);
    if (van.empty()) continue;
    a.cierre.PorTabla[t] = static_cast<int64_t>(van.size());
    a.cierre.Registros += static_cast<int64_t>(van.size());
    a.tables[t] = std::move(van);
  }
  std::vector<Cambio> quedan;
  for (Cambio& c : d.Cambios)
    (c.Cuando <= "2023-12-31 23:59:59" ? a.cambiosArchivados : quedan).push_back(std::move(c));
  d.Cambios = std::move(quedan);
  a.cierre.Cambios = static_cast<int64_t>(a.cambiosArchivados.size());
  for (const Row& p : d.rows("productos")) a.arrastre.productos[p.get("nombre")] = "10.000000000";
  d.Cierres = {a.cierre};
  return a;
}

}  // namespace tarvelo::bench
