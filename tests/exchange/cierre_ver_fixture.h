// A shop with 2024 closed, for the closed-year pages: the web frame over a
// store in a temporary folder, the close in the document and its archive
// written beside datos.json as a close writes it. The live data holds only
// 2025; the archive two sales (three lines), a purchase, two quotes (three
// lines) and two change-log entries, and no bag openings.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "store/archivo_cierre.h"
#include "store/data.h"
#include "tests/sales/venta_fixture.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba {

// The load time is built from fecha before the string is moved into the row. With the two lines
// swapped, cargado_en would be built from a moved-from string. The row comes in by value and goes
// back changed, so the call can wrap lineaVenta inside a row list.
inline Row enFecha(Row r, std::string fecha) {
  r.set("cargado_en", fecha + " 10:00:00");
  r.set("fecha", std::move(fecha));
  return r;
}

// Keeps the archive both in memory (arch) and on disk (archivoPath). A test can change arch,
// encode it again and overwrite the file to play a restored archive.
struct AnioCerrado : MarcoEnCarpeta {
  ArchivoCierre arch;
  std::string ana;
  std::filesystem::path archivoPath;

  explicit AnioCerrado(const std::string& prefijo) : MarcoEnCarpeta(prefijo) {
    usuario("ana", "admin");
    // The session token of the administrator, which tests pass with each request they make as her.
    ana = sesion("ana");
    s.D.rowsMut("productos") = {Row{{"id", "1"}, {"nombre", "Yerba"}, {"tipo", "Producto"}},
                                Row{{"id", "2"}, {"nombre", "Azúcar"}, {"tipo", "Producto"}},
                                Row{{"id", "3"}, {"nombre", "Fideos"}, {"tipo", "Producto"}}};
    // The number 000201 appears in no archived row, so finding it on a page of the closed year
    // means live data leaked in.
    s.D.rowsMut("ventas") = {
        enFecha(lineaVenta("40", "000201", "Yerba", "1", "1500", "1500"), "2025-01-10")};
    s.D.Seq = 40;

    // These counts are typed by hand and must follow the tables below: Registros 4 is 1 purchase
    // plus 3 sale lines, and Cambios 2 is the two log entries. The three quote lines are in
    // neither count.
    arch.cierre = Cierre{.Anio = 2024,
                         .Hasta = "2024-12-31",
                         .Archivo = nombreArchivoCierre(2024),
                         .Cuando = "2025-01-02 09:00:00",
                         .Usuario = "ana",
                         .Nombre = "Ana",
                         .Registros = 4,
                         .PorTabla = {{"compras", 1}, {"ventas", 3}},
                         .Cambios = 2,
                         .Medios = {}};
    arch.tables["ventas"] = {
        con(enFecha(lineaVenta("11", "000101", "Yerba", "2", "1000", "2000"), "2024-03-05"),
            {{"cliente", "Marta Ruiz"}}),
        con(enFecha(lineaVenta("12", "000101", "Azúcar", "1", "800", "800"), "2024-03-05"),
            {{"cliente", "Marta Ruiz"}}),
        enFecha(lineaVenta("13", "000102", "Fideos", "3", "500", "1500"), "2024-11-20"),
    };
    arch.tables["compras"] = {Row{{"id", "14"},
                                  {"fecha", "2024-06-01"},
                                  {"producto", "Yerba"},
                                  {"cantidad", "10"},
                                  {"costo_unit", "700"},
                                  {"medio", "Efectivo"},
                                  {"proveedor", "Molinos"}}};
    // Lines with the same nro belong to one quote, so the three lines made here count as two
    // quotes.
    auto presu = [](std::string nro, std::string prod) {
      return Row{{"nro", std::move(nro)},   {"fecha", "2024-05-01"},
                 {"cliente", "Marta Ruiz"}, {"producto", std::move(prod)},
                 {"cantidad", "1"},         {"precio_unit", "100"},
                 {"total", "100"},          {"estado", "Pendiente"},
                 {"usuario", "ana"},        {"valido_hasta", "2024-05-16"}};
    };
    arch.tables["presupuestos"] = {presu("0001", "Yerba"), presu("0001", "Azúcar"),
                                   presu("0002", "Fideos")};
    arch.cambiosArchivados = {
        Cambio{"5", "2024-02-01 10:00:00", "ana", "productos", "Yerba", "precio", "900", "1000"},
        Cambio{"6", "2024-07-01 10:00:00", "ana", "clientes", "Marta Ruiz", "telefono", "", "11"}};
    archivoPath = dir / arch.cierre.Archivo;
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is whole before any request reads it.
    std::ofstream(archivoPath, std::ios::binary) << codificarArchivo(arch);
    // The document holds its own copy of the close, so a test can alter the Cierres entry and
    // leave arch as it was.
    s.D.Cierres = {arch.cierre};
  }
};

}  // namespace tarvelo::prueba
