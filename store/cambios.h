// The change log: the shop's audit trail of every change a person makes.
//
// Entries (Cambio, store/data.h) live in Data::Cambios in order of writing;
// each takes the next Data::Seq as its id, like new rows do. At most
// kMaxCambios entries are kept: the oldest slide out.
//
// Locking: logCambio and the writers built on it change the document given;
// the forms taking the Store assert its write lock. The caller saves once
// afterwards. cambiosFilas reads the entries it is given and returns copies,
// so the page can be rendered after the lock is released. kindCambio and
// valorCambio touch no shared data.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/row.h"
#include "store/store.h"

namespace tarvelo {

struct Table;

inline constexpr size_t kMaxCambios = 5000;

// Appends one entry stamped now by the user, unless antes and despues are the
// same text (then nothing is written and Seq does not move).
void logCambio(Data& d, const User& u, std::string_view tabla, std::string_view registro,
               std::string_view campo, std::string_view antes, std::string_view despues);
inline void logCambio(Store& s, const User& u, std::string_view tabla, std::string_view registro,
                      std::string_view campo, std::string_view antes, std::string_view despues) {
  s.mu.AssertWriteHeld();
  logCambio(s.D, u, tabla, registro, campo, antes, despues);
}

// A master row (product, customer, supplier) edited: one entry per registered
// field whose text changed, under the new row's nombre.
void logCambiosFila(Data& d, const User& u, const Table& t, const Row& antes, const Row& despues);

// An expense corrected: one entry per registered field (but motivo_fecha)
// whose trimmed value changed; amounts count as changed from 0.005 up.
void logCambiosMov(Data& d, const User& u, const Table& t, const Row& antes, const Row& despues);

// A movement voided: one "Anulación" entry naming the movement, its items,
// people and the amount voided. tabla is the table key.
void logAnula(Data& d, const User& u, std::string_view tabla, const Row& row,
              std::string_view motivo, double monto);
inline void logAnula(Store& s, const User& u, std::string_view tabla, const Row& row,
                     std::string_view motivo, double monto) {
  s.mu.AssertWriteHeld();
  logAnula(s.D, u, tabla, row, motivo, monto);
}
// The same for a sale whose lines with the row's nro the caller has already
// found (mismoNro, in table order), so the sale lines are not walked again.
void logAnula(Data& d, const User& u, std::string_view tabla, const Row& row,
              std::string_view motivo, double monto, const std::vector<const Row*>& mismoNro);
inline void logAnula(Store& s, const User& u, std::string_view tabla, const Row& row,
                     std::string_view motivo, double monto,
                     const std::vector<const Row*>& mismoNro) {
  s.mu.AssertWriteHeld();
  logAnula(s.D, u, tabla, row, motivo, monto, mismoNro);
}

// Drops the oldest entries so at most kMaxCambios remain (one move of the kept
// tail). logCambio does it after each append, unless a LoteCambios is open.
void recortarCambios(Data& d);

// For writers of many entries at once (imports, year closes, bulk edits):
// while one is alive on this thread, appends skip the cap, and the outermost
// one trims the log once when it ends. So a batch costs one move of the log,
// not one per entry, and the log's length before the batch stays a valid
// point to cut back to while the batch runs. Lives inside the write lock.
class LoteCambios {
 public:
  explicit LoteCambios(Data& d);
  ~LoteCambios();
  LoteCambios(const LoteCambios&) = delete;
  LoteCambios& operator=(const LoteCambios&) = delete;

 private:
  Data& d_;
};

// The kind of a logged value by table title and field text: "money", "num",
// "pct" or "".
std::string kindCambio(std::string_view titulo, std::string_view campo);

// A logged value as the change-log page shows it (dates as DD/MM/YYYY,
// true/false as Sí/No, numbers of a kind in Argentine notation).
std::string valorCambio(std::string_view kind, std::string_view valor);

// One row of the change-log page; Cuando, Antes and Despues pretty-printed.
struct CambioRow {
  std::string Cuando, Usuario, Tabla, Registro, Campo, Antes, Despues;
  bool operator==(const CambioRow&) const = default;
};

// The change-log page's record: the search as typed and the rows, newest first.
struct CambiosData {
  std::string Q;
  std::vector<CambioRow> Rows;
};

inline constexpr size_t kMaxFilasCambios = 500;

// The rows of the page for the search text q: newest first, at most
// kMaxFilasCambios kept rows (a search reaches back as far as it needs).
CambiosData cambiosFilas(const std::vector<Cambio>& cambios, std::string_view q);

}  // namespace tarvelo
