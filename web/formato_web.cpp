/*
 * Formats numbers, months and help texts for the pages and makes those formatters available to
 * ctemplate. A value reaches a modifier as text; the wrappers for amounts parse it with num, call
 * a formatter and emit the result. registrarModificadores ties each modifier name to its wrapper
 * and must run before a template that uses the names is loaded. JSON takes a stricter path:
 * ModJson prints a text just when it finds it in the list supplied with the expansion.
 */
#include "web/formato_web.h"

// clang-format off
#include <cstring>  // ctemplate's headers call strlen without including it
// clang-format on
#include <ctemplate/per_expand_data.h>
#include <ctemplate/template_emitter.h>
#include <ctemplate/template_modifiers.h>
#include <fmt/format.h>
#include <utf8proc.h>

#include <cmath>
#include <functional>
#include <string_view>

#include "store/folding.h"
#include "store/formats.h"
#include "store/users.h"

namespace tarvelo {
namespace {

// Rounds half away from zero by mirroring negatives: -2.5 becomes 2.5, then 3, then -3, where
// floor(v + 0.5) alone would give -2.
double redondear(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// Adapts a text-to-text function to ctemplate's interface, so a new formatter needs just a lambda
// and a name.
class Mod : public ctemplate::TemplateModifier {
 public:
  explicit Mod(std::function<std::string(std::string_view)> f) : f_(std::move(f)) {}
  void Modify(const char* in, size_t inlen, const ctemplate::PerExpandData*,
              ctemplate::ExpandEmitter* out, const std::string&) const override {
    out->Emit(f_(std::string_view(in, inlen)));
  }

 private:
  std::function<std::string(std::string_view)> f_;
};

// As minusculas of store/folding.h, but a stray byte stays as it is instead of
// becoming U+FFFD: a template prints what it was given.
std::string minusculasConservandoBytes(std::string_view s) {
  std::string out;
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  utf8proc_ssize_t quedan = static_cast<utf8proc_ssize_t>(s.size());
  while (quedan > 0) {
    utf8proc_int32_t cp;
    // An invalid sequence gives a negative result. Stepping one byte and trying again guarantees
    // progress: 'A', 0xFF, 'B' gives 'a', 0xFF, 'b'.
    utf8proc_ssize_t n = utf8proc_iterate(p, quedan, &cp);
    if (n <= 0) {  // a stray byte stays as it is
      out += static_cast<char>(*p);
      ++p;
      --quedan;
      continue;
    }
    // Four bytes hold the longest UTF-8 character. The lower-case form can differ in length, so
    // input advances by n and output by m: the Kelvin sign has three bytes, its lower case "k"
    // one.
    utf8proc_uint8_t buf[4];
    utf8proc_ssize_t m = utf8proc_encode_char(utf8proc_tolower(cp), buf);
    out.append(reinterpret_cast<char*>(buf), static_cast<size_t>(m));
    p += n;
    quedan -= n;
  }
  return out;
}

// Prints a value of Vista::setJson untouched: the JSON writer already wrote
// every character that could end a script element as an escape. A text that
// is not one of those values prints as null, so the modifier cannot carry a
// user's text into a script.
class ModJson : public ctemplate::TemplateModifier {
 public:
  void Modify(const char* in, size_t inlen, const ctemplate::PerExpandData* datos,
              ctemplate::ExpandEmitter* out, const std::string&) const override {
    std::string_view texto(in, inlen);
    // Without data, or without an entry under kValoresJson, validos is null and the text prints as
    // null.
    const auto* validos = datos ? static_cast<const std::vector<std::string_view>*>(
                                      datos->LookupForModifiers(kValoresJson))
                                : nullptr;
    if (validos)
      for (std::string_view v : *validos)
        if (v == texto) {
          out->Emit(in, inlen);
          return;
        }
    out->Emit("null");
  }
};

}  // namespace

// Infinity and NaN print as 0.
std::string money0(double v) { return money(std::isfinite(v) ? redondear(v) : 0); }

std::string montoCorto(double x) {
  if (!std::isfinite(x)) x = 0;
  double a = std::fabs(x);
  std::string cuerpo;
  // The limits sit where rounding would spill into the next unit: 999500 / 1000 is 999.5 and would
  // print as "1000 mil", and 999.5 would print as "1000". From each limit on, the larger unit
  // takes over.
  if (a >= 999500) {
    // Rounding the tenths first keeps one decimal: 1234567 gives 12.3, then 12, then 1.2, printed
    // as "1,2 M".
    std::string s = fmt::format("{}", redondear(a / 100000) / 10);
    if (auto p = s.find('.'); p != std::string::npos) s[p] = ',';
    cuerpo = s + " M";
  } else if (a >= 999.5) {
    cuerpo = fmt::format("{}", static_cast<long long>(redondear(a / 1000))) + " mil";
  } else {
    cuerpo = fmt::format("{}", static_cast<long long>(redondear(a)));
  }
  return (x < 0 ? "-$ " : "$ ") + cuerpo;
}

std::string mesPalabras(std::string_view mes) {
  static const char* nombres[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                                  "Mayo",       "Junio",   "Julio",     "Agosto",
                                  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  auto digito = [](char c) { return c >= '0' && c <= '9'; };
  // The length is checked before any character is indexed, so short texts return here unchanged.
  if (mes.size() != 7 || mes[4] != '-') return std::string(mes);
  for (size_t i : {0, 1, 2, 3, 5, 6})
    if (!digito(mes[i])) return std::string(mes);
  int m = (mes[5] - '0') * 10 + (mes[6] - '0');
  // Keeps the index into nombres in range: "2025-13" comes back as it is.
  if (m < 1 || m > 12) return std::string(mes);
  return std::string(nombres[m - 1]) + " " + std::string(mes.substr(0, 4));
}

std::string qtyKg(double v, bool kg) { return qty(v) + (kg ? " kg" : ""); }

std::string escaparHTML(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // One pass over the input, so the "&" of an entity just written is not escaped again.
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string tipHTML(std::string_view texto) {
  if (recortaAscii(texto).empty()) return {};
  return "<span class=\"tip\" tabindex=\"0\" role=\"button\" aria-label=\"Ayuda\" data-tip=\"" +
         escaparHTML(texto) + "\">?</span>";
}

std::string contacto() { return TARVELO_CONTACTO; }
std::string sitio() { return TARVELO_SITIO; }

void kvt(Vista& v, const std::vector<KV>& l, double tot, std::string_view vacio) {
  for (const auto& kv : l) v.fila("L").set("K", kv.K).setNum("V", kv.V);
  // tot is ignored for an empty list, which shows the text vacio instead of a total of zero.
  if (l.empty())
    v.fila("Vacio").set("Vacio", vacio);
  else
    v.fila("Total").setNum("Tot", tot);
}

void registrarModificadores() {
  using ctemplate::AddModifier;
  // ctemplate keeps the pointers it is given, so the modifiers are static and live as long as the
  // process.
  static Mod mMoney([](std::string_view s) { return money(num(s)); });
  static Mod mMoney0([](std::string_view s) { return money0(num(s)); });
  static Mod mCorto([](std::string_view s) { return montoCorto(num(s)); });
  static Mod mQty([](std::string_view s) { return qty(num(s)); });
  static Mod mQtyAR([](std::string_view s) { return numAR(num(s)); });
  static Mod mMespal([](std::string_view s) { return mesPalabras(s); });
  static Mod mDmy([](std::string_view s) { return dmy(s); });
  static Mod mFhora([](std::string_view s) { return fhora(s); });
  static Mod mLower([](std::string_view s) { return minusculasConservandoBytes(s); });
  static Mod mRol([](std::string_view s) { return roleName(s); });
  static Mod mTip([](std::string_view s) { return tipHTML(s); });
  AddModifier("x-money", &mMoney);
  AddModifier("x-money0", &mMoney0);
  AddModifier("x-corto", &mCorto);
  AddModifier("x-qty", &mQty);
  AddModifier("x-qtyar", &mQtyAR);
  AddModifier("x-mespal", &mMespal);
  AddModifier("x-dmy", &mDmy);
  AddModifier("x-fhora", &mFhora);
  AddModifier("x-lower", &mLower);
  AddModifier("x-rolnom", &mRol);
  // The marker is HTML made here with its text escaped: the engine must not escape it again.
  ctemplate::AddXssSafeModifier("x-tip", &mTip);
  static ModJson mJson;
  // Exempt from automatic escaping too, since that would alter the JSON; ModJson decides by its
  // list what gets through.
  ctemplate::AddXssSafeModifier("x-json", &mJson);
}

}  // namespace tarvelo
