#include "setup/empresa_control.h"

#include <string>

#include "store/folding.h"
#include "store/formats.h"

namespace tarvelo {

namespace {

// RFC 5322 atext; bytes of UTF-8 sequences count as letters (RFC 6532).
bool esAtext(unsigned char c) {
  if (c >= 0x80) return true;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '/':
    case '=':
    case '?':
    case '^':
    case '_':
    case '`':
    case '{':
    case '|':
    case '}':
    case '~':
      return true;
    default:
      return false;
  }
}

// 1*atext *("." 1*atext), the whole text.
bool esDotAtom(std::string_view s) {
  if (s.empty() || s.front() == '.' || s.back() == '.') return false;
  char antes = 0;
  for (char ch : s) {
    if (ch == '.') {
      if (antes == '.') return false;
    } else if (!esAtext(static_cast<unsigned char>(ch))) {
      return false;
    }
    antes = ch;
  }
  return true;
}

}  // namespace

// A quoted local part or a domain literal parses, but its address form drops
// the quotes or brackets' spacing rules; the Part wants the text to be that
// form itself, which leaves dot-atoms on both sides. The last "@" splits them:
// a second "@" lands in the local part, where it is not atext.
bool emailSimple(std::string_view text) {
  const size_t at = text.rfind('@');
  if (at == std::string_view::npos) return false;
  std::string_view local = text.substr(0, at), dominio = text.substr(at + 1);
  if (!esDotAtom(local) || !esDotAtom(dominio)) return false;
  return dominio.find('.') != std::string_view::npos;
}

Result<EmpresaControlada> controlEmpresa(std::string_view cuit, std::string_view email) {
  EmpresaControlada r;
  std::string_view c = recorta(cuit);
  if (!c.empty()) {
    CuitLeido l = cuitOK(c);
    if (!l.ok) return Result<EmpresaControlada>::Fail(std::string(kCuitEmpresaMal));
    r.cuit = l.cuit;
  }
  std::string_view e = recorta(email);
  if (!e.empty()) {
    if (!emailSimple(e)) return Result<EmpresaControlada>::Fail(std::string(kEmailEmpresaMal));
    r.email = std::string(e);
  }
  return r;
}

}  // namespace tarvelo
