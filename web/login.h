// The login pages: GET/POST /login with the wrong-password throttle and the
// confirmation of a second login, and POST /logout.
//
// All three are public routes (no guard, no user). The session tables live in
// App under smu (web/sesiones.h). Locks: the store's read lock is taken to find
// the user and released before the password hash is computed on a copy, so a
// burst of logins never holds saves back; smu is never held together with the
// store's write lock (the short-password flag is saved with smu released).
// Hashes take turns by client address (web/login_turnos.h), and the pause
// before a wrong password's answer is kept by the server, not by a thread.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "web/app.h"
#include "web/http.h"
#include "web/router.h"

namespace tarvelo {

// Attempts counted in a row before a name is blocked, and for how long.
inline constexpr int kIntentosLogin = 5;
inline constexpr std::chrono::seconds kBloqueoLogin{300};
// How long a pending confirmation of a second login is good.
inline constexpr std::chrono::minutes kVencePendiente{2};

// The data of the template "loginconflicto".
struct ConflictoData {
  std::string Tok, Donde, Hace;
};

// Where and how long ago the newest session of the user was used, for the
// page that asks to close it. The caller holds smu.
ConflictoData conflicto(App& a, SesionesBloqueadas, std::string_view usuario, std::string_view tok,
                        std::string_view ipCliente);
// "usada recién", "usada hace 1 minuto", "usada hace N minutos", "usada hace H h M min".
std::string haceTexto(std::chrono::seconds desde);
// The err text of a blocked name, with the minutes left until it is free.
std::string textoBloqueo(std::chrono::nanoseconds desdeUltimo);

void loginGet(App& a, Respuesta& w, Pedido& r);
void loginPost(App& a, Respuesta& w, Pedido& r);
void logout(App& a, Respuesta& w, Pedido& r);

// Binds GET/POST /login and POST /logout.
void registrarRutasEntrada(App& a, Router& r);

// The pause before a wrong name or password is answered (700 ms); tests shorten it.
void fijarEsperaClaveMala(std::chrono::milliseconds ms);

// Number of Unicode characters of a UTF-8 text.
size_t largoUnicode(std::string_view s);

}  // namespace tarvelo
