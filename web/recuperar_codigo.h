// Unlock codes of administrator password recovery: the message the maker
// signs, the check of a pasted code, its fingerprint for the used-codes list,
// and the request mail the administrator sends to ask for one.
//
// An unlock code is "DES-" and the URL-safe base64 (no padding) of an Ed25519
// signature over mensajeDesbloqueo(computer code, date): it works on one
// computer, on one local day. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvelo {

inline constexpr std::string_view kEtiquetaDesbloqueo = "TARVELO-DESBLOQUEO-1|";
inline constexpr std::string_view kPrefijoDesbloqueo = "DES-";
// How many used codes the data document remembers (newest kept).
inline constexpr std::size_t kMaxDesbloqueos = 30;
// Where the request mail leaves the user name to fill.
inline constexpr std::string_view kMarcaUsuario = "{USUARIO}";

// The text without white space anywhere: ASCII blanks, tabs and line breaks,
// and the Unicode spaces mail programs put in (no-break space and the like).
std::string sinBlancos(std::string_view s);

// The signed bytes: the tag, the code trimmed and in upper case, "|", the date trimmed.
std::string mensajeDesbloqueo(std::string_view codigo, std::string_view fecha);

// True when desbloqueo (white space ignored) is "DES-" and the canonical
// URL-safe base64 of a 64-byte Ed25519 signature of mensajeDesbloqueo(codigo,
// fecha) under llave. A base64 text whose unused last bits are not zero is
// refused: else one signature would give several texts, each a "new" code.
bool VerifyDesbloqueo(std::string_view llave, std::string_view codigo, std::string_view fecha,
                      std::string_view desbloqueo);

// SHA-256 of the code with all white space removed, as 64 lower-case hex digits.
std::string hashDesbloqueo(std::string_view desbloqueo);

// The request mail: subject and body (body with kMarcaUsuario still in it).
struct MailDesbloqueo {
  std::string asunto, cuerpo;
};
MailDesbloqueo pedidoDesbloqueo(std::string_view negocio, std::string_view codigo);

// The body with the first kMarcaUsuario replaced by the trimmed user name, or
// by "(completalo)" when that is empty.
std::string conUsuario(std::string_view cuerpo, std::string_view usuario);

// "mailto:" + address (as is) + "?subject=" + subject + "&body=" + body, both
// escaped as a query component with blanks as "%20".
std::string mailtoDesbloqueo(std::string_view dir, std::string_view asunto,
                             std::string_view cuerpo);

// URL-safe base64 without padding, strict (tests and tools sign with it).
std::string base64URL(std::string_view bytes);

}  // namespace tarvelo
