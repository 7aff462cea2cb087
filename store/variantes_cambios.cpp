/*
 * Carries an edit of a variant into the rest of the document. One function rewrites the label held
 * by movement rows, matching by identity key rather than by exact text; the other compares the row
 * before and after and logs the fields that differ.
 */
#include "store/variantes_cambios.h"

#include "store/cambios.h"
#include "store/folding.h"
#include "store/registry.h"
#include "store/variantes.h"

namespace tarvelo {

const std::vector<std::string>& tablasVariante() {
  static const std::vector<std::string> t{"ventas", "compras", "ajustes", "devoluciones",
                                          "presupuestos"};
  return t;
}

int renombrarVariante(Data& d, std::string_view producto, std::string_view viejo,
                      std::string_view nuevo) {
  // Matching by key catches other spellings of the label: viejo "M / Rojo" also renames a row that
  // says "M/ROJO".
  const std::string clave = vkey(producto, viejo);
  int n = 0;
  for (const auto& t : tablasVariante()) {
    auto it = d.Tables.find(t);
    if (it == d.Tables.end()) continue;
    for (Row& r : it->second) {
      const std::string& v = r.get("variante");
      // The blank test is needed besides the key: with a blank viejo, rows that name only the
      // product would match and be given a label.
      if (recorta(v).empty() || vkey(r.get("producto"), v) != clave) continue;
      r.set("variante", std::string(nuevo));
      ++n;
    }
  }
  return n;
}

void logCambiosVariante(Data& d, const User& u, const Row& antes, const Row& despues) {
  const Table* t = findTable("variantes");
  if (!t) return;
  std::string registro = despues.get("producto");
  std::string lab = varLabel(despues);
  if (!lab.empty()) registro += " · " + lab;
  for (const Field& f : t->Fields)
    if (antes.get(f.Key) != despues.get(f.Key))
      logCambio(d, u, t->Title, registro, f.Label, antes.get(f.Key), despues.get(f.Key));
}

}  // namespace tarvelo
