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

std::string minusculasAscii(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool esGlobal(std::string_view k) {
  return k == "Contacto" || k == "Sitio" || k.starts_with("BI_");
}

}  // namespace

Vista& Vista::set(std::string_view k, std::string_view v) {
  vals_[std::string(k)] = std::string(v);
  std::erase(json_, k);
  return *this;
}

Vista& Vista::setJson(std::string_view k, const std::function<void(JsonWriter&)>& escribir) {
  std::string texto;
  JsonWriter w(texto, /*indent=*/false);
  escribir(w);
  if (!w.error().empty() || texto.empty()) texto = "null";
  set(k, texto);
  json_.emplace_back(k);
  return *this;
}

void Vista::valoresJson(std::vector<const std::string*>& out) const {
  for (const auto& k : json_) out.push_back(&vals_.find(k)->second);
  for (const auto& [nombre, hijos] : secs_)
    for (const auto& h : hijos) h->valoresJson(out);
  for (const auto& [marker, inc] : incs_) inc.v->valoresJson(out);
}

Vista& Vista::setNum(std::string_view k, double v) {
  if (!std::isfinite(v)) v = 0;
  return set(k, fmt::format("{}", v));
}

Vista& Vista::setInt(std::string_view k, int64_t v) { return set(k, std::to_string(v)); }

Vista& Vista::si(std::string_view seccion, bool cond) {
  if (cond) fila(seccion);
  return *this;
}

Vista& Vista::fila(std::string_view seccion) {
  auto& lista = secs_[std::string(seccion)];
  lista.push_back(std::make_unique<Vista>());
  return *lista.back();
}

Vista& Vista::incluir(std::string_view marker, std::string_view tpl) {
  auto& inc = incs_[std::string(marker)];
  inc.tpl = std::string(tpl);
  inc.v = std::make_unique<Vista>();
  return *inc.v;
}

std::string Vista::valor(std::string_view k) const {
  auto it = vals_.find(k);
  return it == vals_.end() ? std::string() : it->second;
}

size_t Vista::filas(std::string_view seccion) const {
  auto it = secs_.find(seccion);
  return it == secs_.end() ? 0 : it->second.size();
}

// Walks a model and its template's markers together.
struct Chequeo {
  std::vector<std::string>& out;

  static void volcarEn(const Vista& v, const Esquema* e, ctemplate::TemplateDictionary& d) {
    for (const auto& [k, val] : v.vals_) d.SetValue(k, val);
    for (const auto& [nombre, hijos] : v.secs_) {
      const Esquema* sub = nullptr;
      if (e) {
        auto it = e->secciones.find(nombre);
        if (it != e->secciones.end()) sub = &it->second;
      }
      for (const auto& h : hijos) volcarEn(*h, sub, *d.AddSectionDictionary(nombre));
    }
    for (const auto& [marker, inc] : v.incs_) {
      auto* id = d.AddIncludeDictionary(marker);
      id->SetFilename(inc.tpl);
      volcarEn(*inc.v, esquemaPlantilla(inc.tpl), *id);
    }
    if (!e) return;
    static const Vista vacia;
    for (const auto& marker : e->includes) {
      if (v.incs_.count(marker)) continue;
      std::string tpl = minusculasAscii(marker);
      if (!esquemaPlantilla(tpl)) continue;
      auto* id = d.AddIncludeDictionary(marker);
      id->SetFilename(tpl);
      volcarEn(vacia, esquemaPlantilla(tpl), *id);
    }
  }

  void mirar(const std::string& tpl, const Esquema& e, const Vista& v,
             std::vector<const Vista*>& pila) {
    pila.push_back(&v);
    for (const auto& var : e.vars) {
      if (esGlobal(var)) continue;
      bool hay =
          std::any_of(pila.begin(), pila.end(), [&](const Vista* x) { return x->tiene(var); });
      if (!hay) out.push_back(tpl + ": " + var);
    }
    for (const auto& [nombre, sub] : e.secciones) {
      auto it = v.secs_.find(nombre);
      if (it == v.secs_.end()) continue;
      for (const auto& h : it->second) mirar(tpl, sub, *h, pila);
    }
    for (const auto& marker : e.includes) {
      auto it = v.incs_.find(marker);
      static const Vista vacia;
      std::string nombre = it != v.incs_.end() ? it->second.tpl : minusculasAscii(marker);
      const Vista& iv = it != v.incs_.end() ? *it->second.v : vacia;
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
    std::vector<const Vista*> pila;
    mirar(prefijo + nombre, *e, v, pila);
  }
};

void Vista::volcar(std::string_view tpl, ctemplate::TemplateDictionary& d) const {
  Chequeo::volcarEn(*this, esquemaPlantilla(tpl), d);
}

std::string leerEsquema(std::string_view texto, Esquema& raiz) {
  std::vector<std::pair<std::string, Esquema*>> pila{{"", &raiz}};
  size_t i = 0;
  while ((i = texto.find("{{", i)) != std::string_view::npos) {
    size_t fin = texto.find("}}", i + 2);
    if (fin == std::string_view::npos) return "marca sin cerrar";
    std::string_view m = recortaAscii(texto.substr(i + 2, fin - i - 2));
    i = fin + 2;
    if (m.empty()) continue;
    char c = m.front();
    if (c == '!' || c == '%' || c == '=') continue;
    Esquema& actual = *pila.back().second;
    if (c == '#') {
      std::string nombre(recortaAscii(m.substr(1)));
      pila.emplace_back(nombre, &actual.secciones[nombre]);
    } else if (c == '/') {
      std::string nombre(recortaAscii(m.substr(1)));
      if (pila.size() == 1 || pila.back().first != nombre)
        return "cierre de sección sin abrir: " + nombre;
      pila.pop_back();
    } else if (c == '>') {
      std::string nombre(recortaAscii(m.substr(1)));
      if (std::find(actual.includes.begin(), actual.includes.end(), nombre) ==
          actual.includes.end())
        actual.includes.push_back(nombre);
    } else {
      std::string nombre(recortaAscii(m.substr(0, m.find(':'))));
      if (std::find(actual.vars.begin(), actual.vars.end(), nombre) == actual.vars.end())
        actual.vars.push_back(nombre);
    }
  }
  if (pila.size() != 1) return "sección sin cerrar: " + pila.back().first;
  return {};
}

std::vector<std::string> faltantes(std::string_view tpl, const Vista& v) {
  std::vector<std::string> out;
  Chequeo{out}.plantilla(std::string(tpl), v);
  return out;
}

}  // namespace tarvelo
