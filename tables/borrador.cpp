/*
 * Keeps drafts and pending photos in two maps of App, both guarded by smu. A draft is stored under
 * a token, may then be given its refusal text, and is moved out when the token is redeemed.
 * Pending photos run on their own clock, but the photos in live drafts are gathered by one helper
 * for both the clean-up and the list of photos to keep.
 */
#include "tables/borrador.h"

#include <algorithm>
#include <mutex>

#include "store/candado.h"
#include "store/fotos.h"
#include "tables/form.h"
#include "web/sesiones.h"

namespace tarvelo {
namespace {

// The photos that live drafts hold.
void fotosDeBorradores(const App& a, SesionesBloqueadas, platform::TimePoint ahora,
                       std::set<std::string>& out) {
  for (const auto& [tok, b] : a.borr) {
    // Expired drafts can linger in the map, since the purge runs only when a new draft is stored.
    if (b.exp < ahora) continue;
    auto it = b.vals.find("_foto");
    if (it != b.vals.end() && fotoIdValido(it->second)) out.insert(it->second);
  }
}

// Counts the draft's text only; the session, the token and the containers' own overhead are left
// out of the limit.
std::size_t bytesDe(const BorradorForm& b) {
  std::size_t n = b.id.size() + b.tit.size() + b.err.size();
  for (const auto& [k, v] : b.vals) n += k.size() + v.size();
  for (const auto& c : b.conf) n += c.size();
  return n;
}

// Drops the oldest drafts (never nuevo) while pasa says there are too many.
template <class Pasa>
void quitarViejos(App& a, SesionesBloqueadas, const std::string& nuevo, bool soloSesion,
                  Pasa pasa) {
  // The new draft must already be stored, as at() throws otherwise. The reference stays good
  // during the loop because that entry is never erased.
  const std::string& sesion = a.borr.at(nuevo).sesion;
  while (pasa()) {
    auto viejo = a.borr.end();
    for (auto it = a.borr.begin(); it != a.borr.end(); ++it) {
      if (it->first == nuevo || (soloSesion && it->second.sesion != sesion)) continue;
      // Each draft gets the same lifetime, so the earliest expiry marks the oldest one.
      if (viejo == a.borr.end() || it->second.exp < viejo->second.exp) viejo = it;
    }
    // With no candidate left the loop must end even if pasa still holds: a single draft above the
    // byte limit is therefore kept.
    if (viejo == a.borr.end()) return;
    a.borr.erase(viejo);
  }
}

}  // namespace

std::string guardarBorrador(App& a, std::string_view id, std::map<std::string, std::string> vals,
                            std::vector<std::string> conf, std::string_view sesion) {
  std::lock_guard lk(a.smu);
  const auto ahora = platform::now();
  // Purging first keeps expired drafts from counting towards the limits and pushing out live ones.
  std::erase_if(a.borr, [&](const auto& kv) { return kv.second.exp < ahora; });
  std::string tok;
  do tok = token();
  while (a.borr.count(tok));
  BorradorForm b;
  b.id = std::string(id);
  b.vals = std::move(vals);
  b.conf = std::move(conf);
  b.exp = ahora + kVidaBorrador;
  b.sesion = std::string(sesion);
  a.borr.emplace(tok, std::move(b));
  // The session's own limit comes before the global ones, so its eleventh draft costs it its own
  // oldest rather than another session's. Requests without a session skip this, or they would all
  // share one quota.
  if (!sesion.empty())
    quitarViejos(a, lk, tok, true, [&] {
      return static_cast<std::size_t>(std::count_if(a.borr.begin(), a.borr.end(), [&](auto& kv) {
               return kv.second.sesion == sesion;
             })) > kBorradoresPorSesion;
    });
  // Both totals are taken afresh after each removal, so no more drafts go than needed.
  quitarViejos(a, lk, tok, false, [&] {
    if (a.borr.size() > kBorradoresMax) return true;
    std::size_t total = 0;
    for (const auto& [t, x] : a.borr) total += bytesDe(x);
    return total > kBytesBorradores;
  });
  return tok;
}

void ponerErrorBorrador(App& a, std::string_view tok, std::string_view tit, std::string_view err) {
  std::lock_guard lk(a.smu);
  auto it = a.borr.find(std::string(tok));
  if (it == a.borr.end()) return;
  it->second.tit = std::string(tit);
  it->second.err = std::string(err);
}

std::optional<BorradorForm> tomarBorrador(App& a, std::string_view tok, std::string_view id) {
  if (tok.empty()) return std::nullopt;
  std::optional<BorradorForm> b;
  {
    std::lock_guard lk(a.smu);
    auto it = a.borr.find(std::string(tok));
    if (it == a.borr.end()) return std::nullopt;
    b = std::move(it->second);
    a.borr.erase(it);
  }
  // Checked after the removal, so a wrong id or a late request also uses up the token.
  if (b->id != id || platform::now() > b->exp) return std::nullopt;
  return b;
}

void anotarFotoPend(App& a, std::string_view fotoId) {
  if (!fotoIdValido(fotoId)) return;
  std::lock_guard lk(a.smu);
  a.fotoPend[std::string(fotoId)] = platform::now() + kEsperaFoto;
}

void limpiarFotosPend(App& a) {
  const auto ahora = platform::now();
  std::vector<std::string> vencidas;
  {
    std::lock_guard lk(a.smu);
    for (auto it = a.fotoPend.begin(); it != a.fotoPend.end();) {
      if (it->second < ahora) {
        vencidas.push_back(it->first);
        it = a.fotoPend.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (vencidas.empty()) return;

  // Photos entered again meanwhile and photos of live drafts stay; the
  // photo store also spares rows' photos and anything stored within the
  // grace time. Its check and the deletion run under the read lock, so no
  // save can take a photo up in between.
  std::set<std::string, std::less<>> pendientes;
  {
    std::lock_guard lk(a.smu);
    for (const auto& [id, hasta] : a.fotoPend) pendientes.insert(fotoClave(id));
    std::set<std::string> enBorradores;
    fotosDeBorradores(a, lk, ahora, enBorradores);
    for (const auto& id : enBorradores) pendientes.insert(fotoClave(id));
  }
  // smu is already released here. Since smu may be taken while the store lock is held, waiting for
  // the store lock with smu in hand could deadlock.
  LecturaGuard rl(a.s.mu);
  borrarFotosSinUso(a.s, vencidas, pendientes);
}

std::set<std::string> fotosEnEspera(App& a) {
  std::set<std::string> out;
  std::lock_guard lk(a.smu);
  // Photos past their time are included too, as long as limpiarFotosPend has not yet taken them
  // out of the map.
  for (const auto& [id, hasta] : a.fotoPend) out.insert(id);
  fotosDeBorradores(a, lk, platform::now(), out);
  return out;
}

}  // namespace tarvelo
