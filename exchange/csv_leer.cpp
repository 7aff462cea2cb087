// The CSV reader: Windows-1252 for what is not UTF-8, the separator the first
// line holds most of, RFC 4180 quotes with lenient rules.
#include "exchange/xlsx.h"
#include "exchange/xlsx_utf8.h"

namespace tarvelo {
namespace {

// Windows-1252's 0x80-0x9F; 0 for the five bytes it leaves undefined, which
// keep the character of the same number (as ISO-8859-1 reads them).
constexpr char16_t kCp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void ponerUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string desdeWindows1252(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  for (char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    char32_t c = b;
    if (b >= 0x80 && b <= 0x9F && kCp1252[b - 0x80] != 0) c = kCp1252[b - 0x80];
    ponerUtf8(out, c);
  }
  return out;
}

char separadorDe(std::string_view texto) {
  const std::string_view primera = texto.substr(0, texto.find('\n'));
  size_t pc = 0, coma = 0, tab = 0;
  for (char c : primera) {
    if (c == ';') ++pc;
    if (c == ',') ++coma;
    if (c == '\t') ++tab;
  }
  if (tab > pc && tab > coma) return '\t';
  if (coma > pc) return ',';
  return ';';
}

// One record from pos on (pos past a record's end afterwards). A record ends
// at a line feed outside quotes; a CR just before any line feed (inside
// quotes too) is dropped with it, and a CR at the very end of the text.
class Lector {
 public:
  Lector(std::string_view t, char sep) : t_(t), sep_(sep) {}

  bool fin() const { return i_ >= t_.size(); }

  // Skips blank lines; false at the end of the text.
  bool saltarBlancas() {
    while (i_ < t_.size()) {
      if (t_[i_] == '\n') {
        ++i_;
      } else if (t_[i_] == '\r' && (i_ + 1 == t_.size() || t_[i_ + 1] == '\n')) {
        i_ += i_ + 1 == t_.size() ? 1 : 2;
      } else {
        return true;
      }
    }
    return false;
  }

  std::vector<std::string> registro() {
    std::vector<std::string> campos;
    while (true) {
      std::string campo;
      bool finDeRegistro = t_.size() <= i_;
      if (!finDeRegistro && t_[i_] == '"') {
        finDeRegistro = citado(campo);
      } else {
        finDeRegistro = simple(campo);
      }
      campos.push_back(std::move(campo));
      if (finDeRegistro) return campos;
    }
  }

 private:
  // Whether a line ends at k: a line feed, CR LF, or a CR that ends the text.
  size_t finDeLinea(size_t k) const {
    if (k >= t_.size()) return 0;
    if (t_[k] == '\n') return 1;
    if (t_[k] == '\r' && k + 1 < t_.size() && t_[k + 1] == '\n') return 2;
    if (t_[k] == '\r' && k + 1 == t_.size()) return 1;
    return 0;
  }

  // An unquoted field: up to the separator (false: more fields follow) or
  // the end of the line (true). Quotes inside are text.
  bool simple(std::string& campo) {
    while (i_ < t_.size()) {
      if (t_[i_] == sep_) {
        ++i_;
        return false;
      }
      if (size_t n = finDeLinea(i_)) {
        i_ += n;
        return true;
      }
      campo += t_[i_++];
    }
    return true;
  }

  // A quoted field: "" is a quote; a quote followed by the separator or the
  // end of a line closes it; any other quote is text; a field left open
  // takes the rest of the text.
  bool citado(std::string& campo) {
    ++i_;
    while (i_ < t_.size()) {
      const char c = t_[i_];
      if (c == '"') {
        ++i_;
        if (i_ < t_.size() && t_[i_] == '"') {
          campo += '"';
          ++i_;
        } else if (i_ < t_.size() && t_[i_] == sep_) {
          ++i_;
          return false;
        } else if (i_ >= t_.size()) {
          return true;
        } else if (size_t n = finDeLinea(i_)) {
          i_ += n;
          return true;
        } else {
          campo += '"';
        }
        continue;
      }
      if (c == '\r' && i_ + 1 < t_.size() && t_[i_ + 1] == '\n') {
        campo += '\n';
        i_ += 2;
        continue;
      }
      if (c == '\r' && i_ + 1 == t_.size()) {
        ++i_;
        continue;
      }
      campo += c;
      ++i_;
    }
    return true;
  }

  std::string_view t_;
  char sep_;
  size_t i_ = 0;
};

}  // namespace

Result<std::vector<std::vector<std::string>>> readCSVBytes(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::string texto = esUtf8(bytes) ? std::string(bytes) : desdeWindows1252(bytes);
  Lector l(texto, separadorDe(texto));
  std::vector<std::vector<std::string>> registros;
  while (l.saltarBlancas()) registros.push_back(l.registro());
  return registros;
}

}  // namespace tarvelo
