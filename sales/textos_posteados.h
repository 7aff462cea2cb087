// The texts a counter post would store, held to the length of their field's
// kind (store/limites.h) before the handler changes anything, so no post can
// put a reason or a name of a million characters into the data document.
//
// Pure functions over the static table registry; any thread, no lock.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/registry.h"

namespace tarvelo {

// One posted text and the field that stores it.
struct TextoPosteado {
  const Field& campo;
  std::string_view valor;
};

// The field of the table; a generic text field when the registry has none.
const Field& campoDe(std::string_view tabla, std::string_view clave);

// The reason of a void: stored as motivo_anula, outside the registry.
const Field& motivoAnulacion();

// The refusal of the first text longer than its field allows ("Motivo es
// demasiado largo: como máximo 200 caracteres."); Ok when every one fits.
Status textoLargo(std::initializer_list<TextoPosteado> textos);

}  // namespace tarvelo
