/*
 * Finds rows by name or id, with a shortcut for products. Each ProductosIndexados links itself
 * into a chain kept per thread, and porNombre asks the nearest one made for the same document
 * before walking the table. They must be destroyed in reverse order of creation, on the thread
 * that made them, because the destructor puts back the previous head.
 */
#include "store/validar_util.h"

#include <cassert>
#include <utility>

#include "store/folding.h"

namespace tarvelo::val {

namespace {

thread_local const ProductosIndexados* instalados = nullptr;

const Row* recorrer(const Data& d, std::string_view tabla, std::string_view n) {
  for (const Row& r : d.rows(tabla))
    if (igualPlegado(r.get("nombre"), n)) return &r;
  return nullptr;
}

}  // namespace

const Row* porNombre(const Data& d, std::string_view tabla, std::string_view nombre) {
  std::string_view n = recorta(nombre);
  if (tabla == "productos") {
    if (const ProductosIndexados* ix = ProductosIndexados::de(d)) {
      const Row* r = ix->buscar(n);
      assert(r == recorrer(d, tabla, n) && "ProductosIndexados: the index is not the table's");
      return r;
    }
  }
  return recorrer(d, tabla, n);
}

ProductosIndexados::ProductosIndexados(const Data& d, Buscar buscar)
    : d_(d), buscar_(std::move(buscar)), previo_(instalados) {
  instalados = this;
}

ProductosIndexados::~ProductosIndexados() { instalados = previo_; }

const ProductosIndexados* ProductosIndexados::de(const Data& d) {
  // Documents are matched by address, so a copy of d does not use its index, and nested ones for
  // other documents are passed over.
  for (const ProductosIndexados* p = instalados; p; p = p->previo_)
    if (&p->d_ == &d) return p;
  return nullptr;
}

const Row* porId(const Data& d, std::string_view tabla, std::string_view id) {
  if (id.empty()) return nullptr;
  for (const Row& r : d.rows(tabla))
    if (r.get("id") == id) return &r;
  return nullptr;
}

}  // namespace tarvelo::val
