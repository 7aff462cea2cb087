/*
 * Copies the parts of a document that a request is about to change, so they can be put back. The
 * recording methods only fill lists; restaurar replays those lists into the document in a fixed
 * order, and declarar walks them to name the touched parts to the derived data.
 */
#include "store/deshacer.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tarvelo {

Deshacer::Deshacer(const Data& d, Config configAntes)
    : config_(std::move(configAntes)), seq_(d.Seq), cambios_(d.Cambios) {}

void Deshacer::fila(const Data& d, const std::string& tabla, size_t i) {
  // A whole copy makes row records needless, because restaurar writes whole tables after the rows.
  if (enteras_.count(tabla)) return;
  filas_.emplace_back(tabla, i, d.rows(tabla)[i]);
}

void Deshacer::largo(const Data& d, const std::string& tabla) {
  if (enteras_.count(tabla)) return;
  largos_.emplace_back(tabla, d.rows(tabla).size(), d.Tables.count(tabla) > 0);
}

void Deshacer::creada(const Data& d, const std::string& tabla) {
  if (enteras_.count(tabla)) return;
  const size_t n = d.rows(tabla).size();
  // The new row is already in, so 5 rows record a length of 4. A single row marks the table as not
  // existing before, and restaurar erases it.
  largos_.emplace_back(tabla, n > 0 ? n - 1 : 0, n > 1);
}

void Deshacer::quitada(const Data& d, const std::string& tabla, size_t i) {
  if (enteras_.count(tabla)) return;
  quitadas_.emplace_back(tabla, i, d.rows(tabla)[i]);
}

void Deshacer::tabla(const Data& d, const std::string& tabla) {
  if (enteras_.count(tabla)) return;
  auto it = d.Tables.find(tabla);
  // A missing table is kept as nullopt, which restaurar turns into an erase.
  enteras_.emplace(
      tabla, it == d.Tables.end() ? std::nullopt : std::optional<std::vector<Row>>(it->second));
}

void Deshacer::usuarios(const Data& d) {
  // The first copy wins: a later call could pick up values this request has already changed.
  if (!usuarios_) usuarios_ = d.Users;
  if (!desbloqueos_) desbloqueos_ = d.Desbloqueos;
}

void Deshacer::cierres(const Data& d) {
  if (!cierres_) cierres_ = d.Cierres;
}

void Deshacer::documento(const Data& d) {
  if (!documento_) documento_ = d;
}

void Deshacer::declarar(Derivados& dv, const Data& d, bool comoCambio) const {
  if (documento_) {
    dv.declararTodo();
    return;
  }
  for (const auto& [t, i, r] : filas_) dv.declarar(t);
  for (const auto& [t, n, existia] : largos_) {
    if (comoCambio)
      dv.declarar(t);
    else
      dv.declararAnexo(t);
  }
  for (const auto& [t, i, r] : quitadas_) dv.declarar(t);
  for (const auto& [t, v] : enteras_) dv.declarar(t);
  if (!(d.Config == config_)) {
    // The old settings borrow the four current counters and are compared again. If only comp_sig
    // went from 7 to 8 the two match, and just the counters part is named.
    Config sinContadores = config_;
    sinContadores.cod_sig = d.Config.cod_sig;
    sinContadores.comp_sig = d.Config.comp_sig;
    sinContadores.compra_sig = d.Config.compra_sig;
    sinContadores.presu_sig = d.Config.presu_sig;
    dv.declarar(kParteContadores);
    if (!(d.Config == sinContadores)) dv.declarar(kParteConfig);
  }
  if (d.Seq != seq_) dv.declarar(kParteSeq);
  if (usuarios_) dv.declarar(kParteUsuarios);
  if (cierres_) dv.declarar(kParteCierres);
  dv.declarar(kParteCambios);
}

void Deshacer::restaurar(Data& d) {
  if (documento_) {
    d = std::move(*documento_);
    return;
  }
  // Newest first: an append after an in-place change of the same table is cut
  // before the changed row goes back.
  for (auto it = largos_.rbegin(); it != largos_.rend(); ++it) {
    auto& [t, n, existia] = *it;
    if (!existia) {
      d.Tables.erase(t);
      continue;
    }
    auto& v = d.rowsMut(t);
    if (v.size() > n) v.resize(n);
  }
  // Each index was taken after the earlier removals had shifted the rows, so they are undone in
  // reverse. Removing row 2 twice from A B C D records C, then D; D returns at 2, then C at 2
  // ahead of it.
  for (auto it = quitadas_.rbegin(); it != quitadas_.rend(); ++it) {
    auto& [t, i, r] = *it;
    auto& v = d.rowsMut(t);
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(std::min(i, v.size())), std::move(r));
  }
  // When a row was recorded twice, its oldest copy is written last and stays.
  for (auto it = filas_.rbegin(); it != filas_.rend(); ++it) {
    auto& [t, i, r] = *it;
    auto& v = d.rowsMut(t);
    if (i < v.size()) v[i] = std::move(r);
  }
  for (auto& [t, v] : enteras_) {
    if (v)
      d.Tables[t] = std::move(*v);
    else
      d.Tables.erase(t);
  }
  if (usuarios_) d.Users = std::move(*usuarios_);
  if (desbloqueos_) d.Desbloqueos = std::move(*desbloqueos_);
  if (cierres_) d.Cierres = std::move(*cierres_);
  d.Config = std::move(config_);
  d.Seq = seq_;
  d.Cambios = std::move(cambios_);
}

}  // namespace tarvelo
