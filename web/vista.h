// Vista: the view model a page template is expanded with, and the check that
// a template finds every value it prints.
//
// A Vista is a tree: values by name, repeated sections (a section shows once
// per child added, and not at all without one) and included templates. It is
// turned into a ctemplate dictionary only at expansion time, so the tree can
// be checked first: the engine prints an unset variable as nothing, which
// would hide a misspelt or forgotten field; faltantes() finds those, and the
// page writer refuses to send such a page (500, see web/app.h).
//
// An include marker {{>NAME}} with no explicit incluir() includes the
// template named like the marker in lower case, with an empty model.
// A Vista belongs to one request; it is not shared between threads.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/json_writer.h"

namespace ctemplate {
class TemplateDictionary;
}

namespace tarvelo {

class Vista {
 public:
  Vista() = default;
  Vista(const Vista&) = delete;
  Vista& operator=(const Vista&) = delete;

  Vista& set(std::string_view k, std::string_view v);
  Vista& set(std::string_view k, const char* v) { return set(k, std::string_view(v)); }
  // A machine number (shortest round-trip form), for the number modifiers.
  Vista& setNum(std::string_view k, double v);
  Vista& setInt(std::string_view k, int64_t v);
  // A value for a page script: whatever escribir writes through a compact
  // JsonWriter (which writes <, >, &, U+2028 and U+2029 as \u escapes), printed
  // with {{K:x-json}} inside <script type="application/json" id="...">, which
  // the script reads with JSON.parse. x-json prints only values set here, as
  // they are; any other text it is given (a plain set() value) prints as null,
  // so a user's text can never reach a script unescaped. A value that cannot
  // be written (a number that is not finite) is null too.
  Vista& setJson(std::string_view k, const std::function<void(JsonWriter&)>& escribir);
  // The values setJson put in this tree, for the x-json modifier.
  void valoresJson(std::vector<const std::string*>& out) const;

  // Shows the section once, with no values of its own, when cond holds.
  Vista& si(std::string_view seccion, bool cond = true);
  // A new repeat of the section; fill it through the reference.
  Vista& fila(std::string_view seccion);
  // Includes the template tpl at {{>marker}}; fill its model through the reference.
  Vista& incluir(std::string_view marker, std::string_view tpl);

  bool tiene(std::string_view k) const { return vals_.count(std::string(k)) > 0; }
  std::string valor(std::string_view k) const;
  size_t filas(std::string_view seccion) const;

  // Fills a ctemplate dictionary for the template named tpl.
  void volcar(std::string_view tpl, ctemplate::TemplateDictionary& d) const;

 private:
  friend struct Chequeo;
  std::map<std::string, std::string, std::less<>> vals_;
  std::vector<std::string> json_;  // keys of vals_ set by setJson
  std::map<std::string, std::vector<std::unique_ptr<Vista>>, std::less<>> secs_;
  struct Inc {
    std::string tpl;
    std::unique_ptr<Vista> v;
  };
  std::map<std::string, Inc, std::less<>> incs_;
};

// What a template refers to, scope by scope.
struct Esquema {
  std::vector<std::string> vars;             // variables printed in this scope
  std::map<std::string, Esquema> secciones;  // sections opened in this scope
  std::vector<std::string> includes;         // include markers in this scope
};

// Parses a template text's markers. An unbalanced section gives an error text.
std::string leerEsquema(std::string_view texto, Esquema& out);

// The variables that tpl (and what it includes) prints without the model
// setting them, as "tpl: NAME" texts; sections that the model does not show
// are not looked into. Globals (Contacto, Sitio, BI_*) count as set.
std::vector<std::string> faltantes(std::string_view tpl, const Vista& v);

}  // namespace tarvelo
