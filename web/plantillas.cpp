#include "web/plantillas.h"

// clang-format off
#include <cstring>  // ctemplate's headers call strlen without including it
// clang-format on
#include <ctemplate/per_expand_data.h>
#include <ctemplate/template.h>
#include <ctemplate/template_cache.h>
#include <ctemplate/template_dictionary.h>

#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "web/embebido.h"
#include "web/formato_web.h"

namespace tarvelo {
namespace {

struct Conjunto {
  std::map<std::string, std::string, std::less<>> textos;
  std::map<std::string, Esquema, std::less<>> esquemas;
  std::map<std::string, std::string, std::less<>> recursos;
};

// The texts and their markers, read from the embedded tables on first use.
const Conjunto& conjunto() {
  static const Conjunto c = [] {
    Conjunto c;
    for (size_t i = 0; i < embebido::kNumPlantillas; ++i) {
      const auto& a = embebido::kPlantillas[i];
      std::string texto(reinterpret_cast<const char*>(a.datos), a.n);
      Esquema e;
      if (Status no = leerEsquema(texto, e); !no.ok())
        throw std::runtime_error("plantilla " + std::string(a.nombre) + ": " + no.message());
      c.esquemas.emplace(a.nombre, std::move(e));
      c.textos.emplace(a.nombre, std::move(texto));
    }
    for (size_t i = 0; i < embebido::kNumRecursos; ++i) {
      const auto& a = embebido::kRecursos[i];
      c.recursos.emplace(a.nombre, std::string(reinterpret_cast<const char*>(a.datos), a.n));
    }
    return c;
  }();
  return c;
}

// Every name the templates refer to, as engine keys whose ids are computed
// once: a key the engine has to look up for each value takes its global lock.
struct Claves {
  std::deque<std::string> nombres;  // the keys' bytes; a deque never moves them
  std::unordered_map<std::string_view, ctemplate::StaticTemplateString> por;

  void agregar(const std::string& n) {
    if (por.count(n)) return;
    const std::string& guardado = nombres.emplace_back(n);
    auto& sts = por[guardado];
    sts.do_not_use_directly_.ptr_ = guardado.data();
    sts.do_not_use_directly_.length_ = guardado.size();
    sts.do_not_use_directly_.id_ = ctemplate::kIllegalTemplateId;
    ctemplate::StaticTemplateStringInitializer calcular(&sts);
  }
  void agregar(const Esquema& e) {
    for (const auto& v : e.vars) agregar(v);
    for (const auto& [nombre, sub] : e.secciones) {
      agregar(nombre);
      agregar(sub);
    }
    for (const auto& i : e.includes) agregar(i);
  }
};

const Claves& claves() {
  static const Claves* c = [] {
    auto* c = new Claves;  // never freed: keys stay in the engine's map
    for (const auto& [nombre, e] : conjunto().esquemas) c->agregar(e);
    return c;
  }();
  return *c;
}

}  // namespace

const ctemplate::StaticTemplateString* clavePlantilla(std::string_view nombre) {
  const auto& por = claves().por;
  auto it = por.find(nombre);
  return it == por.end() ? nullptr : &it->second;
}

void cargarPlantillas() {
  static std::once_flag una;
  std::call_once(una, [] {
    registrarModificadores();
    ctemplate::TemplateDictionary::SetGlobalValue("Contacto", contacto());
    ctemplate::TemplateDictionary::SetGlobalValue("Sitio", sitio());
    auto* cache = ctemplate::mutable_default_template_cache();
    // Templates come from the program only, never from the disk.
    cache->SetTemplateRootDirectory("/nonexistent-tarvelo-templates");
    for (const auto& [nombre, texto] : conjunto().textos) {
      // Every page escapes by context; a template without the pragma would print raw values.
      if (!texto.starts_with("{{%AUTOESCAPE context=\"HTML\"}}"))
        throw std::runtime_error("plantilla " + nombre +
                                 ": falta {{%AUTOESCAPE context=\"HTML\"}}");
      if (!ctemplate::StringToTemplateCache(nombre, texto, ctemplate::DO_NOT_STRIP))
        throw std::runtime_error("plantilla " + nombre + ": no se pudo compilar");
    }
    cache->Freeze();
  });
}

std::vector<std::string> nombresPlantillas() {
  std::vector<std::string> out;
  for (const auto& [n, t] : conjunto().textos) out.push_back(n);
  return out;
}

const std::string* textoPlantilla(std::string_view nombre) {
  const auto& t = conjunto().textos;
  auto it = t.find(nombre);
  return it == t.end() ? nullptr : &it->second;
}

const Esquema* esquemaPlantilla(std::string_view nombre) {
  const auto& e = conjunto().esquemas;
  auto it = e.find(nombre);
  return it == e.end() ? nullptr : &it->second;
}

const std::string* recurso(std::string_view nombre) {
  const auto& r = conjunto().recursos;
  auto it = r.find(nombre);
  return it == r.end() ? nullptr : &it->second;
}

Status expandir(std::string_view tpl, const Vista& v, std::string& out) {
  cargarPlantillas();
  if (!esquemaPlantilla(tpl)) return Status::Invalid("no existe la plantilla " + std::string(tpl));
  if (auto f = faltantes(tpl, v); !f.empty())
    return Status::Invalid("la plantilla usa un campo que la página no tiene: " + f.front());
  ctemplate::TemplateDictionary d("pagina");
  // Room for the page at once, when it is mostly texts of the model (a page
  // around its body): growing by doubling would hold up to twice a large
  // page, and copy it on each step. The markup around the texts is the margin.
  const size_t textos = v.volcar(tpl, d) + textoPlantilla(tpl)->size();
  out.reserve(out.size() + textos + textos / 4);
  std::vector<std::string_view> jsons;
  v.valoresJson(jsons);
  ctemplate::PerExpandData datos;
  datos.InsertForModifiers(kValoresJson, &jsons);
  if (!ctemplate::ExpandWithData(std::string(tpl), ctemplate::DO_NOT_STRIP, &d, &datos, &out))
    return Status::Invalid("no se pudo armar la plantilla " + std::string(tpl));
  return Status::Ok();
}

}  // namespace tarvelo
