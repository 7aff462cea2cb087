// Scripts kept by version (the pickers' name lists, the sale screen's
// catalogue): the page names the version in the script's address, so the
// browser keeps that address for a year and asks again only for another.
#pragma once

#include <string>
#include <string_view>

#include "web/http.h"

namespace tarvelo {

// The script that calls a function expression on a JSON value: funcion is
// "(function(X){...})(" and the JSON and ");\n" follow it.
std::string llamadaConJson(std::string_view funcion, std::string_view json);

// Whether the browser already holds this version (its If-None-Match).
bool scriptAlDia(const Pedido& p, std::string_view version);

// Answers the script of this version: its ETag, immutable caching when the
// address asked for is the version's own ("<version>.js"; any other address
// gets it uncached), 304 when js is null, else the body, gzipped when the
// browser takes it.
void enviarScript(Respuesta& w, Pedido& p, std::string_view version, const std::string* js,
                  const std::string* gz);

}  // namespace tarvelo
