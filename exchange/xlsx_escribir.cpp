// The XLSX writer: the worksheet text built in one pass into one buffer, the
// five fixed members around it, packed by zipDeflate.
#include <charconv>
#include <cmath>
#include <cstdint>

#include "exchange/xlsx.h"
#include "exchange/xlsx_utf8.h"
#include "exchange/zip_escribir.h"

namespace tarvelo {
namespace {

// hoja writes this declaration itself; miembro puts it before the other five members.
constexpr std::string_view kDecl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr std::string_view kNsMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kNsRelsOffice =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The part names must match the member names passed to zipDeflate in writeXLSXCon, so a renamed or
// added part has to change in both places.
constexpr std::string_view kContentTypes =
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";

constexpr std::string_view kRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

// rId1 is the id that the sheet element built in writeXLSXCon refers to; the two must change
// together.
constexpr std::string_view kWorkbookRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

// Style 0 plain, 1 the headings (bold white on dark blue), 2 every number
// (built-in format 4, "#,##0.00").
constexpr std::string_view kStyles =
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="2">)"
    R"(<font><sz val="11"/><name val="Calibri"/></font>)"
    R"(<font><b/><sz val="11"/><color rgb="FFFFFFFF"/><name val="Calibri"/></font>)"
    R"(</fonts>)"
    R"(<fills count="3">)"
    R"(<fill><patternFill patternType="none"/></fill>)"
    R"(<fill><patternFill patternType="gray125"/></fill>)"
    R"(<fill><patternFill patternType="solid"><fgColor rgb="FF1E3A8A"/><bgColor indexed="64"/></patternFill></fill>)"
    R"(</fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="3">)"
    R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
    R"(<xf numFmtId="0" fontId="1" fillId="2" borderId="0" xfId="0" applyFont="1" applyFill="1"/>)"
    R"(<xf numFmtId="4" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(</cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

// An int64_t takes at most 20 characters with its sign, so the buffer always suffices. to_chars
// adds no terminator, hence the append up to r.ptr.
void numero(std::string& b, int64_t n) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  b.append(buf, r.ptr);
}

// Rounded to 6 decimals, half away from zero, in the shortest plain decimal
// form that reads back, never with an exponent. From 1e15 on a double has no
// sixth decimal to round (and scaling could overflow).
void valorNumero(std::string& b, double x) {
  // A sum such as 0.1 + 0.2, held as 0.30000000000000004, scales to about 300000, rounds to
  // exactly that and is written as 0.3. Callers must pass finite values; hoja filters out the
  // rest.
  if (std::fabs(x) < 1e15) x = std::round(x * 1e6) / 1e6;
  if (x == 0) x = 0;  // no "-0"
  char buf[400];      // the longest fixed form of a double is 309 digits and a sign
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  b.append(buf, r.ptr);
}

// Declared early because celdaTexto needs it; the definition stands in the second unnamed
// namespace below.
void textoEscapado(std::string& b, std::string_view s);

// Appends a cell reference such as AB7 from a 1-based column and row.
void ponerRef(std::string& b, int col, int64_t fila) {
  char letras[8];
  int n = 0;
  // Letters come out last first, with no digit for zero, hence the col - 1. For 28: 27 % 26 gives
  // B, 27 / 26 leaves 1, which gives A, and the loop below reverses them to AB. Seven letters
  // cover every int, so the buffer of eight is enough.
  for (; col > 0 && n < 8; col = (col - 1) / 26)
    letras[n++] = static_cast<char>('A' + (col - 1) % 26);
  while (n > 0) b += letras[--n];
  numero(b, fila);
}

// <c r="A1"[ s="1"] t="inlineStr"><is><t[ xml:space="preserve"]>…</t></is></c>
void celdaTexto(std::string& b, int col, int64_t fila, bool estilo, bool preservar,
                std::string_view texto) {
  b += "<c r=\"";
  ponerRef(b, col, fila);
  // Style 1 is the heading entry of cellXfs in kStyles. The text sits inside the cell, so the
  // package needs no shared-strings member.
  b += estilo ? "\" s=\"1\" t=\"inlineStr\"><is>" : "\" t=\"inlineStr\"><is>";
  // Without xml:space a spreadsheet program may drop spaces at either end of the text.
  b += preservar ? "<t xml:space=\"preserve\">" : "<t>";
  textoEscapado(b, texto);
  b += "</t></is></c>";
}

void abrirFila(std::string& b, int64_t r) {
  b += "<row r=\"";
  numero(b, r);
  b += "\">";
}

std::string hoja(const std::vector<std::string>& preambulo, const std::vector<std::string>& titulos,
                 const std::vector<std::vector<Celda>>& filas, const std::vector<int>& anchos) {
  const int64_t P = static_cast<int64_t>(preambulo.size());
  // H is the heading row. With two preamble lines it is 4: lines in rows 1 and 2, row 3 never
  // written and so blank, data from row 5. Without a preamble it is 1.
  const int64_t H = P > 0 ? P + 2 : 1;
  std::string b;
  // A rough guess of 40 bytes a cell to spare reallocations; the buffer still grows when the texts
  // are longer.
  b.reserve(256 + filas.size() * (titulos.size() + 1) * 40);
  b += kDecl;
  b += "<worksheet xmlns=\"";
  b += kNsMain;
  b += "\"><sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"";
  // The split counts the frozen rows, so H freezes everything down to the headings and the
  // scrolling part starts at row H + 1.
  numero(b, H);
  b += "\" topLeftCell=\"A";
  numero(b, H + 1);
  b += "\" activePane=\"bottomLeft\" state=\"frozen\"/></sheetView></sheetViews>";
  // The schema wants at least one col inside cols: without headings none.
  if (!titulos.empty()) {
    b += "<cols>";
    for (size_t i = 0; i < titulos.size(); ++i) {
      const int w = i < anchos.size() && anchos[i] >= 1 ? anchos[i] : 16;
      b += "<col min=\"";
      numero(b, static_cast<int64_t>(i + 1));
      b += "\" max=\"";
      numero(b, static_cast<int64_t>(i + 1));
      b += "\" width=\"";
      numero(b, w);
      b += "\" customWidth=\"1\"/>";
    }
    b += "</cols>";
  }
  b += "<sheetData>";
  for (int64_t k = 1; k <= P; ++k) {
    abrirFila(b, k);
    celdaTexto(b, 1, k, k == 1, true, preambulo[static_cast<size_t>(k - 1)]);
    b += "</row>";
  }
  // Written even when there are no headings, so the data always begins at H + 1.
  abrirFila(b, H);
  for (size_t i = 0; i < titulos.size(); ++i)
    celdaTexto(b, static_cast<int>(i + 1), H, true, false, titulos[i]);
  b += "</row>";
  for (size_t i = 0; i < filas.size(); ++i) {
    const int64_t R = H + 1 + static_cast<int64_t>(i);
    abrirFila(b, R);
    const auto& fila = filas[i];
    // A value that writes no cell leaves a gap and does not shift its neighbours, since each cell
    // carries its own reference from j.
    for (size_t j = 0; j < fila.size(); ++j) {
      if (const double* x = std::get_if<double>(&fila[j])) {
        if (!std::isfinite(*x)) continue;  // "nan" in a v breaks the file
        b += "<c r=\"";
        ponerRef(b, static_cast<int>(j + 1), R);
        // Style 2 is the number entry of cellXfs in kStyles.
        b += "\" s=\"2\"><v>";
        valorNumero(b, *x);
        b += "</v></c>";
      } else if (const std::string* t = std::get_if<std::string>(&fila[j]); t && !t->empty()) {
        celdaTexto(b, static_cast<int>(j + 1), R, false, true, *t);
      }
    }
    b += "</row>";
  }
  b += "</sheetData>";
  if (!titulos.empty()) {
    b += "<autoFilter ref=\"A";
    numero(b, H);
    b += ':';
    // The range ends at the last data row: 3 headings in row 4 and 10 rows of data give A4:C14.
    // With no data it covers the heading row alone.
    ponerRef(b, static_cast<int>(titulos.size()), H + static_cast<int64_t>(filas.size()));
    b += "\"/>";
  }
  b += "</worksheet>";
  return b;
}

std::string miembro(std::string_view cuerpo) {
  std::string m(kDecl);
  m += cuerpo;
  return m;
}

}  // namespace

std::string nombreHoja(std::string_view titulo) {
  std::string limpio;
  size_t caracteres = 0;
  // The limits apply to the unescaped title, so an ampersand counts as one character and not as
  // the five of its reference.
  recorrerUtf8(titulo, [&](char32_t c, std::string_view crudo) {
    // This leaves the lambda, not the walk: the remaining characters are visited and ignored.
    if (caracteres == 31) return;
    if (c < 0x20) return;  // a tab or line break is no part of a tab's name
    switch (c) {
      case '[':
      case ']':
      case ':':
      case '*':
      case '?':
      case '/':
      case '\\':
        return;
      default:
        break;
    }
    // Dropped characters do not use up the limit: "a/b" becomes "ab" and counts two.
    limpio += crudo;
    ++caracteres;
  });
  // Excel refuses a name that starts or ends with an apostrophe; the cut
  // above can leave one at the end.
  size_t a = 0, z = limpio.size();
  while (a < z && limpio[a] == '\'') ++a;
  while (z > a && limpio[z - 1] == '\'') --z;
  limpio = limpio.substr(a, z - a);
  // Reached by an empty title and by one made up entirely of dropped characters or apostrophes.
  if (limpio.empty()) limpio = "Hoja1";
  // Escaping comes last so that the cut can never split a character reference.
  return xmlEsc(limpio);
}

// Same base-26 scheme as ponerRef, but inserting at the front instead of reversing; zero or a
// negative number gives an empty string.
std::string letrasColumna(int n) {
  std::string s;
  while (n > 0) {
    s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return s;
}

std::string xmlEsc(std::string_view text) {
  std::string r;
  // An eighth extra leaves room for some references; text with many of them makes the string grow.
  r.reserve(text.size() + text.size() / 8);
  textoEscapado(r, text);
  return r;
}

namespace {

// Runs of plain ASCII go in whole; each other character is looked at alone.
void textoEscapado(std::string& r, std::string_view s) {
  constexpr std::string_view kFffd = "\xEF\xBF\xBD";
  size_t i = 0;
  while (i < s.size()) {
    size_t j = i;
    // Stops at the first byte that needs a decision. For "a&b" the run "a" is copied, the
    // ampersand replaced, and the next round copies "b" and returns.
    for (; j < s.size(); ++j) {
      const auto c = static_cast<unsigned char>(s[j]);
      if (c < 0x20 || c >= 0x80 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') break;
    }
    r.append(s.data() + i, j - i);
    if (j == s.size()) return;
    i = j;
    char32_t c;
    const size_t n = largoUtf8(s, i, c);
    // Zero means no valid character starts here. Skipping a single byte lets the walk pick up
    // again at the next valid one, with a replacement character for each byte passed over.
    if (n == 0) {
      r += kFffd;
      ++i;
      continue;
    }
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&#34;";
        break;
      case '\'':
        r += "&#39;";
        break;
      // Written raw, a tab or line break in an attribute would be read back as a space, and a
      // carriage return in content as a line feed; as references they survive.
      case '\t':
        r += "&#x9;";
        break;
      case '\n':
        r += "&#xA;";
        break;
      case '\r':
        r += "&#xD;";
        break;
      default:
        if (c == 0xFFFE || c == 0xFFFF) {
          r += kFffd;
        } else if (c >= 0x20) {
          r.append(s.data() + i, n);
        }  // other controls are dropped
    }
    i += n;
  }
}

}  // namespace

std::string writeXLSXCon(std::string_view titulo, const std::vector<std::string>& preambulo,
                         const std::vector<std::string>& titulos,
                         const std::vector<std::vector<Celda>>& filas,
                         const std::vector<int>& anchos) {
  std::string workbook = "<workbook xmlns=\"";
  workbook += kNsMain;
  workbook += "\" xmlns:r=\"";
  workbook += kNsRelsOffice;
  workbook += "\"><sheets><sheet name=\"";
  // The name arrives escaped and goes into the attribute as it is; escaping it again would show
  // the references in the tab.
  workbook += nombreHoja(titulo);
  workbook += "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  // The names are the paths that kContentTypes, kRels and kWorkbookRels point to. The worksheet
  // skips miembro because hoja already starts with the declaration.
  return zipDeflate(
      {
          {"[Content_Types].xml", miembro(kContentTypes)},
          {"_rels/.rels", miembro(kRels)},
          {"xl/workbook.xml", miembro(workbook)},
          {"xl/_rels/workbook.xml.rels", miembro(kWorkbookRels)},
          {"xl/styles.xml", miembro(kStyles)},
          {"xl/worksheets/sheet1.xml", hoja(preambulo, titulos, filas, anchos)},
      },
      kNivelDeflateXlsx);
}

}  // namespace tarvelo
