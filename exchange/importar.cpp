/*
 * Imports a spreadsheet in one pass: the cells are read as text, the heading is paired with the
 * table's fields, and each later row goes through Importacion::fila, which skips, refuses, updates
 * or adds it. Importacion holds what the rows share, namely the name indexes, the sales aggregate
 * and the counters, so a row sees the effect of those before it. Parsing comes before the write
 * lock; then the heading check, the backup, the undo snapshot, the rows, terminar and the write
 * must follow in that order.
 */
#include "exchange/importar.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "exchange/xlsx.h"
#include "store/agg.h"
#include "store/backup.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/costos.h"
#include "store/deshacer.h"
#include "store/dias.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/iva.h"
#include "store/movs.h"
#include "store/rows.h"
#include "store/users.h"
#include "store/validar.h"
#include "store/variantes.h"
#include "store/variantes_cambios.h"
#include "tables/form.h"

namespace tarvelo {
namespace {

bool esDigito(char c) { return c >= '0' && c <= '9'; }

// More than nine digits are refused, so the value fits an int and the from_chars result needs no
// check. A refusal leaves out untouched.
bool leeEntero(std::string_view t, int& out) {
  if (t.empty() || !std::all_of(t.begin(), t.end(), esDigito) || t.size() > 9) return false;
  std::from_chars(t.data(), t.data() + t.size(), out);
  return true;
}

// A number in machine notation (point, exponent allowed), the whole text.
std::optional<double> numeroMaquina(std::string_view t) {
  if (t.empty()) return std::nullopt;
  double v = 0;
  const char* fin = t.data() + t.size();
  auto [p, ec] = std::from_chars(t.data(), fin, v);
  if (ec != std::errc() || p != fin || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool esFechaISO(std::string_view t) {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!esDigito(t[i])) return false;
  return true;
}

// Reads day/month/year and drops what follows the first space: "5/3/2024 10:30" gives 2024-03-05.
// A two-digit year gets 2000 added, so "05/03/24" gives the same date. On nullopt fixCell goes on
// to try a day serial.
std::optional<std::string> fechaDMY(std::string_view t) {
  bool forma = (t.size() > 9 && t[2] == '/' && t[5] == '/') ||
               (t.size() > 7 && std::count(t.begin(), t.end(), '/') == 2);
  if (!forma) return std::nullopt;
  std::string palabra = palabras(t);
  palabra = palabra.substr(0, palabra.find(' '));
  std::vector<std::string_view> partes;
  std::string_view resto = palabra;
  for (size_t p; (p = resto.find('/')) != std::string_view::npos; resto.remove_prefix(p + 1))
    partes.push_back(resto.substr(0, p));
  partes.push_back(resto);
  int d = 0, m = 0, y = 0;
  if (partes.size() < 3 || !leeEntero(partes[0], d) || !leeEntero(partes[1], m) ||
      !leeEntero(partes[2], y))
    return std::nullopt;
  if (y < 100) y += 2000;
  return fmt::format("{:04d}-{:02d}-{:02d}", y, m, d);
}

bool esTablaMovConFecha(std::string_view t) {
  return t == tabla::ventas || t == tabla::compras || t == tabla::cobros || t == tabla::pagos ||
         t == tabla::gastos;
}

// The opening value the store may lock once a record is in use.
std::string_view campoInicial(std::string_view t) {
  if (t == tabla::clientes || t == tabla::proveedores) return "saldo_inicial";
  if (t == tabla::productos || t == tabla::variantes) return "stock_inicial";
  return "";
}

std::string unir(const std::vector<std::string>& l) {
  std::string out;
  for (const auto& x : l) out += (out.empty() ? "" : " / ") + x;
  return out;
}

// The file's rows with their text flags.
struct Planilla {
  std::vector<std::vector<std::string>> filas;
  std::vector<std::vector<bool>> esTexto;  // empty: every cell is text (CSV)
  bool texto(size_t fila, size_t col) const {
    if (esTexto.empty()) return true;
    return fila < esTexto.size() && col < esTexto[fila].size() && esTexto[fila][col];
  }
};

Result<Planilla> leerPlanilla(std::string_view bytes, std::string_view nombre) {
  Planilla p;
  if (minusculasAscii(nombre).ends_with(".xlsx")) {
    auto x = readXLSXCeldas(bytes);
    if (!x.ok()) return Result<Planilla>::Fail("No se pudo leer: " + x.error() + ".");
    p.filas = std::move(x->filas);
    p.esTexto = std::move(x->esTexto);
  } else {
    auto c = readCSVBytes(bytes);
    if (!c.ok()) return Result<Planilla>::Fail("No se pudo leer: " + c.error() + ".");
    p.filas = std::move(*c);
  }
  if (p.filas.size() < 2)
    return Result<Planilla>::Fail(
        "El archivo no tiene filas para importar (la primera fila es el encabezado).");
  return p;
}

// Field (or extra column) to its column position in the file.
struct Columnas {
  std::vector<std::pair<Field, size_t>> campos;
  std::vector<std::pair<std::string, size_t>> extra;
};

Result<Columnas> columnasDe(const std::vector<std::string>& encabezado, const Table& t,
                            const std::vector<Field>& fields) {
  std::unordered_map<std::string, size_t> mapa;
  // When two headings share a normal form, the later column wins.
  for (size_t i = 0; i < encabezado.size(); ++i) mapa[norm(encabezado[i])] = i;
  auto buscar = [&](std::string_view label, std::string_view key) -> std::optional<size_t> {
    if (auto it = mapa.find(norm(label)); it != mapa.end()) return it->second;
    if (auto it = mapa.find(norm(key)); it != mapa.end()) return it->second;
    return std::nullopt;
  };
  Columnas c;
  for (const Field& f : fields) {
    // An optional field without a column is left out of campos; a missing required one fails the
    // import before the backup is made.
    if (auto col = buscar(f.Label, f.Key)) {
      c.campos.emplace_back(f, *col);
    } else if (f.Req) {
      return Result<Columnas>::Fail("Falta la columna \"" + f.Label +
                                    "\" en el encabezado. Bajá la plantilla para ver el formato.");
    }
  }
  for (const ColumnaExtra& e : columnasExtra(t.Key))
    if (auto col = buscar(e.label, e.key)) c.extra.emplace_back(e.key, *col);
  return c;
}

// One import under the write lock: the rows, then the settings and the log.
class Importacion {
 public:
  // The maps hold positions, not pointers, since adding rows can move the table's storage.
  // try_emplace keeps the first of two rows whose names fold alike.
  Importacion(Store& s, const Table& t, std::string_view nombre, OpcionesImport o, const User& u,
              std::vector<Field> fields)
      : s_(s), d_(s.D), t_(t), nombre_(nombre), o_(o), u_(u), fields_(std::move(fields)) {
    const auto& filas = d_.rows(t_.Key);
    if (t_.Master)
      for (size_t i = 0; i < filas.size(); ++i)
        porNombre_.try_emplace(clavePlegada(filas[i].get("nombre")), i);
    // Sale lines check stock: one aggregate for the whole file, each line
    // folded into it once stored, instead of a pass over every movement per line.
    if (t_.Key == tabla::ventas) agg_ = agg(d_);
    if (t_.Key == tabla::variantes || t_.Key == tabla::ventas || t_.Key == tabla::compras) {
      const auto& prods = d_.rows(tabla::productos);
      for (size_t i = 0; i < prods.size(); ++i)
        productos_.try_emplace(clavePlegada(prods[i].get("nombre")), i);
    }
  }

  // Takes one file row from cells to stored record: cell text, match, merge with the stored
  // values, validation, then update or add. A blank, example, skipped or refused row returns early
  // and leaves the table as it was.
  void fila(const Planilla& p, const Columnas& c, size_t i) {
    const auto& celdas = p.filas[i];
    Row row;
    bool vacia = true;
    // Each field starts as empty text, so a missing column or a short row still leaves a cell for
    // it.
    for (const Field& f : fields_) row.set(f.Key, "");
    for (const auto& [f, col] : c.campos) {
      if (col >= celdas.size()) continue;
      std::string v = fixCell(celdas[col], p.texto(i, col), f);
      if (!v.empty()) vacia = false;
      row.set(f.Key, std::move(v));
    }
    // Set when the row brings its own unit price or cost, and passed to the validator as
    // keepPrecios and sinBloqueo. These columns do not clear vacia, so a row with nothing else
    // still counts as blank.
    bool propios = false;
    static const Field kMoney{.Key = "", .Label = "", .Kind = Kind::money};
    for (const auto& [key, col] : c.extra) {
      if (col >= celdas.size() || blanco(celdas[col])) continue;
      NumLeido n = leerNum(fixCell(celdas[col], p.texto(i, col), kMoney));
      if (!n) continue;
      row.set(key, fstr(n.valor));
      propios = true;
    }
    if (vacia || esFilaEjemplo(row)) return;
    // The heading is row 1 of the sheet, so index 1 is reported as "Fila 2", the number the user
    // sees there.
    const int numero = static_cast<int>(i) + 1;

    std::optional<size_t> pos = encontrar(row);
    if (pos && !o_.actualizar) {
      res.Saltados++;
      return;
    }
    const Row guardada = pos ? d_.rows(t_.Key)[*pos] : Row{};
    if (pos) completar(row, c, guardada);
    // ISO dates sort as text in date order, so a plain comparison finds past ones. A reason given
    // in the file is kept. This comes before the validator so that it already sees the reason.
    if (esTablaMovConFecha(t_.Key) && row.get("fecha") < today() && blanco(row.get("motivo_fecha")))
      row.set("motivo_fecha", "Importado de " + nombre_);

    Validacion v = validarFila(d_, t_, row,
                               {.id = pos ? std::string_view(guardada.get("id")) : "",
                                .rol = u_.Rol,
                                .keepPrecios = propios,
                                .sinBloqueo = propios,
                                .agg = agg_ ? &*agg_ : nullptr});
    if (!v.ok()) {
      // After 200 messages the closing line goes in once; the size is then 201 and neither branch
      // matches, so later refusals add nothing.
      if (res.Errores.size() < kMaxLineasError)
        res.Errores.push_back(fmt::format("Fila {}: {}", numero, v.estado.message()));
      else if (res.Errores.size() == kMaxLineasError)
        res.Errores.emplace_back(kMasErrores);
      return;
    }
    if (pos)
      actualizar(row, guardada, *pos);
    else
      agregar(std::move(row));
  }

  // The settings' new product categories and the note of past-dated rows.
  void terminar() {
    // Runs after the last row and only for an import that is kept, because it changes the settings
    // and the log.
    if (t_.Key == tabla::productos) categoriasNuevas();
    if (pasados_ > 0)
      logCambio(d_, u_, t_.Title, "Importado de " + nombre_, "Fecha de otro día",
                "importado el " + dmy(today()),
                fmt::format("{} movimientos con fecha anterior", pasados_));
  }

  ImpRes res;

 private:
  // Matches master rows by folded name and variants by product plus both values; rows of other
  // tables have no match and are added. A master record added earlier in the same file is found
  // too, so a repeated name is skipped or updated, not added twice.
  std::optional<size_t> encontrar(const Row& row) {
    if (t_.Master) {
      auto it = porNombre_.find(clavePlegada(row.get("nombre")));
      if (it == porNombre_.end()) return std::nullopt;
      return it->second;
    }
    if (t_.Key != tabla::variantes) return std::nullopt;
    auto it = productos_.find(clavePlegada(row.get("producto")));
    if (it == productos_.end()) return std::nullopt;
    Row etiqueta;
    etiqueta.set("valor1", palabras(row.get("valor1")));
    etiqueta.set("valor2", palabras(row.get("valor2")));
    const Row* v =
        findVar(d_, d_.rows(tabla::productos)[it->second].get("nombre"), varLabel(etiqueta));
    if (!v) return std::nullopt;
    // The pointer lies inside the variants table, so its distance from the first element is the
    // row's position.
    return static_cast<size_t>(v - d_.rows(tabla::variantes).data());
  }

  // An update keeps what the file leaves empty, and a locked opening value.
  void completar(Row& row, const Columnas& c, const Row& guardada) {
    for (const Field& f : fields_) {
      bool conColumna = std::any_of(c.campos.begin(), c.campos.end(),
                                    [&](const auto& fc) { return fc.first.Key == f.Key; });
      // The stored value goes back in as form text, the form in which the file's cells reach the
      // validator. A blank cell therefore cannot clear a field.
      if (!conColumna || blanco(row.get(f.Key))) row.set(f.Key, valorForm(guardada.get(f.Key), f));
    }
    std::string_view inicial = campoInicial(t_.Key);
    // Comes after the merge, so a locked opening value replaces whatever the file had in that
    // column.
    if (!inicial.empty() && inicialBloqueado(d_, t_.Key, &guardada))
      row.set(inicial, campoAR(guardada.get(inicial)));
  }

  void actualizar(Row& row, const Row& guardada, size_t pos) {
    // Carries over stored cells the new row lacks, such as those that are not form fields; the row
    // is replaced whole below, so they would be lost.
    for (const auto& cell : guardada)
      if (!row.has(cell.name())) row.set(cell.name(), cell.value);
    row.set("id", guardada.get("id"));
    row.set("_rev", nextRev(guardada.get("_rev")));
    if (t_.Key == tabla::clientes || t_.Key == tabla::proveedores)
      reiniciarSaldoInicial(row, &guardada, inicialBloqueado(d_, t_.Key, &guardada));
    if (t_.Key == tabla::productos)
      for (auto& l : cambiosGrandesProducto(d_, guardada, row, !rolSinCostos(u_.Rol)))
        res.Grandes.push_back(std::move(l));
    // The log compares both rows, so it must run before row is moved into the table.
    if (t_.Key == tabla::variantes)
      logCambiosVariante(d_, u_, guardada, row);
    else
      logCambiosFila(d_, u_, t_, guardada, row);
    d_.rowsMut(t_.Key)[pos] = std::move(row);
    res.Actualizados++;
  }

  void agregar(Row row) {
    if (esTablaMovConFecha(t_.Key) || t_.Key == tabla::ajustes) stampMov(row, u_);
    if ((t_.Key == tabla::ventas || t_.Key == tabla::compras) && d_.Config.empresa.esRI()) {
      auto it = productos_.find(clavePlegada(row.get("producto")));
      const Row* p = it == productos_.end() ? nullptr : &d_.rows(tabla::productos)[it->second];
      row.set("_iva", fstr(ivaProd(d_, p)));
    }
    if (t_.Key == tabla::clientes || t_.Key == tabla::proveedores)
      reiniciarSaldoInicial(row, nullptr, false);
    // This flag and the key are taken now because the row is moved into addRow.
    const bool pasado = !blanco(row.get("motivo_fecha"));
    const std::string clave = t_.Master ? clavePlegada(row.get("nombre")) : "";
    const Row& guardada = addRow(s_, t_.Key, std::move(row));
    // Lets the next lines see this sale: with 10 in stock, a stored line of 8 leaves 2 for the
    // following one.
    if (agg_) sumarVenta(*agg_, guardada);
    // The new row is the last of its table, hence size - 1; a repeat of the name later in the file
    // now finds it.
    if (t_.Master) porNombre_.try_emplace(clave, d_.rows(t_.Key).size() - 1);
    if (pasado) pasados_++;
    res.Nuevos++;
  }

  // Goes through all stored products, not just the imported ones. Names are compared folded,
  // against the settings and the list being built, so "Bebidas" and "bebidas" give one category,
  // in the first spelling met.
  void categoriasNuevas() {
    std::vector<std::string>& cats = d_.Config.cat_prod;
    std::vector<std::string> nuevas;
    for (const Row& p : d_.rows(tabla::productos)) {
      std::string c(recorta(p.get("categoria")));
      if (c.empty() || !findFold(cats, c).empty() || !findFold(nuevas, c).empty()) continue;
      nuevas.push_back(std::move(c));
    }
    if (nuevas.empty()) return;
    std::string antes = unir(cats);
    cats.insert(cats.end(), nuevas.begin(), nuevas.end());
    d_.Config.rev++;
    logCambio(d_, u_, "Configuración", "Configuración", "Categorías de producto", antes,
              unir(cats));
  }

  Store& s_;
  Data& d_;
  const Table& t_;
  std::string nombre_;
  OpcionesImport o_;
  const User& u_;
  std::vector<Field> fields_;
  std::unordered_map<std::string, size_t> porNombre_;  // master rows by folded name
  std::unordered_map<std::string, size_t> productos_;  // products by folded name
  std::optional<Agg> agg_;                             // the shared aggregate of a sales import
  int pasados_ = 0;
};

}  // namespace

const std::vector<ColumnaExtra>& columnasExtra(std::string_view t) {
  static const std::vector<ColumnaExtra> ventas = {
      {"precio_unit", "Precio unitario (opcional, para historial)"},
      {"costo_unit", "Costo unitario (opcional, para historial)"},
  };
  static const std::vector<ColumnaExtra> ninguna;
  return t == tabla::ventas ? ventas : ninguna;
}

std::string norm(std::string_view heading) {
  std::string_view t = recorta(heading);
  if (t.ends_with('*')) t = recorta(t.substr(0, t.size() - 1));
  std::string bajo = minusculas(t), out;
  // leeCp moves i past the character it reads, so the loop has no step of its own. Separators
  // become spaces and palabras squeezes the runs: "Alta / Baja" ends as "alta baja".
  for (size_t i = 0; i < bajo.size();) {
    char32_t cp = leeCp(bajo, i);
    switch (cp) {
      case U'á':
        cp = U'a';
        break;
      case U'é':
        cp = U'e';
        break;
      case U'í':
        cp = U'i';
        break;
      case U'ó':
        cp = U'o';
        break;
      case U'ú':
      case U'ü':
        cp = U'u';
        break;
      case U'ñ':
        cp = U'n';
        break;
      case U'_':
      case U'/':
      case U'-':
        cp = U' ';
        break;
      case U'.':
      case U'(':
      case U')':
      case U'$':
      case U'%':
        continue;
      default:
        break;
    }
    ponCp(out, cp);
  }
  return palabras(out);
}

std::string fixCell(std::string_view cell, bool esTexto, const Field& f) {
  std::string t(recorta(cell));
  switch (f.Kind) {
    case Kind::date:
    case Kind::dateopt: {
      if (esFechaISO(t)) return t;
      if (auto dmy = fechaDMY(t)) return *dmy;
      // A day serial counts from 1899-12-30, with the time of day as its fraction: 45292.75 gives
      // 2024-01-01. The bounds keep small numbers and digit runs such as 20240101 out. esTexto is
      // not asked, so serials in a CSV are read too.
      if (auto n = numeroMaquina(t); n && *n > 20000 && *n < 80000)
        return sumarDias("1899-12-30", static_cast<int64_t>(std::floor(*n)));
      return t;
    }
    case Kind::num:
    case Kind::pct:
    case Kind::money:
      // In typed text a point may separate thousands, so only a cell stored as a number is read in
      // machine notation.
      if (t.empty() || esTexto) return t;
      if (auto n = numeroMaquina(t)) return numAR(*n);
      return t;
    default:
      return t;
  }
}

bool esFilaEjemplo(const Row& row) {
  return std::any_of(row.begin(), row.end(), [](const Row::Cell& c) {
    return recorta(c.value).starts_with(kMarcaEjemplo);
  });
}

std::string idBorradorImportacion(std::string_view t, int64_t uid) {
  return fmt::format("importar:{}:{}", t, uid);
}

Result<ImpRes> importarArchivoConf(Store& s, const Table& t, std::string_view bytes,
                                   std::string_view nombre, OpcionesImport o, const User& u) {
  // Parsed before the lock is taken, so a large file does not hold up other users of the store.
  auto p = leerPlanilla(bytes, nombre);
  if (!p.ok()) return p.status();
  // Updating by name is for master records and variants alone.
  o.actualizar = o.actualizar && (t.Master || t.Key == tabla::variantes);

  EscrituraGuard lock(s.mu);
  std::vector<Field> fields = fieldsOf(t, s.D.Config);
  // Checked before the backup, so a wrong heading costs no copy.
  auto c = columnasDe(p->filas[0], t, fields);
  if (!c.ok()) return c.status();

  if (Status b = backupNow(s, kPrefijoBackupImport); !b.ok())
    return Status::Io(
        "No se pudo hacer la copia de seguridad previa, así que no se importó nada: " +
        b.message());
  // The snapshot must come before the first row changes anything; both the hold below and the
  // final write use it.
  Deshacer undo(s.D, s.D.Config);
  undo.tabla(s.D, t.Key);

  Importacion imp(s, t, nombre, o, u, std::move(fields));
  for (size_t i = 1; i < p->filas.size(); ++i) imp.fila(*p, *c, i);

  // Decided after the last row, so the user gets the full list at once. The counts and errors of
  // the undone run are dropped; the confirmed run works them out again.
  if (!imp.res.Grandes.empty() && !o.confirmado) {
    // Nothing computed on the changed rows may outlive this hold.
    undo.declarar(s.derivados, s.D);
    undo.restaurar(s.D);
    ImpRes solo;
    solo.Grandes = std::move(imp.res.Grandes);
    return solo;
  }
  // A non-empty Grandes tells the caller that the import was undone, so a kept one must return it
  // empty.
  imp.res.Grandes.clear();
  imp.terminar();
  if (Status e = escribirCambio(s, undo); !e.ok()) return e;
  return std::move(imp.res);
}

}  // namespace tarvelo
