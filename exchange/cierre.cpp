/*
 * Closes a year in two halves: work everything out on copies and borrowed tables, then write the
 * archive and change the live document. The counting functions and cerrarAnio choose rows with the
 * same predicates, so a preview and the close that follows agree as long as the data stays the
 * same. fotoSaldos is taken before and after the change, and difSaldos compares the two. Rollback
 * also has two halves, the Deshacer snapshot for memory and deshacerArchivo for the files, and the
 * order of the steps decides which of them a failure needs.
 */
#include "exchange/cierre.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "exchange/cierre_servicios.h"
#include "platform/files.h"
#include "store/agg.h"
#include "store/archivo_cierre.h"
#include "store/cambios.h"
#include "store/deshacer.h"
#include "store/deudas.h"
#include "store/dias.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/medios.h"
#include "store/movs.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/variantes.h"

namespace tarvelo {

namespace {

// Quotes are handled apart from the movement tables: they are picked by nro instead of fecha, and
// they take no part in the stock and balance sums.
constexpr std::string_view kPresu = "presupuestos";

// The pattern gets six values in a fixed order, year to second, in local time. It is a runtime
// string, so a wrong placeholder shows up only when the code runs.
std::string sello(platform::TimePoint t, const char* forma) {
  const platform::LocalTime l = platform::toLocal(t);
  return fmt::format(fmt::runtime(forma), l.year, l.month, l.day, l.hour, l.minute, l.second);
}
std::string momento(platform::TimePoint t) {
  return sello(t, "{:04d}-{:02d}-{:02d} {:02d}:{:02d}:{:02d}");
}
// Has no blanks or colons, so it fits in a file name, as in 20250304-090507. It is exact only to
// the second, so two calls within one second give the same text.
std::string compacto(platform::TimePoint t) {
  return sello(t, "{:04d}{:02d}{:02d}-{:02d}{:02d}{:02d}");
}

// Dates are compared as text, which matches calendar order for zero-padded YYYY-MM-DD: with hasta
// 2024-12-31 that same day goes and 2025-01-01 stays. A row without fecha never goes. Counting,
// copying and erasing all use this test and must keep using the same one.
bool vaAlArchivo(const Row& r, std::string_view hasta) {
  const std::string& f = r.get("fecha");
  return !f.empty() && std::string_view(f) <= hasta;
}

// Only the ten characters of the date count. Compared whole, "2024-12-31 23:59:59" would sort
// after "2024-12-31" and the entries of the last day would stay behind. An entry too short to hold
// a date stays live.
bool cambioArchivado(const Cambio& c, std::string_view hasta) {
  return c.Cuando.size() >= 10 && std::string_view(c.Cuando).substr(0, 10) <= hasta;
}

// The choice of quotes comes from a registered service; with none registered, no quote is
// archived. Callers test only whether a nro is present as a key, not the bool stored with it.
std::map<std::string, bool> quotesDe(const Store& s, std::string_view hasta) {
  s.mu.AssertReadHeld();
  const auto& f = serviciosCierre().presuArchivables;
  return f ? f(s, hasta) : std::map<std::string, bool>{};
}

// A name as the close compares it: trimmed and lower-cased, on both sides, so
// a customer typed with outer blanks still gets its carried balance.
std::string nombreClave(std::string_view n) { return minusculas(recorta(n)); }

bool existe(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// One change to a master row: fields to set, fields to remove.
struct CambioFila {
  std::vector<std::pair<std::string, std::string>> poner;
  // Removed after poner is applied, so a field named in both lists ends up absent.
  std::vector<std::string> quitar;
};

void aplicar(Row& r, const CambioFila& c) {
  for (const auto& [k, v] : c.poner) r.set(k, v);
  for (const auto& k : c.quitar) r.erase(k);
  r.set("_rev", nextRev(r.get("_rev")));
}

}  // namespace

// The year is padded to four digits because the result is compared as text with the dates of the
// rows.
std::string hastaDe(int64_t anio) { return fmt::format("{:04d}-12-31", anio); }

// The cheap text comparison comes first, so fechaReal runs only on a date that would become the
// new minimum. A malformed date that sorts early is passed over and cannot set the year.
int64_t primerAnio(const Store& s) {
  s.mu.AssertReadHeld();
  std::string menor;
  for (const std::string& t : tablasMov()) {
    for (const Row& r : s.D.rows(t)) {
      const std::string& f = r.get("fecha");
      if ((menor.empty() || f < menor) && fechaReal(f)) menor = f;
    }
  }
  if (menor.empty()) return 0;
  return std::stoll(menor.substr(0, 4));
}

// With first movements in 2021, a last close of 2022 and today in 2025, f rises to 2023 and the
// result is 2024, 2023. When f is already the current year the loop does not run and the list is
// empty.
std::vector<int64_t> aniosCerrables(const Store& s, platform::TimePoint now) {
  s.mu.AssertReadHeld();
  std::vector<int64_t> out;
  int64_t f = primerAnio(s);
  if (f == 0) return out;
  for (const Cierre& c : s.D.Cierres) f = std::max(f, c.Anio + 1);
  const int64_t actual = platform::toLocal(now).year;
  for (int64_t y = actual - 1; y >= f; --y) out.push_back(y);
  return out;
}

// Counts without copying or changing rows. Log entries stay out of total, so a year that has only
// log entries counts as having nothing to archive and puedeCerrar refuses it.
CuentaCierre contarCierre(const Store& s, std::string_view hasta) {
  s.mu.AssertReadHeld();
  CuentaCierre c;
  for (const std::string& t : tablasMov()) {
    int64_t n = 0;
    for (const Row& r : s.D.rows(t))
      if (vaAlArchivo(r, hasta)) ++n;
    if (n > 0) c.porTabla[t] = n;
    c.total += n;
  }
  const auto nros = quotesDe(s, hasta);
  if (!nros.empty()) {
    int64_t n = 0;
    for (const Row& r : s.D.rows(kPresu))
      if (nros.count(r.get("nro"))) ++n;
    if (n > 0) c.porTabla[std::string(kPresu)] = n;
    c.total += n;
  }
  for (const Cambio& e : s.D.Cambios)
    if (cambioArchivado(e, hasta)) ++c.cambios;
  return c;
}

Status puedeCerrar(const Store& s, int64_t anio, platform::TimePoint now) {
  s.mu.AssertReadHeld();
  const int64_t actual = platform::toLocal(now).year;
  if (anio < 1900) return Status::Invalid(std::string(kElegiAnioDeLaLista));
  if (anio == actual)
    return Status::Invalid(fmt::format(
        "No se puede cerrar el año {} porque todavía no terminó. Solo se pueden cerrar años ya "
        "terminados.",
        anio));
  if (anio > actual)
    return Status::Invalid(
        fmt::format("No se puede cerrar el año {} porque todavía no empezó.", anio));
  int64_t ultimo = 0;
  // The loop looks for the year itself and also finds the newest closed one, which the next check
  // needs.
  for (const Cierre& c : s.D.Cierres) {
    if (c.Anio == anio)
      return Status::Invalid(fmt::format(
          "El año {} ya está cerrado. Lo podés consultar en la lista de años cerrados.", anio));
    ultimo = std::max(ultimo, c.Anio);
  }
  // A close takes everything older with it, so once 2023 is closed, 2022 counts as archived even
  // though no close carries that year.
  if (!s.D.Cierres.empty() && anio < ultimo)
    return Status::Invalid(fmt::format(
        "El año {} ya quedó archivado cuando se cerró {}. Lo podés consultar en la lista de años "
        "cerrados.",
        anio, ultimo));
  // The count covers every date up to the cut-off: 2024 can be closed with no rows of its own if
  // rows from 2023 are still live. It comes last because it is the check that walks the tables.
  if (contarCierre(s, hastaDe(anio)).total == 0)
    return Status::Invalid(
        fmt::format("No hay movimientos de {} ni de antes para archivar.", anio));
  return Status::Ok();
}

// Values are keyed by row id, so the comparison does not depend on row order. Services are left
// out. Customer and supplier balances are debt less payments, looked up by the aggregate key of
// the name.
FotoSaldos fotoSaldos(const Data& d) {
  const Agg a = agg(d);
  FotoSaldos f;
  auto& prods = f["productos"];
  for (const Row& p : d.rows("productos"))
    if (!esServicio(p)) prods[p.get("id")] = stock(a, p);
  auto& vars = f["variantes"];
  for (const Row& v : d.rows("variantes")) vars[v.get("id")] = stockVar(a, v);
  auto& clis = f["clientes"];
  for (const Row& c : d.rows("clientes")) {
    const std::string k = aggKey(c.get("nombre"));
    clis[c.get("id")] = a.CliDeuda[k] - a.CliCob[k];
  }
  auto& provs = f["proveedores"];
  for (const Row& p : d.rows("proveedores")) {
    const std::string k = aggKey(p.get("nombre"));
    provs[p.get("id")] = a.ProvDeuda[k] - a.ProvPag[k];
  }
  return f;
}

// Walks only the ids in antes; an id found only in despues is not compared. An id missing from
// despues counts as 0, so it is reported only if it had a value before.
std::string difSaldos(const Data& d, const FotoSaldos& antes, const FotoSaldos& despues) {
  for (const auto& [tabla, valores] : antes) {
    const auto t = despues.find(tabla);
    for (const auto& [id, v] : valores) {
      double w = 0;
      if (t != despues.end()) {
        auto it = t->second.find(id);
        if (it != t->second.end()) w = it->second;
      }
      // Written as a negated <= so that a NaN on either side also counts as a difference; a plain
      // > would let it through.
      if (!(std::fabs(v - w) <= 1e-6)) {
        std::string nombre = id;
        for (const Row& r : d.rows(tabla)) {
          if (r.get("id") == id) {
            nombre = r.get("nombre");
            break;
          }
        }
        return fmt::format("{} \"{}\": antes {}, después {}", tabla, nombre, v, w);
      }
    }
  }
  return "";
}

// Copies the bytes of the file and not the document in memory, which is why cerrarAnio saves
// before calling it.
Result<std::string> respaldo(Store& s, std::string_view prefijo) {
  s.mu.AssertWriteHeld();
  std::string bytes;
  if (Status e = platform::leerArchivo(s.path, bytes); !e.ok()) return e;
  const std::string dir = s.dir + "/backups";
  // An existing folder is the normal case from the second backup on, so EEXIST is not an error.
  if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST)
    return Status::Io(fmt::format("no se pudo crear la carpeta {}: {}", dir, std::strerror(errno)));
  const std::string path = fmt::format("{}/{}-{}.json", dir, prefijo, compacto(platform::now()));
  if (Status e = platform::escribirDurable(path, bytes, 0644); !e.ok()) return e;
  return path;
}

Result<CierreHecho> cerrarAnio(Store& s, int64_t anio, const User& u, platform::TimePoint now,
                               TiemposCierre* tiempos) {
  s.mu.AssertWriteHeld();
  auto desde = std::chrono::steady_clock::now();
  // Each mark measures the time since the previous one, so a label names the step that has just
  // ended. Without tiempos it does nothing.
  auto marca = [&](const char* paso) {
    if (!tiempos) return;
    const auto t = std::chrono::steady_clock::now();
    tiempos->emplace_back(paso, std::chrono::duration<double, std::milli>(t - desde).count());
    desde = t;
  };
  // 1-2: the checks, the cut-off.
  if (Status no = puedeCerrar(s, anio, now); !no.ok()) return no;
  const std::string hasta = hastaDe(anio);

  // 3: the file equals memory, so the backup and the undo are of one state.
  if (Status e = save(s); !e.ok())
    return e.withPrefix("No se pudo guardar el archivo de datos antes de cerrar: ");
  marca("controles y guardado previo");
  // 4: the only way back; its failure stops everything.
  auto copia = respaldo(s, fmt::format("pre-cierre-{}", anio));
  if (!copia.ok())
    return copia.status().withPrefix(
        "No se pudo hacer la copia de seguridad previa, así que no se cerró nada: ");

  marca("copia previa");
  // 5: the rollback snapshot: the whole document as the file holds it.
  Deshacer undo(s.D, s.D.Config);
  // Each table that the later steps change through rowsMut is handed to undo here, while it is
  // still untouched. A new step that changes another table needs it captured here too.
  for (const std::string& t : tablasMov()) undo.tabla(s.D, t);
  for (const char* t : {"presupuestos", "productos", "variantes", "clientes", "proveedores"})
    undo.tabla(s.D, t);
  undo.cierres(s.D);

  ArchivoCierre a;
  // A reference into the archive: the counts filled in below become part of the encoded file
  // without a further copy.
  Cierre& c = a.cierre;
  c.Anio = anio;
  c.Hasta = hasta;
  c.Archivo = nombreArchivoCierre(anio);
  c.Cuando = momento(now);
  c.Usuario = u.Usuario;
  c.Nombre = u.Nombre;

  marca("foto para deshacer");
  // 6-8: what goes, table by table, in stored order (copies: the live rows
  // stay until the archive is on disk).
  for (const std::string& t : tablasMov()) {
    std::vector<Row> van;
    for (const Row& r : s.D.rows(t))
      if (vaAlArchivo(r, hasta)) van.push_back(r);
    // Tables with nothing to move get no key in a.tables; the erasing step relies on that to leave
    // them alone.
    if (van.empty()) continue;
    c.PorTabla[t] = static_cast<int64_t>(van.size());
    c.Registros += static_cast<int64_t>(van.size());
    a.tables[t] = std::move(van);
  }
  // All lines of a chosen nro go together. The set is computed once, before anything changes, and
  // used again for erasing, so the lines that leave are the lines that were copied.
  const auto nros = quotesDe(s, hasta);
  if (!nros.empty()) {
    std::vector<Row> van;
    for (const Row& r : s.D.rows(kPresu))
      if (nros.count(r.get("nro"))) van.push_back(r);
    if (!van.empty()) {
      c.PorTabla[std::string(kPresu)] = static_cast<int64_t>(van.size());
      c.Registros += static_cast<int64_t>(van.size());
      a.tables[std::string(kPresu)] = std::move(van);
    }
  }
  for (const Cambio& e : s.D.Cambios)
    if (cambioArchivado(e, hasta)) a.cambiosArchivados.push_back(e);
  c.Cambios = static_cast<int64_t>(a.cambiosArchivados.size());

  marca("separar filas");
  // 9: stock and balances as they are now.
  const FotoSaldos antes = fotoSaldos(s.D);

  marca("saldos antes");
  // 10: as of hasta: today's master rows (with the values a previous close
  // carried) and only the archived movements, borrowed, not copied.
  FotoSaldos fin;
  std::map<std::string, std::vector<mov>> movsCli, movsProv;
  {
    // t only points at rows owned by s.D and a.tables, so it lives in this block and is gone
    // before either changes. Quotes are not lent to it.
    Data t;
    t.Config = s.D.Config;
    for (const char* m : {"productos", "clientes", "proveedores", "variantes"})
      t.Prestadas[m] = &s.D.rows(m);
    for (const auto& [k, rows] : a.tables)
      if (k != kPresu) t.Prestadas[k] = &rows;
    fin = fotoSaldos(t);
    movsCli = movsDeudaCli(t);
    movsProv = movsDeudaProv(t);
  }

  marca("saldos al cierre");
  // 11: the masters and variants the archived movements name.
  std::map<std::string, std::set<std::string>> nombres;
  std::set<std::string> claves;
  // Only masters named by an archived movement get new initial values; the other rows keep their
  // fields and their _rev.
  for (const Referencias& rs : referencias()) {
    auto& set = nombres[rs.master];
    for (const Referencia& ref : rs.refs) {
      if (!esTablaMov(ref.tabla)) continue;
      auto it = a.tables.find(ref.tabla);
      if (it == a.tables.end()) continue;
      for (const Row& r : it->second) {
        const std::string& v = r.get(ref.campo);
        if (!blanco(v)) set.insert(nombreClave(v));
      }
    }
  }
  for (const auto& [k, rows] : a.tables) {
    if (k == kPresu) continue;
    for (const Row& r : rows)
      if (!blanco(r.get("variante"))) claves.insert(vkey(r.get("producto"), r.get("variante")));
  }

  // 13: the carried values, worked out before any row changes.
  std::map<std::string, std::map<size_t, CambioFila>> cambios;  // table -> row index -> change
  const std::string anioTxt = std::to_string(anio);
  // An id without a computed value reads as 0.
  auto valor = [&fin](const char* tabla, const std::string& id) {
    const auto& m = fin[tabla];
    auto it = m.find(id);
    return it == m.end() ? 0.0 : it->second;
  };
  {
    const auto& rows = s.D.rows("productos");
    const auto& set = nombres["productos"];
    // Changes are stored by row index. That holds because no master row is added, removed or
    // reordered before aplicar runs.
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& p = rows[i];
      if (esServicio(p) || !set.count(nombreClave(p.get("nombre")))) continue;
      double j = valor("productos", p.get("id"));
      // Each variant carries its own initial stock, so its share is taken out of the product's. A
      // product at 30 with variants at 12 and 8 carries 10; carrying 30 would count those 20
      // twice.
      for (const Row* v : variantesDe(s.D, p.get("nombre"))) j -= valor("variantes", v->get("id"));
      const std::string q = fqty(j);
      cambios["productos"][i] = {.poner = {{"_cierre", anioTxt}, {"stock_inicial", q}}};
      a.arrastre.productos[p.get("nombre")] = q;
    }
  }
  for (const char* tabla : {"clientes", "proveedores"}) {
    const bool cli = std::string_view(tabla) == "clientes";
    const auto& rows = s.D.rows(tabla);
    const auto& set = nombres[tabla];
    const auto& movs = cli ? movsCli : movsProv;
    auto& arr = cli ? a.arrastre.clientes : a.arrastre.proveedores;
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      if (!set.count(nombreClave(r.get("nombre")))) continue;
      const double j = valor(tabla, r.get("id"));
      CambioFila ch;
      ch.poner = {{"_cierre", anioTxt}, {"_saldo_fecha", hasta}};
      // A settled balance removes the field, so the amount from an earlier close does not linger.
      // A credit such as -50 is still written.
      if (std::fabs(j) > 1e-9)
        ch.poner.emplace_back("saldo_inicial", fqty(j));
      else
        ch.quitar.push_back("saldo_inicial");
      std::string texto;
      // Only a real debt carries its list of open movements, cut to the balance j. With no list,
      // an older one is removed below, since it would no longer match the new balance.
      if (j > kDeudaMinima) {
        auto it = movs.find(aggKey(r.get("nombre")));
        if (it != movs.end()) texto = guardarMovs(impagos(it->second, j));
      }
      if (texto.empty())
        ch.quitar.emplace_back(kSaldoMovs);
      else
        ch.poner.emplace_back(std::string(kSaldoMovs), texto);
      cambios[tabla][i] = std::move(ch);
      arr[r.get("nombre")] = fstr(j);
    }
  }
  {
    const auto& rows = s.D.rows("variantes");
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& v = rows[i];
      const std::string label = varLabel(v);
      if (!claves.count(vkey(v.get("producto"), label))) continue;
      const std::string q = fqty(valor("variantes", v.get("id")));
      cambios["variantes"][i] = {.poner = {{"_cierre", anioTxt}, {"stock_inicial", q}}};
      // A variant without a label is listed under the product name alone, otherwise as "Camisa ·
      // Azul".
      const std::string nombre =
          blanco(label) ? v.get("producto") : v.get("producto") + " · " + label;
      a.arrastre.variantes[nombre] = q;
    }
  }

  marca("arrastre");
  // 14-16: the archive goes to disk before datos.json changes.
  const std::string bytes = codificarArchivo(a);
  const std::string path = s.dir + "/" + c.Archivo;
  std::string apartado, apartadoPath;
  // puedeCerrar has already refused a year with a recorded close, so a file found here belongs to
  // no close of this year in the document. It is renamed, not overwritten.
  if (existe(path)) {
    // Drops the five characters of ".json": cierre-2024.json becomes
    // cierre-2024-anterior-20250304-090507.
    const std::string base =
        c.Archivo.substr(0, c.Archivo.size() - 5) + "-anterior-" + compacto(now);
    apartado = base + ".json";
    // Two closes in one second must not set the first one's file aside over.
    for (int n = 2; existe(s.dir + "/" + apartado); ++n)
      apartado = fmt::format("{}-{}.json", base, n);
    apartadoPath = s.dir + "/" + apartado;
    if (Status e = platform::moverArchivo(path, apartadoPath); !e.ok())
      return Status::Io(
          fmt::format("Ya existe el archivo {} y no se pudo apartar: {}", c.Archivo, e.message()));
  }
  // Takes this close's archive away and gives an earlier one its name back.
  auto deshacerArchivo = [&] {
    (void)platform::borrarArchivo(path);
    // The new file must go first to free the name. Results are ignored because the caller is
    // already reporting the failure that led here.
    if (!apartadoPath.empty()) (void)platform::moverArchivo(apartadoPath, path);
  };
  // The rows in memory are still untouched at this point, so only the files need putting back.
  if (Status e = platform::escribirDurable(path, bytes, 0644); !e.ok()) {
    deshacerArchivo();
    return e.withPrefix("No se pudo guardar el archivo del año cerrado: ");
  }

  marca("escribir el archivo");
  // 17-20: the document changes.
  for (auto& [tabla, filas] : cambios) {
    auto& rows = s.D.rowsMut(tabla);
    for (const auto& [i, ch] : filas) aplicar(rows[i], ch);
  }
  for (const std::string& t : tablasMov()) {
    if (!a.tables.count(t)) continue;
    auto& rows = s.D.rowsMut(t);
    // The write lock has been held since the copy was made and the test is the same, so exactly
    // the archived rows leave.
    std::erase_if(rows, [&hasta](const Row& r) { return vaAlArchivo(r, hasta); });
  }
  if (a.tables.count(std::string(kPresu)))
    std::erase_if(s.D.rowsMut(kPresu), [&nros](const Row& r) { return nros.count(r.get("nro")); });
  if (c.Cambios > 0)
    std::erase_if(s.D.Cambios, [&hasta](const Cambio& e) { return cambioArchivado(e, hasta); });
  s.D.Cierres.push_back(c);
  std::stable_sort(s.D.Cierres.begin(), s.D.Cierres.end(),
                   [](const Cierre& x, const Cierre& y) { return x.Anio < y.Anio; });
  // Logged after the old entries are erased and counted, so this entry stays in the live log and
  // is not part of c.Cambios.
  logCambio(s.D, u, "Años cerrados", fmt::format("Año {}", anio), "Cierre del año", "",
            fmt::format("{} movimientos archivados en {}", c.Registros, c.Archivo));

  marca("aplicar");
  // 21: nothing may have moved.
  if (std::string dif = difSaldos(s.D, antes, fotoSaldos(s.D)); !dif.empty()) {
    // datos.json has not been written since the save at the start, so restoring memory and files
    // brings back the state before the close.
    undo.restaurar(s.D);
    deshacerArchivo();
    return Status::Invalid(fmt::format(
        "No se cerró el año: el stock o las deudas no daban igual después de cerrar ({}). No se "
        "cambió nada",
        dif));
  }

  marca("verificar");
  // 22: the one write path; a failed write is undone there.
  if (Status e = escribirCambio(
          s, undo, "No se pudo guardar el archivo de datos, así que no se cerró nada: ");
      !e.ok()) {
    // escribirCambio has already restored the document, so only the files remain to be undone.
    deshacerArchivo();
    return e;
  }

  marca("guardado final");
  // 23: the archive as a later load would give it (the configured spellings
  // of the payment methods), shared from now on.
  CierreHecho hecho{.cierre = c, .apartado = apartado, .respaldo = *copia};
  {
    // c refers into a, so hecho had to take its copy of the close before this move.
    auto cache = std::make_shared<ArchivoCierre>(std::move(a));
    // Changes the cached copy only; the file was encoded earlier and keeps the spellings the rows
    // had.
    cambiarMedios(cache->tables,
                  [&s](std::string_view m) { return corregirMedios(s.D.Config, m); });
    // After escribirCambio only a read hold is left on the store, so other readers may be using
    // the cache at the same time; the map needs its own guard.
    CacheArchivos g(s, true);
    s.archivos[static_cast<int>(anio)] = std::move(cache);
  }
  marca("caché");
  return hecho;
}

}  // namespace tarvelo
