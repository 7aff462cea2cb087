// Every value the store keeps per revision against a fresh computation over
// the document, read under the read lock as a page reads them (so that each
// is kept for the next comparison). Shared by the kept-figures test and the
// seeded property test of the counter.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "reports/home.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/formats.h"
#include "store/mas_vendidos.h"
#include "store/pagos.h"
#include "store/registry.h"
#include "store/renames.h"
#include "store/rows.h"
#include "store/store.h"
#include "store/users.h"
#include "store/variantes.h"
#include "tables/guardar.h"
#include "tables/listas.h"
#include "tables/ventas_agrupadas.h"

namespace tarvelo::prueba {

// Copies an AggMap into an ordered map keyed by text. The keys of an AggMap are pointers, so two
// aggregates built apart hold different pointers for the same name and can't be matched key by
// key. A key that the iteration yields on one side only makes the results differ, even if its
// value is zero.
template <class T>
std::map<std::string, T> plano(const AggMap<T>& m) {
  std::map<std::string, T> out;
  for (const auto& [k, v] : m) out[*k] = v;
  return out;
}

// Uses EXPECT for each map, so one run lists all those that differ. Equality has no tolerance: an
// aggregate that had rows folded in must reach exactly the sums of one computed from scratch. A
// map added to Agg needs a line here, or a difference in it goes unnoticed.
inline void mismoAgg(const Agg& a, const Agg& b) {
  EXPECT_EQ(plano(a.Compras), plano(b.Compras));
  EXPECT_EQ(plano(a.Ventas), plano(b.Ventas));
  EXPECT_EQ(plano(a.Ajustes), plano(b.Ajustes));
  EXPECT_EQ(plano(a.Devoluciones), plano(b.Devoluciones));
  EXPECT_EQ(plano(a.Aperturas), plano(b.Aperturas));
  EXPECT_EQ(plano(a.VarMov), plano(b.VarMov));
  EXPECT_EQ(plano(a.VarIni), plano(b.VarIni));
  EXPECT_EQ(plano(a.CliDeuda), plano(b.CliDeuda));
  EXPECT_EQ(plano(a.CliCob), plano(b.CliCob));
  EXPECT_EQ(plano(a.ProvDeuda), plano(b.ProvDeuda));
  EXPECT_EQ(plano(a.ProvPag), plano(b.ProvPag));
  EXPECT_EQ(plano(a.CompraCant), plano(b.CompraCant));
  EXPECT_EQ(plano(a.CompraTot), plano(b.CompraTot));
  EXPECT_EQ(plano(a.VentaCant), plano(b.VentaCant));
  EXPECT_EQ(plano(a.VentaTot), plano(b.VentaTot));
  EXPECT_EQ(plano(a.UltCompra), plano(b.UltCompra));
  EXPECT_EQ(plano(a.UltVenta), plano(b.UltVenta));
}

// Matches sales and their lines by position, so the order is checked as well as the figures.
inline void mismasVentas(const VentasAgrupadas& a, const VentasAgrupadas& b) {
  EXPECT_EQ(a.Total, b.Total);
  EXPECT_EQ(a.Shown, b.Shown);
  // The loop indexes both vectors with one counter, so unequal sizes must stop here. ASSERT leaves
  // this function only; the caller goes on with its next query.
  ASSERT_EQ(a.Ventas.size(), b.Ventas.size());
  for (size_t i = 0; i < a.Ventas.size(); ++i) {
    const VentaFila &x = a.Ventas[i], &y = b.Ventas[i];
    EXPECT_EQ(x.ID, y.ID);
    EXPECT_EQ(x.Cant, y.Cant) << x.ID;
    EXPECT_EQ(x.Total, y.Total) << x.ID;
    EXPECT_EQ(x.Anulada, y.Anulada) << x.ID;
    EXPECT_EQ(x.Dev, y.Dev) << x.ID;
    EXPECT_EQ(x.Cliente, y.Cliente) << x.ID;
    ASSERT_EQ(x.Items.size(), y.Items.size()) << x.ID;
    for (size_t k = 0; k < x.Items.size(); ++k) {
      EXPECT_EQ(x.Items[k].ID, y.Items[k].ID);
      EXPECT_EQ(x.Items[k].Prod, y.Items[k].Prod);
    }
  }
}

// hoy: the day the dated sums and the home totals are asked for; admin: who
// reads the sales list and the home page; nombres: names to ask the uses of,
// beside every master record's own.
inline void compararVigentes(Store& s, const User& admin, const std::string& hoy,
                             std::vector<std::string> nombres) {
  // Held to the end, because both sides of each comparison must see one revision and the row
  // pointers gathered below point into s.D. The caller must not be holding the write lock.
  LecturaGuard g(s.mu);
  const Data& d = s.D;
  mismoAgg(*aggVigente(s), agg(d));
  // The orders are lists of row pointers, so equal means the same rows of the live document in the
  // same sequence, not merely rows with equal text.
  for (const Table& t : tablas())
    EXPECT_EQ(*ordenVigente(s, t), sortedRows(d.rows(t.Key), t)) << t.Key;
  for (const char* m : {"productos", "clientes", "proveedores"}) {
    // Starts again from the given names for each table, so a name that has just been renamed away,
    // and is in no master record, is still asked for.
    std::vector<std::string> ns = nombres;
    for (const Row& r : d.rows(m)) ns.push_back(r.get("nombre"));
    for (const auto& n : ns) EXPECT_EQ(usosVigentes(s, m, n), usos(d, m, n)) << m << " " << n;
    for (const Row& r : d.rows(m))
      EXPECT_EQ(inicialBloqueadoVigente(s, m, &r), inicialBloqueado(d, m, &r)) << r.get("nombre");
  }
  for (const Row& r : d.rows("variantes")) {
    EXPECT_EQ(inicialBloqueadoVigente(s, "variantes", &r), inicialBloqueado(d, "variantes", &r))
        << varLabel(r);
    EXPECT_EQ(usosVarianteVigentes(s, r.get("producto"), varLabel(r)),
              usosVariante(d, r.get("producto"), varLabel(r)))
        << varLabel(r);
  }
  for (auto [p, l] : {std::pair{"Remera", "L"}, {"remera", "M"}, {"Remera", "XL"}, {"Lápiz", "L"}})
    EXPECT_EQ(usosVarianteVigentes(s, p, l), usosVariante(d, p, l)) << p << " " << l;
  // For 2025-06-15 this keeps "2025-06-" and gives 2025-06-01.
  const std::string mes = hoy.substr(0, 8) + "01";
  // Bounds are tried as text too: "2025-06-15" sorts after "2" and before "9", while a date
  // written "15/06/2025" lies between "1" and "2". The last pair runs backwards.
  for (auto [a, b] : {std::pair<std::string, std::string>{hoy, hoy},
                      {mes, hoy.substr(0, 8) + "31"},
                      {"", "9"},
                      {"1", "2"},
                      {hoy, mes},
                      {"2025-06-15", "2025-06-14"}})
    EXPECT_EQ(ventasNetasVigentes(s, a, b), ventasNetas(d, a, b));
  const std::vector<const Row*> lineas = sortedRows(d.rows("ventas"), *findTable("ventas"));
  // Quantity returned for each sale line id, summed over its returns. Both groupings get this same
  // map, so a mismatch can only come from the grouping itself.
  std::map<std::string, double> devueltas;
  for (const Row* dv : devVivas(d)) devueltas[dv->get("venta_id")] += num(dv->get("cantidad"));
  struct Consulta {
    FiltroVentas f;
    std::vector<std::string> palabras;
  };
  // Covers the default order, three sort columns, a one-day range and a word search, since a kept
  // grouping may serve some of these and not others.
  for (const Consulta& q :
       {Consulta{{}, {}}, Consulta{{"", "", "total", "desc"}, {}},
        Consulta{{"", "", "_estado", "asc"}, {}}, Consulta{{"", "", "_cant", "asc"}, {}},
        Consulta{{hoy, hoy, "", ""}, {}}, Consulta{{}, {"lapicera"}}})
    mismasVentas(agruparVentas(s, admin, q.f, q.palabras, devueltas),
                 agruparVentas(admin, q.f, lineas, q.palabras, devueltas));
  EXPECT_EQ(listasVigentes(s)->js, scriptListas(d));
  for (const std::string& desde : {std::string(), hoy, mes}) {
    // Reduced to name and units so that the vectors compare with ==, rank included.
    std::vector<std::pair<std::string, double>> k, f;
    for (const TopP& t : masVendidos(s, desde, 20)) k.emplace_back(t.N, t.U);
    for (const TopP& t : masVendidos(d, desde, 20)) f.emplace_back(t.N, t.U);
    EXPECT_EQ(k, f) << "best sellers from " << desde;
  }
  // The Store overload may use kept values, the Data one has only the document. Both are asked for
  // two different days within one revision, so a figure kept for one day must not answer for the
  // other.
  const HomeData k = homeData(s, admin, hoy);
  const HomeData f = homeData(d, admin, hoy);
  // far ahead every unpaid debt is old and every dated product expiring
  const HomeData kl = homeData(s, admin, "2099-12-31");
  const HomeData fl = homeData(d, admin, "2099-12-31");
  EXPECT_EQ(kl.CliViejos, fl.CliViejos);
  EXPECT_EQ(kl.ProvVencidos, fl.ProvVencidos);
  EXPECT_EQ(kl.Vencen, fl.Vencen);
  EXPECT_EQ(k.VendidoHoy, f.VendidoHoy);
  EXPECT_EQ(k.VendidoMes, f.VendidoMes);
  EXPECT_EQ(k.DebenClientes, f.DebenClientes);
  EXPECT_EQ(k.DebesProv, f.DebesProv);
  EXPECT_EQ(k.Reponer, f.Reponer);
  EXPECT_EQ(k.ReponerNombres, f.ReponerNombres);
  EXPECT_EQ(k.APerdida, f.APerdida);
  EXPECT_EQ(k.CliViejos, f.CliViejos);
  EXPECT_EQ(k.ProvVencidos, f.ProvVencidos);
  EXPECT_EQ(k.Vencen, f.Vencen);
}

}  // namespace tarvelo::prueba
