// The table registry: the fixed schema of the data document.
//
// tablas() is the ordered list of the 13 tables that Data::tables holds, each
// with its columns and the hints the generic pages need. It is built once, on
// first use, and never changes afterwards, so it is read without any lock.
// Every loop over all tables visits them in tablas() order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

struct Config;  // store/data.h

// Table keys as stored: keys of Data::tables, /t/ paths and permissions.
namespace tabla {
inline constexpr std::string_view productos = "productos";
inline constexpr std::string_view clientes = "clientes";
inline constexpr std::string_view proveedores = "proveedores";
inline constexpr std::string_view ventas = "ventas";
inline constexpr std::string_view compras = "compras";
inline constexpr std::string_view cobros = "cobros";
inline constexpr std::string_view pagos = "pagos";
inline constexpr std::string_view gastos = "gastos";
inline constexpr std::string_view ajustes = "ajustes";
inline constexpr std::string_view devoluciones = "devoluciones";
inline constexpr std::string_view aperturas = "aperturas";
inline constexpr std::string_view presupuestos = "presupuestos";
inline constexpr std::string_view variantes = "variantes";
}  // namespace tabla

// How a field is typed, checked and shown. kindName gives the text the pages
// see (data-kind) and the change log's kinds use.
enum class Kind {
  text,      // one line
  longText,  // several lines ("long")
  sel,       // one of Opts
  num,
  money,
  pct,
  date,
  dateopt,  // a date or empty
  cuit,
  tel,
  prod,     // a product by name
  prodvar,  // a product without variants chosen beside its variant
  prodkg,   // a product sold by weight
  bolsa,    // a product that feeds a loose one
  var,      // a variant label
  cli,
  prov,
  medio,  // a payment method
  gcat,   // an expense category
  pcat,   // a product category
  psub,   // a product subcategory
  conc,   // a concept of a payment or collection
};
std::string_view kindName(Kind k);
// money, num and pct: the value is a number.
bool kindNumerico(Kind k);

// One column of a table.
struct Field {
  std::string Key;    // column key inside each row
  std::string Label;  // caption in forms, lists, exports, messages and the change log
  tarvelo::Kind Kind = tarvelo::Kind::text;
  bool Req = false;               // the value may not be empty
  std::vector<std::string> Opts;  // allowed values of a sel field, in display order
  std::string Help;               // hint beside the field
  std::string Def;                // sel: value a new record starts with
};

// One table of the document.
struct Table {
  std::string Key;                   // key in Data::tables, in /t/ paths and in permissions
  std::string Title;                 // plural title
  std::string Single;                // singular noun, lower case
  std::string Ayuda;                 // help paragraph beside the list title
  std::vector<Field> Fields;         // typed columns, in form order
  std::vector<std::string> Cols;     // list columns shown by default (may be computed values)
  bool Master = false;               // productos, clientes, proveedores
  std::vector<std::string> Tarjeta;  // card columns on narrow screens; empty = first three Cols

  // Caption of the add button ("Nuevo producto", "Nueva venta", "Abrir bolsa").
  std::string Alta() const;
  // The field with this key, or nullptr.
  const Field* field(std::string_view key) const;
};

// The 13 tables, in order: productos first, presupuestos last.
const std::vector<Table>& tablas();
// The table whose Key equals key exactly, or nullptr.
const Table* findTable(std::string_view key);

// Movement tables, in order: ventas compras cobros pagos gastos ajustes devoluciones aperturas.
const std::vector<std::string>& tablasMov();
bool esTablaMov(std::string_view key);

// A field of a table that names a master row by its nombre.
struct Referencia {
  std::string tabla;
  std::string campo;
};
struct Referencias {
  std::string master;  // productos, clientes or proveedores
  std::vector<Referencia> refs;
};
// For each master table, in the order productos, clientes, proveedores.
const std::vector<Referencias>& referencias();
// The references to one master table; empty for any other key.
const std::vector<Referencia>& referencias(std::string_view master);

// VAT rates offered for productos.iva: "21 %", "10,5 %", "27 %", "Exento".
const std::vector<std::string>& alicuotas();
// Stock adjustment types of ajustes.tipo; the first is the default of a new one.
const std::vector<std::string>& tiposAjuste();

// The adjustment types as stored. The form offers those of tiposAjuste();
// devolucionCliente is not offered but counts wherever a row holds it.
namespace tipoAjuste {
inline constexpr std::string_view merma = "Merma (cargo lo que quedó)";
inline constexpr std::string_view devolucionProveedor = "Devolución a proveedor";
inline constexpr std::string_view rotura = "Rotura o vencimiento";
inline constexpr std::string_view sobra = "Ajuste: sobra";
inline constexpr std::string_view falta = "Ajuste: falta";
inline constexpr std::string_view devolucionCliente = "Devolución de cliente";
}  // namespace tipoAjuste

// The adjustment puts goods into stock instead of taking them out.
inline bool ajusteSumaStock(std::string_view tipo) {
  return tipo == tipoAjuste::devolucionCliente || tipo == tipoAjuste::sobra;
}

// The fields a form, an import or an export uses, in registry order: all of
// them, except productos.iva unless the business of the settings c is
// registered for VAT (Empresa::esRI).
std::vector<Field> fieldsOf(const Table& t, const Config& c);

}  // namespace tarvelo
