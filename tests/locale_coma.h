// A decimal-comma locale for the tests that prove the formatters ignore the
// process locale. Under the suites' de_DE rerun (LC_ALL set by CTest) it is
// already in force; in the ordinary run it is switched on here and put back
// when the guard goes, so those tests check something in both runs.
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

namespace tarvelo::test_support {

class LocaleComa {
 public:
  LocaleComa() {
    const char* lc = std::getenv("LC_ALL");
    if (lc && std::string(lc) == kLocale) {
      ok_ = true;
      return;
    }
    antes_ = std::setlocale(LC_ALL, nullptr);
    ok_ = std::setlocale(LC_ALL, kLocale) != nullptr;
    cambiado_ = true;
  }
  ~LocaleComa() {
    if (cambiado_) std::setlocale(LC_ALL, antes_.c_str());
  }
  LocaleComa(const LocaleComa&) = delete;
  LocaleComa& operator=(const LocaleComa&) = delete;

  // Whether the locale took effect (scripts/install-deps installs it).
  bool ok() const { return ok_; }

  static constexpr const char* kLocale = "de_DE.UTF-8";

 private:
  std::string antes_;
  bool ok_ = false;
  bool cambiado_ = false;
};

}  // namespace tarvelo::test_support
