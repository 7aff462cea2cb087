/*
 * Works out which links a role sees in the two bars, from a fixed table of sections, a fixed table
 * of pages and the store's permission checks. itemsDe turns one section into the screens the role
 * may use; nav calls it for the sections to drop the empty ones from the top bar, then again to
 * fill the second bar for the active page's section. The page key joins it all, so it must be
 * spelled alike in the page table, in itemsDe and in Page::Active. Nothing here guards a route: it
 * decides only what is drawn.
 */
#include "web/nav.h"

#include <map>

#include "store/permisos.h"
#include "store/registry.h"
#include "store/users.h"

namespace tarvelo {

namespace {

struct InfoPagina {
  const char* icon;
  // Key of the section that nav marks while the page is open. Empty for "inicio", which makes nav
  // fall back to the page's own key.
  const char* sec;
  const char* desc;
};

// The transparent comparator lets find take a string_view without building a string. A page absent
// from this table still works, but has no icon, section or description.
const std::map<std::string, InfoPagina, std::less<>>& paginas() {
  static const std::map<std::string, InfoPagina, std::less<>> m = {
      {"inicio", {"🏠", "", ""}},
      {"asistente",
       {"🧭", "inicio",
        "Volver a los primeros pasos: datos del negocio, productos y dónde guardar la copia de "
        "seguridad."}},
      {"venta", {"🛒", "vender", "Cobrar rápido: tocás los productos y listo."}},
      {"ventas",
       {"🧾", "vender", "Todas las ventas, para buscar, anular o imprimir el comprobante."}},
      {"presupuestos",
       {"📝", "vender",
        "Precios que pasás antes de vender. Si el cliente acepta, pasa a venta con un botón."}},
      {"devoluciones", {"↩️", "vender", "Lo que te devolvieron los clientes."}},
      {"clientes", {"👥", "vender", "La agenda, con lo que te debe cada uno."}},
      {"cobros",
       {"💵", "vender", "Registrar la plata que te pagan los clientes de cuenta corriente."}},
      {"compra", {"📦", "comprar", "Cargar una compra con varios productos de una vez."}},
      {"compras",
       {"📦", "comprar", "Cargar la mercadería que te entró: suma stock y actualiza costos."}},
      {"proveedores", {"🚚", "comprar", "A quiénes les comprás y cuánto les debés."}},
      {"pagos", {"💸", "comprar", "Registrar lo que le pagás a cada proveedor."}},
      {"productos", {"🏷️", "stock", "Tu catálogo, con costos, precios y stock."}},
      {"variantes",
       {"👕", "stock", "Talles, colores o medidas de cada producto, con su stock y su foto."}},
      {"ajustes",
       {"🔧", "stock", "Corregir el stock por mermas, roturas, vencimientos o diferencias."}},
      {"aperturas", {"🛍️", "stock", "Abrir una bolsa cerrada para vender suelto, por kilo."}},
      {"precios", {"💬", "stock", "Armar la lista y mandarla por WhatsApp, mail o PDF."}},
      {"aumento",
       {"📈", "stock",
        "Subir el costo o el precio de muchos productos de una vez, con vista previa."}},
      {"merma", {"⚖️", "stock", "Cuánta mercadería se pierde, por qué y quién lo cargó."}},
      {"caja", {"🧮", "dinero", "Cuánto entró y salió en el día, y el arqueo del efectivo."}},
      {"gastos", {"📉", "dinero", "Alquiler, sueldos, servicios y todo lo que no es mercadería."}},
      {"panel", {"📊", "dinero", "Cómo te fue en el mes: ventas, ganancia y gastos."}},
      {"contador", {"📑", "dinero", "El resumen del mes para tu contador, en Excel o PDF."}},
      {"usuarios", {"🔑", "sistema", "Un usuario por persona, con su rol y su clave."}},
      {"config", {"⚙️", "sistema", "Nombre del negocio, márgenes, datos de empresa y copias."}},
      {"actualizar", {"⬆️", "sistema", "Buscar e instalar versiones nuevas del sistema."}},
      {"cambios",
       {"📝", "sistema",
        "Quién cambió qué y quién anuló una venta, una compra, un cobro o un pago."}},
      {"cierres",
       {"🗄️", "sistema",
        "Archivar un año terminado para que el sistema siga rápido. Lo archivado se consulta "
        "cuando quieras."}},
      {"ayuda", {"📖", "sistema", "Manuales cortos de cada parte del sistema."}},
      {"acerca", {"ℹ️", "sistema", "Qué es Tarvelo y cómo contactarnos."}},
  };
  return m;
}

// Screen of a store table, for example "ventas" gives "/t/ventas" with the table's title as its
// label. A key the registry doesn't know is shown by its key instead of failing.
NavItem itemDeTabla(std::string_view key) {
  const Table* t = findTable(key);
  std::string k(key);
  return NavItem{k, t ? t->Title : k, "/t/" + k, iconoDe(key)};
}

// Screen with an address and label of its own; the key serves to find the icon.
NavItem fijo(std::string_view key, std::string_view label, std::string_view url) {
  return NavItem{std::string(key), std::string(label), std::string(url), iconoDe(key)};
}

}  // namespace

// The order here is the order of the top bar. A section added here also needs a branch in itemsDe:
// without one its list is empty and nav leaves it out.
const std::vector<Seccion>& secciones() {
  static const std::vector<Seccion> s = {
      {"inicio", "Inicio", "🏠", "Cómo viene el día"},
      {"vender", "Vender", "🛒", "Ventas, clientes y cobros"},
      {"comprar", "Comprar", "📦", "Compras, proveedores y pagos"},
      {"stock", "Stock", "🏷️", "Productos, precios y ajustes"},
      {"dinero", "Dinero", "💵", "Caja, gastos y resultados"},
      {"sistema", "Sistema", "⚙️", "Usuarios, configuración y ayuda"},
  };
  return s;
}

// The pointer leads into the static list, so it stays good for the life of the process. Null means
// the key names no section.
const Seccion* buscarSeccionNav(std::string_view key) {
  for (const auto& s : secciones())
    if (s.Key == key) return &s;
  return nullptr;
}

std::string iconoDe(std::string_view pagina) {
  auto it = paginas().find(pagina);
  return it == paginas().end() ? std::string() : it->second.icon;
}

// An unknown page and "inicio" both give "", so callers can't tell them apart by this result.
std::string seccionDe(std::string_view pagina) {
  auto it = paginas().find(pagina);
  return it == paginas().end() ? std::string() : it->second.sec;
}

std::string descripcionDe(std::string_view pagina) {
  auto it = paginas().find(pagina);
  return it == paginas().end() ? std::string() : it->second.desc;
}

std::vector<NavItem> itemsDe(std::string_view rol, std::string_view sec) {
  std::vector<NavItem> out;
  // The item is an argument, so it is built even when the condition is false; the condition only
  // decides whether it is kept. The order of the calls below is the order in the bar.
  auto si = [&](bool cond, NavItem it) {
    if (cond) out.push_back(std::move(it));
  };
  bool admin = rol == rol::admin;
  if (sec == "vender") {
    // Quick-entry screens ask for the "add" right on their table, while the table's own list asks
    // for "view": a role may have one without the other.
    si(can(rol, "ventas", "add"), fijo("venta", "Venta rápida", "/venta"));
    for (const char* t : {"ventas", "presupuestos", "devoluciones", "clientes", "cobros"})
      si(can(rol, t, "view"), itemDeTabla(t));
  } else if (sec == "comprar") {
    si(can(rol, "compras", "add"), fijo("compra", "Nueva compra", "/compra"));
    for (const char* t : {"compras", "proveedores", "pagos"})
      si(can(rol, t, "view"), itemDeTabla(t));
  } else if (sec == "stock") {
    for (const char* t : {"productos", "variantes", "ajustes", "aperturas"})
      si(can(rol, t, "view"), itemDeTabla(t));
    // Shown to every role, so the stock section is never empty and stays in the top bar. The help
    // pages do the same for sistema.
    si(true, fijo("precios", "Lista de precios", "/precios"));
    si(canPage(rol, "aumento"), fijo("aumento", "Aumentar precios", "/productos/aumentar"));
    si(canPage(rol, "merma"), fijo("merma", "Auditoría de merma", "/merma"));
  } else if (sec == "dinero") {
    si(canPage(rol, "caja"), fijo("caja", "Caja", "/caja"));
    si(can(rol, "gastos", "view"), itemDeTabla("gastos"));
    si(canPage(rol, "panel"), fijo("panel", "Panel", "/panel"));
    si(canPage(rol, "contador"), fijo("contador", "Informe para el contador", "/contador"));
  } else if (sec == "sistema") {
    si(canPage(rol, "usuarios"), fijo("usuarios", "Usuarios", "/usuarios"));
    // These screens compare the role directly instead of asking canPage, so a change in the page
    // permissions doesn't open them to another role.
    si(admin, fijo("config", "Configuración", "/config"));
    si(admin, fijo("actualizar", "Actualizar", "/actualizar"));
    si(admin, fijo("cambios", "Registro de cambios", "/cambios"));
    si(admin, fijo("cierres", "Años cerrados", "/cierres"));
    si(admin, fijo("asistente", "Asistente de primer uso", "/asistente?paso=1"));
    si(true, fijo("ayuda", "Ayuda y manuales", "/ayuda"));
    si(true, fijo("acerca", "Acerca de", "/acerca"));
  }
  return out;
}

// Active must be set before the call, since the section is derived from it. Secs is cleared first,
// so a second call on the same page doesn't repeat the sections.
void nav(Page& p, std::string_view rol) {
  p.Secs.clear();
  for (const auto& s : secciones()) {
    // Handled apart because itemsDe is empty for "inicio", which would drop it; its link is "/"
    // and not "/s/inicio".
    if (s.Key == "inicio")
      p.Secs.push_back(NavItem{"inicio", "Inicio", "/", s.Icon});
    else if (!itemsDe(rol, s.Key).empty())
      p.Secs.push_back(NavItem{s.Key, s.Label, "/s/" + s.Key, s.Icon});
  }
  // "caja" gives "dinero". A section key such as "vender" isn't in the page table, so it stands
  // for itself, and an empty Active ends as "inicio". "asistente" gives "inicio", so its second
  // bar is empty. A key that is neither page nor section stays in SecKey, with no label and no
  // screens.
  p.SecKey = seccionDe(p.Active);
  if (p.SecKey.empty()) p.SecKey = p.Active;
  if (p.SecKey.empty()) p.SecKey = "inicio";
  const Seccion* s = buscarSeccionNav(p.SecKey);
  p.SecLabel = s ? s->Label : "";
  p.Sub = p.SecKey == "inicio" ? std::vector<NavItem>{} : itemsDe(rol, p.SecKey);
}

}  // namespace tarvelo
