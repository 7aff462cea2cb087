/*
 * Supplies the built-in lists and default settings of a new document, and finds a table's rows by
 * key. Each list is built once, on first use, and shared by reference, while defaultConfig copies
 * them so that a document can change its own. Reads look in the borrowed tables before the
 * document's own; writes go to the document's own tables alone.
 */
#include "store/data.h"

namespace tarvelo {

const std::vector<std::string>& mediosBase() {
  static const std::vector<std::string> v{
      "Efectivo",           "Transferencia",    "Mercado Pago", "Tarjeta de débito",
      "Tarjeta de crédito", "Cuenta corriente", "Otro"};
  return v;
}

const std::vector<std::string>& catGastoBase() {
  static const std::vector<std::string> v{"Alquiler",
                                          "Sueldos y honorarios",
                                          "Servicios (luz, gas, agua)",
                                          "Internet y teléfono",
                                          "Impuestos y monotributo",
                                          "Publicidad y redes",
                                          "Transporte y fletes",
                                          "Packaging y insumos",
                                          "Mantenimiento",
                                          "Otros gastos"};
  return v;
}

const std::vector<std::string>& catProdBase() {
  static const std::vector<std::string> v{"Frutos secos", "Aceites", "Almacén",  "Cereales",
                                          "Snacks",       "Bebidas", "Limpieza", "Otros"};
  return v;
}

const std::vector<std::string>& conceptosBase() {
  static const std::vector<std::string> v{
      "Pérdida al fraccionar", "Humedad o secado",      "Producto vencido o en mal estado",
      "Rotura de envase",      "Error de pesaje",       "Faltante sin explicación",
      "Sobrante en el conteo", "Devolución a proveedor"};
  return v;
}

const std::vector<std::string>& conceptosViejos() {
  // Takes the first six entries by position, so inserting or reordering among them in
  // conceptosBase changes this list too.
  static const std::vector<std::string> v(conceptosBase().begin(), conceptosBase().begin() + 6);
  return v;
}

Config defaultConfig() {
  Config c;
  c.medios = mediosBase();
  c.cat_gasto = catGastoBase();
  c.cat_prod = catProdBase();
  c.conceptos = conceptosBase();
  return c;
}

const std::vector<Row>& Data::rows(std::string_view table) const {
  // One shared empty list lets an absent table be returned by reference without adding it to a
  // const document.
  static const std::vector<Row> none;
  if (!Prestadas.empty()) {
    auto p = Prestadas.find(table);
    if (p != Prestadas.end()) return *p->second;
  }
  auto it = Tables.find(table);
  return it == Tables.end() ? none : it->second;
}

std::vector<Row>& Data::rowsMut(std::string_view table) {
  auto it = Tables.find(table);
  // Adding a table leaves references to the other tables' lists valid, as std::map does not move
  // its elements. Appending rows to a list can still invalidate pointers to its rows.
  if (it == Tables.end()) it = Tables.emplace(std::string(table), std::vector<Row>{}).first;
  return it->second;
}

}  // namespace tarvelo
