// The home page (GET /): the first screen after login, a short summary of the
// shop for the logged-in user: a greeting, tiles with the day's and month's
// sales, the balances and the products to restock, cards for what needs
// attention now, the buttons of the sections the role may use, quick links to
// the everyday screens, a first-steps guide while the shop is new and, for the
// administrator, the addresses other computers reach the system at.
//
// Money figures only for the roles that handle money, links only where the
// role may open the target. The cards of overdue customers, suppliers past
// their term and expiring products, the missing-extra-copy card and the
// wizard's redirect join when the accounts and the wizard exist.
//
// Locks: homeData reads the document under the caller's read lock and changes
// nothing; home takes the read lock for the whole request, rendering included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"
#include "web/nav.h"

namespace tarvelo {

// The record of the template "home".
struct HomeData {
  int Reponer = 0;                // products whose stock state is not "OK"
  double DebenClientes = 0;       // sum of the positive customer balances
  double DebesProv = 0;           // sum of the positive supplier balances
  double VendidoHoy = 0;          // net sales of today
  double VendidoMes = 0;          // net sales of the current month
  std::vector<std::string> Urls;  // LAN addresses (the handler fills them)
  bool Admin = false;
  std::vector<NavItem> Atajos;  // quick links
  bool Guia = false, PasoCfg = false, PasoProd = false, PasoVenta = false;
  std::vector<std::string> ReponerNombres;  // up to 8, "name (stock)"
  int APerdida = 0;                         // products sold at a loss
  std::string BackupWarn;                   // the extra copy's warning (admin)
  std::string LinkHoy, LinkMes, LinkCli, LinkProv, LinkRep;
  bool VerHoy = false, VerPlata = false;

  std::string Saludo;              // the user's name for the greeting
  std::vector<Seccion> Secciones;  // the top bar's sections but Inicio, for the buttons
};

// The home page's figures for the user on the day `hoy` (YYYY-MM-DD). Reads the
// document only; the caller holds the store's read lock. BackupWarn and Urls
// are left empty (they need the store's folders and the machine).
HomeData homeData(const Data& d, const User& u, std::string_view hoy);
// The same page data from the figures kept for the revision in force
// (store/derivados.h); the caller holds the store's read lock.
HomeData homeData(const Store& s, const User& u, std::string_view hoy);

// The page's model for the template "home".
void vistaHome(const HomeData& h, Vista& v);

// GET /: the page "Inicio", page key "inicio".
void home(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
