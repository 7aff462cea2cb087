// The home page (GET /): the first screen after login, a short summary of the
// shop for the logged-in user: tiles with the day's and month's sales, the
// balances and the products to restock, cards for what needs attention now
// (restock, overdue customers, suppliers past their term, expiring products,
// products sold at a loss, the extra backup copy), quick links to the everyday
// screens, a first-steps guide while the shop is new and, for the
// administrator, the addresses other computers reach the system at.
//
// Money figures only for the roles that handle money, links and cards only
// where the role may open the target; a figure the role does not see is not
// worked out.
//
// Over a store the figures are kept per revision (store/derivados.h), and
// appended movement rows fold in: only the products and accounts they name
// are worked out again.
//
// Locks: homeData reads the document under the caller's read lock and changes
// nothing; home takes the read lock for the whole request, rendering included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/deudas.h"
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
  std::string BackupWarn;                   // the extra copy's warning (admin; the handler)
  std::vector<DeudaVieja> CliViejos;        // overdue customers
  double CliViejosTot = 0;                  // sum of their Atraso
  std::vector<DeudaVieja> ProvVencidos;     // suppliers past their payment term
  double ProvVencTot = 0;                   // sum of their Atraso
  std::vector<VenceItem> Vencen;            // expiring or expired products with stock
  int DeudaDias = 30;                       // days after which a customer's debt is old
  int VenceDias = 7;                        // days ahead of the expiry warning
  std::string LinkHoy, LinkMes, LinkCli, LinkProv, LinkRep;
  bool VerHoy = false, VerPlata = false;
  bool CopiaFalta = false;  // admin: no extra backup folder chosen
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
