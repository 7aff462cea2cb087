// Sessions: the in-memory table of logged-in browsers and its look-up.
//
// A session is a random token in the cookie zqx, valid for 12 hours from login
// whatever its use. Every table here lives in App and is guarded by smu;
// userFrom takes smu and the store's read lock itself, never both at once.
// The login pages (GET/POST /login, logout, the conflict page) are built on
// top of these functions.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

inline constexpr std::string_view kCookieSesion = "zqx";
inline constexpr std::chrono::hours kDuracionSesion{12};

// 48 lower-case hex digits from 24 random bytes.
std::string token();

// The logged-in user of the request: a copy made under the store's read lock,
// or none. A session whose user is gone, inactive or replaced (another ID) is
// dropped and leaves a notice in echados for the login page.
std::optional<User> userFrom(App& a, const Pedido& r);

// The stored ID of the user name, 0 when there is none. Takes the store's read
// lock, so the caller must not hold smu (lock order, web/app.h).
int64_t uidDe(App& a, std::string_view usuario);

// Opens a session for the user name, whose ID the caller looked up with uidDe
// before taking smu, and sets the cookie. The caller holds smu.
void entrar(App& a, SesionesBloqueadas, Respuesta& w, const Pedido& r, std::string_view usuario,
            int64_t uid);

// Tokens of the live sessions of the name (case-folded). The caller holds smu.
std::vector<std::string> sesionesDe(App& a, SesionesBloqueadas, std::string_view usuario);

// Closes every session of the name except the one with token guardar, expired
// or not; gives how many. Takes smu itself.
int cerrarSesiones(App& a, std::string_view usuario, std::string_view guardar);

// Takes the one-shot notice of a closed session (under smu): its message when
// the token had one that has not expired.
std::optional<std::string> tomarEchado(App& a, std::string_view tok);

// The host part of the peer address, brackets of IPv6 removed; "" when it does not split.
std::string ipDe(const Pedido& r);
// The peer is a loopback address (127.0.0.0/8 or ::1).
bool esLocal(const Pedido& r);

// Set-Cookie lines for the session cookie and for deleting it.
std::string cookieSesion(std::string_view tok);
std::string cookieBorrada();

}  // namespace tarvelo
