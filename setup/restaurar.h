// Restoring a backup (POST /restaurar): the administrator uploads a copy of
// datos.json, which replaces the whole document after a "pre-restauracion"
// backup of the current one, is brought to the current data version and
// saved; then every session and pending login ends.
//
// Locks: the write lock from the backup to the save; the session mutex only
// after the store lock is released (lock order, web/app.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"
#include "web/router.h"

namespace tarvelo {

// The biggest upload the restore reads.
inline constexpr std::size_t kLimiteRestaurar = 64u << 20;

// The typed confirmation, trimmed and upper-cased, is the word.
bool confirmado(std::string_view escrito, std::string_view palabra);

// Puts the uploaded copy in place of the document and saves it; gives the
// number of users of the copy, or the Spanish refusal (nothing changed then:
// a failed save puts the previous document back). Takes the write lock.
Result<size_t> restaurarCopia(Store& s, std::string_view bytes);

void restaurarPost(App& a, Respuesta& w, Pedido& r, const User& u);

// Binds POST /restaurar with its body limit.
void registrarRutasRestaurar(App& a, Router& r);

}  // namespace tarvelo
