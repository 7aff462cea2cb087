// The embedded template set: every web/templates/*.tpl compiled into the
// program, loaded once into ctemplate's cache with our modifiers, and the
// expansion of one template with a Vista.
//
// cargarPlantillas() runs once (newApp calls it; it is safe to call again);
// afterwards the set is read-only and expansion is thread-safe, one Vista and
// one dictionary per call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "web/vista.h"

namespace ctemplate {
struct StaticTemplateString;
}

namespace tarvelo {

// Loads the set; throws std::runtime_error when a template does not parse
// (that can only come from a faulty build).
void cargarPlantillas();

// Names of every embedded template, sorted.
std::vector<std::string> nombresPlantillas();
// The text of an embedded template, or nullptr.
const std::string* textoPlantilla(std::string_view nombre);
// The parsed markers of an embedded template, or nullptr.
const Esquema* esquemaPlantilla(std::string_view nombre);

// The engine's key for a name some embedded template refers to (a variable,
// a section or an include marker), or nullptr when no template refers to it.
// Thread-safe; the keys live as long as the process.
const ctemplate::StaticTemplateString* clavePlantilla(std::string_view nombre);

// Expands tpl with v into out. Ok, or why not (unknown template, or a value
// the model does not set).
Status expandir(std::string_view tpl, const Vista& v, std::string& out);

// Binary resources embedded beside the templates (web/assets/*), or nullptr.
const std::string* recurso(std::string_view nombre);

}  // namespace tarvelo
