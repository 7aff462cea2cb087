#include "store/renames.h"

#include <mutex>

#include "store/folding.h"
#include "store/formats.h"
#include "store/medios.h"
#include "store/registry.h"

namespace tarvelo {
namespace {

// The folded form of a name, computed once per rename; values are compared
// against it after trimming.
struct Nombre {
  std::string_view nombre;
  bool coincide(const std::string& valor) const {
    // A blank name names nothing: it would otherwise match every empty field.
    return !vacio() && igualFold(recorta(valor), nombre);
  }
  bool vacio() const { return recorta(nombre).empty(); }
};

std::string claveMedio(std::string_view m) { return minusculas(recorta(m)); }

}  // namespace

int usos(const Data& d, std::string_view tabla, std::string_view nombre) {
  Nombre n{nombre};
  int count = 0;
  for (const Referencia& ref : referencias(tabla)) {
    for (const Row& r : d.rows(ref.tabla))
      if (n.coincide(r.get(ref.campo))) ++count;
  }
  return count;
}

int renombrar(Data& d, std::string_view tabla, std::string_view viejo, std::string_view nuevo) {
  Nombre n{viejo};
  int count = 0;
  auto rewrite = [&](std::string_view t, std::string_view campo) {
    auto it = d.tables.find(t);
    if (it == d.tables.end()) return;
    for (Row& r : it->second) {
      if (!n.coincide(r.get(campo))) continue;
      r.set(campo, std::string(nuevo));
      ++count;
    }
  };
  if (tabla == "productos") rewrite("productos", "alimenta");
  for (const Referencia& ref : referencias(tabla)) rewrite(ref.tabla, ref.campo);
  return count;
}

void renombrarMediosCierres(std::vector<Cierre>& cierres, const RenombresMedios& r) {
  for (Cierre& c : cierres) {
    std::map<std::string, std::string> nuevo;
    for (const auto& [viejo, actual] : c.Medios) {
      auto it = r.find(claveMedio(actual));
      nuevo[viejo] = it != r.end() ? it->second : actual;
    }
    for (const auto& [viejo, destino] : r) nuevo.emplace(viejo, destino);
    c.Medios = std::move(nuevo);
  }
}

int renombrarMedios(Store& s, const RenombresMedios& r) {
  if (r.empty()) return 0;
  auto f = [&r](std::string_view medio) -> std::string {
    auto it = r.find(claveMedio(medio));
    return it != r.end() ? it->second : std::string();
  };
  int count = cambiarMedios(s.D.tables, f);
  renombrarMediosCierres(s.D.Cierres, r);
  // Closed years are loaded again, now with these renames.
  {
    std::lock_guard<std::mutex> g(s.cmu);
    s.archivos.clear();
  }
  return count;
}

}  // namespace tarvelo
