#include "store/renames.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "store/archivo_cierre.h"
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
    return !vacio() && igualPlegado(recorta(valor), nombre);
  }
  bool vacio() const { return recorta(nombre).empty(); }
};

std::string claveMedio(std::string_view m) { return minusculas(recorta(m)); }

}  // namespace

namespace {

// One text per class of names that igualPlegado holds equal: every code point
// through the same simple case folding.
std::string claveUso(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      ++i;
      continue;
    }
    ponCp(out, plegarCp(leeCp(s, i)));
  }
  return out;
}

// Trimmed, folded referring value -> how many references, and how many rows
// of each referring table (in the order of referencias) it has counted.
struct IndiceUsos {
  std::unordered_map<std::string, int> m;
  std::vector<size_t> filas;
};

// Counts the rows the index has not seen yet.
void sumarUsos(IndiceUsos& x, const Data& d, std::string_view tabla) {
  const auto& refs = referencias(tabla);
  x.filas.resize(refs.size());
  for (size_t k = 0; k < refs.size(); ++k) {
    const std::vector<Row>& rows = d.rows(refs[k].tabla);
    for (size_t i = x.filas[k]; i < rows.size(); ++i) {
      std::string_view v = recorta(rows[i].get(refs[k].campo));
      if (!v.empty()) ++x.m[claveUso(v)];
    }
    x.filas[k] = rows.size();
  }
}

}  // namespace

int usosVigentes(const Store& s, std::string_view tabla, std::string_view nombre) {
  s.mu.AssertReadHeld();
  if (recorta(nombre).empty()) return 0;
  const auto& refs = referencias(tabla);
  if (refs.empty()) return 0;
  Derivados::Partes partes;
  for (const Referencia& ref : refs) partes.push_back(ref.tabla);
  const std::string t(tabla);
  auto idx = s.derivados.obtener<IndiceUsos>(
      s.mu, "usos:" + t, partes,
      [&s, &t] {
        IndiceUsos x;
        sumarUsos(x, s.D, t);
        return x;
      },
      [&s, &t](IndiceUsos& x) { sumarUsos(x, s.D, t); });
  auto it = idx->m.find(claveUso(nombre));
  return it == idx->m.end() ? 0 : it->second;
}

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
    auto it = d.Tables.find(t);
    if (it == d.Tables.end()) return;
    for (Row& r : it->second) {
      if (!n.coincide(r.get(campo))) continue;
      r.set(campo, std::string(nuevo));
      ++count;
    }
  };
  if (tabla == tabla::productos) rewrite("productos", "alimenta");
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
  s.mu.AssertWriteHeld();
  if (r.empty()) return 0;
  auto f = [&r](std::string_view medio) -> std::string {
    auto it = r.find(claveMedio(medio));
    return it != r.end() ? it->second : std::string();
  };
  int count = cambiarMedios(s.D.Tables, f);
  renombrarMediosCierres(s.D.Cierres, r);
  // Closed years are loaded again, now with these renames.
  olvidarArchivos(s);
  return count;
}

}  // namespace tarvelo
