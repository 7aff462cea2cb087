// The import pages and the template download: GET and POST /t/{table}/importar
// and the "plantilla" format of GET /t/{table}/{fmt}, whose route the exports bind.
//
// Every route is open to any signed-in user; the handlers check the import
// right themselves. The upload's body is limited to kLimiteImport before it is
// read. The engine (exchange/importar.h) takes the store's write lock; the
// pages take its read lock only to read the table's fields; the confirmation
// draft goes through the application's drafts (tables/borrador.h) with no
// store lock held.
#pragma once

#include <cstddef>
#include <string_view>

#include "store/registry.h"
#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

// The largest upload an import takes: 8 MiB.
inline constexpr std::size_t kLimiteImport = 8u << 20;
inline constexpr std::string_view kImportGrande = "El archivo es demasiado grande (máximo 8 MB).";
inline constexpr std::string_view kElegiArchivo = "Elegí un archivo.";
inline constexpr std::string_view kImportVencido = "Pasó mucho tiempo: elegí el archivo de nuevo.";
inline constexpr std::string_view kFormatoPlantilla = "plantilla";

void registrarRutasImportar(App& a, Router& r);

// GET /t/{table}/plantilla (the exports' route calls it for that format): the
// template workbook when the user may export the table or import into it,
// else the 403 page. Takes the store's read lock.
void plantillaGet(App& a, Respuesta& w, Pedido& r, const User& u, const Table& t);

}  // namespace tarvelo
