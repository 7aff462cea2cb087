// Sending an export: the one place where an export set becomes a download,
// as a PDF shown in the browser, an XLSX workbook or a CSV text to save, and
// the two views of a set the downloads need (its PDF document and its
// spreadsheet widths).
//
// send writes the whole body, built in memory, and sets the headers; the
// status stays 200. Its callers check the format and the user's right first,
// and hold the store's read lock while it runs (the PDF's brand reads the
// live settings). The rest are pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/expset.h"
#include "exchange/pdf.h"
#include "store/data.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The spreadsheet width of each heading's column, in characters: the heading
// + 4, widened by the text cells (+ 3), within 12 and 50; at least 14 for a
// column that is not "text".
std::vector<int> widths(const expSet& e);

// The PDF document of the set with the company part of the settings: number
// cells written by their column's kind ("money" with money, "pct" with qty
// and " %", any other with qty), every kind but "text" right-aligned.
pdfDoc pdfDocDe(const Config& c, const expSet& e);
// The bytes of that document; the caller holds the store's lock (asserted).
std::string pdfOf(App& a, const expSet& e);

// The guard against spreadsheet formulas of a CSV text cell: a text whose
// first character after leading blanks and tabs is "=", "+", "-", "@", a tab
// or a carriage return, and that leerNum does not read as a number, gets an
// apostrophe in front.
std::string sinFormula(std::string_view text);

// The CSV text: the byte order mark, the headings, one line per row, fields
// joined by ";" and quoted when they hold ";", a quote or a line break, every
// line ended by CR LF. Numbers with a decimal comma and no grouping: qty in a
// "num" column, else two decimals at most.
std::string csvDe(const expSet& e);

// The download's file name: safeName(Archivo) + "_" + YYYYMMDD of hoy
// (YYYY-MM-DD) + "." + ext.
std::string archivoDeExportacion(const expSet& e, std::string_view ext, std::string_view hoy);

// Writes the set as fmt: "pdf" inline, "xlsx" as an attachment (the
// workbook of writeXLSXCon with the set's widths), anything else as a CSV
// attachment.
void send(App& a, Respuesta& w, std::string_view fmt, const expSet& e);

}  // namespace tarvelo
