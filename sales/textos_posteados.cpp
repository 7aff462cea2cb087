#include "sales/textos_posteados.h"

#include "store/folding.h"
#include "store/limites.h"

namespace tarvelo {

const Field& campoDe(std::string_view tabla, std::string_view clave) {
  if (const Table* t = findTable(tabla))
    if (const Field* f = t->field(clave)) return *f;
  // Not reached by the counter's own fields: a renamed column keeps the
  // generic text limit instead of none.
  static const Field texto{.Key = "texto", .Label = "El texto", .Kind = Kind::text};
  return texto;
}

const Field& motivoAnulacion() {
  static const Field f{.Key = "motivo_anula", .Label = "Motivo", .Kind = Kind::text};
  return f;
}

Status textoLargo(std::initializer_list<TextoPosteado> textos) {
  for (const TextoPosteado& t : textos)
    if (Status e = chequearLargo(t.campo, recorta(t.valor)); !e.ok()) return e;
  return Status::Ok();
}

}  // namespace tarvelo
