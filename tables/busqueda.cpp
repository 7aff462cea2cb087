/*
 * Flattens a row into one searchable string by appending normalised values to a buffer the caller
 * may share.
 */
#include "tables/busqueda.h"

#include "store/busca.h"

namespace tarvelo {

void textoBuscaEn(std::string& out, const Row& r) {
  for (const Row::Cell& c : r) {
    normBuscaEn(out, c.value);
    out.push_back(' ');
  }
}

std::string textoBusca(const Row& r) {
  std::string out;
  textoBuscaEn(out, r);
  return out;
}

}  // namespace tarvelo
