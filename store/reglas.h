// The rules that belong to one table each: step 8 of the row validation.
//
// They run after every declared field has been trimmed, checked and
// rewritten, so numbers are in stored notation and names match master rows.
// They refuse with one message or add warnings, fill the computed fields of a
// sale (price and cost at the moment, total, profit), keep an adjustment's
// cost, check stock and keep master names unique. Reached only through
// validarFila (store/validar.h), except avisoAjusteNegativo.
//
// Locks: as the validation, none of their own. Only the row being validated
// changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/agg.h"
#include "store/data.h"
#include "store/registry.h"
#include "store/row.h"

namespace tarvelo {

// The aggregate of one validation: the caller's, or one computed on first
// need and then kept for the rest of the call.
class AggDe {
 public:
  AggDe(const Data& d, const Agg* dado) : d_(d), a_(dado) {}
  AggDe(const AggDe&) = delete;
  AggDe& operator=(const AggDe&) = delete;
  const Agg& operator()() {
    if (!a_) a_ = &propio_.emplace(agg(d_));
    return *a_;
  }

 private:
  const Data& d_;
  const Agg* a_;
  std::optional<Agg> propio_;
};

// What every table rule sees of the validation under way.
struct FilaEnCurso {
  const Data& d;
  const Table& t;
  Row& row;
  std::string_view id;
  bool keepPrecios;
  bool sinBloqueo;
  AggDe& agg;
  std::string_view rol;
  std::vector<std::string>& avisos;
};

// Runs the rules of f.t.Key: Ok, or the refusal (warnings go to f.avisos).
Status reglasDeTabla(FilaEnCurso& f);

// The warning for an adjustment that leaves the stock negative, or "". The
// stored version of the row with that id (same product and variant) is taken
// out of the stock first. agg: computed here when nullptr.
std::string avisoAjusteNegativo(const Data& d, const Row& ajuste, const Row& producto,
                                std::string_view id, const Agg* agg);

// The table rules, one per file.
Status reglasVentas(FilaEnCurso& f);
Status reglasCompras(FilaEnCurso& f);
Status reglasAjustes(FilaEnCurso& f);
Status reglasMaestras(FilaEnCurso& f);

}  // namespace tarvelo
