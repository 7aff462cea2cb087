// Form drafts and pending photos: what a refused or unconfirmed save keeps on
// the server so that the re-opened dialog shows what was typed, without
// putting it in the address.
//
// Drafts live in App::borr under short random tokens for 30 minutes and are
// taken once. A photo stored by a refused product save waits in App::fotoPend
// for 2 hours; after that, the next save deletes its files unless a product,
// a variant or a live draft names it.
//
// Locks: every access to borr and fotoPend is under App::smu, held only for
// the map operations. guardarBorrador, ponerErrorBorrador, tomarBorrador and
// anotarFotoPend take smu themselves; callers must not hold the store's write
// lock (holding its read lock is fine: smu may nest inside it).
// limpiarFotosPend takes smu alone for its table and the drafts, releases
// it, then has the photo store check the rows and delete under the store's
// read lock, so no save can take a photo up between the check and the delete.
// A save that attaches a draft's photo by its id checks that it still exists
// under its write lock (store/fotos.h, fotoExiste).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "web/app.h"

namespace tarvelo {

inline constexpr auto kVidaBorrador = std::chrono::seconds(1800);
inline constexpr auto kEsperaFoto = std::chrono::seconds(7200);
// Drafts kept at once: per session, in all, and their bytes in all. Past any
// of them the oldest go first (never the one just made), so refused posts
// cannot pile up memory for 30 minutes.
inline constexpr std::size_t kBorradoresPorSesion = 10;
inline constexpr std::size_t kBorradoresMax = 300;
inline constexpr std::size_t kBytesBorradores = 64u << 20;

// Stores a new draft (empty tit and err, expiry now + 30 minutes) after
// purging the expired ones and making room as above, and gives its token (48
// hex digits). sesion is the session token of the request ("" when none).
std::string guardarBorrador(App& a, std::string_view id, std::map<std::string, std::string> vals,
                            std::vector<std::string> conf, std::string_view sesion = {});
// Sets the title and the refusal of a stored draft (a missing token: nothing).
void ponerErrorBorrador(App& a, std::string_view tok, std::string_view tit, std::string_view err);
// One-shot: a non-empty token's entry is removed whatever happens; the draft
// is given only when it existed, was made for exactly this record id and has
// not expired. An empty token touches nothing.
std::optional<BorradorForm> tomarBorrador(App& a, std::string_view tok, std::string_view id);

// Enters (or renews) a photo kept by a refused save, deleted after 2 hours
// unless something takes it up. Ids that are not 20 hex digits are ignored.
void anotarFotoPend(App& a, std::string_view fotoId);
// Deletes the pending photos whose time has passed and that no product,
// variant or live draft names. Runs at the start of every save.
void limpiarFotosPend(App& a);

// The photo ids that a clean-up of unreferenced photos must keep besides the
// ones rows name: every pending photo and every photo a live draft holds.
// Takes smu.
std::set<std::string> fotosEnEspera(App& a);

}  // namespace tarvelo
