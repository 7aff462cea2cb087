/*
 * Decides whether a row may enter its table and rewrites it in place on the way. After the
 * optional date rules the steps run in a fixed order: text lengths, closed years and future dates,
 * code uniqueness, variant, shrinkage, the declared fields, the table's own rules and the
 * automatic code. The first refusal ends the run. Later steps read what earlier ones wrote into
 * the row, so moving a step changes what the next ones see.
 */
#include "store/validar.h"

#include <fmt/format.h>

#include "store/agg.h"
#include "store/ajustes.h"
#include "store/dias.h"
#include "store/fechas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/iva.h"
#include "store/limites.h"
#include "store/registry.h"
#include "store/reglas.h"
#include "store/store.h"
#include "store/validar_util.h"
#include "store/variantes_validar.h"

namespace tarvelo {
namespace {

constexpr double kMaximo = 1e12;

bool esTabla(std::string_view t, std::initializer_list<std::string_view> ks) {
  for (auto k : ks)
    if (t == k) return true;
  return false;
}

// An edit of a stored shrinkage: the shrinkage data stay as stored.
bool conservaMerma(const Data& d, Row& row, std::string_view id) {
  if (id.empty()) return false;
  const Row* guardado = nullptr;
  // A stored adjustment counts as shrinkage by its tipo or by a real that is not blank, so a row
  // of another tipo with a counted quantity is kept as well.
  for (const Row& a : d.rows("ajustes"))
    if (a.get("id") == id && (a.get("tipo") == tipoAjuste::merma || !blanco(a.get("real")))) {
      guardado = &a;
      break;
    }
  if (!guardado) return false;
  for (const char* k : {"producto", "variante", "tipo", "cantidad", "real", "stock_sistema"}) {
    // A key the stored row lacks is removed, not left as typed, so an edit cannot add shrinkage
    // data that was not there.
    if (!guardado->has(k)) {
      row.erase(k);
      continue;
    }
    const std::string& v = guardado->get(k);
    // The field checks that follow read numbers as people type them, with a decimal comma, so
    // these two go back in that notation; the other values are copied as stored.
    bool comoTipeado = std::string_view(k) == "cantidad" || std::string_view(k) == "real";
    row.set(k, comoTipeado ? campoAR(v) : v);
  }
  return true;
}

const std::string kNoNumero =
    "\" no es un número. Escribilo con coma para los decimales y, si querés, punto para los "
    "miles (por ejemplo 1.500 o 12,50).";

// The check of one field whose trimmed value is already in the row: Ok, or
// the refusal.
Status chequearCampo(const Data& d, const Table& t, const Field& f, Row& row, std::string_view id) {
  const std::string v = row.get(f.Key);
  const Kind kind = f.Kind;
  if (kind == Kind::num || kind == Kind::money || kind == Kind::pct) {
    if (v.empty()) return Status::Ok();
    // Only Kind::num can be a quantity in kilos. The answer depends on other fields of the row,
    // such as unidad or producto, and picks the parser.
    bool kg = kind == Kind::num && campoKg(d, t.Key, f.Key, row);
    NumLeido n = kg ? leerKg(v) : leerNum(v);
    if (!n) return Status::Invalid(f.Label + ": \"" + v + kNoNumero);
    // The rewritten number is set before the range tests, so a row refused for its sign or size
    // already holds it. Among money and pct fields, saldo_inicial alone is written as a quantity.
    row.set(f.Key, (kind == Kind::num || f.Key == "saldo_inicial") ? fqty(n.valor) : fstr(n.valor));
    if (n.valor < 0 && !negativoPermitido(d, t.Key, f.Key, row, id))
      return Status::Invalid(f.Label + " no puede ser negativo.");
    if (n.valor > kMaximo) return Status::Invalid(f.Label + ": el valor es demasiado grande.");
    return Status::Ok();
  }
  if (kind == Kind::date) return fechaReal(v) ? Status::Ok() : Status::Invalid("Fecha no válida.");
  if (kind == Kind::dateopt)
    return v.empty() || fechaReal(v) ? Status::Ok()
                                     : Status::Invalid(f.Label + ": fecha no válida.");
  if (kind == Kind::sel) {
    // Taken before the general option rule, and before its exemption for empty values, so that
    // ivaNorm judges whatever came and its canonical text replaces the typed one.
    if (t.Key == tabla::productos && f.Key == "iva") {
      auto canon = ivaNorm(v);
      if (!canon)
        return Status::Invalid("IVA %: \"" + v +
                               "\" no es una alícuota de la lista (21, 10,5, 27 o Exento).");
      row.set(f.Key, *canon);
      return Status::Ok();
    }
    // A field without options takes any text. A match ignoring case is accepted but leaves the
    // typed spelling in the row, unlike medio and conc below.
    if (v.empty() || f.Opts.empty()) return Status::Ok();
    for (const auto& o : f.Opts)
      if (igualPlegado(o, v)) return Status::Ok();
    return Status::Invalid(f.Label + ": elegí una opción de la lista.");
  }
  if (kind == Kind::medio) {
    // "Dividido" is compared exactly and passes without being one of the configured medios.
    if (v == "Dividido") return Status::Ok();
    std::string m = findFold(d.Config.medios, v);
    if (m.empty()) return Status::Invalid("Elegí un medio de pago de la lista.");
    row.set(f.Key, m);
    return Status::Ok();
  }
  if (kind == Kind::conc) {
    // With no conceptos configured any text passes; medio has no such exemption.
    if (v.empty() || d.Config.conceptos.empty()) return Status::Ok();
    std::string c = findFold(d.Config.conceptos, v);
    if (c.empty())
      return Status::Invalid(f.Label + ": elegí uno de la lista (se edita en Configuración).");
    row.set(f.Key, c);
    return Status::Ok();
  }
  if (kind == Kind::cuit) {
    if (v.empty()) return Status::Ok();
    CuitLeido c = cuitOK(v);
    if (!c) return Status::Invalid("El CUIT/CUIL no es válido (revisá los 11 dígitos).");
    row.set(f.Key, c.cuit);
    return Status::Ok();
  }
  if (kind == Kind::cli) {
    if (v.empty() || val::porNombre(d, "clientes", v)) return Status::Ok();
    return Status::Invalid("El cliente \"" + v + "\" no existe. Cargalo primero en Clientes.");
  }
  // Unlike cli, an empty name gets no exemption here and is looked up like any other.
  if (kind == Kind::prov) {
    if (val::porNombre(d, "proveedores", v)) return Status::Ok();
    return Status::Invalid("El proveedor \"" + v + "\" no existe. Cargalo primero en Proveedores.");
  }
  if (kind == Kind::prod || kind == Kind::prodvar) {
    const Row* p = val::producto(d, v);
    if (!p)
      return Status::Invalid("El producto \"" + v + "\" no existe. Cargalo primero en Productos.");
    // Only compras and ajustes refuse a service; this check lets a sale name one.
    if (kind == Kind::prod && (t.Key == tabla::compras || t.Key == tabla::ajustes) &&
        esServicio(*p))
      return Status::Invalid("\"" + v +
                             "\" es un servicio: no tiene stock, así que no se puede usar en " +
                             minusculas(t.Title) + ".");
    return Status::Ok();
  }
  if (kind == Kind::prodkg) {
    if (v.empty()) return Status::Ok();
    const Row* p = val::producto(d, v);
    if (!p)
      return Status::Invalid(
          "El producto suelto \"" + v +
          "\" no existe. Cargalo primero en Productos, con 'Se vende por: Kilo'.");
    if (!esKg(p))
      return Status::Invalid(
          "\"" + p->get("nombre") +
          "\" no se vende por kilo: en ese producto elegí 'Se vende por: Kilo'.");
    // The product's own spelling replaces the typed one, which the prod branch does not do.
    row.set(f.Key, p->get("nombre"));
    return Status::Ok();
  }
  if (kind == Kind::bolsa) {
    if (val::producto(d, v)) return Status::Ok();
    return Status::Invalid("La bolsa \"" + v + "\" no existe. Cargala primero en Productos.");
  }
  return Status::Ok();  // text, long, tel, var, pcat, psub, gcat: trimmed only
}

// The first free automatic code, moving cod_sig past it.
void codigoAutomatico(Data& d, Row& row, std::string_view id) {
  Config& c = d.Config;
  std::string cand;
  // With prefix "P", cod_sig 7 and P0007 taken, the loop tries P0007, then P0008, and leaves
  // cod_sig at 9. Four digits is a minimum width, so 10000 gives P10000.
  do {
    cand = fmt::format("{}{:04d}", c.cod_pref, c.cod_sig);
    ++c.cod_sig;
  } while (codigoUsado(d, cand, id));
  row.set("codigo", cand);
}

}  // namespace

bool campoKg(const Data& d, std::string_view tabla, std::string_view campo, const Row& row) {
  if (tabla == tabla::productos) {
    if (campo == "contenido_kg") return true;
    // unidad is trimmed here because the question may come before the field loop has reached it.
    if (campo == "stock_inicial" || campo == "stock_minimo")
      return igualPlegado(recorta(row.get("unidad")), "Kilo");
    return false;
  }
  if (esTabla(tabla, {"ventas", "compras", "ajustes"}) && (campo == "cantidad" || campo == "real"))
    return esKg(val::producto(d, row.get("producto")));
  return false;
}
namespace {

Validacion validarSinFechas(Data& d, const Table& t, Row& row, std::string_view id,
                            bool keepPrecios, bool sinBloqueo, const Agg* agg,
                            std::string_view rol) {
  Validacion res;
  // Empties avisos, so warnings gathered by an earlier step do not travel with a later refusal.
  auto falla = [&res](Status no) {
    res.estado = std::move(no);
    res.avisos.clear();
    return res;
  };
  const std::string& k = t.Key;
  const std::string fecha(recorta(row.get("fecha")));

  // Texts longer than their field's kind allows never enter the document, and
  // no message below quotes more than that.
  for (const Field& f : t.Fields)
    if (Status e = chequearLargo(f, recorta(row.get(f.Key))); !e.ok()) return falla(e);

  // Closed years and dates after today.
  if (esTablaMov(k)) {
    std::string hasta = cerradoHasta(d);
    // Dates are compared as text, which needs the year first; the closing date itself counts as
    // closed. An empty fecha skips this test and sorts before today in the next two, so a missing
    // date is left to the field checks.
    if (!hasta.empty() && !fecha.empty() && fecha <= hasta)
      return falla(Status::Invalid(
          "El año " + hasta.substr(0, 4) +
          " ya está cerrado: no se pueden cargar movimientos con fecha de ese año ni de antes. "
          "Revisá la fecha."));
  }
  if (k == tabla::compras && fecha > today())
    return falla(Status::Invalid("La fecha de la compra no puede ser posterior a hoy."));
  // ventas is in neither of these two tests, so a sale dated after today is not refused at this
  // point.
  if (esTabla(k, {"cobros", "pagos", "gastos", "ajustes"}) && fecha > today())
    return falla(
        Status::Invalid("La fecha no puede ser posterior a hoy: cargalo el día que pase."));

  // Product codes are unique across products and variants.
  if (k == tabla::productos) {
    std::string codigo(recorta(row.get("codigo")));
    if (!codigo.empty() && codigoUsado(d, codigo, id))
      return falla(Status::Invalid("El código \"" + codigo + "\" ya lo usa otro producto."));
  }

  // The product and variant a movement names.
  if (esTabla(k, {"ventas", "compras", "ajustes"}))
    if (Status no = resolverVariante(d, row); !no.ok()) return falla(std::move(no));

  // Shared by the shrinkage step and the table's rules, so both work from the same aggregate.
  AggDe aggDe(d, agg);
  // Shrinkage adjustments.
  if (k == tabla::ajustes && !conservaMerma(d, row, id)) {
    // The aggregate is asked for only when the type is merma, which spares the other adjustments
    // its cost. An edit of stored shrinkage skips this whole block.
    const Agg* a = recorta(row.get("tipo")) == tipoAjuste::merma ? &aggDe() : nullptr;
    Validacion v = prepararAjuste(d, row, a, val::porId(d, "ajustes", id));
    if (!v.ok()) return falla(std::move(v.estado));
    res.avisos = std::move(v.avisos);
  }

  // The declared fields, in order.
  for (const Field& f : t.Fields) {
    // When the empresa is not RI, iva is neither trimmed nor checked in this loop and stays as it
    // came.
    if (k == tabla::productos && f.Key == "iva" && !d.Config.empresa.esRI()) continue;
    // Trimming before the required test makes a value of blanks alone count as missing. Fields
    // later in the list are still untrimmed while this one is checked.
    row.set(f.Key, std::string(recorta(row.get(f.Key))));
    if (f.Req && row.get(f.Key).empty())
      return falla(Status::Invalid(f.Label + " es obligatorio."));
    if (Status no = chequearCampo(d, t, f, row, id); !no.ok()) return falla(std::move(no));
  }

  // The table's own rules.
  FilaEnCurso fc{d, t, row, id, keepPrecios, sinBloqueo, aggDe, rol, res.avisos};
  if (Status no = reglasDeTabla(fc); !no.ok()) return falla(std::move(no));

  // A blank variant is no variant.
  if (row.has("variante") && blanco(row.get("variante"))) row.erase("variante");

  // Automatic product codes; the only change to the document.
  if (k == tabla::productos && blanco(row.get("codigo")) && d.Config.cod_modo == "auto")
    codigoAutomatico(d, row, id);
  return res;
}
}  // namespace

Validacion validarFila(Data& d, const Table& t, Row& row, const OpcionesValidar& o) {
  // Turning fechas off skips controlFecha only; the closed-year and future-date tests in
  // validarSinFechas still run.
  if (o.fechas)
    if (Status e = controlFecha(d, t.Key, row, o.id, o.rol); !e.ok()) return Validacion{e, {}};
  return validarSinFechas(d, t, row, o.id, o.keepPrecios, o.sinBloqueo, o.agg, o.rol);
}

}  // namespace tarvelo
