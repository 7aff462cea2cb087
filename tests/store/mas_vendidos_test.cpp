#include "store/mas_vendidos.h"

#include <gtest/gtest.h>

#include "store/candado.h"
#include "store/store.h"

namespace tarvelo {
namespace {

Row mov(const char* producto, const char* cantidad, const char* fecha, const char* anulada = "") {
  Row r{{"producto", producto}, {"cantidad", cantidad}, {"fecha", fecha}};
  if (*anulada) r.set("anulada", anulada);
  return r;
}

std::vector<std::pair<std::string, double>> nombres(const std::vector<TopP>& l) {
  std::vector<std::pair<std::string, double>> out;
  for (const auto& t : l) {
    out.emplace_back(t.N, t.U);
    EXPECT_EQ(t.Stock, 0);
    EXPECT_FALSE(t.Kg);
    EXPECT_FALSE(t.Serv);
  }
  return out;
}

Data tienda() {
  Data d;
  for (const char* n : {"Yerba", "Azúcar", "Café", "Té", "Mate", "Bombilla", "Termo"})
    d.rowsMut("productos").push_back(Row{{"nombre", n}});
  auto& v = d.rowsMut("ventas");
  v.push_back(mov("Yerba", "5", "2025-06-10"));
  v.push_back(mov("Azúcar", "5", "2025-06-10"));             // returned 5: not listed
  v.push_back(mov("Café", "9", "2025-05-31"));               // before since
  v.push_back(mov("Té", "50", "2025-06-12", "2025-06-12"));  // voided
  v.push_back(mov("Mate", "3", "2025-06-01"));
  v.push_back(mov("Bombilla", "3", "2025-06-02"));  // equal to Mate: name order
  v.push_back(mov("TERMO", "2", "2025-06-02"));
  v.push_back(mov("termo", "1.5", "2025-06-02"));    // two spellings counted apart
  v.push_back(mov("Borrado", "100", "2025-06-02"));  // no such product
  auto& dv = d.rowsMut("devoluciones");
  dv.push_back(mov("Azúcar", "5", "2025-06-11"));
  dv.push_back(mov("Yerba", "1", "2025-06-11", "2025-06-11"));  // voided return: counts nothing
  dv.push_back(mov("Yerba", "1", "2025-05-01"));                // before since
  return d;
}

TEST(MasVendidos, NetUnitsBestFirst) {
  Data d = tienda();
  using V = std::vector<std::pair<std::string, double>>;
  EXPECT_EQ(nombres(masVendidos(d, "2025-06-01", 16)),
            (V{{"Yerba", 5}, {"Bombilla", 3}, {"Mate", 3}, {"TERMO", 2}, {"termo", 1.5}}));
  EXPECT_EQ(nombres(masVendidos(d, "2025-06-01", 2)), (V{{"Yerba", 5}, {"Bombilla", 3}}));
  EXPECT_EQ(nombres(masVendidos(d, "2025-05-01", 1)), (V{{"Café", 9}}));
  EXPECT_TRUE(masVendidos(d, "2025-06-01", 0).empty());
  EXPECT_TRUE(masVendidos(Data{}, "", 16).empty());
}

// The Store form answers as the document's for whichever day it is asked
// from, and keeps the sums of the day last asked only: a process open for
// months holds one, not one per day it has run.
TEST(MasVendidos, TheStoreKeepsOnlyTheDayInForce) {
  Store s;
  s.D = tienda();
  LecturaGuard g(s.mu);
  auto de = [&](const char* desde) {
    const uint64_t antes = s.derivados.calculados();
    EXPECT_EQ(nombres(masVendidos(s, desde, 16)), nombres(masVendidos(s.D, desde, 16))) << desde;
    return s.derivados.calculados() - antes;
  };
  EXPECT_EQ(de("2025-06-01"), 2u);  // the sums, and the products' names
  EXPECT_EQ(de("2025-06-01"), 0u);  // kept
  EXPECT_EQ(de("2025-06-02"), 1u);
  EXPECT_EQ(de("2025-06-02"), 0u);
  EXPECT_EQ(de("2025-06-01"), 1u);  // dropped when the next day's was made
  EXPECT_EQ(de("2025-06-02"), 1u);
}

}  // namespace
}  // namespace tarvelo
