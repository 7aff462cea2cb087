// Small sale documents for the receipt and ticket tests: a store whose ventas
// and devoluciones rows are written as the checkout and the exchange write them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/data.h"
#include "store/row.h"

namespace tarvelo::prueba {

// A sale line of the fixture: id, sale number (also its grupo), product and
// amounts in machine form; the rest as the checkout stamps it.
inline Row lineaVenta(std::string id, std::string nro, std::string producto, std::string cantidad,
                      std::string precio, std::string total) {
  return Row{{"id", std::move(id)},
             {"nro", nro},
             {"grupo", nro},
             {"fecha", "2025-03-05"},
             {"cargado_en", "2025-03-05 14:07:09"},
             {"usuario", "caja"},
             {"producto", std::move(producto)},
             {"cantidad", std::move(cantidad)},
             {"precio_unit", std::move(precio)},
             {"total", std::move(total)},
             {"medio", "Efectivo"}};
}

inline Row con(Row r, std::initializer_list<std::pair<std::string_view, std::string>> extra) {
  for (const auto& [k, v] : extra) r.set(k, v);
  return r;
}

// Three lines of sale 000123 (ids 11-13), a lone line 20 of the same number
// without grupo, and a sale by the kilo (id 30, 000124).
inline Data ventasBase() {
  Data d;
  d.Config.negocio = "Kiosco Ñandú";
  d.rowsMut("ventas") = {
      lineaVenta("11", "000123", "Yerba", "2", "1500", "3000"),
      con(lineaVenta("12", "000123", "Azúcar", "1", "900", "810"), {{"descuento", "10"}}),
      lineaVenta("13", "000123", "Café", "1", "2000", "2000"),
      con(lineaVenta("20", "000123", "Suelto", "1", "100", "100"), {{"grupo", ""}}),
      con(lineaVenta("30", "000124", "Queso", "1.25", "8000", "10000"), {{"unidad", "kg"}}),
  };
  return d;
}

}  // namespace tarvelo::prueba
