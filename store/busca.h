// The search of every list page: a query is cut into words, each record becomes
// one search text, and a record matches when every word occurs in its text.
//
// Both sides go through one normal form, normBusca: lower-cased with the
// simple Unicode mapping, then accent-folded with the table of store/folding.h
// (so "jamon" finds "Jamón" and "NANDU" finds "ñandú"). Pure functions; any
// thread may call them. Meant to run over every row of big lists per request:
// ASCII takes a fast path and nothing allocates per character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

// The search normal form: "Jamón Crudo ÑANDÚ" -> "jamon crudo nandu".
std::string normBusca(std::string_view text);
// Appends normBusca(text) to out (for building one row's search text in one
// buffer: append each value, then a space).
void normBuscaEn(std::string& out, std::string_view text);

// The words of a query, in normal form, split at runs of Unicode white space;
// blank queries give no words.
std::vector<std::string> palabrasBusca(std::string_view query);

// True when every word occurs as a substring of the normalised text (no word
// boundaries: "ana" is in "banana"); true for no words.
bool coincideBusca(std::string_view normText, const std::vector<std::string>& words);

}  // namespace tarvelo
