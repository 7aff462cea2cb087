// The pages the speed benchmarks ask for, as a station of the big shop asks
// for them, through their handlers without HTTP; and the administrator they
// ask as.
#pragma once

#include <cstddef>

#include "store/users.h"
#include "web/app.h"

namespace tarvelo::bench {

struct Pagina {
  const char* nombre;
  const char* destino;
  const char* tabla;  // nullptr: the home page
};

// Home, the grouped sales list, a products search, products and customers.
inline constexpr Pagina kPaginas[] = {
    {"inicio", "/", nullptr},
    {"lista de ventas (agrupada)", "/t/ventas", "ventas"},
    {"productos, busqueda 'alamos'", "/t/productos?q=alamos", "productos"},
    {"productos", "/t/productos", "productos"},
    {"clientes", "/t/clientes", "clientes"},
};

// An active administrator, user 1.
User administrador();

// Answers pg for u; gives the size of the answer, and complains on stderr
// when the status is not 200. gzip: the request accepts a compressed answer.
size_t pedirPagina(App& app, const Pagina& pg, const User& u, bool gzip = false);

}  // namespace tarvelo::bench
