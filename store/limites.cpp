/*
 * Caps a field's text at a length set by its kind and shortens long values, both counted in UTF-8
 * characters, not bytes.
 */
#include "store/limites.h"

#include "store/formats.h"

namespace tarvelo {
namespace {

// Bytes of the first n characters of s (all of it when shorter).
std::size_t bytesDe(std::string_view s, std::size_t n) {
  std::size_t i = 0, chars = 0;
  while (i < s.size()) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // Tested only on a byte that starts a character, so the cut never splits one: "añb" with n =
      // 2 gives 3.
      if (chars == n) return i;
      ++chars;
    }
    ++i;
  }
  return s.size();
}

std::size_t caracteres(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::size_t limiteCampo(Kind kind) {
  if (kind == Kind::longText) return 5000;
  if (kind == Kind::tel || kind == Kind::num || kind == Kind::money || kind == Kind::pct ||
      kind == Kind::date || kind == Kind::dateopt)
    return 40;
  if (kind == Kind::cuit) return 20;
  return 200;
}

Status chequearLargo(const Field& f, std::string_view valor) {
  const std::size_t tope = limiteCampo(f.Kind);
  // Characters never outnumber bytes, so most short values skip the count; 200 "ñ" are 400 bytes
  // yet fit a limit of 200.
  if (valor.size() <= tope || caracteres(valor) <= tope) return Status::Ok();
  return Status::Invalid(f.Label + " es demasiado largo: como máximo " +
                         group(std::to_string(tope)) + " caracteres.");
}

std::string citaCorta(std::string_view valor, std::size_t n) {
  std::size_t b = bytesDe(valor, n);
  // With n characters or fewer nothing was cut, so no ellipsis; otherwise it comes on top of the
  // n.
  if (b >= valor.size()) return std::string(valor);
  return std::string(valor.substr(0, b)) + "…";
}

}  // namespace tarvelo
