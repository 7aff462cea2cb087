/*
 * Checks variants from two sides. resolverVariante tries up to three readings of the typed text to
 * find the product, then holds the variant against that product's list; validarVariante tidies a
 * variantes row and then compares it with the rest of the table. Both write to the row as they go,
 * so a refused row may already be partly rewritten.
 */
#include "store/variantes_validar.h"

#include "store/agg.h"
#include "store/folding.h"
#include "store/store.h"
#include "store/validar_util.h"
#include "store/variantes.h"

namespace tarvelo {
namespace {

constexpr std::string_view kPunto = "\xC2\xB7";  // the middle dot "·"

}  // namespace

Status resolverVariante(const Data& d, Row& row) {
  std::string p = val::recortado(row, "producto");
  std::string v = val::recortado(row, "variante");
  const Row* prod = val::producto(d, p);
  if (!prod) {
    // Splitting at the last dot lets a product name contain dots of its own. "Remera · M / Rojo"
    // gives the variant "M / Rojo", unless variante was already filled in, which wins.
    size_t punto = p.rfind(kPunto);
    if (punto != std::string::npos && punto > 0) {
      prod = val::producto(d, p.substr(0, punto));
      if (prod && v.empty()) v = std::string(recorta(p.substr(punto + kPunto.size())));
    }
  }
  if (!prod) {
    // The bar code is tried last, so text that also names a product is taken as the product.
    if (const Row* var = varPorCodigo(d, p)) {
      prod = val::producto(d, var->get("producto"));
      if (prod && v.empty()) v = varLabel(*var);
    }
  }
  // Nothing has been written to the row yet, so producto stays as typed.
  if (!prod) return Status::Ok();
  const std::string& nombre = prod->get("nombre");
  row.set("producto", nombre);
  auto vars = variantesDe(d, nombre);
  if (!vars.empty()) {
    if (v.empty()) {
      std::string ej;
      for (size_t i = 0; i < vars.size() && i < 3; ++i) {
        if (i) ej += ", ";
        ej += varLabel(*vars[i]);
      }
      return Status::Invalid("\"" + nombre + "\" tiene variantes: elegí cuál (por ejemplo, " + ej +
                             ").");
    }
    const Row* var = findVar(d, nombre, v);
    if (!var)
      return Status::Invalid("\"" + nombre + "\" no tiene la variante \"" + v +
                             "\". Cargala primero en Productos → Variantes y fotos.");
    // Storing the variant's own label evens out spellings: "m/rojo" is saved as "M / Rojo".
    row.set("variante", varLabel(*var));
    return Status::Ok();
  }
  if (!v.empty())
    return Status::Invalid("\"" + nombre +
                           "\" no tiene variantes cargadas: dejá la variante vacía.");
  row.erase("variante");
  return Status::Ok();
}

Status validarVariante(const Data& d, Row& row, std::string_view id) {
  const Row* prod = val::producto(d, row.get("producto"));
  if (!prod)
    return Status::Invalid("El producto \"" + row.get("producto") +
                           "\" no existe. Cargalo primero en Productos.");
  const std::string& nombre = prod->get("nombre");
  if (esServicio(*prod))
    return Status::Invalid("\"" + nombre + "\" es un servicio: no lleva variantes.");
  if (esKg(prod))
    return Status::Invalid("\"" + nombre + "\" se vende por kilo: no lleva variantes.");
  row.set("producto", nombre);
  for (const char* k : {"valor1", "valor2"}) {
    std::string limpio = palabras(row.get(k));
    // A slash inside a value would make keys ambiguous: the single value "38/40" and the pair "38"
    // and "40" both normalise to "38/40".
    if (limpio.find('/') != std::string::npos || limpio.find(kPunto) != std::string::npos)
      return Status::Invalid(
          "Los valores de una variante no pueden llevar \"/\" ni \"·\" (se usan para "
          "separar): escribí por ejemplo 38-40 en vez de 38/40.");
    row.set(k, std::move(limpio));
  }
  std::string label = varLabel(row);
  std::string clave = vkey(nombre, label);
  for (const Row& otra : d.rows("variantes")) {
    // Skipping the stored row keeps an edit from clashing with itself; a new row has an empty id
    // and is compared with the whole table.
    if (!id.empty() && otra.get("id") == id) continue;
    if (vkey(otra.get("producto"), varLabel(otra)) == clave)
      return Status::Invalid("\"" + nombre + "\" ya tiene la variante \"" + label + "\".");
  }
  if (const Row* guardada = val::porId(d, "variantes", id)) {
    // Movements name their product by text, so moving the variant would leave them naming one that
    // is gone. Uses are counted under the stored name and label, not the edited ones; a change of
    // letter case alone passes.
    if (!igualPlegado(guardada->get("producto"), nombre) &&
        usosVariante(d, guardada->get("producto"), varLabel(*guardada)) > 0)
      return Status::Invalid(
          "Esta variante ya tiene movimientos: no se puede pasar a otro producto.");
  }
  std::string codigo(recorta(row.get("codigo")));
  if (!codigo.empty() && codigoUsado(d, codigo, id))
    return Status::Invalid("El código \"" + codigo + "\" ya lo usa otro producto o variante.");
  return Status::Ok();
}
}  // namespace tarvelo
