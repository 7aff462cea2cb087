/*
 * Builds a table's import template in memory and sends it as a download. One pass over the fields,
 * then one over the extra columns, grows headings and examples in step; the finished workbook goes
 * out with its file name.
 */
#include "exchange/plantilla.h"

#include "exchange/importar.h"
#include "exchange/xlsx.h"
#include "store/formats.h"

namespace tarvelo {

std::string exampleFor(const Field& f) {
  const bool conEjemploOpcional =
      f.Kind == Kind::sel || f.Kind == Kind::cuit || f.Kind == Kind::tel;
  // An optional field of any other kind stays blank, even one keyed nombre, so the marker at the
  // end needs a required field.
  if (!f.Req && !conEjemploOpcional) return "";
  switch (f.Kind) {
    case Kind::sel:
      // Without options, a select leaves the switch and meets the nombre test below.
      if (!f.Opts.empty()) return f.Opts.front();
      break;
    case Kind::tel:
      return std::string(kTelEjemplo);
    case Kind::num:
      return "10";
    case Kind::pct:
      return "40";
    case Kind::cuit:
      return std::string(kCuitEjemplo);
    case Kind::date:
      return dmy(today());
    case Kind::money:
      return "1500";
    default:
      break;
  }
  return f.Key == "nombre" ? std::string(kMarcaEjemplo) : "";
}

std::string archivoPlantilla(const Table& t) { return "plantilla_" + t.Key + ".xlsx"; }

std::string plantillaXlsx(const Table& t, const Config& c) {
  std::vector<std::string> titulos;
  std::vector<Celda> ejemplo;
  for (const Field& f : fieldsOf(t, c)) {
    if (f.Key == "motivo_fecha") continue;
    titulos.push_back(f.Req ? f.Label + " *" : f.Label);
    std::string e = exampleFor(f);
    // An empty example still takes a cell, because headings and examples pair up by position.
    ejemplo.push_back(e.empty() ? Celda{} : Celda{std::move(e)});
  }
  for (const ColumnaExtra& e : columnasExtra(t.Key)) {
    titulos.push_back(e.label);
    ejemplo.emplace_back();
  }
  std::vector<int> anchos;
  // Bytes, not characters: in UTF-8 "Año *" counts 6, giving 12.
  for (const auto& h : titulos) anchos.push_back(static_cast<int>(h.size()) + 6);
  return writeXLSXCon(t.Title, {}, titulos, {ejemplo}, anchos);
}

void plantilla(Respuesta& w, const Table& t, const Config& c) {
  w.set("Content-Disposition", "attachment; filename=\"" + archivoPlantilla(t) + "\"");
  w.texto(200, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
          plantillaXlsx(t, c));
}

}  // namespace tarvelo
