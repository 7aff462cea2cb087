/*
 * Builds the fixed schema of the shop's data: thirteen Table values, each filled by its own
 * builder with the helper F, plus smaller lists of movement tables, name references and select
 * options. tablas() runs the builders once, on first use, and keeps the result in a function-local
 * static; findTable and Table::field search it in order and hand out pointers into it. The lists
 * are function-local statics too, so the references returned stay valid while the program runs.
 * fieldsOf is where the settings come in, and it returns a filtered copy so the shared tables stay
 * untouched.
 */
#include "store/registry.h"

#include "store/store.h"

namespace tarvelo {
namespace {

// Sets all seven members of a Field from positional arguments. Help comes before Opts here, the
// reverse of the struct, because nearly every field has a help text and few have options. The last
// two arguments default to empty, so a field that needs a Def must pass its options first. The
// strings are taken by value and moved in, which lets callers pass literals, shared constants or a
// list such as alicuotas().
Field F(std::string key, std::string label, Kind kind, bool req, std::string help,
        std::vector<std::string> opts = {}, std::string def = {}) {
  Field f;
  f.Key = std::move(key);
  f.Label = std::move(label);
  // The member is called Kind like the enum, so the parameter is lower case to keep the type name
  // usable in this function.
  f.Kind = kind;
  f.Req = req;
  f.Opts = std::move(opts);
  f.Help = std::move(help);
  f.Def = std::move(def);
  return f;
}

// Names for the bool argument of F, so the long field lists can be read without counting
// parameters. kOpt only means that an empty value passes the Req flag; a rule that depends on
// another field, such as a client for a sale on account, is told in the help text and is not held
// in the Field.
constexpr bool kReq = true;
constexpr bool kOpt = false;

// Help texts shared by several movement tables.
const char* const kMotivoFecha =
    "Aparece solo si la fecha es de otro día, y ahí es obligatorio (por ejemplo: \"me olvidé de "
    "cargarla el viernes\"). Queda a la vista en la lista y en el registro de cambios. Solo el "
    "administrador puede cargar plata con fecha de otro día.";
// Used by the Kind::var fields of ventas, compras and ajustes. devoluciones and presupuestos also
// have a variante column, but there it is plain text with its own wording.
const char* const kVariante =
    "Solo para productos con variantes: cuál es (por ejemplo M / Rojo). También podés elegir "
    "producto y variante juntos de la lista (se ven como Remera · M / Rojo) o escanear el código "
    "de la variante. Vacío para productos sin variantes.";

// Gives ventas, compras, cobros, pagos and gastos the same date-reason field, so key, caption and
// help can't drift apart between them. Req stays false because the reason is needed only when the
// date is another day; with true, an ordinary entry of today would need one as well. Each call
// returns a new Field that the table then owns.
Field motivoFecha() {
  return F("motivo_fecha", "Por qué va con otra fecha", Kind::text, kOpt, kMotivoFecha);
}

// Master table of the catalogue, which holds both goods and services. One list serves both, so
// fields that make sense for goods only, such as stock_inicial or vence, are optional and their
// help says that they don't apply to services.
Table productos() {
  Table t;
  t.Key = tabla::productos;
  t.Title = "Productos";
  t.Single = "producto";
  t.Master = true;
  t.Cols = {"codigo", "nombre", "categoria", "subcategoria", "costo"};
  // Names that start with an underscore are not in Fields, so field("_stock") returns nullptr.
  // Code that walks Cols or Tarjeta has to treat them as computed values and can't assume that a
  // Field exists for every entry.
  t.Tarjeta = {"nombre", "_precio", "_stock", "_estado"};
  t.Ayuda =
      "Tu catálogo. Cada producto guarda su costo y su stock. El precio de venta se calcula "
      "solo: costo más el margen, redondeado.";
  // The order here is the order of the form. Each first argument is the key under which rows hold
  // the value, so changing one cuts the field off from rows already stored, while captions and
  // help can be reworded freely. A Def must be one of the options beside it: tipo starts as
  // Producto and unidad as Unidad, whereas iva has none and so starts empty.
  t.Fields = {
      F("codigo", "Código", Kind::text, kOpt, "Opcional."),
      F("nombre", "Producto", Kind::text, kReq,
        "Nombre único. Se puede cambiar cuando quieras: se actualiza solo en todo el historial."),
      F("tipo", "Tipo", Kind::sel, kOpt,
        "Un servicio no tiene stock (nunca se repone ni se ajusta), su costo es opcional y su "
        "precio se puede cambiar al vender aunque la opción general esté apagada.",
        {"Producto", "Servicio"}, "Producto"),
      F("categoria", "Categoría", Kind::pcat, kOpt,
        "Agrupa la lista de precios y te muestra qué categoría deja más. Las categorías se "
        "editan en Configuración."),
      F("subcategoria", "Subcategoría", Kind::psub, kOpt,
        "Opcional: un grupo más chico dentro de la categoría (por ejemplo Frutos secos > "
        "Almendras). Se cargan en Configuración, debajo de cada categoría."),
      F("unidad", "Se vende por", Kind::sel, kOpt,
        "Unidad: se vende de a uno (un paquete, una bolsa cerrada). Kilo: se vende suelto, por "
        "peso (por ejemplo 1,250 kg o 750 g); el precio y el stock son por kilo.",
        {"Unidad", "Kilo"}, "Unidad"),
      F("contenido_kg", "Contenido en kg", Kind::num, kOpt,
        "Solo para bolsas o cajas cerradas que después abrís para vender suelto: los kilos que "
        "trae cada una (15 para una bolsa de 15 kg; 12.5 y 12,5 son los dos doce kilos y "
        "medio)."),
      F("alimenta", "Alimenta al suelto", Kind::prodkg, kOpt,
        "Para una bolsa cerrada que se abre para vender suelto: el producto por kilo al que "
        "alimenta. Al abrir una bolsa se descuenta 1 de este producto y se suman sus kilos a "
        "aquel. Un suelto puede tener varias bolsas de origen."),
      F("atr1", "Variantes: 1er atributo", Kind::text, kOpt,
        "Solo para productos que vienen en variantes: el nombre de lo que cambia (por ejemplo "
        "Talle). Las variantes se cargan con el botón \"Variantes y fotos\" del producto. Vacío "
        "= producto sin variantes."),
      F("atr2", "Variantes: 2do atributo", Kind::text, kOpt,
        "Opcional: una segunda cosa que cambia (por ejemplo Color), así cada variante es una "
        "combinación como Talle M y Color Rojo."),
      F("costo", "Costo ($)", Kind::money, kOpt,
        "Lo que te cuesta una unidad (o un kilo). Los miles van con o sin punto y los centavos "
        "después de una coma (12,50). Obligatorio para productos, opcional para servicios "
        "(vacío = $0). En un producto suelto se recalcula en cada apertura de bolsa, promediando "
        "lo que había en stock con lo que entra."),
      F("iva", "IVA %", Kind::sel, kOpt,
        "La alícuota de IVA del producto (21 % la mayoría, 10,5 % algunos alimentos, 27 % "
        "algunos servicios, o Exento). Si elegís \"La más usada\", sigue la alícuota que "
        "elegiste en Configuración. Sirve para separar el IVA en el Panel, en el informe para "
        "el contador y en el comprobante. El precio de venta no cambia: es el precio final con "
        "IVA. Se ve solo si la empresa es Responsable inscripto.",
        alicuotas()),
      F("margen", "Margen %", Kind::pct, kOpt, "Vacío = usa el margen general de Configuración."),
      F("precio_manual", "Precio manual ($)", Kind::money, kOpt,
        "Opcional. Si lo completás, se usa en vez del calculado."),
      F("stock_inicial", "Stock inicial", Kind::num, kOpt,
        "Las unidades (o kilos) que tenés al empezar. Después de un cierre de año guarda el stock "
        "con el que arrancó el año siguiente. Se bloquea apenas el producto tiene movimientos. "
        "No va en los servicios. En productos con variantes el stock se carga en cada variante."),
      F("stock_minimo", "Stock mínimo", Kind::num, kOpt,
        "Alerta REPONER. Vacío = usa el general. No aplica a los servicios."),
      F("vence", "Fecha de vencimiento", Kind::dateopt, kOpt,
        "Opcional, para productos que vencen: la fecha en que vence el stock que tenés. Inicio "
        "te avisa unos días antes (cuántos, lo elegís en Configuración). Actualizala cuando "
        "entra mercadería nueva. No va en los servicios."),
  };
  return t;
}

// Master table of clients. nombre is its only required field, and it is also what other tables
// store to point at a client, through the pairs listed in referencias().
Table clientes() {
  Table t;
  t.Key = tabla::clientes;
  t.Title = "Clientes";
  t.Single = "cliente";
  t.Master = true;
  t.Cols = {"nombre", "cuit", "telefono", "whatsapp"};
  t.Tarjeta = {"nombre", "_saldo", "_estado", "whatsapp"};
  t.Ayuda =
      "La agenda de tus clientes. Si les vendés en cuenta corriente, acá ves cuánto te deben y "
      "podés mandarles el estado de cuenta.";
  // The fiscal condition has the same key, iva, as the tax rate in productos but a different
  // meaning, which is why fieldsOf checks the table as well as the key. One of its options comes
  // from kResponsableInscripto, so the list follows that constant if its text changes. In
  // saldo_inicial a positive amount is what the client owes and a negative one is credit in the
  // client's favour.
  t.Fields = {
      F("nombre", "Cliente", Kind::text, kReq, "Nombre único."),
      F("razon_social", "Razón social", Kind::text, kOpt,
        "El nombre legal, si es distinto del de fantasía. Sale en los comprobantes."),
      F("tipo", "Tipo de persona", Kind::sel, kOpt,
        "Persona humana es alguien con DNI. Persona jurídica es una empresa, SRL o SA.",
        {"Persona humana", "Persona jurídica"}, "Persona humana"),
      F("cuit", "CUIT / CUIL", Kind::cuit, kOpt, "11 dígitos. Se valida el dígito verificador."),
      F("iva", "Condición IVA", Kind::sel, kOpt,
        "Cómo factura el cliente ante ARCA. Si no sabés, dejá Consumidor final.",
        {"Consumidor final", "Monotributista", std::string(kResponsableInscripto), "Exento"},
        "Consumidor final"),
      F("descuento", "Descuento especial %", Kind::pct, kOpt,
        "Opcional: un descuento fijo para este cliente (por ejemplo 10). La venta lo aplica sola "
        "al precio y te lo muestra antes de cobrar. Vacío = sin descuento."),
      F("saldo_inicial", "Saldo inicial ($)", Kind::money, kOpt,
        "Lo que el cliente ya te debía antes de cargarlo (negativo si tiene plata a favor). "
        "Después de un cierre de año guarda la deuda que pasó de ese año. Se bloquea apenas el "
        "cliente tiene movimientos; desde ahí una deuda se corrige con un cobro."),
      F("email", "Email", Kind::text, kOpt,
        "Para mandarle la lista de precios o el estado de cuenta."),
      F("telefono", "Teléfono", Kind::tel, kOpt, "Teléfono fijo o celular de contacto."),
      F("whatsapp", "WhatsApp", Kind::tel, kOpt,
        "Con código de país, por ejemplo 5491123456789 (54 9 y el número sin 0 ni 15)."),
      F("direccion", "Dirección", Kind::text, kOpt, "Dirección de entrega o facturación."),
      F("notas", "Notas", Kind::longText, kOpt,
        "Anotaciones internas: cómo paga, qué compra siempre, a quién preguntar. No las ve el "
        "cliente."),
  };
  return t;
}

// Master table of suppliers, built like clientes but with the debt the other way round: a positive
// saldo_inicial is what the business owes the supplier, and a negative one is money in the
// business's favour. Code that handles both tables has to keep the two directions apart.
Table proveedores() {
  Table t;
  t.Key = tabla::proveedores;
  t.Title = "Proveedores";
  t.Single = "proveedor";
  t.Master = true;
  t.Cols = {"nombre", "cuit", "rubro", "telefono"};
  t.Tarjeta = {"nombre", "_saldo", "_estado", "telefono"};
  t.Ayuda =
      "A quiénes les comprás. Acá ves cuánto le debés a cada uno por las compras en cuenta "
      "corriente.";
  // plazo is a plain number of days, while condiciones is free text for people to read. Anything
  // that has to count days needs plazo, as the agreed terms can't be calculated from the text.
  t.Fields = {
      F("nombre", "Proveedor", Kind::text, kReq, "Nombre único."),
      F("razon_social", "Razón social", Kind::text, kOpt,
        "El nombre legal de la empresa, si es distinto del comercial."),
      F("cuit", "CUIT / CUIL", Kind::cuit, kOpt,
        "Son 11 dígitos. El sistema verifica que sea un CUIT válido."),
      F("rubro", "Rubro", Kind::text, kOpt,
        "Qué te vende: bebidas, limpieza, packaging. Sirve para encontrarlo rápido."),
      F("contacto", "Persona de contacto", Kind::text, kOpt,
        "El nombre del vendedor o de quien te atiende."),
      F("email", "Email", Kind::text, kOpt, "Para mandarle pedidos."),
      F("telefono", "Teléfono", Kind::tel, kOpt, "Teléfono fijo o celular."),
      F("whatsapp", "WhatsApp", Kind::tel, kOpt,
        "Con código de país, por ejemplo 5491123456789. Se vuelve un enlace para escribirle al "
        "proveedor al toque."),
      F("condiciones", "Condiciones de pago", Kind::text, kOpt,
        "Lo que hayan arreglado, para acordarte (por ejemplo: con cheque, 10% off pagando en "
        "efectivo). Los días para pagar van en Plazo de pago."),
      F("saldo_inicial", "Saldo inicial ($)", Kind::money, kOpt,
        "Lo que ya le debías a este proveedor antes de cargarlo (negativo si tenés plata a "
        "favor). Después de un cierre de año guarda la deuda que pasó de ese año. Se bloquea "
        "apenas el proveedor tiene movimientos; desde ahí una deuda se corrige con un pago."),
      F("plazo", "Plazo de pago (días)", Kind::num, kOpt,
        "Los días que te da el proveedor para pagar una compra en cuenta corriente: elegilos de "
        "la lista o escribilos después de elegir Otro. Si pasan sin pagar, Inicio te avisa. "
        "Contado = sin aviso."),
      F("notas", "Notas", Kind::longText, kOpt,
        "Anotaciones internas: días que reparte, pedido mínimo, descuentos."),
  };
  return t;
}

// Sales, one row per product sold. Tarjeta is left empty, so narrow screens fall back on the first
// three entries of Cols: fecha, producto and variante. Reordering Cols therefore changes the cards
// too.
Table ventas() {
  Table t;
  t.Key = tabla::ventas;
  t.Title = "Ventas";
  t.Single = "venta";
  // precio_unit and total are shown in the list but are not among the Fields below, so a form
  // built from Fields doesn't ask for them. The help explains that price and cost are frozen on
  // the day of the sale.
  t.Cols = {"fecha",     "producto", "variante", "cantidad", "precio_unit",
            "descuento", "total",    "medio",    "cliente"};
  t.Ayuda =
      "Todas las ventas, una por renglón. El precio y el costo quedan congelados el día de la "
      "venta, así el historial no cambia si después actualizás precios.";
  // motivoFecha() sits right after fecha so that the reason appears beside the date it explains.
  // cliente is optional here because a sale paid at once can do without one; only a sale on
  // account needs it, and the Req flag can't express that condition.
  t.Fields = {
      F("fecha", "Fecha", Kind::date, kReq,
        "El día en que se hizo la venta. Define en qué caja y en qué mes entra."),
      motivoFecha(),
      F("producto", "Producto", Kind::prod, kReq,
        "Tiene que estar cargado en Productos. Empezá a escribir y elegí de la lista."),
      F("variante", "Variante", Kind::var, kOpt, kVariante),
      F("cantidad", "Cantidad", Kind::num, kReq,
        "Las unidades vendidas, o los kilos en productos por kilo (1.250 y 1,25 son los dos un "
        "kilo y cuarto, como muestra la balanza). Se descuenta del stock."),
      F("descuento", "Descuento %", Kind::pct, kOpt,
        "Descuento sobre esta venta, en porcentaje. Dejalo vacío si no hiciste."),
      F("medio", "Medio de pago", Kind::medio, kReq,
        "Con qué te pagó. Si elegís cuenta corriente queda como deuda del cliente."),
      F("cliente", "Cliente", Kind::cli, kOpt, "Obligatorio si es cuenta corriente."),
      F("nota", "Nota", Kind::text, kOpt,
        "Aclaración opcional: quién vendió, si es un pedido, lo que necesites."),
  };
  return t;
}

// Purchases of goods. The table refers to two masters, proveedores and productos, so it appears
// under both in referencias().
Table compras() {
  Table t;
  t.Key = tabla::compras;
  t.Title = "Compras";
  t.Single = "compra";
  // nro and total have no Field, so looking them up with field() gives nullptr. costo_unit does
  // have one, unlike precio_unit in ventas, because the cost is typed in by the user.
  t.Cols = {"nro",      "fecha",      "proveedor", "producto", "variante",
            "cantidad", "costo_unit", "total",     "medio"};
  t.Tarjeta = {"producto", "fecha", "proveedor", "total"};
  t.Ayuda =
      "La mercadería que te entró. Cada compra suma al stock y actualiza el costo del producto.";
  // costo_unit is required, which means not empty rather than not zero: the help offers 0 for
  // goods received as a gift. A check that treats 0 as missing would block that case.
  t.Fields = {
      F("fecha", "Fecha", Kind::date, kReq,
        "El día en que llegó la mercadería. No puede ser posterior a hoy; con un día anterior "
        "solo la carga el administrador, diciendo por qué."),
      motivoFecha(),
      F("proveedor", "Proveedor", Kind::prov, kReq,
        "A quién le compraste. Tiene que estar cargado en Proveedores."),
      F("producto", "Producto", Kind::prod, kReq,
        "Qué compraste. La cantidad suma al stock y el costo actualiza el del producto."),
      F("variante", "Variante", Kind::var, kOpt, kVariante),
      F("cantidad", "Cantidad", Kind::num, kReq,
        "Las unidades recibidas, o los kilos en productos por kilo (2.500 y 2,5 son los dos dos "
        "kilos y medio: en kilos el punto es la coma decimal, como en la balanza)."),
      F("costo_unit", "Costo unitario ($)", Kind::money, kReq,
        "Lo que costó UNA unidad, no el total; recalcula el precio de venta. Los miles con o sin "
        "punto y los centavos después de una coma. 0 para mercadería que te regalaron: deja el "
        "costo del producto como estaba. Si el costo nuevo es menos de la mitad o más del doble "
        "del anterior, te lo mostramos antes de guardar."),
      F("medio", "Medio de pago", Kind::medio, kReq,
        "Cómo la pagaste. Si elegís cuenta corriente queda como deuda tuya con el proveedor."),
      F("nota", "Nota", Kind::text, kOpt,
        "Número de remito o factura, aclaraciones, lo que te sirva."),
  };
  return t;
}

// Money received from clients who buy on account. Each row lowers a client's debt, so cliente is
// required here although it is optional in ventas.
Table cobros() {
  Table t;
  t.Key = tabla::cobros;
  t.Title = "Cobros";
  t.Single = "cobro";
  t.Cols = {"fecha", "cliente", "medio", "monto", "nota"};
  t.Tarjeta = {"cliente", "fecha", "monto", "medio"};
  t.Ayuda =
      "La plata que te pagan los clientes que tienen cuenta corriente. Cada cobro les baja la "
      "deuda.";
  // medio has the same kind and flag as in ventas, yet the help rules out paying on account, since
  // that would create debt instead of settling it. Nothing in the Field carries this rule, so code
  // that relies on Kind and Req alone would not notice it.
  t.Fields = {
      F("fecha", "Fecha", Kind::date, kReq, "El día en que el cliente te pagó."),
      motivoFecha(),
      F("cliente", "Cliente", Kind::cli, kReq,
        "Quién te pagó. Se le descuenta de la deuda en cuenta corriente."),
      F("medio", "Medio de pago", Kind::medio, kReq,
        "Cómo te pagó. No puede ser cuenta corriente: eso sería deuda nueva, no un pago."),
      F("monto", "Monto ($)", Kind::money, kReq,
        "Cuánto te pagó. Puede ser una parte de la deuda."),
      F("nota", "Nota", Kind::text, kOpt,
        "Número de transferencia, a cuenta de qué venta, lo que necesites."),
  };
  return t;
}

// Mirror of cobros for the supplier side: the same columns with proveedor in place of cliente. The
// help excludes paying on account here as well, and again the Field itself doesn't record it.
Table pagos() {
  Table t;
  t.Key = tabla::pagos;
  t.Title = "Pagos a proveedores";
  t.Single = "pago";
  t.Cols = {"fecha", "proveedor", "medio", "monto", "nota"};
  t.Tarjeta = {"proveedor", "fecha", "monto", "medio"};
  t.Ayuda = "La plata que le pagás a tus proveedores. Cada pago te baja la deuda con ellos.";
  t.Fields = {
      F("fecha", "Fecha", Kind::date, kReq, "El día en que le pagaste al proveedor."),
      motivoFecha(),
      F("proveedor", "Proveedor", Kind::prov, kReq,
        "A quién le pagaste. Se le descuenta de lo que le debés."),
      F("medio", "Medio de pago", Kind::medio, kReq,
        "Cómo le pagaste. No puede ser cuenta corriente."),
      F("monto", "Monto ($)", Kind::money, kReq,
        "Cuánto le pagaste. Puede ser una parte de la deuda."),
      F("nota", "Nota", Kind::text, kOpt,
        "Número de transferencia o de factura que estás cancelando."),
  };
  return t;
}

// Expenses that are not merchandise. This table names no client, supplier or product, so it is a
// movement table that has no entry in referencias().
Table gastos() {
  Table t;
  t.Key = tabla::gastos;
  t.Title = "Gastos";
  t.Single = "gasto";
  t.Cols = {"fecha", "categoria", "descripcion", "medio", "monto"};
  t.Tarjeta = {"descripcion", "fecha", "monto", "categoria"};
  t.Ayuda =
      "Todo lo que sale y no es mercadería: alquiler, sueldos, luz, fletes. Se descuenta del "
      "resultado del mes en el Panel.";
  // categoria shares its key with the product category but has Kind::gcat instead of Kind::pcat.
  // The two draw on separate lists, so code must choose the list by kind and not by key.
  t.Fields = {
      F("fecha", "Fecha", Kind::date, kReq, "El día en que pagaste el gasto."),
      motivoFecha(),
      F("categoria", "Categoría", Kind::gcat, kReq,
        "En qué se fue la plata, para ver en el Panel adónde va. Las categorías se editan en "
        "Configuración."),
      F("descripcion", "Descripción", Kind::text, kOpt, "En qué lo gastaste, con tus palabras."),
      F("medio", "Medio de pago", Kind::medio, kReq,
        "De dónde salió la plata. Si fue efectivo, se descuenta del arqueo de caja."),
      F("monto", "Monto ($)", Kind::money, kReq, "Cuánto pagaste."),
  };
  return t;
}

// Stock corrections other than sales and purchases. It has no motivo_fecha field, unlike the five
// tables that move money or goods through motivoFecha().
Table ajustes() {
  Table t;
  t.Key = tabla::ajustes;
  t.Title = "Ajustes de stock";
  t.Single = "ajuste";
  t.Cols = {"fecha", "producto", "variante", "tipo", "cantidad", "concepto", "nota"};
  t.Tarjeta = {"producto", "fecha", "tipo", "cantidad"};
  t.Ayuda =
      "Corrige el stock cuando no es una venta ni una compra: roturas, vencimientos, merma, "
      "diferencias de conteo. Cada ajuste lleva un concepto de la lista que lo justifica. Lo que "
      "te trae de vuelta un cliente va con el botón Devolver de la venta.";
  // cantidad can't be required because a Merma leaves it blank: the user enters what is left in
  // real and the quantity is worked out from it. For the other types cantidad is typed as a
  // positive number, and the sign comes from tipo; ajusteSumaStock returns true for "Ajuste:
  // sobra" and false for "Ajuste: falta", so 3 means three in or three out.
  t.Fields = {
      F("fecha", "Fecha", Kind::date, kReq, "El día en que detectaste la diferencia."),
      F("producto", "Producto", Kind::prod, kReq, "Qué producto hay que corregir."),
      F("variante", "Variante", Kind::var, kOpt, kVariante),
      F("tipo", "Tipo de ajuste", Kind::sel, kReq,
        "'Merma' es lo más fácil: pesá o contá lo que quedó y el sistema calcula la diferencia. "
        "'Sobra' suma; Devolución a proveedor, rotura y 'falta' restan la cantidad que "
        "escribas.",
        tiposAjuste()),
      F("cantidad", "Cantidad", Kind::num, kOpt,
        "Unidades o kilos, siempre en positivo: el tipo de ajuste decide si suma o resta. En una "
        "Merma no se escribe: la calcula el sistema."),
      F("real", "Lo que quedó de verdad", Kind::num, kOpt,
        "Solo para una Merma: lo que queda de verdad, pesado o contado (0 si no quedó nada; en "
        "kilos 0.750 y 0,75 son los dos 750 gramos). El sistema descuenta la diferencia del "
        "stock registrado."),
      F("concepto", "Concepto", Kind::conc, kReq,
        "Por qué cambió el stock. Es obligatorio, así después se puede seguir la pista de las "
        "pérdidas. La lista se edita en Configuración."),
      F("nota", "Nota", Kind::text, kOpt, "Aclaración opcional."),
  };
  return t;
}

// Openings of closed bags whose content is then sold loose. One row concerns two products, the bag
// that loses stock and the loose product that gains it.
Table aperturas() {
  Table t;
  t.Key = tabla::aperturas;
  t.Title = "Bolsas abiertas";
  t.Single = "apertura de bolsa";
  // suelto and kg are columns without a Field, so the form asks only for the bag and how many were
  // opened. The help of bolsa explains why that is enough: the bag's own product must have its
  // kilos and the loose product it feeds filled in.
  t.Cols = {"fecha", "bolsa", "cantidad", "suelto", "kg", "nota"};
  t.Tarjeta = {"bolsa", "fecha", "cantidad", "suelto"};
  t.Ayuda =
      "Cada vez que abrís una bolsa (o caja) cerrada para vender suelto: descuenta 1 bolsa, suma "
      "sus kilos al producto suelto y anota quién lo hizo y cuándo. El costo del kilo suelto se "
      "recalcula solo.";
  t.Fields = {
      F("fecha", "Fecha", Kind::date, kReq, "El día en que abriste la bolsa."),
      F("bolsa", "Bolsa que abrís", Kind::bolsa, kReq,
        "La bolsa o caja cerrada que abrís. Tiene que tener completos Contenido en kg y Alimenta "
        "al suelto en Productos."),
      F("cantidad", "Cuántas bolsas", Kind::num, kReq,
        "Normalmente 1. Las bolsas se abren enteras."),
      F("nota", "Nota", Kind::text, kOpt, "Aclaración opcional."),
  };
  return t;
}

// Goods returned by clients. The rows start from a button on the sale, so this table describes and
// shows them instead of driving an entry form of its own.
Table devoluciones() {
  Table t;
  t.Key = tabla::devoluciones;
  t.Title = "Devoluciones";
  t.Single = "devolución";
  t.Cols = {"fecha", "producto", "variante", "cantidad", "monto", "medio", "motivo"};
  t.Tarjeta = {"producto", "fecha", "cantidad", "monto"};
  t.Ayuda =
      "Lo que te devolvieron los clientes. Se carga con el botón Devolver de cada renglón de la "
      "venta: el stock vuelve y la plata sale de la caja del día, o se descuenta de la deuda si "
      "la venta fue en cuenta corriente. Lo que un cliente te trae en un cambio de talle o color "
      "(botón Cambiar) también aparece acá, con el número de la venta del cambio.";
  // Every field is optional, and producto, medio and cliente are Kind::text where ventas uses
  // Kind::prod, Kind::medio and Kind::cli. Code that looks for product or client names by kind
  // would miss this table; referencias() lists its columns by name for that purpose.
  t.Fields = {
      F("fecha", "Fecha", Kind::date, kOpt, "El día en que se hizo la devolución (siempre hoy)."),
      F("producto", "Producto", Kind::text, kOpt, "Qué producto devolvió el cliente."),
      F("variante", "Variante", Kind::text, kOpt,
        "La variante (talle, color...) que devolvió, si el producto tiene variantes."),
      F("cantidad", "Cantidad", Kind::num, kOpt, "Cuántas unidades devolvió."),
      F("monto", "Monto ($)", Kind::money, kOpt,
        "Plata que salió de la caja, o que se descontó de la deuda si era cuenta corriente."),
      F("medio", "Medio de pago", Kind::text, kOpt, "El medio de pago de la venta original."),
      F("motivo", "Motivo", Kind::text, kOpt, "Por qué se devolvió."),
      F("cliente", "Cliente", Kind::text, kOpt, "El cliente de la venta original, si tenía."),
  };
  return t;
}

// Combinations such as size and colour, each with its own code and initial stock. It is neither a
// master nor a movement table: Master stays false and tablasMov() leaves it out, so code that
// handles just those two groups skips it.
Table variantes() {
  Table t;
  t.Key = tabla::variantes;
  t.Title = "Variantes";
  t.Single = "variante";
  t.Cols = {"producto", "valor1", "valor2", "codigo"};
  t.Tarjeta = {"valor1", "valor2", "producto", "_stock"};
  t.Ayuda =
      "Talles, colores, medidas: las combinaciones en que viene cada producto, cada una con su "
      "stock, su código de barras y su foto. Lo más fácil es cargarlas con el botón \"Variantes "
      "y fotos\" del producto, que arma todas las combinaciones de una vez.";
  // The product holds the attribute names in atr1 and atr2, and the rows here hold the values.
  // With atr1 = Talle and atr2 = Color, a variant has valor1 = M and valor2 = Rojo. Only valor1 is
  // required, since a product may vary in one attribute alone.
  t.Fields = {
      F("producto", "Producto", Kind::prodvar, kReq,
        "El producto al que pertenece esta variante. Tiene que estar cargado en Productos."),
      F("valor1", "Valor del 1er atributo", Kind::text, kReq,
        "Por ejemplo, el talle: M. El nombre del atributo (Talle) se pone en el producto."),
      F("valor2", "Valor del 2do atributo", Kind::text, kOpt,
        "Opcional. Por ejemplo, el color: Rojo."),
      F("codigo", "Código de barras", Kind::text, kOpt,
        "Opcional: el código de barras de la variante. Si lo escaneás en la venta rápida, agrega "
        "esa variante directo."),
      F("stock_inicial", "Stock inicial", Kind::num, kOpt,
        "Las unidades de esta variante al empezar. Se bloquea apenas la variante tiene "
        "movimientos; desde ahí se corrige con un ajuste de stock."),
  };
  return t;
}

// Quotes given to clients. They touch neither stock nor cash, so the table is not in tablasMov(),
// but it does store client and product names and so appears in referencias(). With no Tarjeta set,
// cards show nro, fecha and valido_hasta.
Table presupuestos() {
  Table t;
  t.Key = tabla::presupuestos;
  t.Title = "Presupuestos";
  t.Single = "presupuesto";
  t.Cols = {"nro", "fecha", "valido_hasta", "cliente", "total", "estado"};
  t.Ayuda =
      "Los precios que le pasás a un cliente antes de que compre. No tocan el stock ni la caja. "
      "Si el cliente acepta, el presupuesto pasa a venta con un botón y se cobra como siempre.";
  // As in devoluciones, all fields are optional and the names are plain text. Here precio_unit and
  // total do have Fields, unlike in ventas, because the quoted price is kept and charged if the
  // quote becomes a sale while still valid.
  t.Fields = {
      F("fecha", "Fecha", Kind::date, kOpt, "El día en que se armó el presupuesto."),
      F("valido_hasta", "Válido hasta", Kind::date, kOpt,
        "Hasta qué día valen los precios del presupuesto. Después queda Vencido: igual puede "
        "pasar a venta, pero si cambió algún precio el sistema te pregunta cuál cobrar. Los días "
        "que dura se eligen en Configuración."),
      F("cliente", "Cliente", Kind::text, kOpt, "A quién se le pasó el presupuesto."),
      F("producto", "Producto", Kind::text, kOpt, "Qué producto entra en el presupuesto."),
      F("variante", "Variante", Kind::text, kOpt,
        "La variante (talle, color...), si el producto tiene variantes."),
      F("cantidad", "Cantidad", Kind::num, kOpt,
        "Cuántas unidades (o kilos, en los productos que se venden por kilo)."),
      F("precio_unit", "Precio unitario ($)", Kind::money, kOpt,
        "El precio por unidad (o por kilo) que le pasaste al cliente. Mientras el presupuesto "
        "esté vigente, al pasarlo a venta se cobra este precio."),
      F("descuento", "Descuento %", Kind::pct, kOpt,
        "Descuento sobre todo el presupuesto, en porcentaje."),
      F("total", "Total ($)", Kind::money, kOpt, "Cantidad por precio, con el descuento."),
      F("estado", "Estado", Kind::text, kOpt,
        "Pendiente: todavía no contestó. Aceptado: pasó a venta (se ve cuál). Rechazado: el "
        "cliente dijo que no. Vencido: pasó la fecha de Válido hasta sin venta."),
      F("venta", "Nº de venta", Kind::text, kOpt,
        "La venta a la que pasó el presupuesto, si lo aceptaron."),
      F("motivo_rechazo", "Motivo del rechazo", Kind::text, kOpt,
        "Por qué no lo aceptaron, si lo anotaste al rechazarlo."),
  };
  return t;
}

// The empty check must come first, because calling back() on an empty string is undefined
// behaviour. It looks at one byte, which is enough for the ASCII letter a.
bool endsWithA(const std::string& s) { return !s.empty() && s.back() == 'a'; }

}  // namespace

// Builds the caption from the singular noun, with its last letter choosing the form of the
// adjective. "venta" ends in a and gives "Nueva venta"; "producto" doesn't and gives "Nuevo
// producto".
std::string Table::Alta() const {
  // Has to come before the letter test: the singular here is "apertura de bolsa", which also ends
  // in a and would give "Nueva apertura de bolsa".
  if (Key == tabla::aperturas) return "Abrir bolsa";
  // "variante" takes "Nueva" but ends in e, so the letter test alone would miss it.
  if (endsWithA(Single) || Single == "variante") return "Nueva " + Single;
  return "Nuevo " + Single;
}

// Scans Fields from the start and returns the first exact match. The pointer refers to an element
// of this table's own vector, so it lasts as long as the table does: for a table from tablas()
// that is the whole run, while for a local copy it ends with the copy.
const Field* Table::field(std::string_view key) const {
  for (const auto& f : Fields) {
    if (f.Key == key) return &f;
  }
  // Also reached for list columns that are not Fields, such as "_precio" or "total", so callers
  // that pass names from Cols must check for null.
  return nullptr;
}

// Being a function-local static, the list is built on the first call, so productos() can use it
// whatever runs first at start-up. The strings are the option values themselves, including the
// space and the decimal comma in "10,5 %", so code that compares or parses them must expect
// exactly that form.
const std::vector<std::string>& alicuotas() {
  static const std::vector<std::string> v{"21 %", "10,5 %", "27 %", "Exento"};
  return v;
}

// Takes its texts from the tipoAjuste constants, so the options offered and the values tested by
// ajusteSumaStock are spelled the same. Rewording a constant would leave rows stored under the old
// text unrecognised.
const std::vector<std::string>& tiposAjuste() {
  // The explicit std::string conversions are needed because a string_view doesn't turn into a
  // string implicitly.
  static const std::vector<std::string> v{
      std::string(tipoAjuste::merma), std::string(tipoAjuste::devolucionProveedor),
      std::string(tipoAjuste::rotura), std::string(tipoAjuste::sobra),
      std::string(tipoAjuste::falta)};
  return v;
}

// Covers every enumerator and has no default, so a compiler with switch warnings can point out a
// Kind added without a name. The names match the enumerators except for longText, which gives
// "long", a word that C++ reserves.
std::string_view kindName(Kind k) {
  switch (k) {
    case Kind::text:
      return "text";
    case Kind::longText:
      return "long";
    case Kind::sel:
      return "sel";
    case Kind::num:
      return "num";
    case Kind::money:
      return "money";
    case Kind::pct:
      return "pct";
    case Kind::date:
      return "date";
    case Kind::dateopt:
      return "dateopt";
    case Kind::cuit:
      return "cuit";
    case Kind::tel:
      return "tel";
    case Kind::prod:
      return "prod";
    case Kind::prodvar:
      return "prodvar";
    case Kind::prodkg:
      return "prodkg";
    case Kind::bolsa:
      return "bolsa";
    case Kind::var:
      return "var";
    case Kind::cli:
      return "cli";
    case Kind::prov:
      return "prov";
    case Kind::medio:
      return "medio";
    case Kind::gcat:
      return "gcat";
    case Kind::pcat:
      return "pcat";
    case Kind::psub:
      return "psub";
    case Kind::conc:
      return "conc";
  }
  // Reached only if k holds a value outside the enum, for example after a cast; such a value is
  // then treated as plain text.
  return "text";
}

// cuit and tel are left out although they consist mostly of digits: they are identifiers, and
// reading them as numbers would lose a leading zero or a plus sign.
bool kindNumerico(Kind k) { return k == Kind::money || k == Kind::num || k == Kind::pct; }

// C++ guarantees that the static is initialised once even if several threads arrive together, and
// afterwards it is only read. The builders may call alicuotas() and tiposAjuste(), which have
// statics of their own, but must not call tablas() or findTable(): entering this initialisation
// again from within it is undefined behaviour.
const std::vector<Table>& tablas() {
  // A new table needs its builder in this list or findTable won't see it. Its position sets the
  // place in every loop over tables. If it records movements or stores names of master rows, it
  // must be added to tablasMov() or referencias() too, as neither is derived from this list.
  static const std::vector<Table> v{
      productos(), clientes(), proveedores(), ventas(),       compras(),   cobros(),      pagos(),
      gastos(),    ajustes(),  aperturas(),   devoluciones(), variantes(), presupuestos()};
  return v;
}

// Compares exactly, so "Ventas" or an empty key gives nullptr. The vector never changes after it
// is built, so the pointer can be kept.
const Table* findTable(std::string_view key) {
  for (const auto& t : tablas()) {
    if (t.Key == key) return &t;
  }
  return nullptr;
}

// Eight of the thirteen tables: the three masters, variantes and presupuestos are left out. The
// order is not that of tablas(), where aperturas comes before devoluciones, so positions in the
// two lists must not be mixed.
const std::vector<std::string>& tablasMov() {
  // Written as literals and not with the tabla constants, so a changed key has to be changed here
  // as well; the compiler won't notice a mismatch.
  static const std::vector<std::string> v{"ventas", "compras", "cobros",       "pagos",
                                          "gastos", "ajustes", "devoluciones", "aperturas"};
  return v;
}

// An unknown or empty key gives false, just as a master table does, so a false result doesn't
// prove that the table exists.
bool esTablaMov(std::string_view key) {
  for (const auto& k : tablasMov()) {
    if (k == key) return true;
  }
  return false;
}

// Lists where the name of a master row is stored elsewhere, as pairs of table and column. Since
// rows point to a master by name, renaming one means going through these pairs; a column missing
// here would keep the old name.
const std::vector<Referencias>& referencias() {
  // aperturas appears twice under productos because one opening names both the bag and the loose
  // product. suelto is a row column without a Field, and the names in devoluciones and
  // presupuestos are Kind::text, so these pairs could not be collected from the kinds in the
  // registry.
  static const std::vector<Referencias> v{
      {"productos",
       {{"ventas", "producto"},
        {"compras", "producto"},
        {"ajustes", "producto"},
        {"devoluciones", "producto"},
        {"aperturas", "bolsa"},
        {"aperturas", "suelto"},
        {"variantes", "producto"},
        {"presupuestos", "producto"}}},
      {"clientes",
       {{"ventas", "cliente"},
        {"cobros", "cliente"},
        {"devoluciones", "cliente"},
        {"presupuestos", "cliente"}}},
      {"proveedores", {{"compras", "proveedor"}, {"pagos", "proveedor"}}},
  };
  return v;
}

// Looks up one master in the full list above. A known table that is not a master, such as
// "ventas", gives the same empty result as an unknown key.
const std::vector<Referencia>& referencias(std::string_view master) {
  // The function returns a reference, so the empty result needs an object that outlives the call;
  // a local or temporary vector would leave the caller with a dangling reference.
  static const std::vector<Referencia> none;
  // The loop variable must remain a reference. With a copy, r.refs would be destroyed on return
  // while the caller still held a reference to it.
  for (const auto& r : referencias()) {
    if (r.master == master) return r.refs;
  }
  return none;
}

// Returns copies in registry order, so a caller may alter the result without affecting the shared
// schema. Pointers to its elements last only as long as the returned vector. Table::field doesn't
// apply this filter and still finds iva in productos.
std::vector<Field> fieldsOf(const Table& t, const Config& c) {
  std::vector<Field> out;
  // The full field count is an upper limit, as at most one field is dropped, so the vector doesn't
  // reallocate while it is filled.
  out.reserve(t.Fields.size());
  // Needs the complete Config type, which registry.h only declares. The value is read once, so the
  // whole result reflects a single answer.
  const bool ri = c.empresa.esRI();
  for (const auto& f : t.Fields) {
    // Both keys are compared because clientes has an iva field too, and that one must stay. For a
    // business that is not registered, productos returns 16 of its 17 fields, while clientes
    // returns its 12 in either case.
    if (t.Key == tabla::productos && f.Key == "iva" && !ri) continue;
    out.push_back(f);
  }
  return out;
}

}  // namespace tarvelo
