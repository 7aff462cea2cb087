/*
 * Serves the page of closed years and the form that closes one. The GET only reads: it lists past
 * closes and, for a valid anio in the query, previews what would be archived. The POST checks
 * role, year and confirmation word before it takes the write lock, runs cerrarAnio and answers
 * with a redirect that carries a message. Both parse the year with enteroAnio and leave to
 * puedeCerrar whether it may be closed, so a refusal reads the same on either path.
 */
#include "exchange/cierre_rutas.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "exchange/cierre.h"
#include "platform/clock.h"
#include "store/backup.h"
#include "store/candado.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/registry.h"
#include "web/vista.h"

namespace tarvelo {
namespace {

constexpr std::string_view kSoloAdmin = "Solo un administrador puede cerrar un año.";
constexpr std::string_view kElegiAnio = "Elegí el año que querés cerrar.";
constexpr std::string_view kEscribiCerrar = "Para cerrar el año escribí CERRAR en el casillero.";

// Detail lines: the movement tables in their fixed order, then the quotes.
void detalle(Vista& v, std::string_view seccion, const std::map<std::string, int64_t>& por) {
  // Walks the fixed table list instead of the map, whose order would be alphabetical by key.
  std::vector<std::string> orden = tablasMov();
  orden.emplace_back("presupuestos");
  bool primero = true;
  for (const std::string& t : orden) {
    auto it = por.find(t);
    if (it == por.end() || it->second <= 0) continue;
    const Table* tb = findTable(t);
    Vista& l = v.fila(seccion);
    // A table missing from the registry is shown by its key.
    l.set("K", tb ? tb->Title : t).setInt("N", it->second);
    // The separator goes before each line but the first one shown, so skipped tables leave no
    // stray one.
    l.si("Sep", !primero);
    primero = false;
  }
}

std::string quien(const Cierre& c) {
  return c.Nombre.empty() ? c.Usuario : c.Nombre + " (" + c.Usuario + ")";
}

// One read lock covers everything from the list to the rendering, so the years offered, the checks
// and the counts describe the same state. The moment is also taken once, for all the checks.
void cierresGet(App& a, Respuesta& w, Pedido& r, const User& u) {
  const platform::TimePoint now = platform::now();
  Vista v;
  v.set("Ayuda",
        "Es como cuando el contador guarda en el archivo la carpeta del año pasado: ya no la "
        "usás todos los días, pero está ahí para consultarla cuando quieras.");
  LecturaGuard g(a.s.mu);
  const int64_t actual = platform::toLocal(now).year;
  const std::vector<int64_t> anios = aniosCerrables(a.s, now);
  const auto& cierres = a.s.D.Cierres;
  v.si("SinCierres", cierres.empty());
  if (!cierres.empty()) {
    Vista& tabla = v.fila("ConCierres");
    // Closes are stored by ascending year; going backwards shows the newest first.
    for (auto it = cierres.rbegin(); it != cierres.rend(); ++it) {
      Vista& f = tabla.fila("Fila");
      f.setInt("Anio", it->Anio).set("Archivo", it->Archivo).set("CuandoTxt", fhora(it->Cuando));
      f.set("Quien", quien(*it)).setInt("Registros", it->Registros);
      detalle(f, "Det", it->PorTabla);
      if (it->Cambios > 0) f.fila("Camb").setInt("N", it->Cambios);
    }
  }
  int64_t elegido = 0;
  std::string err;
  const std::string pedido(recortaAscii(r.query.get("anio")));
  // No anio, or a blank one, is a plain visit without error or preview. On an error elegido stays
  // 0, which also suppresses the preview.
  if (!pedido.empty()) {
    auto y = enteroAnio(pedido);
    if (!y) {
      err = kElegiAnioDeLaLista;
    } else if (Status no = puedeCerrar(a.s, *y, now); !no.ok()) {
      err = no.message();
    } else {
      elegido = *y;
    }
  }
  if (!err.empty()) v.fila("Err").set("Texto", err);
  if (!anios.empty()) {
    Vista& form = v.fila("ConAnios");
    for (int64_t y : anios) form.fila("Opcion").setInt("V", y).si("Sel", y == elegido);
  } else {
    v.fila("SinAnios").setInt("Actual", actual);
  }
  if (elegido != 0) {
    const std::string hasta = hastaDe(elegido);
    const CuentaCierre c = contarCierre(a.s, hasta);
    const int64_t desde = primerAnio(a.s);
    Vista& p = v.fila("Prev");
    p.setInt("Anio", elegido).set("Hasta", hasta).setInt("Total", c.total);
    // Tells the user that older years go along: with first movements in 2022 and 2024 chosen, the
    // note names 2022.
    if (desde < elegido) p.fila("Antes").setInt("Desde", desde);
    detalle(p, "Linea", c.porTabla);
    if (c.cambios > 0) p.fila("Camb").setInt("N", c.cambios);
  }
  render(a, w, r, &u, {.tpl = "cierres", .title = "Años cerrados", .active = "cierres"}, v);
}

void cierrePost(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (u.Rol != "admin") return redir(w, r, "/cierres", "", kSoloAdmin);
  const Campos& form = r.form();
  const auto anio = enteroAnio(form.get("anio"));
  if (!anio) return redir(w, r, "/cierres", "", kElegiAnio);
  // Built from the integer, never from the text as sent.
  const std::string preview = fmt::format("/cierres?anio={}", *anio);
  // Outer blanks and letter case are forgiven, so " cerrar " passes. A wrong word returns to the
  // preview, which keeps the chosen year.
  if (!igualSinCasoAscii(recorta(form.get("confirmo")), "CERRAR"))
    return redir(w, r, preview, "", kEscribiCerrar);

  // Declared outside the locked block because the copy is prepared under the lock but written
  // after its release, so other requests do not wait for that write.
  std::optional<CopiaExtra> copia;
  Result<CierreHecho> hecho = Status::Invalid("");
  std::string destinoError = "/cierres";
  {
    EscrituraGuard g(a.s.mu);
    // Read once the lock is held, so a long wait cannot leave the close with an old moment.
    const platform::TimePoint now = platform::now();
    hecho = cerrarAnio(a.s, *anio, u, now);
    // Looks at the document and not at the result, since the year may have been closed by an
    // earlier request while this one fails.
    const bool cerrado = std::any_of(a.s.D.Cierres.begin(), a.s.D.Cierres.end(),
                                     [&](const Cierre& c) { return c.Anio == *anio; });
    // An error returns to the preview only if the year can still be closed, as after a failed
    // archive write. For a year already closed the preview would just show a second error, so the
    // plain list is used.
    if (!cerrado && puedeCerrar(a.s, *anio, platform::now()).ok()) destinoError = preview;
    if (hecho.ok()) {
      copia = prepararCopiaExtra(a.s);
      // The earlier archive set aside here is set aside in the extra folder too,
      // so that folder holds the archive this close wrote.
      if (!hecho->apartado.empty())
        copia->renovados.emplace_back(hecho->cierre.Archivo, hecho->apartado);
    }
  }
  if (!hecho.ok()) return redir(w, r, destinoError, "", hecho.error());
  (void)escribirExtra(a.s, *copia);  // a failure is remembered in extraErr only
  const Cierre& c = hecho->cierre;
  redir(w, r, "/cierres",
        fmt::format("Listo: se cerró el año {}. Se archivaron {} movimientos en {} y el stock y "
                    "las deudas de hoy quedaron exactamente iguales. Antes de cerrar se guardó "
                    "una copia de seguridad completa.",
                    c.Anio, c.Registros, c.Archivo),
        "");
}

}  // namespace

// Accepts " 2024 " and "+2024"; the plus is removed by hand because from_chars does not take one.
// "20x4" fails because parsing stops before the end, and a number too large for 64 bits fails
// through ec. No range is checked here: 5 parses, and puedeCerrar turns it down.
std::optional<int64_t> enteroAnio(std::string_view texto) {
  texto = recortaAscii(texto);
  if (!texto.empty() && texto.front() == '+') texto.remove_prefix(1);
  if (texto.empty()) return std::nullopt;
  int64_t n = 0;
  auto [p, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), n);
  if (ec != std::errc() || p != texto.data() + texto.size()) return std::nullopt;
  return n;
}

// The handlers keep a reference to a, so it must outlive the router.
void registrarRutasCierres(App& a, Router& r) {
  r.manejar("GET", "/cierres",
            [&a](Respuesta& w, Pedido& p, const User& u) { cierresGet(a, w, p, u); });
  r.manejar("POST", "/cierres/cerrar",
            [&a](Respuesta& w, Pedido& p, const User& u) { cierrePost(a, w, p, u); });
}

}  // namespace tarvelo
