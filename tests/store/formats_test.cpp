/*
 * Checks the conversions between typed or stored texts and numbers, dates, CUITs and lists of
 * banknotes. leerNum and leerKg read Argentine notation and report failure, while num turns what
 * it cannot read into 0. In the other direction, fstr and fqty write a decimal point, and numAR,
 * qty and money write a decimal comma. The date tests set the clock, and a locale test confirms
 * that the process locale does not change how numbers are read or written.
 */
#include "store/formats.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/locale_coma.h"

namespace tarvelo {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// For a refused text the value must be 0, because the loops compare valor whether or not ok is
// set.
struct LeerCase {
  const char* text;
  bool ok;
  double value;
};

// A single dot groups thousands only when one to three digits, not starting with 0, stand before
// it and exactly three after. So "1.234" is 1234, while "0.500", "01.234" and "1234.567" have a
// decimal point. Once there is a comma or a second dot, the dots must form proper groups, which
// "1.23,4" and "1.234.5" do not.
TEST(FormatsLeer, LeerNum) {
  const LeerCase cases[] = {
      {"1.234", true, 1234},
      {"1.234,56", true, 1234.56},
      {"1234,56", true, 1234.56},
      {"$ 1.500", true, 1500},
      {"12,5%", true, 12.5},
      {"1 234", true, 1234},
      {"1.5", true, 1.5},
      {"1.50", true, 1.5},
      {"0.500", true, 0.5},
      {".500", true, 0.5},
      {"01.234", true, 1.234},
      {"1234.567", true, 1234.567},
      {"1.2345", true, 1.2345},
      {"100.000", true, 100000},
      {"1.234.567", true, 1234567},
      {"1.234.567,89", true, 1234567.89},
      {",5", true, 0.5},
      {"-$ 1.000", true, -1000},
      {"\u22125", true, -5},
      {"$-5", true, -5},
      {"\t1\u00a0500 ", true, 1500},
      {"0", true, 0},
      {"12.", false, 0},
      {"12,", false, 0},
      {"1,2,3", false, 0},
      {"1.234.5", false, 0},
      {"1.23,4", false, 0},
      {"-", false, 0},
      {"--5", false, 0},
      {"+5", false, 0},
      {"1e5", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"1\n5", false, 0},          // a newline is not dropped
      {"1\u2009500", false, 0},    // nor a thin space
      {"\u0661\u0662", false, 0},  // Arabic-Indic digits
      {"5-", false, 0},
      {"1.2345.678", false, 0},  // first group of more than 3
      {"nan", false, 0},
      {"inf", false, 0},
      {"1.000,5.5", false, 0},
      {"\xff\xfe", false, 0},  // invalid UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    NumLeido n = leerNum(c.text);
    EXPECT_EQ(n.ok, c.ok);
    EXPECT_EQ(n.valor, c.value);
  }
}

// Here a single dot is a decimal point, so "1.500" is 1.5 and not the 1500 that leerNum gives.
// With a comma or a second dot present, the dots group thousands again: "1.500,5" is 1500.5.
TEST(FormatsLeer, LeerKg) {
  const LeerCase cases[] = {
      {"1.500", true, 1.5}, {"1.500,5", true, 1500.5},
      {" 2.5 ", true, 2.5}, {"1.234.567", true, 1234567},
      {"1,25", true, 1.25}, {"3", true, 3},
      {"12.", false, 0},    {".5", true, 0.5},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    NumLeido n = leerKg(c.text);
    EXPECT_EQ(n.ok, c.ok);
    EXPECT_EQ(n.valor, c.value);
  }
}

// A blank text passes here although leerNum refuses it, so a caller that needs a value must check
// for blank itself.
TEST(FormatsLeer, ValidNum) {
  EXPECT_TRUE(validNum(""));
  EXPECT_TRUE(validNum("  "));
  EXPECT_TRUE(validNum("1.234,5"));
  EXPECT_FALSE(validNum("abc"));
  EXPECT_FALSE(validNum("12,"));
}

// A plain decimal text is taken with its dot as the decimal point, so "1.234" gives 1.234;
// "1.234,5" is read in the local notation as 1234.5. Exponents work, hexadecimal and non-finite
// words do not. A result of 0 may mean either zero or an unreadable text.
TEST(FormatsLeer, Num) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1.234", 1.234}, {"1.234,5", 1234.5}, {"12,5", 12.5}, {"$ 1 500", 1500},
      {"5%", 0},        {"hola", 0},         {"", 0},        {"1500.5", 1500.5},
      {"-3", -3},       {" 7 ", 7},          {"1e3", 1000},  {"+2.5", 2.5},
      {".5", 0.5},      {"nan", 0},          {"inf", 0},     {"-infinity", 0},
      {"1e400", 0},     {"0x10", 0},         {"1,2,3", 0},   {"+-5", 0},
      {"--5", 0},       {"\xff", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(num(c.text), c.value);
  }
}

// Values that could overflow a sum or an integer conversion never come out of a reader.
TEST(FormatsLeer, ReadersRefuseHugeValues) {
  // Four hundred nines lie beyond the range of a double, whose largest value has 309 digits.
  std::string huge(400, '9');
  EXPECT_FALSE(leerNum(huge).ok);
  EXPECT_FALSE(leerNum("1.000.000.000.000.000").ok);  // 10^15
  EXPECT_TRUE(leerNum("999.999.999.999.999").ok);
  // Exact equality is fair here: integers below 2^53, about 9.007e15, fit a double without loss.
  EXPECT_EQ(leerNum("999.999.999.999.999").valor, 999999999999999.0);
  EXPECT_FALSE(leerKg(huge).ok);
  EXPECT_EQ(num(huge), 0);
  EXPECT_EQ(num("1e15"), 0);
  EXPECT_EQ(num("-1e300"), 0);
  EXPECT_EQ(num("9.99e14"), 9.99e14);
}

// One value and its five printed forms. fstr rounds to two decimals, fqty and numAR to nine, and
// qty to three, all dropping trailing zeros. money groups thousands and shows either two decimals
// or none.
struct PrintCase {
  double v;
  const char *fstr, *fqty, *numAR, *qty, *money;
};

// 0.1 + 0.2 prints as "0.3" but "$ 0,30", since money pads to two decimals. For 999.995 the
// rounding carries through every digit up to 1000, so the cents disappear and a thousands dot
// appears.
TEST(FormatsEscribir, Table) {
  const PrintCase cases[] = {
      {1500.5, "1500.5", "1500.5", "1500,5", "1500,5", "$ 1.500,50"},
      {2, "2", "2", "2", "2", "$ 2"},
      {0.1 + 0.2, "0.3", "0.3", "0,3", "0,3", "$ 0,30"},
      {-3.456, "-3.46", "-3.456", "-3,456", "-3,456", "-$ 3,46"},
      {1234567.891, "1234567.89", "1234567.891", "1234567,891", "1234567,891", "$ 1.234.567,89"},
      {0.004, "0", "0.004", "0,004", "0,004", "$ 0"},
      {-0.004, "0", "-0.004", "-0,004", "-0,004", "-$ 0"},
      {0, "0", "0", "0", "0", "$ 0"},
      {-0.0, "0", "0", "0", "0", "$ 0"},
      {1000, "1000", "1000", "1000", "1000", "$ 1.000"},
      {999.995, "1000", "999.995", "999,995", "999,995", "$ 1.000"},
      {0.5, "0.5", "0.5", "0,5", "0,5", "$ 0,50"},
      {123456789, "123456789", "123456789", "123456789", "123456789", "$ 123.456.789"},
      {1e-10, "0", "0", "0", "0", "$ 0"},
      {0.0000000005, "0", "0.000000001", "0,000000001", "0", "$ 0"},
      {-1234.5, "-1234.5", "-1234.5", "-1234,5", "-1234,5", "-$ 1.234,50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(fstr(c.v), c.fstr);
    EXPECT_EQ(fqty(c.v), c.fqty);
    EXPECT_EQ(numAR(c.v), c.numAR);
    EXPECT_EQ(qty(c.v), c.qty);
    EXPECT_EQ(money(c.v), c.money);
  }
}

// Halves round away from zero on the decimal text people typed, not on the
// binary approximation (1.005 is stored as 1.00499999999999989...).
TEST(FormatsEscribir, HalvesOfDecimalTexts) {
  // The double nearest 2.675 is slightly below it, so rounding the binary value would give 2.67.
  // Working on the text "2.675" meets a real half and gives 2.68, while 1.0049 is below the half
  // and drops to 1.
  const struct {
    double v;
    const char *fstr, *money;
  } cases[] = {
      {1.005, "1.01", "$ 1,01"}, {2.675, "2.68", "$ 2,68"},    {-2.675, "-2.68", "-$ 2,68"},
      {0.125, "0.13", "$ 0,13"}, {1.015, "1.02", "$ 1,02"},    {10.235, "10.24", "$ 10,24"},
      {0.005, "0.01", "$ 0,01"}, {-0.005, "-0.01", "-$ 0,01"}, {1.0049, "1", "$ 1"},
      {99.995, "100", "$ 100"},  {8.345, "8.35", "$ 8,35"},    {1.45, "1.45", "$ 1,45"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(fstr(c.v), c.fstr);
    EXPECT_EQ(money(c.v), c.money);
  }
  // The same half rule at qty's third decimal: 1.0005 goes up to 1,001 and 2.0004 falls back to 2.
  EXPECT_EQ(qty(1.0005), "1,001");
  EXPECT_EQ(qty(2.0004), "2");
  EXPECT_EQ(fqty(1.0000000005), "1.000000001");
}

// Stored texts read back as the same value, in plain positional notation.
TEST(FormatsEscribir, StoredTextsRoundTrip) {
  // The values have at most nine decimals, so fqty has nothing to round off and an exact
  // comparison is fair.
  const double values[] = {0.01, 12.5, 1e14 + 0.25, 123456789012.34, 1e20, 5e-9, 1e300, -7.77};
  for (double v : values) {
    SCOPED_TRACE(v);
    std::string s = fqty(v);
    EXPECT_EQ(s.find('e'), std::string::npos);
    EXPECT_EQ(s.find('E'), std::string::npos);
    // None of the values is 0, so a parse that fails and leaves this untouched is caught by the
    // comparison below.
    double back = 0;
    std::from_chars(s.data(), s.data() + s.size(), back);
    EXPECT_EQ(back, v) << s;
  }
  EXPECT_EQ(fstr(1e20), "100000000000000000000");
  EXPECT_EQ(fstr(123456789012345.67), "123456789012345.67");
  EXPECT_EQ(fqty(5e-9), "0.000000005");
}

// NaN and infinities print as zero; huge finite values print exactly, with no
// conversion to an integer type (UBSan would stop the test otherwise).
TEST(FormatsEscribir, UnrepresentableValues) {
  for (double v : {kNaN, kInf, -kInf}) {
    EXPECT_EQ(fstr(v), "0");
    EXPECT_EQ(fqty(v), "0");
    EXPECT_EQ(numAR(v), "0");
    EXPECT_EQ(qty(v), "0");
    EXPECT_EQ(money(v), "$ 0");
  }
  // Both this value and the next lie outside the range of a 64-bit signed integer, which ends near
  // 9.22e18.
  EXPECT_EQ(money(1e19), "$ 10.000.000.000.000.000.000");
  EXPECT_EQ(money(-9.3e18), "-$ 9.300.000.000.000.000.000");
  // "$ " takes 2 characters and the largest double has 309 digits. A dot after every third digit
  // from the right makes 308 / 3 = 102 dots.
  EXPECT_EQ(money(std::numeric_limits<double>::max()).size(), 2 + 309 + 102);
  EXPECT_EQ(plataCampo("1e19"), "10.000.000.000.000.000.000");
  // Texts that do not give a finite number come back as they were, not as the "0" that the writers
  // print for such values.
  EXPECT_EQ(plataCampo("nan"), "nan");
  EXPECT_EQ(plataCampo("inf"), "inf");
  EXPECT_EQ(plataCampo("1e999"), "1e999");
  EXPECT_EQ(campoAR("nan"), "nan");
  EXPECT_EQ(campoAR("-inf"), "-inf");
}

TEST(FormatsEscribir, Group) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"1", "1"},
      {"123", "123"},
      {"1234", "1.234"},
      {"12345", "12.345"},
      {"123456", "123.456"},
      {"1234567", "1.234.567"},
      {"1234567890", "1.234.567.890"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(group(in), out) << in;
}

// The stored dot is a decimal point: "12.345" is rounded to "12,35", not grouped. Unlike money
// there is no currency sign or padding, so "1500.50" ends in ",5". Text that is not a number is
// just trimmed.
TEST(FormatsEscribir, PlataCampo) {
  const std::pair<const char*, const char*> cases[] = {
      {"1500.5", "1.500,5"},
      {"1500.05", "1.500,05"},
      {"1500.50", "1.500,5"},
      {"1500", "1.500"},
      {"-3.2", "-3,2"},
      {"hola", "hola"},
      {"", ""},
      {"  12.345 ", "12,35"},
      {" hola ", "hola"},
      {"1.234,5", "1.234,5"},
      {"0.999", "1"},
      {"1234567.891", "1.234.567,89"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(plataCampo(in), out) << in;
}

// Same idea as plataCampo but without thousands dots and with up to nine decimals, so "1500.5"
// gives "1500,5" and the tenth decimal of 0.1234567891 is dropped.
TEST(FormatsEscribir, CampoAR) {
  const std::pair<const char*, const char*> cases[] = {
      {"1500.5", "1500,5"},
      {" 7 ", "7"},
      {"hola", "hola"},
      {"", ""},
      {"  ", ""},
      {"21", "21"},
      {"10.5", "10,5"},
      {"1,5", "1,5"},
      {"0.1234567891", "0,123456789"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(campoAR(in), out) << in;
}

// Needs exactly the ten-character date shape; with a time after it the text is returned unchanged.
TEST(FormatsFechas, Dmy) {
  const std::pair<const char*, const char*> cases[] = {
      {"2024-03-05", "05/03/2024"},
      {"5/3/2024", "5/3/2024"},
      {"", ""},
      {"2024-03-05 10:00:00", "2024-03-05 10:00:00"},
      {"abcd-ef-gh", "gh/ef/abcd"},  // only the shape is checked
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(dmy(in), out) << in;
}

// Unlike dmy this checks the calendar and the time: 29 February passes in 2024 and not in 2023.
// Seconds are cut, not rounded, so 23:59:59 stays 23:59. Whatever does not fit, even by one
// trailing space, comes back as it was.
TEST(FormatsFechas, Fhora) {
  const std::pair<const char*, const char*> cases[] = {
      {"2024-03-05 14:07:09", "05/03/2024 14:07"},
      {"2024-02-29 23:59:59", "29/02/2024 23:59"},
      {"2024-03-05", "2024-03-05"},
      {"2024-02-30 10:00:00", "2024-02-30 10:00:00"},
      {"2023-02-29 10:00:00", "2023-02-29 10:00:00"},
      {"2024-13-01 10:00:00", "2024-13-01 10:00:00"},
      {"2024-03-05 24:00:00", "2024-03-05 24:00:00"},
      {"2024-03-05 10:60:00", "2024-03-05 10:60:00"},
      {"2024-03-05T14:07:09", "2024-03-05T14:07:09"},
      {"2024-03-05 14:07:09 ", "2024-03-05 14:07:09 "},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(fhora(in), out) << in;
}

TEST(FormatsFechas, TodayFollowsTheSettableClockInLocalTime) {
  // Tests run with TZ=America/Argentina/Buenos_Aires (UTC-3, no summer time).
  using namespace std::chrono;
  {
    // sys_days counts in UTC, so 02:59 on the 6th is still 23:59 on the 5th in Buenos Aires.
    platform::ScopedClock clock(sys_days{year{2024} / 3 / 6} + hours{2} + minutes{59});
    EXPECT_EQ(today(), "2024-03-05");
  }
  {
    // One minute later it is local midnight, and the date has to change.
    platform::ScopedClock clock(sys_days{year{2024} / 3 / 6} + hours{3});
    EXPECT_EQ(today(), "2024-03-06");
  }
  {
    // The offset can also carry the date back across the year: 02:00 UTC on 1 January is 23:00 on
    // 31 December.
    platform::ScopedClock clock(sys_days{year{2025} / 1 / 1} + hours{2});
    EXPECT_EQ(today(), "2024-12-31");
  }
}

TEST(FormatsCuit, CuitOK) {
  // 20-12345678-6: 2*5+0*4+1*3+2*2+3*7+4*6+5*5+6*4+7*3+8*2 = 148; 148 % 11 = 5; 11-5 = 6.
  for (const char* t : {"20-12345678-6", "20 12345678 6", "20123456786", " 20.12345678.6 "}) {
    CuitLeido c = cuitOK(t);
    EXPECT_TRUE(c.ok) << t;
    EXPECT_EQ(c.cuit, "20-12345678-6") << t;
  }
  for (char last = '0'; last <= '9'; ++last) {
    // 6 is the one valid check digit for these ten digits; the other nine must be refused and
    // leave cuit empty.
    if (last == '6') continue;
    std::string t = std::string("2012345678") + last;
    EXPECT_FALSE(cuitOK(t).ok) << t;
    EXPECT_EQ(cuitOK(t).cuit, "");
  }
  // 23-00000000: 2*5 + 3*4 = 22, a multiple of 11, so c = 11, which becomes 0.
  EXPECT_TRUE(cuitOK("23-00000000-0").ok);
  EXPECT_FALSE(cuitOK("23-00000000-1").ok);
  // 20-00000001: 2*5 + 1*2 = 12, 12 % 11 = 1, so c = 10: no last digit is valid.
  for (char last = '0'; last <= '9'; ++last)
    EXPECT_FALSE(cuitOK(std::string("2000000001") + last).ok) << last;
  EXPECT_FALSE(cuitOK("2012345678").ok);    // 10 digits
  EXPECT_FALSE(cuitOK("201234567860").ok);  // 12 digits
  EXPECT_FALSE(cuitOK("").ok);
  // U+0668 is an Arabic-Indic 8. Dropping it leaves ten digits, one too few.
  EXPECT_FALSE(cuitOK("20-1234567\u0668-6").ok);  // other scripts' digits are dropped
  EXPECT_EQ(digits("a1-2\u06693 4"), "1234");
}

// Values are joined by two spaces and carry no thousands dots; a fraction gets a decimal comma.
TEST(FormatsBilletes, Texto) {
  EXPECT_EQ(billetesTexto({1000, 2000, 10000}), "1000  2000  10000");
  EXPECT_EQ(billetesTexto({}), "");
  EXPECT_EQ(billetesTexto({1000.5}), "1000,5");
}

// The result is sorted without repeats, and the limit of eight applies after that: the last
// accepted text has nine entries but seven different values. A comma followed by a space
// separates, while one between digits is a decimal comma, so "1000,5000" is the single value
// 1000.5.
TEST(FormatsBilletes, Leer) {
  const struct {
    const char* text;
    std::vector<double> values;
  } ok[] = {
      {"1.000  2.000, 10.000 $20.000", {1000, 2000, 10000, 20000}},
      {"500 500 1000", {500, 1000}},
      {"1000,5000", {1000.5}},
      {"", {}},
      {"   ", {}},
      {"20000;1000/500|2000", {500, 1000, 2000, 20000}},
      {"10.000.000", {10000000}},
      {"100 200 500 1000 2000 10000 20000 1000 100", {100, 200, 500, 1000, 2000, 10000, 20000}},
  };
  for (const auto& c : ok) {
    SCOPED_TRACE(c.text);
    auto r = leerBilletes(c.text);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r, c.values);
  }
  // The message quotes the piece that failed as it was typed, dots included. The upper limit is
  // inclusive: "10.000.000" is accepted and "10.000.001" is not.
  const std::string tail =
      " no es un billete. Escribilos separados por espacios, por ejemplo 1.000 2.000 10.000 "
      "20.000.";
  const std::pair<const char*, std::string> bad[] = {
      {"1000 0 2000", "Billetes para el vuelto: \"0\"" + tail},
      {"20000000", "Billetes para el vuelto: \"20000000\"" + tail},
      {"100 mil", "Billetes para el vuelto: \"mil\"" + tail},
      {"-100", "Billetes para el vuelto: \"-100\"" + tail},
      {"10.000.001", "Billetes para el vuelto: \"10.000.001\"" + tail},
      {"1 2 3 4 5 6 7 8 9", "Billetes para el vuelto: poné hasta 8 billetes."},
  };
  for (const auto& [text, msg] : bad) {
    SCOPED_TRACE(text);
    auto r = leerBilletes(text);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), msg);
  }
}

// The rerun of these suites under LC_ALL=de_DE.UTF-8 must really run under a
// decimal-comma locale, or it would prove nothing; in the ordinary run the
// locale is switched on here.
TEST(FormatsLocale, RerunUsesTheDecimalCommaLocale) {
  // Has to stay in scope to the end of the test, so that the checks below run under the comma
  // locale.
  test_support::LocaleComa coma;
  ASSERT_TRUE(coma.ok()) << "falta el locale " << test_support::LocaleComa::kLocale;
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  char buf[16];
  // snprintf follows the C locale, so "1,5" proves the switch took effect; fstr and num must then
  // still use the point.
  std::snprintf(buf, sizeof buf, "%.1f", 1.5);
  EXPECT_STREQ(buf, "1,5");
  EXPECT_EQ(fstr(1.5), "1.5");
  EXPECT_EQ(num("1.5"), 1.5);
}

}  // namespace
// A text with n separators gives n + 1 pieces, so "." gives two empty ones and an empty text gives
// one.
TEST(FormatsTextos, SepararKeepsEveryPieceEmptyOnesIncluded) {
  using V = std::vector<std::string_view>;
  const std::vector<std::pair<std::string_view, V>> casos = {
      {"", V{""}},       {"1.2.3", V{"1", "2", "3"}}, {".", V{"", ""}}, {"1..2", V{"1", "", "2"}},
      {"sin", V{"sin"}}, {"a.", V{"a", ""}},
  };
  for (const auto& [texto, piezas] : casos) EXPECT_EQ(separar(texto, '.'), piezas) << texto;
}

}  // namespace tarvelo
