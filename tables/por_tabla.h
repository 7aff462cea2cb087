// The steps each table registers for one generic operation (the record save,
// the delete), found by the table's key. Filled at start-up, read afterwards.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvelo {

template <class Pasos>
class PasosPorTabla {
 public:
  explicit PasosPorTabla(std::vector<std::pair<std::string, Pasos>> propios) {
    for (auto& [tabla, pasos] : propios) porTabla_[tabla] = std::move(pasos);
  }
  // Registers (or replaces) the table's steps.
  void registrar(std::string_view tabla, Pasos pasos) {
    porTabla_[std::string(tabla)] = std::move(pasos);
  }
  // The table's steps; an empty set when none are registered.
  const Pasos& de(std::string_view tabla) const {
    static const Pasos kNinguno;
    auto it = porTabla_.find(tabla);
    return it == porTabla_.end() ? kNinguno : it->second;
  }

 private:
  std::map<std::string, Pasos, std::less<>> porTabla_;
};

}  // namespace tarvelo
