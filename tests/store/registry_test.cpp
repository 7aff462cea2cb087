#include "store/registry.h"

#include <gtest/gtest.h>

#include "store/store.h"

namespace tarvelo {
namespace {

using V = std::vector<std::string>;

std::string keys(const std::vector<Field>& fs) {
  std::string out;
  for (const auto& f : fs) out += f.Key + " ";
  return out;
}

TEST(Registro, TablesInOrderWithTheirShape) {
  struct Esperado {
    const char* key;
    const char* title;
    const char* alta;
    bool master;
    const char* campos;  // field keys in form order
    V cols;
    V tarjeta;
  } esperados[] = {
      {"productos",
       "Productos",
       "Nuevo producto",
       true,
       "codigo nombre tipo categoria subcategoria unidad contenido_kg alimenta atr1 atr2 costo iva "
       "margen precio_manual stock_inicial stock_minimo vence ",
       {"codigo", "nombre", "categoria", "subcategoria", "costo"},
       {"nombre", "_precio", "_stock", "_estado"}},
      {"clientes",
       "Clientes",
       "Nuevo cliente",
       true,
       "nombre razon_social tipo cuit iva descuento saldo_inicial email telefono whatsapp "
       "direccion notas ",
       {"nombre", "cuit", "telefono", "whatsapp"},
       {"nombre", "_saldo", "_estado", "whatsapp"}},
      {"proveedores",
       "Proveedores",
       "Nuevo proveedor",
       true,
       "nombre razon_social cuit rubro contacto email telefono whatsapp condiciones saldo_inicial "
       "plazo notas ",
       {"nombre", "cuit", "rubro", "telefono"},
       {"nombre", "_saldo", "_estado", "telefono"}},
      {"ventas",
       "Ventas",
       "Nueva venta",
       false,
       "fecha motivo_fecha producto variante cantidad descuento medio cliente nota ",
       {"fecha", "producto", "variante", "cantidad", "precio_unit", "descuento", "total", "medio",
        "cliente"},
       {}},
      {"compras",
       "Compras",
       "Nueva compra",
       false,
       "fecha motivo_fecha proveedor producto variante cantidad costo_unit medio nota ",
       {"nro", "fecha", "proveedor", "producto", "variante", "cantidad", "costo_unit", "total",
        "medio"},
       {"producto", "fecha", "proveedor", "total"}},
      {"cobros",
       "Cobros",
       "Nuevo cobro",
       false,
       "fecha motivo_fecha cliente medio monto nota ",
       {"fecha", "cliente", "medio", "monto", "nota"},
       {"cliente", "fecha", "monto", "medio"}},
      {"pagos",
       "Pagos a proveedores",
       "Nuevo pago",
       false,
       "fecha motivo_fecha proveedor medio monto nota ",
       {"fecha", "proveedor", "medio", "monto", "nota"},
       {"proveedor", "fecha", "monto", "medio"}},
      {"gastos",
       "Gastos",
       "Nuevo gasto",
       false,
       "fecha motivo_fecha categoria descripcion medio monto ",
       {"fecha", "categoria", "descripcion", "medio", "monto"},
       {"descripcion", "fecha", "monto", "categoria"}},
      {"ajustes",
       "Ajustes de stock",
       "Nuevo ajuste",
       false,
       "fecha producto variante tipo cantidad real concepto nota ",
       {"fecha", "producto", "variante", "tipo", "cantidad", "concepto", "nota"},
       {"producto", "fecha", "tipo", "cantidad"}},
      {"aperturas",
       "Bolsas abiertas",
       "Abrir bolsa",
       false,
       "fecha bolsa cantidad nota ",
       {"fecha", "bolsa", "cantidad", "suelto", "kg", "nota"},
       {"bolsa", "fecha", "cantidad", "suelto"}},
      {"devoluciones",
       "Devoluciones",
       "Nuevo devolución",
       false,
       "fecha producto variante cantidad monto medio motivo cliente ",
       {"fecha", "producto", "variante", "cantidad", "monto", "medio", "motivo"},
       {"producto", "fecha", "cantidad", "monto"}},
      {"variantes",
       "Variantes",
       "Nueva variante",
       false,
       "producto valor1 valor2 codigo stock_inicial ",
       {"producto", "valor1", "valor2", "codigo"},
       {"valor1", "valor2", "producto", "_stock"}},
      {"presupuestos",
       "Presupuestos",
       "Nuevo presupuesto",
       false,
       "fecha valido_hasta cliente producto variante cantidad precio_unit descuento total estado "
       "venta motivo_rechazo ",
       {"nro", "fecha", "valido_hasta", "cliente", "total", "estado"},
       {}},
  };
  const auto& ts = tablas();
  ASSERT_EQ(ts.size(), std::size(esperados));
  for (size_t i = 0; i < ts.size(); ++i) {
    const Table& t = ts[i];
    const Esperado& e = esperados[i];
    EXPECT_EQ(t.Key, e.key);
    EXPECT_EQ(t.Title, e.title) << e.key;
    EXPECT_EQ(t.Alta(), e.alta) << e.key;
    EXPECT_EQ(t.Master, e.master) << e.key;
    EXPECT_EQ(keys(t.Fields), e.campos) << e.key;
    EXPECT_EQ(t.Cols, e.cols) << e.key;
    EXPECT_EQ(t.Tarjeta, e.tarjeta) << e.key;
    EXPECT_FALSE(t.Ayuda.empty()) << e.key;
    for (const auto& f : t.Fields) {
      EXPECT_FALSE(f.Label.empty()) << e.key << "." << f.Key;
      EXPECT_FALSE(f.Help.empty()) << e.key << "." << f.Key;
      EXPECT_EQ(f.Kind == Kind::sel, !f.Opts.empty()) << e.key << "." << f.Key;
    }
  }
}

TEST(Registro, FieldDetails) {
  struct Esperado {
    const char* table;
    const char* field;
    const char* label;
    const char* kind;
    bool req;
    V opts;
    const char* def;
  } esperados[] = {
      {"productos", "nombre", "Producto", "text", true, {}, ""},
      {"productos", "tipo", "Tipo", "sel", false, {"Producto", "Servicio"}, "Producto"},
      {"productos", "unidad", "Se vende por", "sel", false, {"Unidad", "Kilo"}, "Unidad"},
      {"productos", "iva", "IVA %", "sel", false, {"21 %", "10,5 %", "27 %", "Exento"}, ""},
      {"productos", "alimenta", "Alimenta al suelto", "prodkg", false, {}, ""},
      {"productos", "costo", "Costo ($)", "money", false, {}, ""},
      {"productos", "vence", "Fecha de vencimiento", "dateopt", false, {}, ""},
      {"clientes",
       "tipo",
       "Tipo de persona",
       "sel",
       false,
       {"Persona humana", "Persona jurídica"},
       "Persona humana"},
      {"clientes",
       "iva",
       "Condición IVA",
       "sel",
       false,
       {"Consumidor final", "Monotributista", "Responsable inscripto", "Exento"},
       "Consumidor final"},
      {"clientes", "cuit", "CUIT / CUIL", "cuit", false, {}, ""},
      {"clientes", "notas", "Notas", "long", false, {}, ""},
      {"proveedores", "plazo", "Plazo de pago (días)", "num", false, {}, ""},
      {"ventas", "fecha", "Fecha", "date", true, {}, ""},
      {"ventas", "medio", "Medio de pago", "medio", true, {}, ""},
      {"ventas", "cliente", "Cliente", "cli", false, {}, ""},
      {"ventas", "variante", "Variante", "var", false, {}, ""},
      {"compras", "costo_unit", "Costo unitario ($)", "money", true, {}, ""},
      {"compras", "proveedor", "Proveedor", "prov", true, {}, ""},
      {"gastos", "categoria", "Categoría", "gcat", true, {}, ""},
      {"ajustes",
       "tipo",
       "Tipo de ajuste",
       "sel",
       true,
       {"Merma (cargo lo que quedó)", "Devolución a proveedor", "Rotura o vencimiento",
        "Ajuste: sobra", "Ajuste: falta"},
       ""},
      {"ajustes", "concepto", "Concepto", "conc", true, {}, ""},
      {"ajustes", "real", "Lo que quedó de verdad", "num", false, {}, ""},
      {"aperturas", "bolsa", "Bolsa que abrís", "bolsa", true, {}, ""},
      {"devoluciones", "fecha", "Fecha", "date", false, {}, ""},
      {"devoluciones", "medio", "Medio de pago", "text", false, {}, ""},
      {"variantes", "producto", "Producto", "prodvar", true, {}, ""},
      {"variantes", "valor1", "Valor del 1er atributo", "text", true, {}, ""},
      {"presupuestos", "venta", "Nº de venta", "text", false, {}, ""},
      {"presupuestos", "valido_hasta", "Válido hasta", "date", false, {}, ""},
  };
  for (const auto& e : esperados) {
    const Table* t = findTable(e.table);
    ASSERT_NE(t, nullptr) << e.table;
    const Field* f = t->field(e.field);
    ASSERT_NE(f, nullptr) << e.table << "." << e.field;
    EXPECT_EQ(f->Label, e.label) << e.table << "." << e.field;
    EXPECT_EQ(kindName(f->Kind), e.kind) << e.table << "." << e.field;
    EXPECT_EQ(f->Req, e.req) << e.table << "." << e.field;
    EXPECT_EQ(f->Opts, e.opts) << e.table << "." << e.field;
    EXPECT_EQ(f->Def, e.def) << e.table << "." << e.field;
  }
  EXPECT_EQ(findTable("productos")->field("margen")->Help,
            "Vacío = usa el margen general de Configuración.");
}

TEST(Registro, LookupIsExact) {
  EXPECT_EQ(findTable("Productos"), nullptr);
  EXPECT_EQ(findTable("productos"), &tablas().front());
  EXPECT_EQ(findTable("presupuestos"), &tablas().back());
  EXPECT_EQ(findTable(""), nullptr);
  EXPECT_EQ(findTable("productos "), nullptr);
}

TEST(Registro, MovementTablesAndReferences) {
  EXPECT_EQ(tablasMov(), (V{"ventas", "compras", "cobros", "pagos", "gastos", "ajustes",
                            "devoluciones", "aperturas"}));
  auto pares = [](std::string_view m) {
    std::string out;
    for (const auto& r : referencias(m)) out += r.tabla + "." + r.campo + " ";
    return out;
  };
  EXPECT_EQ(pares("productos"),
            "ventas.producto compras.producto ajustes.producto devoluciones.producto "
            "aperturas.bolsa aperturas.suelto variantes.producto presupuestos.producto ");
  EXPECT_EQ(pares("clientes"),
            "ventas.cliente cobros.cliente devoluciones.cliente "
            "presupuestos.cliente ");
  EXPECT_EQ(pares("proveedores"), "compras.proveedor pagos.proveedor ");
  for (const char* t : {"variantes", "ventas", "presupuestos", "Productos"}) {
    EXPECT_TRUE(referencias(t).empty()) << t;
  }
  ASSERT_EQ(referencias().size(), 3u);
  EXPECT_EQ(referencias()[0].master, "productos");
}

TEST(Registro, FieldsOfHidesProductVatUnlessRegistered) {
  Store s;
  s.D.config.empresa.IVA = "Monotributista";
  marcarIVA(s);
  const Table& p = *findTable("productos");
  auto sin = fieldsOf(p);
  EXPECT_EQ(sin.size(), p.Fields.size() - 1);
  EXPECT_EQ(keys(sin).find(" iva "), std::string::npos);
  // Only productos loses its iva: the customer's condition stays.
  EXPECT_EQ(fieldsOf(*findTable("clientes")).size(), findTable("clientes")->Fields.size());

  s.D.config.empresa.IVA = "Responsable inscripto";
  marcarIVA(s);
  EXPECT_EQ(keys(fieldsOf(p)), keys(p.Fields));
  s.D.config.empresa.IVA = "";
  marcarIVA(s);
}

}  // namespace
}  // namespace tarvelo
