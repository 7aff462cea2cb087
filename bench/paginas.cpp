/*
 * Calls the page handlers directly on a request and a response built in memory, so a benchmark
 * times the page's own work with no socket or router involved.
 */
#include "bench/paginas.h"

#include <cstdio>

#include "reports/home.h"
#include "tables/lista.h"
#include "web/http.h"

namespace tarvelo::bench {

User usuario(std::string_view nombre, std::string_view rol) {
  User u;
  u.Usuario = u.Nombre = std::string(nombre);
  u.Rol = std::string(rol);
  u.Activo = true;
  return u;
}

User administrador() {
  User u = usuario("admin", rol::admin);
  u.ID = 1;
  u.Nombre = "Admin";
  return u;
}

void sinDisco(Store& s) {
  s.dir = "/nonexistent-tarvelo-bench";
  s.path = s.dir + "/datos.json";
}

size_t pedirPagina(App& app, const Pagina& pg, const User& u, bool gzip) {
  Pedido p = Pedido::desde("GET", pg.destino);
  Respuesta w;
  if (gzip) {
    p.cabeceras.emplace_back("Accept-Encoding", "gzip");
    w.aceptarGzip(true);
  }
  // Nothing routes this request, so the table parameter is filled in by hand before list runs.
  if (pg.tabla) {
    p.params["table"] = pg.tabla;
    list(app, w, p, u);
  } else {
    home(app, w, p, u);
  }
  // A bad status is only reported; the size is still returned.
  if (w.status() != 200) std::fprintf(stderr, "%s: estado %d\n", pg.destino, w.status());
  return w.escrito().size();
}

}  // namespace tarvelo::bench
