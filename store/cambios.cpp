/*
 * Writes audit entries into the document and later turns them into rows for display. Every logging
 * path goes through append, which drops unchanged values and numbers the entry; the log is then
 * trimmed unless a batch is open on the thread. Entries keep the table title and the field label
 * as text, not keys, so kindCambio has to find the field again from those two strings before
 * valorCambio can format a value.
 */
#include "store/cambios.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "store/busca.h"
#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/variantes.h"

namespace tarvelo {
namespace {

// Open LoteCambios of this thread; the write lock keeps writers on one thread.
thread_local int lotesAbiertos = 0;

// Does not trim the log: callers do it once they are done, so a row with several changed fields
// moves the log at most once.
void append(Data& d, const User& u, std::string_view tabla, std::string_view registro,
            std::string_view campo, std::string_view antes, std::string_view despues) {
  if (antes == despues) return;
  ++d.Seq;
  Cambio c;
  c.ID = std::to_string(d.Seq);
  c.Cuando = momentoAhora();
  c.Usuario = u.Usuario;
  c.Tabla = tabla;
  c.Registro = registro;
  c.Campo = campo;
  c.Antes = antes;
  c.Despues = despues;
  d.Cambios.push_back(std::move(c));
}

// "venta" -> "Venta"; the nouns of the registry begin with an ASCII letter.
std::string capital(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
  return s;
}

// substr cuts the length to what s has, so an s shorter than p just compares unequal.
bool empiezaCon(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

void recortarCambios(Data& d) {
  auto& v = d.Cambios;
  // This return also keeps the unsigned subtraction below from wrapping on a short log.
  if (v.size() <= kMaxCambios) return;
  // With 5003 entries the first 3 go and the others keep their order.
  v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() - kMaxCambios));
}

LoteCambios::LoteCambios(Data& d) : d_(d) { ++lotesAbiertos; }

LoteCambios::~LoteCambios() {
  // An inner batch only lowers the count; the trim waits for the outermost one.
  if (--lotesAbiertos == 0) recortarCambios(d_);
}

void logCambio(Data& d, const User& u, std::string_view tabla, std::string_view registro,
               std::string_view campo, std::string_view antes, std::string_view despues) {
  append(d, u, tabla, registro, campo, antes, despues);
  if (lotesAbiertos == 0) recortarCambios(d);
}

void logCambiosFila(Data& d, const User& u, const Table& t, const Row& antes, const Row& despues) {
  const std::string& registro = despues.get("nombre");
  for (const Field& f : t.Fields) {
    const std::string& a = antes.get(f.Key);
    const std::string& b = despues.get(f.Key);
    if (a != b) append(d, u, t.Title, registro, f.Label, a, b);
  }
  if (lotesAbiertos == 0) recortarCambios(d);
}

void logCambiosMov(Data& d, const User& u, const Table& t, const Row& antes, const Row& despues) {
  // The outer trim removes the joining space when either part is empty.
  std::string cab(recorta(antes.get("categoria") + " " + antes.get("descripcion")));
  // Built from the old row, so the entry names the expense as it was before the correction.
  std::string registro = cab + " · del " + dmy(antes.get("fecha"));
  for (const Field& f : t.Fields) {
    if (f.Key == "motivo_fecha") continue;
    std::string a(recorta(antes.get(f.Key)));
    std::string b(recorta(despues.get(f.Key)));
    // Amounts are compared as numbers: 100 to 100.004 is no change, 100 to 100.01 is one. Other
    // kinds compare as text.
    bool cambio = kindNumerico(f.Kind) ? std::fabs(num(a) - num(b)) >= 0.005 : a != b;
    if (cambio) append(d, u, t.Title, registro, f.Label, a, b);
  }
  if (lotesAbiertos == 0) recortarCambios(d);
}

// Looks for sibling lines only for a sale that has a number. In other cases the list stays empty,
// and the overload below does not read it.
void logAnula(Data& d, const User& u, std::string_view tabla, const Row& row,
              std::string_view motivo, double monto) {
  std::vector<const Row*> mismoNro;
  if (tabla == tabla::ventas && !row.get("nro").empty())
    for (const Row& r : d.rows(tabla::ventas))
      if (r.get("nro") == row.get("nro")) mismoNro.push_back(&r);
  logAnula(d, u, tabla, row, motivo, monto, mismoNro);
}

void logAnula(Data& d, const User& u, std::string_view tabla, const Row& row,
              std::string_view motivo, double monto, const std::vector<const Row*>& mismoNro) {
  // A key with no registered table stands in for both the title and the noun.
  const Table* t = findTable(tabla);
  std::string titulo = t ? t->Title : std::string(tabla);
  std::string single = t ? t->Single : std::string(tabla);
  std::vector<std::string> parts;
  const std::string& nro = row.get("nro");
  if (!nro.empty()) parts.push_back(capital(single) + " " + nro);
  if (tabla == tabla::ventas && !nro.empty()) {
    std::vector<std::string> items;
    for (const Row* r : mismoNro) {
      std::string it = prodTxt(*r);
      // Lines whose names igualPlegado takes as equal are listed once, in the first spelling met.
      bool visto = std::any_of(items.begin(), items.end(),
                               [&](const std::string& x) { return igualPlegado(x, it); });
      if (!visto) items.push_back(std::move(it));
    }
    if (!items.empty()) parts.push_back(juntar(items, ", "));
    std::string cli(recorta(row.get("cliente")));
    if (!cli.empty()) parts.push_back(std::move(cli));
  }
  // A purchase names its product and people even when it has a number; other movements get here
  // only when nothing has named them yet.
  if (tabla == tabla::compras || parts.empty()) {
    for (std::string s : {prodTxt(row), row.get("cliente"), row.get("proveedor")}) {
      s = std::string(recorta(s));
      if (!s.empty()) parts.push_back(std::move(s));
    }
  }
  parts.push_back(money(monto));
  // The date goes in as the old value and the reason as the new one. The two texts differ from
  // their first letter, so append never drops a voiding as unchanged.
  logCambio(d, u, titulo, juntar(parts, " · "), "Anulación", "del " + dmy(row.get("fecha")),
            "anulado: " + std::string(motivo));
}

std::string kindCambio(std::string_view titulo, std::string_view campo) {
  // Settings are recognised by how their text begins, since some of these labels continue with a
  // varying ending. They return here without reaching the registry.
  if (titulo == "Configuración") {
    for (std::string_view p : {"Margen por defecto", "Redondeo de precios",
                               "Stock mínimo por defecto", "Aviso de ", "Descuento máximo de "})
      if (empiezaCon(campo, p)) return "num";
    return "";
  }
  for (const Table& t : tablas()) {
    if (t.Title != titulo) continue;
    for (const Field& f : t.Fields) {
      // Also accepts the label followed by a bracketed note: for a label "Precio", "Precio (x)"
      // matches but "Precio mayorista" does not.
      if (f.Label == campo || empiezaCon(campo, f.Label + " (")) {
        return kindNumerico(f.Kind) ? std::string(kindName(f.Kind)) : "";
      }
    }
    return "";
  }
  return "";
}

std::string valorCambio(std::string_view kind, std::string_view valor) {
  std::string v(recorta(valor));
  if (v.empty()) return "";
  if (v == "true") return "Sí";
  if (v == "false") return "No";
  // Dates and the two truth words are settled before any number is read, whatever the kind.
  if (fechaReal(v)) return dmy(v);
  if (!kind.empty()) {
    // A text that does not read as a number falls through to the last return and is shown as
    // stored.
    NumLeido n = leerNum(campoAR(v));
    if (n.ok) {
      double x = n.valor;
      // For kind "num", 12 is written by money without its "$ ", while 1.25 goes to qty. Kind
      // "money" always takes this branch.
      if (kind == "money" || std::fabs(x - std::round(x)) <= kCasiCero) {
        std::string m = money(x);
        auto p = m.find("$ ");
        if (p != std::string::npos) m.erase(p, 2);
        return m;
      }
      return qty(x);
    }
  }
  return std::string(valor);
}

CambiosData cambiosFilas(const std::vector<Cambio>& cambios, std::string_view q) {
  CambiosData out;
  out.Q = q;
  std::vector<std::string> words = palabrasBusca(q);
  for (auto it = cambios.rbegin(); it != cambios.rend(); ++it) {
    // Counts kept rows, not entries looked at, so a search with few matches may walk the whole
    // log.
    if (out.Rows.size() >= kMaxFilasCambios) break;
    const Cambio& c = *it;
    std::string kind = kindCambio(c.Tabla, c.Campo);
    // Built before the filter because the search also covers the formatted values.
    CambioRow r{fhora(c.Cuando),
                c.Usuario,
                c.Tabla,
                c.Registro,
                c.Campo,
                valorCambio(kind, c.Antes),
                valorCambio(kind, c.Despues)};
    if (!words.empty()) {
      // Holds both the shown and the stored values, so a date is found in either form. The words
      // of a query may match in different columns.
      std::string all = juntar({r.Cuando, r.Usuario, r.Tabla, r.Registro, r.Campo, r.Antes,
                                r.Despues, c.Antes, c.Despues},
                               " ");
      if (!coincideBusca(normBusca(all), words)) continue;
    }
    out.Rows.push_back(std::move(r));
  }
  return out;
}

}  // namespace tarvelo
