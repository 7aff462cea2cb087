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
// A Vista belongs to one request; it is not shared between threads. A tree
// lives in one arena its root owns: a page builds thousands of small models,
// and an allocation each was most of a page's work and what the server's
// threads contended for.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/json_writer.h"

namespace ctemplate {
class TemplateDictionary;
struct StaticTemplateString;
}  // namespace ctemplate

namespace tarvelo {

class Vista {
 public:
  Vista();
  ~Vista();
  Vista(const Vista&) = delete;
  Vista& operator=(const Vista&) = delete;

  Vista& set(std::string_view k, std::string_view v);
  Vista& set(std::string_view k, const char* v) { return set(k, std::string_view(v)); }
  // The same without a copy of v, for a large text already built (a page's
  // body): the caller keeps v alive and unchanged while this Vista is used.
  Vista& setNoCopy(std::string_view k, std::string_view v);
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
  void valoresJson(std::vector<std::string_view>& out) const;

  // Shows the section once, with no values of its own, when cond holds.
  Vista& si(std::string_view seccion, bool cond = true);
  // A new repeat of the section; fill it through the reference.
  Vista& fila(std::string_view seccion);
  // Includes the template tpl at {{>marker}}; fill its model through the reference.
  Vista& incluir(std::string_view marker, std::string_view tpl);

  bool tiene(std::string_view k) const { return buscarValor(k) != nullptr; }
  std::string valor(std::string_view k) const;
  size_t filas(std::string_view seccion) const;

  // Fills a ctemplate dictionary for the template named tpl; gives the bytes
  // of the texts it was given, about the least a page of them prints. The
  // dictionary points at this model's texts: it must not outlive the model,
  // nor be expanded after the model changed.
  size_t volcar(std::string_view tpl, ctemplate::TemplateDictionary& d) const;

 private:
  friend struct Chequeo;
  using Clave = ctemplate::StaticTemplateString;
  // Texts are views: of a template's own key, of a copy in the arena, or of
  // the caller's text (setNoCopy). clave is the template key of the name,
  // or nullptr when no template prints it.
  struct Valor {
    std::string_view k, v;
    const Clave* clave;
  };
  // Children live in the root's arena and are never deleted one by one: all
  // they hold is in that arena too.
  struct Seccion {
    std::string_view nombre;
    const Clave* clave;
    std::pmr::vector<Vista*> hijos;
  };
  struct Inc {
    std::string_view marker, tpl;
    const Clave* clave;
    Vista* v;
  };
  explicit Vista(std::pmr::memory_resource* arena);
  Vista* hijo();
  static Vista& vacia();
  Seccion& seccion(std::string_view n);
  // A name as kept: the template's own key when there is one, else a copy.
  std::string_view nombre(std::string_view n, const Clave*& clave);
  std::string_view copia(std::string_view s);
  const Valor* buscarValor(std::string_view k) const;
  Valor& ponerValor(std::string_view k);
  const Seccion* buscarSeccion(std::string_view nombre) const;
  const Inc* buscarInc(std::string_view marker) const;

  std::unique_ptr<std::pmr::monotonic_buffer_resource> propia_;  // the root's arena
  std::pmr::memory_resource* arena_;
  // Sorted flat vectors rather than maps: fewer and smaller allocations.
  std::pmr::vector<Valor> vals_;             // by k
  std::pmr::vector<std::string_view> json_;  // keys of vals_ set by setJson
  std::pmr::vector<Seccion> secs_;           // by nombre
  std::pmr::vector<Inc> incs_;               // by marker
};

// What a template refers to, scope by scope.
struct Esquema {
  std::vector<std::string> vars;                          // variables printed in this scope
  std::map<std::string, Esquema, std::less<>> secciones;  // sections opened in this scope
  std::vector<std::string> includes;                      // include markers in this scope
};

// Parses a template text's markers: Ok, or what is unbalanced.
Status leerEsquema(std::string_view texto, Esquema& out);

// The variables that tpl (and what it includes) prints without the model
// setting them, as "tpl: NAME" texts; sections that the model does not show
// are not looked into. Globals (Contacto, Sitio, BI_*) count as set.
std::vector<std::string> faltantes(std::string_view tpl, const Vista& v);

}  // namespace tarvelo
