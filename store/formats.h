// Argentine number, money and date notation, and the other small text formats
// every screen shares (CUIT, banknote lists).
//
// Two notations never mix:
//  - stored: what a row of datos.json holds in a numeric field: a point as the
//    decimal mark, no grouping, no sign of currency ("1500.5", "-3"). Written
//    only by fstr/fqty, read back by num.
//  - screen: what people type and see: a point groups thousands, a comma marks
//    decimals, money carries "$ " ("$ 1.500,50", "1,5"). Read by leerNum /
//    leerKg, written by numAR, qty, money, plataCampo, campoAR.
//
// Pure functions without state (today() reads platform::now()); any thread may
// call them. Nothing here depends on the process locale: numbers go through
// std::to_chars / std::from_chars only.
//
// Rounding is half away from zero on the value's shortest decimal text (the
// digits std::to_chars prints), not on its binary expansion: 1.005 rounds to
// 1.01 and 2.675 to 2.68, as the person who typed them expects.
//
// Numbers that cannot be shown or summed: every reader (leerNum, leerKg, num)
// refuses NaN, infinities and magnitudes of kMaxNum or more (leerNum gives
// ok=false, num gives 0), so such values never enter a row or a sum. Every
// writer treats a non-finite value as 0 ("0", "$ 0"); finite values of any size
// are printed exactly in positional notation, never converted to an integer type.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace tarvelo {

// Readers refuse magnitudes from here up: far above any amount or quantity a
// shop types, so a read value always fits an int64 and sums stay finite.
inline constexpr double kMaxNum = 1e15;

// Most banknote values offered as change buttons, and the highest banknote.
inline constexpr size_t kMaxBilletes = 8;
inline constexpr double kMaxBillete = 10'000'000;

// A number read from what someone typed. ok is false (and valor 0) when the
// text is not a number.
struct NumLeido {
  bool ok = false;
  double valor = 0;
  explicit operator bool() const { return ok; }
};

// --- Readers ---------------------------------------------------------------

// Strict reader of a typed number in Argentine notation: "1.234" is 1234,
// "1.234,56" 1234.56, "1.5" 1.5, "$ 1.500" 1500, "12,5%" 12.5, "−5" -5.
// Tabs, spaces, "$", "%" and U+00A0 are dropped anywhere; U+2212 is a minus.
NumLeido leerNum(std::string_view text);
// As leerNum, but a text without a comma and with exactly one point reads that
// point as the decimal mark (a scale's "1.500" is one kilo and a half).
NumLeido leerKg(std::string_view text);
// True when the text is blank or leerNum reads it.
bool validNum(std::string_view text);
// Loose reader of stored (or loosely written) numbers: "1.234" is 1.234,
// "1.234,5" 1234.5, "$ 1 500" 1500; anything unreadable is 0, silently.
double num(std::string_view text);

// --- Writers ---------------------------------------------------------------

// Stored text rounded to 2 decimals, shortest form: 1500.5 -> "1500.5", 2 -> "2".
std::string fstr(double v);
// Stored text rounded to 9 decimals, shortest form.
std::string fqty(double v);
// Screen text: fqty with a decimal comma, no grouping: "1500,5".
std::string numAR(double v);
// Screen quantity: at most 3 decimals, decimal comma, no grouping.
std::string qty(double v);
// A point every three digits from the right: "1234567" -> "1.234.567".
// Only meant for texts of digits; shorter than 4 comes back unchanged.
std::string group(std::string_view digitsText);
// Money: "$ 1.500,50", "$ 2", "-$ 3,46". The sign follows the value before
// rounding, so -0.004 gives "-$ 0". Non-finite values give "$ 0".
std::string money(double v);
// A stored money text for a form field: "1500.5" -> "1.500,5", "-3.2" -> "-3,2",
// no "$". Blank or unreadable texts come back trimmed and otherwise unchanged.
std::string plataCampo(std::string_view stored);
// A stored number text for a form field: "1500.5" -> "1500,5". Blank or
// unreadable texts come back trimmed and otherwise unchanged.
std::string campoAR(std::string_view stored);

// --- Money and quantity rules ----------------------------------------------

// Two amounts this close are the same amount: under half a cent, which money
// prints alike. A balance within it of zero is settled.
inline constexpr double kTolPlata = 0.004;
// Two quantities (or sums of stored decimals) this close are equal: what the
// binary sums of typed decimals leave over.
inline constexpr double kCasiCero = 1e-9;

// The amount to the cent, half away from zero; a value that is not finite is 0.
double centavos(double x);

// --- Dates -----------------------------------------------------------------

// Today's local date, YYYY-MM-DD, from platform::now().
std::string today();
// "2024-03-05" -> "05/03/2024"; a text that is not 10 bytes with "-" fifth
// comes back unchanged (nothing else is checked).
std::string dmy(std::string_view date);
// "2024-03-05 14:07:09" -> "05/03/2024 14:07"; anything that is not a valid
// moment of exactly that form comes back unchanged.
std::string fhora(std::string_view moment);

// --- CUIT / CUIL -----------------------------------------------------------

// The ASCII digits of a text, in order.
std::string digits(std::string_view text);
// The texts one after another with sep between them.
std::string juntar(const std::vector<std::string>& textos, std::string_view sep);
// The pieces of texto between the separators, empty ones included: one piece
// for a text without sep, two empty ones for sep alone. Views into texto.
std::vector<std::string_view> separar(std::string_view texto, char sep);

struct CuitLeido {
  std::string cuit;  // "20-12345678-6" when ok, else empty
  bool ok = false;
  explicit operator bool() const { return ok; }
};
// Checks the 11 digits of a CUIT/CUIL (whatever separates them) against its
// check digit and gives the hyphenated 2-8-1 form.
CuitLeido cuitOK(std::string_view text);

// --- Banknotes for change --------------------------------------------------

// The values through numAR, joined by two spaces: "1000  2000  10000".
std::string billetesTexto(const std::vector<double>& values);
// Reads the settings field: pieces separated by blanks, ", ", ";", "/", "|" or
// "$", each read by leerNum; duplicates dropped; sorted ascending. Fails with
// the user's message on a piece that is not a banknote or on more than 8 values.
// An empty text gives an empty list.
Result<std::vector<double>> leerBilletes(std::string_view text);

}  // namespace tarvelo
