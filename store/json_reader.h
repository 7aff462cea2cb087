// Reader of the data document (datos.json and byte copies of it).
//
// The text is read in one streaming pass (no JSON tree of the whole document),
// straight into Data over whatever the Data already holds, so defaults survive
// for every key the file lacks. Rules:
// - a key present replaces the value (a list replaces the whole list);
// - keys the document does not know are skipped, whatever their value;
// - null reads as an empty list or object, and leaves a scalar as it was;
// - types are strict: a text where a number belongs, a fraction (or an
//   exponent) where an integer belongs, a number inside a row: the document is
//   damaged and the reader says where, in Spanish;
// - the text must be exactly one JSON object (an empty text is damaged).
// Pure functions: no lock, no files.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/data.h"

namespace tarvelo {

// Decodes text over d. On failure d holds a partly read document: callers keep
// their own copy when they must not lose it. The error describes the fault.
Status decodeDataInto(std::string_view text, Data& d);

// How decodeDataFile splits a big file among threads.
struct LecturaParalela {
  unsigned hilos = 0;               // 0: one per processor, at most 8
  size_t minimoPorHilo = 4u << 20;  // bytes of text each thread must have at least
  size_t* adoptados = nullptr;      // when given: how many ranges read ahead were used
};

// Reads the document from an open file, in chunks, over d (openStore uses it so
// that the file's text and the decoded document are never both whole in memory).
// Read errors are reported like damage. A big regular file is read on several
// threads: each range's rows of the tables' lists are read ahead from the first
// row start it holds, and the main reading takes them over when it arrives
// exactly there; the result is the same Data as one plain reading, and on any
// fault one plain reading gives the description.
Status decodeDataFile(std::FILE* f, Data& d, const LecturaParalela& par = {});

// A fresh document with the built-in defaults, decoded over by text.
Result<Data> decodeData(std::string_view text);

}  // namespace tarvelo
