// Spreadsheet files: the one-sheet XLSX workbook every spreadsheet download
// is written as, and the readers of an uploaded XLSX workbook (its first
// sheet) or CSV file into rows of cell texts for the import.
//
// Plain functions with no state: any thread, any number at once, no lock
// (callers may hold the store's read lock). The writer never fails; the
// readers fail only with the k* texts below, to which the caller adds its
// own prefix. Uploads are hostile input: the readers inflate at most two
// members of a workbook, each through kLimiteMiembro, hold at most
// kLimiteTextoCeldas bytes of cell text, never expand an XML entity, never
// load anything from outside the bytes and never touch the disk.
#pragma once

#include <zip.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/expset.h"
#include "platform/status.h"

namespace tarvelo {

// Failures of readXLSXCeldas.
inline constexpr std::string_view kXlsxInvalido = "el archivo no es un Excel (.xlsx) válido";
inline constexpr std::string_view kXlsxSinHojas = "el Excel no tiene hojas";
inline constexpr std::string_view kXlsxDemasiadasFilas =
    "el archivo tiene demasiadas filas (máximo 20.000)";
inline constexpr std::string_view kXlsxDemasiadoTexto =
    "el archivo tiene demasiado texto (máximo 60 MB)";
// Failures of readCSVBytes start with this, followed by the fault.
inline constexpr std::string_view kCsvIlegible = "no se pudo leer el CSV: ";

// A member is read only up to this many bytes after decompression; its XML
// then ends early and is read as far as it goes.
inline constexpr size_t kLimiteMiembro = 62914560;  // 60 MiB
// The cells of one read hold at most this much text in all: a shared string
// is copied into every cell that names it, so a small upload could otherwise
// ask for terabytes.
inline constexpr size_t kLimiteTextoCeldas = 62914560;
// The writer's Deflate level: zlib's own default, set explicitly (libzip's
// "default" ran as slow as level 9).
inline constexpr int kNivelDeflateXlsx = 6;
// One heading row and 20,000 data rows.
inline constexpr size_t kMaxFilasXlsx = 20001;
// Cells right of column GS (the 201st) are ignored.
inline constexpr int kMaxColumnaXlsx = 200;  // 0-based

// The bytes of a complete XLSX file of one sheet:
// - titulo: the sheet name, cleaned (without [ ] : * ? / \ and controls, cut
//   to 31 characters, without an apostrophe at either end; "Hoja1" when
//   nothing is left);
// - preambulo: lines above the table, one per row in column A (the first in
//   the heading style), followed by an empty row when there is any;
// - titulos: the headings, in the heading style; their number is the table's
//   column count, over which the auto-filter and the widths run;
// - filas: the body; a row may hold fewer or more values than headings. A
//   number becomes a numeric cell (rounded to 6 decimals, format "#,##0.00";
//   one that is not finite writes no cell), a non-empty text an inline-string
//   cell (never a formula, whatever it starts with), anything else no cell;
// - anchos: each column's width in characters, by position; a missing entry
//   or one below 1 means 16.
// Every row down to the headings stays frozen on screen. The package holds
// exactly six Deflate members with zero date and time fields.
std::string writeXLSXCon(std::string_view titulo, const std::vector<std::string>& preambulo,
                         const std::vector<std::string>& titulos,
                         const std::vector<std::vector<Celda>>& filas,
                         const std::vector<int>& anchos);

// The first sheet of a workbook: one list of cell texts per row (column A is
// index 0), as long as its right-most kept cell, gaps empty.
struct CeldasXlsx {
  std::vector<std::vector<std::string>> filas;
  // Same shape as filas: true where the cell was stored as text (a shared
  // string, a string formula's result or an inline string).
  std::vector<std::vector<bool>> esTexto;
};

// Reads xl/worksheets/sheet1.xml, or else the first worksheet member in byte
// order of the names, with the shared strings of xl/sharedStrings.xml. Rows
// come in document order (rows the file leaves out are not counted); numbers,
// booleans and dates come as their stored text (a date as its serial
// number). A damaged member, an unknown cell type or a shared-string index
// out of range never fails the read: the walk stops there keeping what it
// gathered, or the cell stays empty. A DOCTYPE ends the walk like damage.
// Fails with kXlsxInvalido (not a zip archive), kXlsxSinHojas (no worksheet
// member), kXlsxDemasiadasFilas (more than kMaxFilasXlsx rows) or
// kXlsxDemasiadoTexto (more than kLimiteTextoCeldas of cell text).
Result<CeldasXlsx> readXLSXCeldas(std::string_view bytes);

// Every record of a CSV file as its field texts. A leading UTF-8 byte-order
// mark is dropped; text that is not valid UTF-8 is read as Windows-1252 (its
// five undefined bytes as the characters of the same number). The separator
// is the one the first line holds most of: tab when it beats both others,
// else comma when it beats semicolons, else semicolon. Quotes as RFC 4180,
// leniently (a stray quote is kept as text, a quoted field left open takes
// the rest of the file); records end at a line feed or CR LF (a lone CR is
// text); blank lines are skipped; records may differ in length. The lenient
// rules accept every input today; a failure would start with kCsvIlegible.
Result<std::vector<std::vector<std::string>>> readCSVBytes(std::string_view bytes);

// The text made safe for XML element content and attribute values: controls
// below U+0020 dropped but tab, line feed and carriage return, which become
// character references, as do & < > " and '; bytes that are not UTF-8 and
// characters outside XML's range become U+FFFD.
std::string xmlEsc(std::string_view text);

// The uncompressed bytes of the member whose name equals nombre byte for
// byte, read in chunks through kLimiteMiembro (never into a buffer sized by
// what the archive declares); a member that turns out damaged midway gives
// what was read before. Fails (not found) when there is no such member or it
// cannot be opened. Member names are only ever compared, never used as paths.
Result<std::string> zipFile(zip_t* archivo, std::string_view nombre);

// The sheet name writeXLSXCon gives a title, already escaped for XML.
std::string nombreHoja(std::string_view titulo);

// The spreadsheet letters of a 1-based column: 1 is A, 26 Z, 27 AA.
std::string letrasColumna(int n);

}  // namespace tarvelo
