/*
 * Holds the values a page template will print, turns them into a ctemplate dictionary and checks
 * them against what the template asks for. Callers fill a tree of Vista nodes through set, si,
 * fila and incluir, with nodes and copied texts taken from the root's arena. leerEsquema turns a
 * template's text into an Esquema, the names it uses scope by scope. Chequeo walks model and
 * Esquema side by side, either to fill the dictionary (volcar) or to list what is missing
 * (faltantes).
 */
#include "web/vista.h"

// clang-format off
#include <cstring>  // ctemplate's headers call strlen without including it
// clang-format on
#include <ctemplate/template_dictionary.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "store/folding.h"
#include "web/plantillas.h"

namespace tarvelo {
namespace {

// Names the check must not report though no model sets them; BI_ is ctemplate's prefix for its
// built-in globals, such as BI_NEWLINE.
bool esGlobal(std::string_view k) {
  return k == "Contacto" || k == "Sitio" || k.starts_with("BI_");
}

// The element of a vector sorted by a string member whose key is k, or where
// it would go.
template <class V, class M>
auto lugar(V& v, std::string_view k, M miembro) {
  // A binary search, so it relies on each insertion going exactly where this function says.
  return std::lower_bound(v.begin(), v.end(), k,
                          [&](const auto& e, std::string_view x) { return e.*miembro < x; });
}

// Gives null when the key is absent. The pointer leads into the vector, so the next insertion
// there can invalidate it.
template <class V, class M>
auto hallar(const V& v, std::string_view k, M miembro) -> decltype(&*v.begin()) {
  auto it = lugar(v, k, miembro);
  return it != v.end() && (*it).*miembro == k ? &*it : nullptr;
}

}  // namespace

// propia_ has to be set before arena_ and the vectors, which draw on it; members are built in
// declaration order, so the order in the class matters.
Vista::Vista()
    : propia_(std::make_unique<std::pmr::monotonic_buffer_resource>()),
      arena_(propia_.get()),
      vals_(arena_),
      json_(arena_),
      secs_(arena_),
      incs_(arena_) {}

// For children: propia_ stays null and the memory is borrowed from the root.
Vista::Vista(std::pmr::memory_resource* arena)
    : arena_(arena), vals_(arena), json_(arena), secs_(arena), incs_(arena) {}

// The arena goes last, with everything in it.
Vista::~Vista() = default;

Vista* Vista::hijo() {
  std::pmr::polymorphic_allocator<Vista> a(arena_);
  Vista* v = a.allocate(1);
  return new (v) Vista(arena_);
}

const Vista::Valor* Vista::buscarValor(std::string_view k) const {
  return hallar(vals_, k, &Valor::k);
}

const Vista::Seccion* Vista::buscarSeccion(std::string_view nombre) const {
  return hallar(secs_, nombre, &Seccion::nombre);
}

const Vista::Inc* Vista::buscarInc(std::string_view marker) const {
  return hallar(incs_, marker, &Inc::marker);
}

// The copy lasts as long as the root. A monotonic arena does not reuse freed space, so setting one
// key repeatedly keeps each earlier text until the whole tree goes.
std::string_view Vista::copia(std::string_view s) {
  if (s.empty()) return {};
  auto* p = static_cast<char*>(arena_->allocate(s.size(), 1));
  std::memcpy(p, s.data(), s.size());
  return {p, s.size()};
}

std::string_view Vista::nombre(std::string_view n, const Clave*& clave) {
  clave = clavePlantilla(n);
  // Uses the text inside the template's static key, which spares a copy for names that templates
  // know; clave is left null for the others.
  if (clave) return {clave->do_not_use_directly_.ptr_, clave->do_not_use_directly_.length_};
  return copia(n);
}

// Finds or inserts the entry for k, keeping vals_ sorted. The reference is good only until the
// next insertion, so callers use it at once.
Vista::Valor& Vista::ponerValor(std::string_view k) {
  auto it = lugar(vals_, k, &Valor::k);
  if (it == vals_.end() || it->k != k) {
    const Clave* clave;
    const std::string_view guardado = nombre(k, clave);
    it = vals_.insert(it, Valor{guardado, {}, clave});
  }
  // Any write takes away the JSON mark, so a plain set() over a key once filled by setJson is no
  // longer given to x-json as a script value.
  if (!json_.empty()) std::erase(json_, k);
  return *it;
}

Vista& Vista::set(std::string_view k, std::string_view v) {
  Valor& x = ponerValor(k);
  x.v = copia(v);
  return *this;
}

Vista& Vista::setNoCopy(std::string_view k, std::string_view v) {
  ponerValor(k).v = v;
  return *this;
}

Vista& Vista::setJson(std::string_view k, const std::function<void(JsonWriter&)>& escribir) {
  std::string texto;
  JsonWriter w(texto, /*indent=*/false);
  escribir(w);
  if (!w.error().empty() || texto.empty()) texto = "null";
  set(k, texto);
  // Added after set(), which has just removed any earlier mark, so a key is listed once however
  // often it is written. The stored key is used because the caller's k may not live as long as the
  // tree.
  json_.push_back(buscarValor(k)->k);
  return *this;
}

void Vista::valoresJson(std::vector<std::string_view>& out) const {
  // The lookup cannot fail: json_ holds only keys present in vals_, and entries there are not
  // removed.
  for (const auto& k : json_) out.push_back(buscarValor(k)->v);
  for (const auto& s : secs_)
    for (const auto& h : s.hijos) h->valoresJson(out);
  for (const auto& inc : incs_) inc.v->valoresJson(out);
}

Vista& Vista::setNum(std::string_view k, double v) {
  // Infinity and NaN have no form the number modifiers could use, so they become 0, whereas
  // setJson writes null for them.
  if (!std::isfinite(v)) v = 0;
  return set(k, fmt::format("{}", v));
}

Vista& Vista::setInt(std::string_view k, int64_t v) {
  // The longest int64_t, -9223372036854775808, takes 20 characters. set() copies the text, so a
  // local buffer is enough.
  char buf[24];
  auto fin = fmt::format_to(buf, "{}", v);
  return set(k, std::string_view(buf, static_cast<size_t>(fin - buf)));
}

// Creates the section without children, which by itself shows nothing. The reference may be
// invalidated by the next new section, unlike the Vista that fila returns, which stays put in the
// arena.
Vista::Seccion& Vista::seccion(std::string_view n) {
  auto it = lugar(secs_, n, &Seccion::nombre);
  if (it == secs_.end() || it->nombre != n) {
    const Clave* clave;
    const std::string_view guardado = nombre(n, clave);
    it = secs_.insert(it, Seccion{guardado, clave, std::pmr::vector<Vista*>(arena_)});
  }
  return *it;
}

// Every section shown once with nothing of its own shows this one model; no
// one is ever handed it to fill.
Vista& Vista::vacia() {
  // Shared by all requests and threads, which works only as long as nobody writes to it; si()
  // therefore returns the parent and not this model.
  static Vista v;
  return v;
}

Vista& Vista::si(std::string_view n, bool cond) {
  // A false condition does not even create the section, and two true calls for the same name show
  // it twice.
  if (cond) seccion(n).hijos.push_back(&vacia());
  return *this;
}

Vista& Vista::fila(std::string_view n) {
  Seccion& s = seccion(n);
  s.hijos.push_back(hijo());
  return *s.hijos.back();
}

Vista& Vista::incluir(std::string_view marker, std::string_view tpl) {
  auto it = lugar(incs_, marker, &Inc::marker);
  if (it == incs_.end() || it->marker != marker) {
    const Clave* clave;
    const std::string_view guardado = nombre(marker, clave);
    it = incs_.insert(it, Inc{guardado, {}, clave, nullptr});
  }
  // A second call for the same marker replaces both template and model; a reference from the first
  // call then fills a model that is no longer reached.
  it->tpl = copia(tpl);
  it->v = hijo();
  return *it->v;
}

// An unset key and one set to empty text both give ""; tiene() tells them apart.
std::string Vista::valor(std::string_view k) const {
  auto* v = buscarValor(k);
  return v ? std::string(v->v) : std::string();
}

size_t Vista::filas(std::string_view seccion) const {
  auto* s = buscarSeccion(seccion);
  return s ? s->hijos.size() : 0;
}

// Walks a model and its template's markers together.
struct Chequeo {
  std::vector<std::string>& out;

  // Names no template refers to are left out: nothing could print them, and
  // each name the engine has not seen costs it a global lock. Values are not
  // copied: the model outlives the dictionary (see web/plantillas.h).
  static size_t volcarEn(const Vista& v, const Esquema* e, ctemplate::TemplateDictionary& d) {
    size_t bytes = 0;
    for (const auto& val : v.vals_)
      if (val.clave) {
        d.SetValueWithoutCopy(*val.clave, ctemplate::TemplateString(val.v.data(), val.v.size()));
        bytes += val.v.size();
      }
    for (const auto& [nombre, clave, hijos] : v.secs_) {
      if (!clave) continue;
      const Esquema* sub = nullptr;
      // Without an Esquema the model's own values and sections are still copied, but default
      // includes below it cannot be worked out.
      if (e) {
        auto it = e->secciones.find(nombre);
        if (it != e->secciones.end()) sub = &it->second;
      }
      for (const auto& h : hijos) bytes += volcarEn(*h, sub, *d.AddSectionDictionary(*clave));
    }
    for (const auto& inc : v.incs_) {
      if (!inc.clave) continue;
      auto* id = d.AddIncludeDictionary(*inc.clave);
      id->SetFilename(ctemplate::TemplateString(inc.tpl.data(), inc.tpl.size()));
      bytes += volcarEn(*inc.v, esquemaPlantilla(inc.tpl), *id);
    }
    if (!e) return bytes;
    static const Vista vacia;
    for (const auto& marker : e->includes) {
      // Only markers without an explicit incluir() are handled here: {{>PIE}} takes the template
      // "pie" if there is one, and is otherwise left out. The byte count of that call is dropped
      // because an empty model adds 0.
      if (v.buscarInc(marker)) continue;
      std::string tpl = minusculasAscii(marker);
      if (!esquemaPlantilla(tpl)) continue;
      auto* id = d.AddIncludeDictionary(*clavePlantilla(marker));
      id->SetFilename(tpl);
      volcarEn(vacia, esquemaPlantilla(tpl), *id);
    }
    return bytes;
  }

  // Checks one scope, then goes into the sections the model shows and the includes. A gap is
  // reported once per repeat: three rows lacking Disp give three "usuarios: Disp" entries.
  void mirar(const std::string& tpl, const Esquema& e, const Vista& v,
             std::vector<const Vista*>& pila) {
    pila.push_back(&v);
    for (const auto& var : e.vars) {
      if (esGlobal(var)) continue;
      // Any enclosing model will do, because ctemplate looks up a variable missing from a section
      // in its parent dictionaries.
      bool hay =
          std::any_of(pila.begin(), pila.end(), [&](const Vista* x) { return x->tiene(var); });
      if (!hay) out.push_back(tpl + ": " + var);
    }
    for (const auto& [nombre, sub] : e.secciones) {
      auto* s = v.buscarSeccion(nombre);
      if (!s) continue;
      for (const auto& h : s->hijos) mirar(tpl, sub, *h, pila);
    }
    for (const auto& marker : e.includes) {
      auto* inc = v.buscarInc(marker);
      static const Vista vacia;
      std::string nombre = inc ? std::string(inc->tpl) : minusculasAscii(marker);
      const Vista& iv = inc ? *inc->v : vacia;
      // The prefix records the way in, as in "usuarios > pie: NAME". A default include whose
      // template does not exist is reported here, although volcarEn passes over it.
      plantilla(nombre, iv, tpl + " > ");
    }
    pila.pop_back();
  }

  void plantilla(const std::string& nombre, const Vista& v, const std::string& prefijo = "") {
    const Esquema* e = esquemaPlantilla(nombre);
    if (!e) {
      out.push_back(prefijo + nombre + ": no existe esa plantilla");
      return;
    }
    // An include starts with an empty stack, since ctemplate does not let it inherit the including
    // page's values.
    std::vector<const Vista*> pila;
    mirar(prefijo + nombre, *e, v, pila);
  }
};

size_t Vista::volcar(std::string_view tpl, ctemplate::TemplateDictionary& d) const {
  return Chequeo::volcarEn(*this, esquemaPlantilla(tpl), d);
}

// Keeps a stack of open sections with the root at the bottom. "{{#Users}}{{Disp:h}}{{/Users}}"
// gives a section Users with the variable Disp. raiz is added to and not cleared, and after an
// error it holds what was read up to there.
Status leerEsquema(std::string_view texto, Esquema& raiz) {
  std::vector<std::pair<std::string, Esquema*>> pila{{"", &raiz}};
  size_t i = 0;
  while ((i = texto.find("{{", i)) != std::string_view::npos) {
    size_t fin = texto.find("}}", i + 2);
    if (fin == std::string_view::npos) return Status::Invalid("marca sin cerrar");
    std::string_view m = recortaAscii(texto.substr(i + 2, fin - i - 2));
    i = fin + 2;
    if (m.empty()) continue;
    char c = m.front();
    if (c == '!' || c == '%' || c == '=') continue;
    Esquema& actual = *pila.back().second;
    if (c == '#') {
      std::string nombre(recortaAscii(m.substr(1)));
      // Map nodes do not move, so the pointer survives later insertions. A section opened twice in
      // one scope gathers both bodies in a single entry.
      pila.emplace_back(nombre, &actual.secciones[nombre]);
    } else if (c == '/') {
      std::string nombre(recortaAscii(m.substr(1)));
      // Only the innermost section may close: in "{{#A}}{{#B}}{{/A}}" the last marker is refused
      // because B is still open.
      if (pila.size() == 1 || pila.back().first != nombre)
        return Status::Invalid("cierre de sección sin abrir: " + nombre);
      pila.pop_back();
    } else if (c == '>') {
      std::string nombre(recortaAscii(m.substr(1)));
      if (std::find(actual.includes.begin(), actual.includes.end(), nombre) ==
          actual.includes.end())
        actual.includes.push_back(nombre);
    } else {
      // Modifiers are cut off, so {{K:x-json}} counts as K; without a colon, find gives npos and
      // the whole name is taken.
      std::string nombre(recortaAscii(m.substr(0, m.find(':'))));
      if (std::find(actual.vars.begin(), actual.vars.end(), nombre) == actual.vars.end())
        actual.vars.push_back(nombre);
    }
  }
  if (pila.size() != 1) return Status::Invalid("sección sin cerrar: " + pila.back().first);
  return Status::Ok();
}

// An empty result means each variable in the scopes shown has a value and each included template
// exists.
std::vector<std::string> faltantes(std::string_view tpl, const Vista& v) {
  std::vector<std::string> out;
  Chequeo{out}.plantilla(std::string(tpl), v);
  return out;
}

}  // namespace tarvelo
