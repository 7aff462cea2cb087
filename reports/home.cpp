#include "reports/home.h"

#include <functional>
#include <future>
#include <memory>
#include <set>

#include "store/agg.h"
#include "store/backup.h"
#include "store/bolsas.h"
#include "store/candado.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/users.h"
#include "web/paso_asistente.h"
#include "web/proceso.h"
#include "web/usuarios.h"

namespace tarvelo {

namespace {

// The screens the quick links offer, when the role has them.
const std::set<std::string, std::less<>>& claveAtajos() {
  static const std::set<std::string, std::less<>> k = {"venta", "compras", "cobros",
                                                       "caja",  "panel",   "productos"};
  return k;
}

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
      if (r.ReponerNombres.size() < 8)
        r.ReponerNombres.push_back(p.get("nombre") + " (" + qtyU(stock(ag, p), esKg(p)) + ")");
    }
  }
  r.DebenClientes = saldosPositivos(d, "clientes", ag.CliDeuda, ag.CliCob);
  r.DebesProv = saldosPositivos(d, "proveedores", ag.ProvDeuda, ag.ProvPag);
  return r;
}

// The figures the home page reads, fresh or kept for the revision.
struct CifrasHome {
  std::shared_ptr<const ResumenHome> resumen;
  std::function<double(std::string_view, std::string_view)> netas;
};

HomeData armarHome(const Data& d, const User& u, std::string_view hoy, const CifrasHome& cf) {
  HomeData h;
  const std::string& r = u.Rol;
  const std::string T(hoy);
  const std::string M = T.substr(0, 7);
  h.Admin = r == rol::admin;
  h.VerPlata = r == rol::admin || r == rol::gerente || r == rol::contador || r == rol::consulta;
  h.VerHoy = r != rol::deposito;
  h.Saludo = nombreVisible(u);

  if (can(r, "ventas", accion::view)) {
    h.LinkHoy = "/t/ventas?desde=" + T + "&hasta=" + T;
    h.LinkMes = "/t/ventas?desde=" + T.substr(0, 8) + "01&hasta=" + T;
  }
  if (canPage(r, pagina::panel)) h.LinkMes = "/panel";
  if (can(r, "clientes", accion::view)) h.LinkCli = "/t/clientes?filtro=deben";
  if (can(r, "proveedores", accion::view)) h.LinkProv = "/t/proveedores?filtro=debo";
  if (can(r, "productos", accion::view)) h.LinkRep = "/t/productos?filtro=reponer";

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

  // The sections in menu order, keeping the everyday screens among each one's entries.
  for (const Seccion& s : secciones())
    for (NavItem& it : itemsDe(r, s.Key))
      if (claveAtajos().count(it.Key)) h.Atajos.push_back(std::move(it));

  // The section buttons are the top bar's sections (the ones the role has a screen in).
  Page p;
  nav(p, r);
  for (const NavItem& it : p.Secs)
    if (const Seccion* s = findSeccion(it.Key); s && s->Key != "inicio") h.Secciones.push_back(*s);
  return h;
}

}  // namespace

HomeData homeData(const Data& d, const User& u, std::string_view hoy) {
  CifrasHome cf{std::make_shared<const ResumenHome>(resumirHome(d, agg(d))),
                [&d](std::string_view a, std::string_view b) { return ventasNetas(d, a, b); }};
  return armarHome(d, u, hoy, cf);
}

HomeData homeData(const Store& s, const User& u, std::string_view hoy) {
  // Kept per revision of what the aggregate reads and of the products.
  static const Derivados::Partes partes = [] {
    Derivados::Partes p = partesAgg();
    p.push_back("productos");
    return p;
  }();
  auto resumen = s.derivados.obtener<ResumenHome>(s.mu, "home", partes, [&s] {
    // The first request of a revision: the dated sums are worked out beside
    // the aggregate. The caller's lock holds the document still meanwhile.
    auto netas = std::async(std::launch::async, [&s] { ventasNetasVigentes(s, "", ""); });
    ResumenHome r = resumirHome(s.D, *aggVigente(s));
    netas.get();
    return r;
  });
  CifrasHome cf{std::move(resumen), [&s](std::string_view a, std::string_view b) {
                  return ventasNetasVigentes(s, a, b);
                }};
  return armarHome(s.D, u, hoy, cf);
}

void vistaHome(const HomeData& h, Vista& v) {
  v.set("Saludo", h.Saludo);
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
    std::string t = h.Reponer == 1 ? "1 producto a reponer"
                                   : std::to_string(h.Reponer) + " productos a reponer";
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
  if (h.APerdida > 0) v.fila("Perdida").setInt("N", h.APerdida);
  if (!h.BackupWarn.empty()) {
    Vista& c = v.fila("BackupWarn");
    c.set("Msg", h.BackupWarn);
    if (h.Admin) c.si("Admin");
  }

  for (const Seccion& s : h.Secciones)
    v.fila("Secciones")
        .set("URL", "/s/" + s.Key)
        .set("Icon", s.Icon)
        .set("Label", s.Label)
        .set("Sub", s.Sub);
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
