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
  for (const Row& a : d.rows("ajustes"))
    if (a.get("id") == id && (a.get("tipo") == tipoAjuste::merma || !blanco(a.get("real")))) {
      guardado = &a;
      break;
    }
  if (!guardado) return false;
  for (const char* k : {"producto", "variante", "tipo", "cantidad", "real", "stock_sistema"}) {
    if (!guardado->has(k)) {
      row.erase(k);
      continue;
    }
    const std::string& v = guardado->get(k);
    bool comoTipeado = std::string_view(k) == "cantidad" || std::string_view(k) == "real";
    row.set(k, comoTipeado ? campoAR(v) : v);
  }
  return true;
}

const std::string kNoNumero =
    "\" no es un número. Escribilo con coma para los decimales y, si querés, punto para los "
    "miles (por ejemplo 1.500 o 12,50).";

// The check of one field whose trimmed value is already in the row. The
// message, or "".
std::string chequearCampo(const Data& d, const Table& t, const Field& f, Row& row,
                          std::string_view id) {
  const std::string v = row.get(f.Key);
  const Kind kind = f.Kind;
  if (kind == Kind::num || kind == Kind::money || kind == Kind::pct) {
    if (v.empty()) return "";
    bool kg = kind == Kind::num && campoKg(d, t.Key, f.Key, row);
    NumLeido n = kg ? leerKg(v) : leerNum(v);
    if (!n) return f.Label + ": \"" + v + kNoNumero;
    row.set(f.Key, (kind == Kind::num || f.Key == "saldo_inicial") ? fqty(n.valor) : fstr(n.valor));
    if (n.valor < 0 && !negativoPermitido(d, t.Key, f.Key, row, id))
      return f.Label + " no puede ser negativo.";
    if (n.valor > kMaximo) return f.Label + ": el valor es demasiado grande.";
    return "";
  }
  if (kind == Kind::date) return fechaReal(v) ? "" : "Fecha no válida.";
  if (kind == Kind::dateopt) return v.empty() || fechaReal(v) ? "" : f.Label + ": fecha no válida.";
  if (kind == Kind::sel) {
    if (t.Key == tabla::productos && f.Key == "iva") {
      auto canon = ivaNorm(v);
      if (!canon)
        return "IVA %: \"" + v + "\" no es una alícuota de la lista (21, 10,5, 27 o Exento).";
      row.set(f.Key, *canon);
      return "";
    }
    if (v.empty() || f.Opts.empty()) return "";
    for (const auto& o : f.Opts)
      if (igualPlegado(o, v)) return "";
    return f.Label + ": elegí una opción de la lista.";
  }
  if (kind == Kind::medio) {
    if (v == "Dividido") return "";
    std::string m = findFold(d.config.medios, v);
    if (m.empty()) return "Elegí un medio de pago de la lista.";
    row.set(f.Key, m);
    return "";
  }
  if (kind == Kind::conc) {
    if (v.empty() || d.config.conceptos.empty()) return "";
    std::string c = findFold(d.config.conceptos, v);
    if (c.empty()) return f.Label + ": elegí uno de la lista (se edita en Configuración).";
    row.set(f.Key, c);
    return "";
  }
  if (kind == Kind::cuit) {
    if (v.empty()) return "";
    CuitLeido c = cuitOK(v);
    if (!c) return "El CUIT/CUIL no es válido (revisá los 11 dígitos).";
    row.set(f.Key, c.cuit);
    return "";
  }
  if (kind == Kind::cli) {
    if (v.empty() || val::porNombre(d, "clientes", v)) return "";
    return "El cliente \"" + v + "\" no existe. Cargalo primero en Clientes.";
  }
  if (kind == Kind::prov) {
    if (val::porNombre(d, "proveedores", v)) return "";
    return "El proveedor \"" + v + "\" no existe. Cargalo primero en Proveedores.";
  }
  if (kind == Kind::prod || kind == Kind::prodvar) {
    const Row* p = val::producto(d, v);
    if (!p) return "El producto \"" + v + "\" no existe. Cargalo primero en Productos.";
    if (kind == Kind::prod && (t.Key == tabla::compras || t.Key == tabla::ajustes) &&
        esServicio(*p))
      return "\"" + v + "\" es un servicio: no tiene stock, así que no se puede usar en " +
             minusculas(t.Title) + ".";
    return "";
  }
  if (kind == Kind::prodkg) {
    if (v.empty()) return "";
    const Row* p = val::producto(d, v);
    if (!p)
      return "El producto suelto \"" + v +
             "\" no existe. Cargalo primero en Productos, con 'Se vende por: Kilo'.";
    if (!esKg(p))
      return "\"" + p->get("nombre") +
             "\" no se vende por kilo: en ese producto elegí 'Se vende por: Kilo'.";
    row.set(f.Key, p->get("nombre"));
    return "";
  }
  if (kind == Kind::bolsa) {
    if (val::producto(d, v)) return "";
    return "La bolsa \"" + v + "\" no existe. Cargala primero en Productos.";
  }
  return "";  // text, long, tel, var, pcat, psub, gcat: trimmed only
}

// The first free automatic code, moving cod_sig past it.
void codigoAutomatico(Data& d, Row& row, std::string_view id) {
  Config& c = d.config;
  std::string cand;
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
  auto falla = [&res](std::string m) {
    res.Msg = std::move(m);
    res.Avisos.clear();
    return res;
  };
  const std::string& k = t.Key;
  const std::string fecha(recorta(row.get("fecha")));

  // Texts longer than their field's kind allows never enter the document, and
  // no message below quotes more than that.
  for (const Field& f : t.Fields)
    if (Status e = chequearLargo(f, recorta(row.get(f.Key))); !e.ok()) return falla(e.message());

  // Closed years and dates after today.
  if (esTablaMov(k)) {
    std::string hasta = cerradoHasta(d);
    if (!hasta.empty() && !fecha.empty() && fecha <= hasta)
      return falla("El año " + hasta.substr(0, 4) +
                   " ya está cerrado: no se pueden cargar movimientos con fecha de ese año ni de "
                   "antes. Revisá la fecha.");
  }
  if (k == tabla::compras && fecha > today())
    return falla("La fecha de la compra no puede ser posterior a hoy.");
  if (esTabla(k, {"cobros", "pagos", "gastos", "ajustes"}) && fecha > today())
    return falla("La fecha no puede ser posterior a hoy: cargalo el día que pase.");

  // Product codes are unique across products and variants.
  if (k == tabla::productos) {
    std::string codigo(recorta(row.get("codigo")));
    if (!codigo.empty() && codigoUsado(d, codigo, id))
      return falla("El código \"" + codigo + "\" ya lo usa otro producto.");
  }

  // The product and variant a movement names.
  if (esTabla(k, {"ventas", "compras", "ajustes"}))
    if (std::string m = resolverVariante(d, row); !m.empty()) return falla(m);

  AggDe aggDe(d, agg);
  // Shrinkage adjustments.
  if (k == tabla::ajustes && !conservaMerma(d, row, id)) {
    const Agg* a = recorta(row.get("tipo")) == tipoAjuste::merma ? &aggDe() : nullptr;
    Validacion v = prepararAjuste(d, row, a, val::porId(d, "ajustes", id));
    if (!v.ok()) return falla(v.Msg);
    res.Avisos = std::move(v.Avisos);
  }

  // The declared fields, in order.
  for (const Field& f : t.Fields) {
    if (k == tabla::productos && f.Key == "iva" && !d.config.empresa.esRI()) continue;
    row.set(f.Key, std::string(recorta(row.get(f.Key))));
    if (f.Req && row.get(f.Key).empty()) return falla(f.Label + " es obligatorio.");
    if (std::string m = chequearCampo(d, t, f, row, id); !m.empty()) return falla(m);
  }

  // The table's own rules.
  FilaEnCurso fc{d, t, row, id, keepPrecios, sinBloqueo, aggDe, rol, res.Avisos};
  if (std::string m = reglasDeTabla(fc); !m.empty()) return falla(m);

  // A blank variant is no variant.
  if (row.has("variante") && blanco(row.get("variante"))) row.erase("variante");

  // Automatic product codes; the only change to the document.
  if (k == tabla::productos && blanco(row.get("codigo")) && d.config.cod_modo == "auto")
    codigoAutomatico(d, row, id);
  return res;
}
}  // namespace

Validacion validarFila(Data& d, const Table& t, Row& row, const OpcionesValidar& o) {
  if (o.fechas)
    if (Status e = controlFecha(d, t.Key, row, o.id, o.rol); !e.ok())
      return Validacion{e.message(), {}};
  return validarSinFechas(d, t, row, o.id, o.keepPrecios, o.sinBloqueo, o.agg, o.rol);
}

}  // namespace tarvelo
