// Environment variables set for one test and put back as they were when it
// ends; an empty value unsets the variable.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvelo::prueba {

class EntornoPrueba {
 public:
  EntornoPrueba(std::initializer_list<std::pair<const char*, std::string>> vars) {
    for (const auto& [k, v] : vars) poner(k, v);
  }
  ~EntornoPrueba() {
    for (auto it = antes_.rbegin(); it != antes_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }
  EntornoPrueba(const EntornoPrueba&) = delete;
  EntornoPrueba& operator=(const EntornoPrueba&) = delete;

  void poner(const std::string& k, const std::string& v) {
    const char* a = ::getenv(k.c_str());
    antes_.emplace_back(k, a ? std::optional<std::string>(a) : std::nullopt);
    if (v.empty()) {
      ::unsetenv(k.c_str());
    } else {
      ::setenv(k.c_str(), v.c_str(), 1);
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> antes_;
};

}  // namespace tarvelo::prueba
