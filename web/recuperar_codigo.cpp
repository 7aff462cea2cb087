/*
 * Builds and checks the texts of an unlock code. A pasted code loses its white space, then its
 * prefix, is decoded to a signature and verified against the message rebuilt from computer code
 * and date; its hash is taken over the same stripped text, so both see one code however it was
 * pasted. The rest prepares the request mail and encodes bytes as URL-safe base64. Nothing here
 * keeps state between calls.
 */
#include "web/recuperar_codigo.h"

#include <openssl/sha.h>

#include <cstdint>
#include <optional>

#include "platform/base64.h"
#include "platform/ed25519.h"
#include "store/folding.h"
#include "web/http.h"

namespace tarvelo {
namespace {

// Length in bytes of a Unicode space starting at s[i], or 0.
size_t espacioUnicode(std::string_view s, size_t i) {
  // Needs i < s.size(). Each test looks at n before it calls b, so a sequence cut off at the end
  // of the text is not read past; it gives 0 and stays as text.
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  size_t n = s.size() - i;
  if (n >= 2 && b(0) == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;  // NEL, NBSP
  if (n >= 3 && b(0) == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;    // U+1680
  if (n >= 3 && b(0) == 0xE2 && b(1) == 0x80 &&
      ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF))
    return 3;  // U+2000..200A, 2028, 2029, 202F
  if (n >= 3 && b(0) == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;  // U+205F
  if (n >= 3 && b(0) == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000
  return 0;
}

}  // namespace

std::string sinBlancos(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    // The sequences start with a UTF-8 lead byte, which cannot occur inside another character, so
    // copying byte by byte never takes a piece out of a letter: "ó" (C3 B3) passes as two plain
    // bytes.
    if (size_t n = espacioUnicode(s, i)) {
      i += n;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

std::string mensajeDesbloqueo(std::string_view codigo, std::string_view fecha) {
  // Signer and checker must agree on every byte: code " ab12 " and date "F" give
  // "TARVELO-DESBLOQUEO-1|AB12|F".
  std::string m(kEtiquetaDesbloqueo);
  for (char c : recortaAscii(codigo))
    m += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  m += '|';
  m += recortaAscii(fecha);
  return m;
}

bool VerifyDesbloqueo(std::string_view llave, std::string_view codigo, std::string_view fecha,
                      std::string_view desbloqueo) {
  std::string d = sinBlancos(desbloqueo);
  if (d.size() <= 3 || !std::string_view(d).starts_with(kPrefijoDesbloqueo)) return false;
  auto firma = platform::base64URLDecode(std::string_view(d).substr(kPrefijoDesbloqueo.size()));
  // 64 bytes are 512 bits, so a full signature takes 86 digits, the last carrying only 2 bits.
  // Other lengths are refused before the verifier sees them.
  if (!firma || firma->size() != platform::kEd25519Firma) return false;
  return platform::verificarEd25519(llave, mensajeDesbloqueo(codigo, fecha), *firma);
}

std::string hashDesbloqueo(std::string_view desbloqueo) {
  std::string d = sinBlancos(desbloqueo);
  unsigned char h[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(d.data()), d.size(), h);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : h) {
    // High half first: the byte 0xA7 becomes "a7".
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

MailDesbloqueo pedidoDesbloqueo(std::string_view negocio, std::string_view codigo) {
  std::string n(recortaAscii(negocio));
  MailDesbloqueo m;
  m.asunto = "Código de desbloqueo de Tarvelo";
  // Without a business name the subject ends before the dash.
  if (!n.empty()) m.asunto += " - " + n;
  m.cuerpo =
      "Hola, me olvidé la clave de administrador de Tarvelo y necesito un código de "
      "desbloqueo.\n\nNegocio: " +
      n + "\nUsuario: " + std::string(kMarcaUsuario) +
      "\nCódigo de la computadora: " + std::string(codigo) +
      "\n\nMi nombre: \nTeléfono para confirmar: \n";
  return m;
}

std::string conUsuario(std::string_view cuerpo, std::string_view usuario) {
  std::string out(cuerpo);
  auto p = out.find(kMarcaUsuario);
  // A text without the marker comes back unchanged.
  if (p == std::string::npos) return out;
  std::string_view u = recortaAscii(usuario);
  out.replace(p, kMarcaUsuario.size(), u.empty() ? std::string_view("(completalo)") : u);
  return out;
}

std::string mailtoDesbloqueo(std::string_view dir, std::string_view asunto,
                             std::string_view cuerpo) {
  // escaparQuery writes a blank as "+" and a real "+" as "%2B", so every "+" is a blank.
  auto esc = [](std::string_view s) {
    std::string e = escaparQuery(s), out;
    for (char c : e) {
      // In a mailto link a "+" would be read as a plus sign, not as a blank.
      if (c == '+')
        out += "%20";
      else
        out += c;
    }
    return out;
  };
  return "mailto:" + std::string(dir) + "?subject=" + esc(asunto) + "&body=" + esc(cuerpo);
}

std::string base64URL(std::string_view bytes) {
  static constexpr char kAlf[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    // Old bits drop off the top of acc harmlessly: at most 12 are pending at a time, and the mask
    // picks six.
    acc = (acc << 8) | c;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += kAlf[(acc >> bits) & 63];
    }
  }
  // The leftover bits are padded with zeros on the right: the single byte 0xFF gives "_" for its
  // first six bits, then 11 becomes 110000, which is 48, "w".
  if (bits > 0) out += kAlf[(acc << (6 - bits)) & 63];
  return out;
}

}  // namespace tarvelo
