// Price signatures: proof that this running process showed a product at that
// price today, so the checkout can honour the price a line had when it
// entered the cart.
//
// The key is 32 bytes from the platform's random source, drawn once per
// process (prepararClaveFirma, which start-up calls before the server
// listens; the first signature draws it otherwise). It lives only in memory
// and is never stored, logged or shown: a restart, like midnight, makes every
// earlier signature fail. After it is drawn it is only read, so signing is
// thread-safe and takes no lock.
#pragma once

#include <string>
#include <string_view>

namespace tarvelo {

// Draws the process key if it is not drawn yet.
void prepararClaveFirma();

// The first 24 lower-case hex characters of HMAC-SHA-256 under the process
// key over: the trimmed, lower-cased name (minusculas), "|", fstr(precio)
// (so 99.999 and 100 sign alike), "|", today (the settable clock).
std::string firmaPrecio(std::string_view nombre, double precio);
// The same under a given key and day (the known-answer tests use it).
std::string firmaPrecioCon(std::string_view clave, std::string_view nombre, double precio,
                           std::string_view hoy);

// Whether a posted signature is the expected one: lengths first, then the
// bytes in constant time (CRYPTO_memcmp).
bool firmaCoincide(std::string_view esperada, std::string_view dada);

}  // namespace tarvelo
