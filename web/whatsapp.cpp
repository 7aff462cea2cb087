#include "web/whatsapp.h"

#include "web/http.h"
#include "web/wa_numero.h"

namespace tarvelo {

std::string_view waBase() { return "https://wa.me/"; }

WALink waLink(std::string_view telefono, std::string_view texto) {
  WALink l;
  const std::string numero = waNumber(telefono);
  l.ConNumero = !numero.empty();
  l.URL = std::string(waBase()) + numero + "?text=" + escaparPorciento(texto);
  return l;
}

}  // namespace tarvelo
