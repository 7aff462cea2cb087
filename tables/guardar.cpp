#include "tables/guardar.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "catalogue/fotos.h"
#include "store/agg.h"
#include "store/bolsas.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/costos.h"
#include "store/descuentos.h"
#include "store/deshacer.h"
#include "store/fechas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/iva.h"
#include "store/limites.h"
#include "store/permisos.h"
#include "store/renames.h"
#include "store/rows.h"
#include "store/users.h"
#include "store/validar.h"
#include "store/variantes.h"
#include "store/variantes_cambios.h"
#include "tables/form.h"
#include "tables/guardar_apoyo.h"

namespace tarvelo {

std::string volverOK(std::string_view v) {
  constexpr std::string_view pre = "/variantes/producto?id=";
  if (v.size() < 23 || !v.starts_with(pre)) return "";
  if (v.find('\r') != std::string_view::npos || v.find('\n') != std::string_view::npos) return "";
  return std::string(v);
}

namespace {

constexpr std::string_view kNoExiste = "Eso ya no existe: puede que otra persona lo haya borrado.";
constexpr std::string_view kOtraPersona =
    "Otra persona cambió esto mientras lo tenías abierto. Recargá para ver lo último.";

bool esTablaPlata(std::string_view t) {
  return t == "ventas" || t == "compras" || t == "cobros" || t == "pagos" || t == "gastos";
}
bool rolLimitado(std::string_view r) {
  return r == rol::vendedor || r == rol::cajero || r == rol::deposito;
}

// The first row of the table with that id; -1 when none. The one rule by
// which an edit finds, checks and replaces its row.
long indicePorId(const Data& d, std::string_view tabla, std::string_view id) {
  const auto& v = d.rows(tabla);
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get("id") == id) return static_cast<long>(i);
  return -1;
}

struct Pasada {
  Store& s;
  Data& d;
  const User& u;
  const Table& t;
  const Campos& form;
  FotoForm foto;
  std::string id;
  std::string lista;  // "/t/" + key
  SalidaGuardar out;

  bool posted(const std::string& k) const { return form.has(k); }

  // The first posted value of every table field the form posted, with the photo.
  std::map<std::string, std::string> valsBorrador() {
    std::map<std::string, std::string> v;
    for (const Field& f : t.Fields)
      if (form.has(f.Key)) v[f.Key] = form.get(f.Key);
    if (!foto.id.empty()) {
      v["_foto"] = foto.id;
      out.fotoTomada = true;
    }
    if (foto.quitar) v["_quitar_foto"] = "1";
    return v;
  }

  SalidaGuardar volverCon(std::string url, std::string err) {
    out.url = std::move(url);
    out.err = std::move(err);
    return std::move(out);
  }

  // A refusal that re-opens the dialog with what was typed (sales and
  // purchases keep no draft).
  SalidaGuardar fallarBorrador(std::string msg) {
    if (t.Key == "ventas" || t.Key == "compras")
      return volverCon(id.empty() ? lista : lista + "?edit=" + escaparQuery(id), std::move(msg));
    BorradorGuardar b;
    b.id = id;
    b.vals = valsBorrador();
    b.err = std::move(msg);
    out.borrador = std::move(b);
    return std::move(out);
  }

  SalidaGuardar confirmar(std::vector<std::string> lineas, std::string tit) {
    BorradorGuardar b;
    b.id = id;
    b.vals = valsBorrador();
    b.conf = std::move(lineas);
    b.tit = std::move(tit);
    out.borrador = std::move(b);
    return std::move(out);
  }
};

std::string fotoCorta(std::string_view id) {
  return id.size() >= 6 ? "foto " + std::string(id.substr(0, 6)) : "";
}

const Row* productoPorNombre(const Data& d, std::string_view nombre) {
  for (const Row& p : d.rows("productos"))
    if (igualFold(p.get("nombre"), nombre)) return &p;
  return nullptr;
}

}  // namespace

SalidaGuardar guardarRegistro(Store& s, const User& u, std::string_view tabla, const Campos& form,
                              const FotoForm& fotoIn) {
  SalidaGuardar out0;
  out0.tabla = std::string(tabla);
  const Table* tp = findTable(tabla);
  if (!tp) {
    out0.url = "/";
    out0.err = "Sección inexistente.";
    return out0;
  }
  const Table& t = *tp;
  const std::string lista = "/t/" + t.Key;
  const std::string id = form.get("id");
  if (t.Key == "presupuestos") {
    out0.url = "/t/presupuestos";
    out0.err = "Los presupuestos se arman con \"＋ Nuevo presupuesto\".";
    return out0;
  }
  if (!can(u.Rol, t.Key, id.empty() ? accion::add : accion::edit)) {
    out0.url = lista;
    out0.err = "No tenés permiso para hacer eso.";
    return out0;
  }
  out0.volver = form.get("volver");

  Row row;
  for (const Field& f : t.Fields) row.set(f.Key, form.get(f.Key));

  EscrituraGuard lock(s.mu);
  Data& d = s.D;
  Pasada p{s, d, u, t, form, fotoIn, id, lista, std::move(out0)};
  if (t.Key != "productos") p.foto = {};
  // A photo this request did not store (a draft's) must still be there.
  if (!p.foto.id.empty() && !p.foto.nueva && !fotoExiste(s, p.foto.id)) p.foto.id.clear();
  const bool editando = !id.empty();
  const std::string& rolU = u.Rol;
  const bool ri = d.config.empresa.IVA == "Responsable inscripto";
  // Whatever a refusal leaves changed in the settings (a subcategory added
  // for the validator, a product code drawn) goes back with this copy.
  const Config configAntes = d.config;
  auto fallar = [&](std::string msg) {
    d.config = configAntes;
    return p.fallarBorrador(std::move(msg));
  };

  // Cost typed without VAT.
  if (t.Key == "productos" && ri && (!editando || !rolLimitado(rolU))) {
    std::string txt(recorta(form.get("costo_sin_iva")));
    if (!txt.empty()) {
      NumLeido n = leerNum(txt);
      if (!n || n.valor < 0)
        return fallar(
            "Costo sin IVA: \"" + citaCorta(txt) +
            "\" no es un número. Escribilo con coma para los decimales (por ejemplo 1.500 "
            "o 12,50). No se guardó nada.");
      row.set("costo", campoAR(fstr(conIVA(d, &row, n.valor))));
    }
  }

  const Agg a = agg(d);

  long idx = -1;
  Row stored;
  if (editando) {
    idx = indicePorId(d, t.Key, id);
    if (idx < 0) return p.volverCon(lista, std::string(kNoExiste));
    stored = d.rows(t.Key)[static_cast<size_t>(idx)];
    if (form.get("_rev") != stored.get("_rev"))
      return p.volverCon(lista + "?edit=" + escaparQuery(id), std::string(kOtraPersona));
    if (rolU == rol::cajero && !puedeTocar(u, t.Key, stored))
      return p.volverCon(lista,
                         "Solo podés corregir tus propios gastos de hoy. Lo demás, pedíselo a un "
                         "administrador o gerente.");
    std::string ini;
    if (t.Key == "clientes" || t.Key == "proveedores") ini = "saldo_inicial";
    if (t.Key == "productos" || t.Key == "variantes") ini = "stock_inicial";
    if (!ini.empty() && inicialBloqueado(d, t.Key, &stored)) row.set(ini, campoAR(stored.get(ini)));
    for (const Row::Cell& c : stored)
      if (c.name().starts_with('_') && c.name() != "_rev" && !c.value.empty())
        row.set(c.name(), c.value);
    for (const Row::Cell& c : stored)
      if (!row.has(c.name()) && !t.field(c.name()) && c.name() != "id" && !c.value.empty())
        row.set(c.name(), c.value);
    for (const Field& f : t.Fields)
      if (!form.has(f.Key)) row.set(f.Key, valorForm(stored.get(f.Key), f));
  }

  if (t.Key == "productos" && rolLimitado(rolU)) {
    row.set("margen", "");
    row.set("precio_manual", "");
    if (editando)
      for (const char* k : {"margen", "precio_manual", "costo"}) row.set(k, campoAR(stored.get(k)));
  }
  if ((t.Key == "clientes" || t.Key == "proveedores") && rolU != rol::admin && rolU != rol::gerente)
    for (const char* k : {"saldo_inicial", "descuento"})
      row.set(k, editando ? campoAR(stored.get(k)) : "");
  if (!editando && esTablaPlata(t.Key) && rolU != rol::admin && recorta(row.get("fecha")).empty())
    row.set("fecha", today());
  if (t.Key == "ventas" && !editando) {
    std::string m = controlDescuento(d, rolU, row.get("cliente"), row.get("descuento"));
    if (!m.empty()) return fallar(std::move(m));
  }

  bool subcatNueva = false;
  if (t.Key == "productos") {
    std::string cat(recorta(row.get("categoria")));
    std::string sub(recorta(row.get("subcategoria")));
    if (!cat.empty() && !sub.empty()) {
      const auto* subs = apoyo::subcatsDe(d.config, cat);
      bool hay = subs && std::any_of(subs->begin(), subs->end(),
                                     [&](const std::string& x) { return igualFold(x, sub); });
      if (!hay) {
        std::string clave = findFold(d.config.cat_prod, cat);
        if (clave.empty()) clave = cat;
        for (const auto& [k, v] : d.config.sub_cat)
          if (igualFold(k, clave)) {
            clave = k;
            break;
          }
        d.config.sub_cat[clave].push_back(sub);
        subcatNueva = true;
      }
    }
  }

  for (const Field& f : t.Fields) {
    const char* master = nullptr;
    if (f.Kind == "cli") master = "clientes";
    if (f.Kind == "prov") master = "proveedores";
    if (f.Kind == "prod" || f.Kind == "prodkg" || f.Kind == "bolsa") master = "productos";
    if (master) row.set(f.Key, canonico(d, master, recorta(row.get(f.Key))));
  }

  Validacion val = validateAgg(d, t, row, id, false, &a, rolU);
  std::string err = val.Msg;
  if (err.empty() && t.Key == "productos" && editando &&
      !igualFold(recorta(stored.get("unidad")), recorta(row.get("unidad")))) {
    const std::string& nombre = stored.get("nombre");
    if (usos(d, "productos", nombre) > 0 || !variantesDe(d, nombre).empty() ||
        num(stored.get("stock_inicial")) != 0)
      err = fmt::format(
          "No se puede cambiar cómo se vende \"{}\": ya tiene stock, movimientos o variantes "
          "cargados, y esas cantidades pasarían de {} a {} (por ejemplo, 39 unidades serían 39 "
          "kg). Si lo necesitás, creá un producto nuevo.",
          nombre, minusculas(unidadTxt(stored.get("unidad"))),
          minusculas(unidadTxt(row.get("unidad"))));
  }
  if (!err.empty()) return fallar(std::move(err));

  // Confirmation round trips.
  if (form.get("confirmo") != "1") {
    auto pedir = [&](std::vector<std::string> lineas, std::string tit) {
      d.config = configAntes;
      return p.confirmar(std::move(lineas), std::move(tit));
    };
    if (t.Key == "productos" && editando) {
      auto l = cambiosGrandesProducto(d, stored, row, !rolLimitado(rolU));
      if (!l.empty()) return pedir(std::move(l), "");
    }
    if (t.Key == "pagos" && !editando) {
      const std::string& prov = row.get("proveedor");
      double deuda = a.ProvDeuda.de(prov) - a.ProvPag.de(prov);
      double monto = num(row.get("monto"));
      if (monto > deuda + 0.01) {
        std::string l = deuda <= 0.01
                            ? fmt::format(
                                  "Le vas a pagar {} a {}, pero no le debés nada: le quedaría "
                                  "saldo a tu favor.",
                                  money(monto), prov)
                            : fmt::format("Le vas a pagar {} a {}, pero le debés {}.", money(monto),
                                          prov, money(std::max(0.0, deuda)));
        return pedir({l}, "Ojo: es más de lo que le debés. ¿Está bien?");
      }
    }
    if (t.Key == "ajustes" && !editando && row.get("tipo") != "Devolución de cliente" &&
        row.get("tipo") != "Ajuste: sobra") {
      const Row* prod = productoPorNombre(d, row.get("producto"));
      if (prod && !esServicio(*prod)) {
        double I = stock(a, *prod);
        std::string label = prod->get("nombre");
        const std::string& var = row.get("variante");
        if (!var.empty())
          if (const Row* v = findVar(d, prod->get("nombre"), var)) {
            I = stockVar(a, *v);
            if (!recorta(var).empty()) label += " · " + var;
          }
        double L = num(row.get("cantidad"));
        bool kg = esKg(prod);
        std::string l;
        if (L > I + 1e-9)
          l = fmt::format(
              "Vas a descontar {} de \"{}\", pero el sistema dice que hay {}: el stock quedaría "
              "en {}.",
              qtyU(L, kg), label, qtyU(std::max(0.0, I), kg), qtyU(I - L, kg));
        else if (I > 0 && L > 0.5 * I + 1e-9)
          l = fmt::format("Vas a descontar {} de \"{}\": es más de la mitad de lo que hay ({}).",
                          qtyU(L, kg), label, qtyU(I, kg));
        if (!l.empty()) return pedir({l}, "Ojo: es mucho para descontar. ¿Está bien?");
      }
    }
    if (t.Key == "cobros" && !editando) {
      const std::string& cli = row.get("cliente");
      double deuda = a.CliDeuda.de(cli) - a.CliCob.de(cli);
      double monto = num(row.get("monto"));
      if (monto > deuda + 0.01) {
        std::string l =
            deuda <= 0.01
                ? fmt::format(
                      "Le vas a cobrar {} a {}, pero no te debe nada: le quedaría saldo a favor.",
                      money(monto), cli)
                : fmt::format("Le vas a cobrar {} a {}, pero te debe {}.", money(monto), cli,
                              money(deuda));
        return pedir({l}, "Ojo: es más de lo que te debe. ¿Está bien?");
      }
    }
  }

  // Applying the change. Everything below is undone if the file write fails;
  // the settings copy is the one taken before this request changed them.
  Deshacer undo(d, configAntes);

  if (t.Key == "clientes" || t.Key == "proveedores") {
    bool reset = !editando || (!inicialBloqueado(d, t.Key, &stored) &&
                               num(stored.get("saldo_inicial")) != num(row.get("saldo_inicial")));
    if (reset) {
      row.erase("_saldo_movs");
      row.erase("_saldo_fecha");
      double K = num(row.get("saldo_inicial"));
      if (K != 0) row.set("_saldo_fecha", today());
      if (K > 0) row.set("_saldo_movs", apoyo::guardarMovs({{today(), K}}));
    }
  }

  if (t.Key == "productos") {
    std::string antes = row.get("_foto");
    if (!p.foto.id.empty()) {
      row.set("_foto", p.foto.id);
      p.out.fotoTomada = true;
    } else if (p.foto.quitar) {
      row.erase("_foto");
    }
    if (editando && row.get("_foto") != antes)
      logCambio(d, u, "Productos", row.get("nombre"), "Foto", fotoCorta(antes),
                fotoCorta(row.get("_foto")));
  }

  if (subcatNueva) d.config.rev++;
  if (t.Key == "productos" || t.Key == "gastos") {
    auto& lst = t.Key == "productos" ? d.config.cat_prod : d.config.cat_gasto;
    const std::string& cat = row.get("categoria");
    if (!cat.empty() && std::none_of(lst.begin(), lst.end(),
                                     [&](const std::string& x) { return igualFold(x, cat); })) {
      lst.push_back(cat);
      d.config.rev++;
    }
  }

  int renombrados = 0;
  std::string extra;
  if (editando) {
    if (t.Master) {
      const std::string& viejo = stored.get("nombre");
      const std::string& nuevo = row.get("nombre");
      if (!igualFold(viejo, nuevo)) {
        for (const auto& ref : referencias(t.Key)) undo.tabla(d, ref.tabla);
        if (t.Key == "productos") undo.tabla(d, "productos");
        renombrados = renombrar(d, t.Key, viejo, nuevo);
      }
      logCambiosFila(d, u, t, stored, row);
    } else if (t.Key == "gastos") {
      logCambiosMov(d, u, t, stored, row);
    } else if (t.Key == "variantes") {
      std::string lv = varLabel(stored), ln = varLabel(row);
      if (lv != ln) {
        for (const auto& tv : tablasVariante()) undo.tabla(d, tv);
        renombrados = renombrarVariante(d, stored.get("producto"), lv, ln);
      }
      logCambiosVariante(d, u, stored, row);
    }
    row.set("id", id);
    row.set("_rev", nextRev(stored.get("_rev")));
    // The index still names the row: renames rewrite rows in place.
    undo.fila(d, t.Key, static_cast<size_t>(idx));
    d.rowsMut(t.Key)[static_cast<size_t>(idx)] = row;
  } else {
    const bool montos = !rolLimitado(rolU);
    if (t.Key == "ventas") {
      row.set("nro", fmt::format("{:06d}", d.config.comp_sig));
      d.config.comp_sig++;
    } else if (t.Key == "compras") {
      row.set("nro", fmt::format("{:06d}", d.config.compra_sig));
      d.config.compra_sig++;
      CostoFijo cf = costoQueFija(d, row);
      if (cf.producto)
        undo.fila(d, "productos", static_cast<size_t>(cf.producto - d.rows("productos").data()));
      extra = actualizarCostoCompra(d, row, montos).msg;
    } else if (t.Key == "aperturas") {
      long i = indiceSuelto(d, row);
      if (i >= 0) undo.fila(d, "productos", static_cast<size_t>(i));
      extra = aplicarApertura(d, row, montos, &a);
    } else if (t.Key == "ajustes" && row.get("tipo") == "Merma (cargo lo que quedó)") {
      extra = fmt::format("Merma de {} en \"{}\" ({}).",
                          qtyU(num(row.get("cantidad")), filaKg(row, kgSet(d))), prodTxt(row),
                          row.get("concepto"));
    }
    if (esTablaMov(t.Key)) stampMov(row, u);
    if ((t.Key == "ventas" || t.Key == "compras") && ri)
      row.set("_iva", fstr(ivaProd(d, productoPorNombre(d, row.get("producto")))));
    undo.largo(d, t.Key);
    addRow(d, t.Key, row);
  }

  if (t.Key == "cobros" || t.Key == "pagos") {
    Agg b = agg(d);
    if (t.Key == "cobros") {
      const std::string& cli = row.get("cliente");
      double B = b.CliDeuda.de(cli) - b.CliCob.de(cli);
      extra = B > 0.01    ? fmt::format("{} te queda debiendo {}.", cli, money(B))
              : B < -0.01 ? fmt::format("{} quedó con {} a favor.", cli, money(-B))
                          : cli + " quedó al día.";
    } else {
      const std::string& prov = row.get("proveedor");
      double B = b.ProvDeuda.de(prov) - b.ProvPag.de(prov);
      extra = B > 0.01    ? fmt::format("Le quedás debiendo {} a {}.", money(B), prov)
              : B < -0.01 ? fmt::format("Te quedó {} a favor con {}.", money(-B), prov)
                          : "Quedaste al día con " + prov + ".";
    }
  }

  logFecha(d, u, t, editando ? &stored : nullptr, row);

  if (Status e = save(s); !e.ok()) {
    undo.restaurar(d);
    p.out.fotoTomada = false;
    return p.volverCon(lista, e.withPrefix("No se pudo guardar el archivo de datos: ").message());
  }

  std::string msg =
      renombrados > 0
          ? fmt::format("Guardado. Se actualizó el nombre en {} movimientos ya cargados.",
                        renombrados)
          : std::string("Guardado.");
  if (!extra.empty()) msg += " " + extra;
  std::string warn;
  for (const auto& w : val.Avisos) warn += (warn.empty() ? "" : " ") + w;
  std::string dest = p.out.volver.empty() ? "" : volverOK(p.out.volver);
  p.out.url = dest.empty() ? lista : dest;
  p.out.ok = std::move(msg);
  p.out.warn = std::move(warn);
  return std::move(p.out);
}

std::string direccionBorrador(const SalidaGuardar& r, std::string_view token) {
  const auto& b = *r.borrador;
  std::string lista = "/t/" + r.tabla;
  std::string tok(token);
  if (b.err.empty()) {
    // A confirmation: products re-open their record, the others a new one.
    if (!b.id.empty()) return lista + "?edit=" + escaparQuery(b.id) + "&conf=" + tok;
    return lista + "?conf=" + tok;
  }
  std::string url = b.id.empty() ? lista + "?conf=" + tok
                                 : lista + "?edit=" + escaparQuery(b.id) + "&conf=" + tok;
  url += "&err=" + escaparQuery(b.err);
  if (!r.volver.empty()) url += "&volver=" + escaparQuery(r.volver);
  return url;
}

}  // namespace tarvelo
