#include "reports/home.h"

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <set>

#include "store/agg.h"
#include "store/backup.h"
#include "store/bolsas.h"
#include "store/candado.h"
#include "store/deudas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/movs.h"
#include "store/permisos.h"
#include "store/users.h"
#include "web/paso_asistente.h"
#include "web/proceso.h"

namespace tarvelo {

namespace {

// The screens the quick links offer, when the role has them.
const std::set<std::string, std::less<>>& claveAtajos() {
  static const std::set<std::string, std::less<>> k = {"venta", "compras", "cobros",
                                                       "caja",  "panel",   "productos"};
  return k;
}

// How many names each card lists before its "ver todos".
constexpr size_t kNombresReponer = 8, kNombresDeuda = 6, kNombresVence = 8;

// What the home page counts over every product and account.
struct ResumenHome {
  int APerdida = 0, Reponer = 0;
  std::vector<std::string> ReponerNombres;
  double DebenClientes = 0, DebesProv = 0;
};

ResumenHome resumirHome(const Data& d, const Agg& ag) {
  ResumenHome r;
  for (const Row& p : d.rows("productos")) {
    if (aPerdida(d.config, p)) ++r.APerdida;
    if (estado(d.config, ag, p) != "OK") {
      ++r.Reponer;
      if (r.ReponerNombres.size() < kNombresReponer)
        r.ReponerNombres.push_back(p.get("nombre") + " (" + qtyU(stock(ag, p), esKg(p)) + ")");
    }
  }
  r.DebenClientes = saldosPositivos(d, "clientes", ag.CliDeuda, ag.CliCob);
  r.DebesProv = saldosPositivos(d, "proveedores", ag.ProvDeuda, ag.ProvPag);
  return r;
}

// A setting of days: below 1 means the default; the rest fits an int.
int diasDe(int64_t v, int porDefecto) {
  return v < 1 ? porDefecto : int(std::min<int64_t>(v, 1 << 30));
}

// Which figures and cards the user's role gets.
struct Vistas {
  bool hoy = false, plata = false, atrasados = false, vencidos = false, vencen = false;
};

Vistas vistasDe(const std::string& r) {
  Vistas v;
  v.plata = r == rol::admin || r == rol::gerente || r == rol::contador || r == rol::consulta;
  v.hoy = r != rol::deposito;
  v.atrasados = v.plata && can(r, "clientes", accion::view);
  v.vencidos = v.plata && can(r, "proveedores", accion::view);
  v.vencen = can(r, "productos", accion::view);
  return v;
}

// The figures the home page reads, fresh or kept for the revision. The
// debts and the expiry dates come in their halves that do not depend on the
// day, so that a kept one serves past midnight.
struct CifrasHome {
  std::shared_ptr<const ResumenHome> resumen;
  std::function<double(std::string_view, std::string_view)> netas;
  std::function<std::shared_ptr<const std::vector<Impagos>>()> impagosCli, impagosProv;
  std::function<std::shared_ptr<const std::vector<VenceItem>>()> vencimientos;
};

HomeData armarHome(const Data& d, const User& u, std::string_view hoy, const CifrasHome& cf) {
  HomeData h;
  const std::string& r = u.Rol;
  const std::string T(hoy);
  const std::string M = T.substr(0, 7);
  const Vistas vs = vistasDe(r);
  h.Admin = r == rol::admin;
  h.VerPlata = vs.plata;
  h.VerHoy = vs.hoy;

  if (can(r, "ventas", accion::view)) {
    h.LinkHoy = "/t/ventas?desde=" + T + "&hasta=" + T;
    h.LinkMes = "/t/ventas?desde=" + T.substr(0, 8) + "01&hasta=" + T;
  }
  if (canPage(r, pagina::panel)) h.LinkMes = "/panel";
  if (can(r, "clientes", accion::view)) h.LinkCli = "/t/clientes?filtro=deben";
  if (can(r, "proveedores", accion::view)) h.LinkProv = "/t/proveedores?filtro=debo";
  if (can(r, "productos", accion::view)) h.LinkRep = "/t/productos?filtro=reponer";

  h.CopiaFalta = h.Admin && blanco(d.config.backup_extra);

  h.PasoCfg = !d.config.negocio.empty() && d.config.negocio != "Mi Negocio";
  h.PasoProd = !d.rows("productos").empty();
  h.PasoVenta = !d.rows("ventas").empty();
  h.Guia = !(h.PasoCfg && h.PasoProd && h.PasoVenta);

  const ResumenHome& rs = *cf.resumen;
  h.APerdida = rs.APerdida;
  h.Reponer = rs.Reponer;
  h.ReponerNombres = rs.ReponerNombres;
  if (h.VerPlata) {
    h.DebenClientes = rs.DebenClientes;
    h.DebesProv = rs.DebesProv;
  }
  if (h.VerHoy) h.VendidoHoy = cf.netas(T, T);
  if (h.VerPlata) h.VendidoMes = cf.netas(M + "-01", M + "-31");

  h.DeudaDias = diasDe(d.config.deuda_dias, 30);
  h.VenceDias = diasDe(d.config.vence_dias, 7);
  if (vs.atrasados) {
    h.CliViejos = clientesAtrasados(*cf.impagosCli(), h.DeudaDias, T);
    for (const DeudaVieja& x : h.CliViejos) h.CliViejosTot += x.Atraso;
  }
  if (vs.vencidos) {
    h.ProvVencidos = proveedoresVencidos(*cf.impagosProv(), T);
    for (const DeudaVieja& x : h.ProvVencidos) h.ProvVencTot += x.Atraso;
  }
  if (vs.vencen) h.Vencen = porVencer(*cf.vencimientos(), h.VenceDias, T);

  // The sections in menu order, keeping the everyday screens among each one's entries.
  for (const Seccion& s : secciones())
    for (NavItem& it : itemsDe(r, s.Key))
      if (claveAtajos().count(it.Key)) h.Atajos.push_back(std::move(it));
  return h;
}

// The parts each kept figure reads: the aggregate's, and the products for
// what looks at each product.
const Derivados::Partes& partesConProductos() {
  static const Derivados::Partes p = [] {
    Derivados::Partes p = partesAgg();
    p.push_back("productos");
    return p;
  }();
  return p;
}

// Debts laid on their movements: the aggregate's balances over the sales'
// and purchases' current-account movements and the carried ones of the
// customer and supplier rows, all among the aggregate's parts.
std::shared_ptr<const std::vector<Impagos>> impagosCliVigentes(const Store& s) {
  return s.derivados.obtener<std::vector<Impagos>>(s.mu, "home.impagosCli", partesAgg(), [&s] {
    // the sales' movements need no aggregate: both at once (the caller's
    // lock holds the document still)
    auto movs = std::async(std::launch::async, [&s] { return movsDeudaCli(s); });
    auto ag = aggVigente(s);
    return impagosClientes(s.D, *ag, movs.get());
  });
}
std::shared_ptr<const std::vector<Impagos>> impagosProvVigentes(const Store& s) {
  return s.derivados.obtener<std::vector<Impagos>>(s.mu, "home.impagosProv", partesAgg(), [&s] {
    return impagosProveedores(s.D, *aggVigente(s));
  });
}
// The products' expiry dates beside their stock.
std::shared_ptr<const std::vector<VenceItem>> vencimientosVigentes(const Store& s) {
  return s.derivados.obtener<std::vector<VenceItem>>(
      s.mu, "home.vencimientos", partesConProductos(),
      [&s] { return conVencimiento(s.D, *aggVigente(s)); });
}

}  // namespace

HomeData homeData(const Data& d, const User& u, std::string_view hoy) {
  const Agg ag = agg(d);
  CifrasHome cf{
      std::make_shared<const ResumenHome>(resumirHome(d, ag)),
      [&d](std::string_view a, std::string_view b) { return ventasNetas(d, a, b); },
      [&] { return std::make_shared<const std::vector<Impagos>>(impagosClientes(d, ag)); },
      [&] { return std::make_shared<const std::vector<Impagos>>(impagosProveedores(d, ag)); },
      [&] { return std::make_shared<const std::vector<VenceItem>>(conVencimiento(d, ag)); }};
  return armarHome(d, u, hoy, cf);
}

HomeData homeData(const Store& s, const User& u, std::string_view hoy) {
  s.mu.AssertReadHeld();
  const Vistas vs = vistasDe(u.Rol);
  // Kept per revision of what the aggregate reads and of the products.
  auto resumen = s.derivados.obtener<ResumenHome>(s.mu, "home", partesConProductos(), [&] {
    // The first request of a revision: what else this user's page reads is
    // worked out beside it, each once the aggregate is there. The caller's
    // lock holds the document still meanwhile.
    std::vector<std::future<void>> aparte;
    auto lanzar = [&aparte](auto f) { aparte.push_back(std::async(std::launch::async, f)); };
    if (vs.hoy) lanzar([&s] { ventasNetasVigentes(s, "", ""); });
    if (vs.atrasados) lanzar([&s] { impagosCliVigentes(s); });
    if (vs.vencidos) lanzar([&s] { impagosProvVigentes(s); });
    if (vs.vencen) lanzar([&s] { vencimientosVigentes(s); });
    ResumenHome r = resumirHome(s.D, *aggVigente(s));
    for (auto& f : aparte) f.get();
    return r;
  });
  CifrasHome cf{
      std::move(resumen),
      [&s](std::string_view a, std::string_view b) { return ventasNetasVigentes(s, a, b); },
      [&s] { return impagosCliVigentes(s); }, [&s] { return impagosProvVigentes(s); },
      [&s] { return vencimientosVigentes(s); }};
  return armarHome(s.D, u, hoy, cf);
}

namespace {

// "Nombre (detalle) · Nombre (detalle) ..." of the first n.
template <class T, class F>
std::string unidos(const std::vector<T>& l, size_t n, F detalle) {
  std::string out;
  for (size_t i = 0; i < l.size() && i < n; ++i)
    out += (i ? " · " : "") + l[i].Nombre + " (" + detalle(l[i]) + ")";
  return out;
}

// A card listing the first n of a list under its linked title.
template <class T, class F>
void carta(Vista& v, std::string_view sec, const std::string& tit, const std::string& link,
           const std::vector<T>& l, size_t n, F detalle) {
  Vista& c = v.fila(sec);
  c.set("Tit", tit).set("Link", link).set("Nombres", unidos(l, n, detalle));
  if (l.size() > n) c.si("VerTodos");
}

std::string contados(size_t n, std::string_view uno, std::string_view varios) {
  return n == 1 ? std::string(uno) : std::to_string(n) + std::string(varios);
}

}  // namespace

void vistaHome(const HomeData& h, Vista& v) {
  // A tile is a link when it has a target, a plain box otherwise.
  auto tile = [&v](std::string_view label, std::string valor, const std::string& link,
                   std::string_view tip, bool mal) {
    Vista& t = v.fila("Tiles");
    t.set("Label", label).set("Valor", valor).set("Clase", mal ? "tile bad" : "tile");
    if (!link.empty())
      t.fila("ConLink").set("Link", link);
    else
      t.si("SinLink");
    if (!tip.empty()) t.fila("ConTip").set("Tip", tip);
  };
  if (h.VerHoy) tile("Vendido hoy", money(h.VendidoHoy), h.LinkHoy, "", false);
  if (h.VerPlata) {
    tile("Vendido este mes", money(h.VendidoMes), h.LinkMes, "", false);
    tile("Me deben mis clientes", money(h.DebenClientes), h.LinkCli,
         "Lo que te deben tus clientes por ventas en cuenta corriente.", false);
    tile("Les debo a proveedores", money(h.DebesProv), h.LinkProv,
         "Lo que les debés a tus proveedores por compras en cuenta corriente.", false);
  }
  tile("Productos a reponer", std::to_string(h.Reponer), h.LinkRep, "", h.Reponer > 0);

  if (h.Reponer > 0) {
    Vista& c = v.fila("Reponer");
    std::string t = contados(size_t(h.Reponer), "1 producto a reponer", " productos a reponer");
    if (!h.LinkRep.empty())
      c.fila("TitLink").set("Link", h.LinkRep).set("Tit", t);
    else
      c.fila("TitSolo").set("Tit", t);
    std::string nombres;
    for (const auto& n : h.ReponerNombres) nombres += (nombres.empty() ? "" : " · ") + n;
    c.set("Nombres", nombres);
    if (!h.LinkRep.empty() && h.Reponer > static_cast<int>(h.ReponerNombres.size()))
      c.fila("VerLos").set("Link", h.LinkRep).setInt("N", h.Reponer);
  }
  if (!h.CliViejos.empty())
    carta(v, "Atrasados",
          contados(h.CliViejos.size(), "1 cliente te debe", " clientes te deben") +
              " desde hace más de " + std::to_string(h.DeudaDias) +
              " días: " + money(h.CliViejosTot),
          "/t/clientes?filtro=atrasados", h.CliViejos, kNombresDeuda,
          [](const DeudaVieja& x) { return money(x.Atraso) + " desde el " + dmy(x.Desde); });
  if (!h.ProvVencidos.empty())
    carta(v, "Vencidos",
          "Tenés compras vencidas sin pagar: " + money(h.ProvVencTot) +
              (h.ProvVencidos.size() == 1
                   ? std::string(" con 1 proveedor")
                   : " con " + std::to_string(h.ProvVencidos.size()) + " proveedores"),
          "/t/proveedores?filtro=vencidos", h.ProvVencidos, kNombresDeuda,
          [](const DeudaVieja& x) { return money(x.Atraso) + " venció el " + dmy(x.Vence); });
  if (!h.Vencen.empty())
    carta(v, "Vencen",
          contados(h.Vencen.size(), "1 producto vence", " productos vencen") + " en los próximos " +
              std::to_string(h.VenceDias) + " días (o ya venció)",
          "/t/productos?filtro=vencen", h.Vencen, kNombresVence,
          [](const VenceItem& x) { return x.Cuando() + "; quedan " + qtyU(x.Stock, x.Kg); });
  if (h.APerdida > 0) v.fila("Perdida").setInt("N", h.APerdida);
  if (h.CopiaFalta) v.si("CopiaFalta");
  if (!h.BackupWarn.empty()) {
    Vista& c = v.fila("BackupWarn");
    c.set("Msg", h.BackupWarn);
    if (h.Admin) c.si("Admin");
  }

  if (!h.Atajos.empty()) {
    Vista& q = v.fila("ConAtajos");
    for (const NavItem& it : h.Atajos)
      q.fila("Atajos").set("URL", it.URL).set("Icon", it.Icon).set("Label", it.Label);
  }

  if (h.Guia) {
    Vista& g = v.fila("Guia");
    auto paso = [&g](std::string_view sec, bool hecho, std::string_view n) {
      Vista& p = g.fila(sec);
      if (hecho)
        p.si("Hecho");
      else
        p.fila("Falta").set("N", n);
    };
    paso("Paso1", h.PasoCfg, "1");
    paso("Paso2", h.PasoProd, "2");
    paso("Paso3", h.PasoVenta, "3");
    if (h.Admin) g.si("GuiaAdmin");
  }
  if (h.Admin && !h.Urls.empty()) {
    Vista& l = v.fila("Lan");
    for (const auto& u : h.Urls) l.fila("Urls").set("U", u);
  }
}

void home(App& a, Respuesta& w, Pedido& r, const User& u) {
  // An administrator with the first-run wizard pending goes there, unless the
  // request comes back from an action with a message to show once.
  if (u.Rol == rol::admin && r.query.get("ok").empty() && pasoAsistente(a) > 0)
    return w.redirigir(303, "/asistente");
  std::vector<std::string> urls;
  if (u.Rol == rol::admin) urls = lanURLs(a.port);
  LecturaGuard g(a.s.mu);
  HomeData h = homeData(a.s, u, today());
  h.Urls = std::move(urls);
  if (h.Admin) h.BackupWarn = backupExtraWarn(a.s);
  Vista v;
  vistaHome(h, v);
  render(a, w, r, &u, {.tpl = "home", .title = "Inicio", .active = "inicio"}, v);
}

}  // namespace tarvelo
