// Sending an export: the one place where an export set becomes a download
// (a PDF shown in the browser, an XLSX workbook or a CSV text to save), the
// set's PDF document, and the CSV writer with its guard against formulas.
//
// Callers validate the format and hold the store's read lock while send runs
// (pdfOf reads the brand from the live settings). Bodies are built whole in
// memory before anything is written; nothing here fails.
#pragma once

#include <string>
#include <string_view>

#include "exchange/expset.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

inline constexpr std::string_view kTipoPDF = "application/pdf";
inline constexpr std::string_view kTipoXLSX =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
inline constexpr std::string_view kTipoCSV = "text/csv; charset=utf-8";

// The set as a PDF document, with the brand of the live settings: right
// alignment for every kind but "text"; number cells by their column's kind
// ("pct": qty + " %", "money": money, else qty). The preamble is not printed.
std::string pdfOf(App& a, const expSet& x);

// The text as a spreadsheet will not run it as a formula: when, after its
// leading spaces and tabs, it starts with "=", "+", "-", "@", tab or CR and
// does not read as a number (leerNum), an apostrophe goes in front.
std::string sinFormula(std::string_view text);

// The CSV text of the set: BOM, the headings as they are, one line per row;
// ";" between fields, a field holding ";", a quote, LF or CR quoted with its
// quotes doubled, CR LF after every line. Numbers: qty in a "num" column,
// else fstr with a decimal comma; texts through sinFormula.
std::string csvDe(const expSet& x);

// The download's file name: safeName(Archivo) + "_" + today's YYYYMMDD of the
// program's clock + "." + ext.
std::string nombreDescarga(const expSet& x, std::string_view ext);

// Writes the set as the download of the format: "pdf" (inline), "xlsx"
// (attachment) or anything else as CSV (attachment). Status stays 200.
void send(App& a, Respuesta& w, std::string_view fmt, const expSet& x);

}  // namespace tarvelo
