// User administration: the page "Usuarios" and its actions (create, change
// role, new password, deactivate or activate, delete, close someone's
// sessions, lift a wrong-password block), plus the password rule and the
// session closing that the own-account page and the password recovery share.
//
// Locks: the handlers change users under the store's write lock and touch the
// session tables (smu) only after releasing it; smu and the write lock are
// never held together. listaConectados is called with smu held and takes the
// store's read lock inside (safe: the store lock gives waiting writers no
// priority). desconectar is called with smu held.
//
// Every change is saved at once; when the save fails the change is undone in
// memory (users, Seq and the change log as they were) and the answer says
// "No se pudo guardar: ...", so what the page reports is what the file holds.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/status.h"
#include "store/data.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

class Router;

// Ok when the password is acceptable for the role, else the refusal. Counts
// Unicode characters after trimming blanks at both ends; 6 for "admin", else 4.
Status claveValida(std::string_view clave, std::string_view rolKey);

// "lo está usando ahora", "sin usarlo hace 1 minuto", "... %d minutos",
// "... %d h %d min", by whole minutes of the span (rounded toward zero).
std::string haceCuanto(std::chrono::nanoseconds span);

// One user who has the system open now.
struct Conectado {
  std::string Usuario, Nombre, Hace;
};

// Users with a live session seen at most 30 minutes ago, once each with their
// latest activity, sorted by Nombre in name order. The caller holds smu.
std::vector<Conectado> listaConectados(App& a, SesionesBloqueadas, platform::TimePoint now);

// Closes every live session of the name (case-folded), leaving the notice for
// each browser that held one; gives how many. The caller holds smu.
int desconectar(App& a, SesionesBloqueadas, std::string_view usuario, std::string_view aviso);

// The display name: Nombre when not blank after trimming, else Usuario.
std::string nombreVisible(const User& u);

// What a user change may have to undo when its save fails: the users, Seq
// and the change log, copied from the document given before the change.
Deshacer deshacerUsuarios(const Data& d);

// Handlers (route table: page key "usuarios").
void usuariosGet(App& a, Respuesta& w, Pedido& r, const User& u);
void userAdd(App& a, Respuesta& w, Pedido& r, const User& u);
void userUpd(App& a, Respuesta& w, Pedido& r, const User& u);
void usuarioDesconectar(App& a, Respuesta& w, Pedido& r, const User& u);
void usuarioDesbloquear(App& a, Respuesta& w, Pedido& r, const User& u);

// Binds GET /usuarios and the four POST routes.
void registrarRutasUsuarios(App& a, Router& r);

}  // namespace tarvelo
