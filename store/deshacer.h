// The in-memory undo of a change whose file write failed, and the declaration
// of what the change touched.
//
// A handler records, before it changes the document, what it is about to
// touch; escribirCambio (store/escribir.h) declares it to the derived data and,
// when the write fails, calls restaurar(): the document is again what
// datos.json holds. The settings, Seq and the change log are kept whole (they
// are small), the users and the year closes when asked; for the tables it keeps the rows changed in
// place, the length before an append, or, for changes that reach many rows (a rename), the whole
// table. A table recorded whole ignores later row and length records.
//
// Typical use, under the store's write lock:
//   Deshacer undo(s.D, s.D.config);
//   undo.fila(s.D, "productos", i);  s.D.rowsMut("productos")[i] = nueva;
//   undo.largo(s.D, "ventas");       s.D.rowsMut("ventas").push_back(venta);
//   if (Status e = escribirCambio(s, undo); !e.ok()) return e;
//
// Not thread-safe: it lives inside one request, like the lock it runs under.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "store/data.h"
#include "store/derivados.h"

namespace tarvelo {

class Deshacer {
 public:
  // configAntes: the settings as they were before this request changed them
  // (a handler may have changed d.config before it made the undo).
  Deshacer(const Data& d, Config configAntes);

  // Row i of the table is about to change in place.
  void fila(const Data& d, const std::string& tabla, size_t i);
  // Rows are about to be appended to the table (which may not exist yet).
  void largo(const Data& d, const std::string& tabla);
  // The table's last row was appended by this change before this undo was made.
  void creada(const Data& d, const std::string& tabla);
  // Row i of the table is about to be removed (the rows after it move up).
  void quitada(const Data& d, const std::string& tabla, size_t i);
  // The table is about to change anywhere (or to be created or removed).
  void tabla(const Data& d, const std::string& tabla);
  // The users (and the used unlock codes) are about to change.
  void usuarios(const Data& d);
  // The list of year closes is about to change (a close, or its payment
  // methods renamed).
  void cierres(const Data& d);
  // Anything may change (the first-run setup loading the sample shop): the
  // whole document is kept, and the change declares every part.
  void documento(const Data& d);

  // Puts back everything recorded, newest first. Use once.
  void restaurar(Data& d);

  // Names to the derived data what was recorded (the parts restaurar can put
  // back: exactly what the change touched), so the store's kept values of the
  // other parts survive it (store/derivados.h). Under the write lock.
  // Rows only appended to a table are declared as appends, which kept values
  // that fold rows in take in; comoCambio declares every part as changed (a
  // failed write undone: its appended rows went again).
  void declarar(Derivados& dv, const Data& d, bool comoCambio = false) const;

 private:
  Config config_;
  int64_t seq_;
  std::vector<Cambio> cambios_;
  std::vector<std::tuple<std::string, size_t, Row>> filas_;
  std::vector<std::tuple<std::string, size_t, bool>> largos_;
  std::vector<std::tuple<std::string, size_t, Row>> quitadas_;
  std::map<std::string, std::optional<std::vector<Row>>> enteras_;
  std::optional<std::vector<User>> usuarios_;
  std::optional<std::vector<std::string>> desbloqueos_;
  std::optional<std::vector<Cierre>> cierres_;
  std::optional<Data> documento_;
};

}  // namespace tarvelo
