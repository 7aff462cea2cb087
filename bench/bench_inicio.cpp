// The home page over the big-shop document, with a third of the sales on the
// current account (customers owing since long ago), suppliers with a payment
// term past it and products whose expiry date has come. Prints the best of
// several runs of:
//  - agg() of the document (the yardstick);
//  - homeData of an administrator over the document itself, every figure
//    worked out (the fresh form), and the debt and expiry halves alone;
//  - the first request of a revision through the kept figures (cold: target
//    within 4x agg);
//  - a later request of the same revision (warm), and the page rendered.
#include <cstdio>
#include <string>

#include "bench/medir.h"
#include "reports/home.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/deudas.h"
#include "store/registry.h"
#include "store/store.h"
#include "store/users.h"
#include "web/plantillas.h"

using namespace tarvelo;
using bench::mejorDe;

int main() {
  Store s;
  bench::generarTienda(s.D);
  Data& d = s.D;
  d.Config.cuenta_corriente = "Cuenta corriente";
  const auto& clientes = d.rows(tabla::clientes);
  size_t i = 0;
  for (Row& v : d.rowsMut(tabla::ventas)) {
    if (++i % 3 != 0 || v.get("medio") == "Dividido") continue;
    v.set("medio", "Cuenta corriente");
    v.set("cliente", clientes[i % clientes.size()].get("nombre"));
  }
  const std::string hoy = "2024-12-31";
  User admin;
  admin.Usuario = "admin";
  admin.Rol = rol::admin;
  admin.Activo = true;

  HomeData h;
  double tAgg = 0, tFresco = 0, tCli = 0, tProv = 0, tVence = 0, tFrio = 0, tTibio = 0, tPagina = 0;
  {
    LecturaGuard g(s.mu);
    tAgg = mejorDe(5, [&] { bench::sumidero = agg(d).CliDeuda.size(); });
    tFresco = mejorDe(5, [&] { bench::sumidero = homeData(d, admin, hoy).CliViejos.size(); });
    const Agg ag = agg(d);
    tCli = mejorDe(5, [&] { bench::sumidero = impagosClientes(d, ag).size(); });
    tProv = mejorDe(5, [&] { bench::sumidero = impagosProveedores(d, ag).size(); });
    tVence = mejorDe(5, [&] { bench::sumidero = conVencimiento(d, ag).size(); });
  }
  tFrio = mejorDe(5, [&] {
    { EscrituraGuard e(s.mu); }  // a hold that declares nothing: every kept value goes
    LecturaGuard g(s.mu);
    bench::sumidero = homeData(s, admin, hoy).CliViejos.size();
  });
  {
    LecturaGuard g(s.mu);
    tTibio = mejorDe(20, [&] { h = homeData(s, admin, hoy); });
    tPagina = mejorDe(20, [&] {
      HomeData x = homeData(s, admin, hoy);
      Vista v;
      vistaHome(x, v);
      std::string out;
      (void)expandir("home", v, out);
      bench::sumidero = out.size();
    });
  }
  std::printf("%zu productos, %zu clientes, %zu proveedores, %zu ventas\n",
              d.rows(tabla::productos).size(), clientes.size(), d.rows(tabla::proveedores).size(),
              d.rows(tabla::ventas).size());
  std::printf(
      "tarjetas: %zu clientes atrasados, %zu proveedores vencidos, %zu productos que vencen\n",
      h.CliViejos.size(), h.ProvVencidos.size(), h.Vencen.size());
  std::printf("agg:                              %8.2f ms\n", tAgg);
  std::printf("homeData sobre el documento:      %8.2f ms  (%.2fx agg)\n", tFresco, tFresco / tAgg);
  std::printf(
      "  de ellas: impagosClientes %.2f ms, impagosProveedores %.2f ms, conVencimiento %.2f ms\n",
      tCli, tProv, tVence);
  std::printf("inicio, primera de la revisión:   %8.2f ms  (%.2fx agg; meta <= 4x)\n", tFrio,
              tFrio / tAgg);
  std::printf("inicio, siguientes:               %8.3f ms  (%.3fx agg)\n", tTibio, tTibio / tAgg);
  std::printf("inicio con la página, siguientes: %8.3f ms\n", tPagina);
}
