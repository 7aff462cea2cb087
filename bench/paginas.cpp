#include "bench/paginas.h"

#include <cstdio>

#include "reports/home.h"
#include "tables/lista.h"
#include "web/http.h"

namespace tarvelo::bench {

User administrador() {
  User u;
  u.ID = 1;
  u.Usuario = "admin";
  u.Nombre = "Admin";
  u.Rol = "admin";
  u.Activo = true;
  return u;
}

size_t pedirPagina(App& app, const Pagina& pg, const User& u, bool gzip) {
  Pedido p = Pedido::desde("GET", pg.destino);
  Respuesta w;
  if (gzip) {
    p.cabeceras.emplace_back("Accept-Encoding", "gzip");
    w.aceptarGzip(true);
  }
  if (pg.tabla) {
    p.params["table"] = pg.tabla;
    list(app, w, p, u);
  } else {
    home(app, w, p, u);
  }
  if (w.status() != 200) std::fprintf(stderr, "%s: estado %d\n", pg.destino, w.status());
  return w.escrito().size();
}

}  // namespace tarvelo::bench
