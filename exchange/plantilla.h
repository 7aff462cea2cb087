// The import template workbook: one sheet with the table's columns as
// headings and one example row that the import skips.
//
// Pure over the table and the settings it is given, with no lock of its own.
// Writing it cannot fail.
#pragma once

#include <string>
#include <string_view>

#include "store/data.h"
#include "store/registry.h"
#include "web/http.h"

namespace tarvelo {

// The example a phone column shows: a sample 10-digit local number.
inline constexpr std::string_view kTelEjemplo = "1145678901";
// The example a CUIT column shows (a valid check digit).
inline constexpr std::string_view kCuitEjemplo = "20-12345678-6";

// The example text of the field's column in the template ("" for none).
std::string exampleFor(const Field& f);

// The template's file name: "plantilla_" + table key + ".xlsx".
std::string archivoPlantilla(const Table& t);

// The template's bytes: the fields of fieldsOf but motivo_fecha (" *" after a
// required one's label), then the table's extra import columns; row 2 holds
// the examples; each column as wide as its heading's bytes plus 6.
std::string plantillaXlsx(const Table& t, const Config& c);

// Answers the template as an attachment download.
void plantilla(Respuesta& w, const Table& t, const Config& c);

}  // namespace tarvelo
