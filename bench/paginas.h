// What the benchmarks ask with: the pages a station of the big shop asks
// for, through their handlers without HTTP; the users they ask as; a store
// whose saves fail at once, to time the work of a change without its write.
#pragma once

#include <cstddef>
#include <string_view>

#include "store/store.h"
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

// An active user of that role, named nombre (user name and name alike).
User usuario(std::string_view nombre, std::string_view rol);
// An active administrator, user 1.
User administrador();

// Points s at a folder that does not exist: every save of s fails at once.
void sinDisco(Store& s);

// Answers pg for u; gives the size of the answer, and complains on stderr
// when the status is not 200. gzip: the request accepts a compressed answer.
size_t pedirPagina(App& app, const Pagina& pg, const User& u, bool gzip = false);

}  // namespace tarvelo::bench
