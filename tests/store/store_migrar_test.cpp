/*
 * Runs migrar on documents built in memory and checks both the changes and the returned bool,
 * which is true only when something changed. Some steps depend on a stored Version below 4, while
 * old concept lists, user ids and payment methods are put right on a version 4 document too. Each
 * test holds the store's write guard while it edits D and calls migrar.
 */
#include <gtest/gtest.h>

#include "store/store.h"

namespace tarvelo {
namespace {

User usuario(int64_t id, const char* login) {
  User u;
  u.ID = id;
  u.Usuario = login;
  return u;
}

TEST(Migrar, VersionZeroGetsEveryStep) {
  Store s;
  EscrituraGuard g(s.mu);
  Data& d = s.D;
  d.Version = 0;
  d.Config.rev = 0;
  d.Config.conceptos.clear();
  d.Config.deuda_dias = -1;
  d.Config.vence_dias = 0;
  // Only the row without a revision receives "1"; the stored "4" must survive.
  d.rowsMut("productos") = {Row{{"nombre", "Yerba"}}, Row{{"nombre", "Té"}, {"_rev", "4"}}};
  EXPECT_TRUE(migrar(s));
  EXPECT_EQ(d.rows("productos")[0].get("_rev"), "1");
  EXPECT_EQ(d.rows("productos")[1].get("_rev"), "4");
  EXPECT_EQ(d.Config.rev, 1);
  EXPECT_EQ(d.Config.conceptos, conceptosBase());
  EXPECT_EQ(d.Config.deuda_dias, 30);
  EXPECT_EQ(d.Config.vence_dias, 7);
  EXPECT_EQ(d.Version, 4);
  EXPECT_FALSE(migrar(s));  // a current document stays as it is
}

TEST(Migrar, OnlyOlderVersionsGetTheVersionedSteps) {
  Store s;
  EscrituraGuard g(s.mu);
  Data& d = s.D;
  d.Version = 4;
  d.Config.rev = 0;
  d.Config.conceptos.clear();
  d.Config.deuda_dias = 0;
  d.rowsMut("productos") = {Row{{"nombre", "Yerba"}}};
  EXPECT_FALSE(migrar(s));
  EXPECT_EQ(d.Config.rev, 0);
  EXPECT_TRUE(d.Config.conceptos.empty());
  EXPECT_EQ(d.Config.deuda_dias, 0);
  EXPECT_FALSE(d.rows("productos")[0].has("_rev"));

  d.Version = 3;  // below 4: only the day counts
  d.Config.rev = 0;
  EXPECT_TRUE(migrar(s));
  EXPECT_EQ(d.Config.deuda_dias, 30);
  // At version 3 the revision and the concepts stay as they are, so their steps apply only to
  // documents older than that.
  EXPECT_EQ(d.Config.rev, 0);
  EXPECT_TRUE(d.Config.conceptos.empty());
}

TEST(Migrar, OldConceptsBecomeTheCurrentOnesAtAnyVersion) {
  Store s;
  EscrituraGuard g(s.mu);
  s.D.Version = 4;
  s.D.Config.conceptos = conceptosViejos();
  EXPECT_TRUE(migrar(s));
  EXPECT_EQ(s.D.Config.conceptos, conceptosBase());
  // The old list in another order is the user's own: kept.
  s.D.Config.conceptos = {conceptosViejos()[1], conceptosViejos()[0]};
  EXPECT_FALSE(migrar(s));
  EXPECT_EQ(s.D.Config.conceptos.size(), 2u);
}

TEST(Migrar, RepeatedOrMissingUserIdsGetNewOnes) {
  struct Caso {
    std::vector<int64_t> ids, want;
    bool changed;
  } casos[] = {
      {{3, 3, 0}, {3, 4, 5}, true},
      {{1, 2, 3}, {1, 2, 3}, false},
      {{-2, 5}, {6, 5}, true},
      {{2, 7, 2}, {2, 7, 8}, true},
  };
  // The first holder of an id keeps it, and the others get numbers above the highest one in use.
  // In {3, 3, 0} the second 3 becomes 4 and the 0 becomes 5; in {2, 7, 2} the last becomes 8, past
  // the 7.
  for (const auto& c : casos) {
    Store s;
    EscrituraGuard g(s.mu);
    // Version 4 keeps the versioned steps out, so the result speaks for the ids alone.
    s.D.Version = 4;
    for (int64_t id : c.ids) s.D.Users.push_back(usuario(id, "u"));
    EXPECT_EQ(migrar(s), c.changed);
    std::vector<int64_t> got;
    for (const auto& u : s.D.Users) got.push_back(u.ID);
    EXPECT_EQ(got, c.want);
  }
}

TEST(Migrar, StoredPaymentMethodsTakeTheConfiguredSpelling) {
  Store s;
  EscrituraGuard g(s.mu);
  s.D.Version = 4;
  s.D.Config.medios = {"Efectivo", "Mercado Pago", "Cuenta corriente"};
  // Case and surrounding blanks are ignored when matching, and a method that is not configured,
  // such as "Bitcoin", is kept as typed.
  s.D.rowsMut("ventas") = {Row{{"medio", "  efectivo"}}, Row{{"medio", "Bitcoin"}},
                           Row{{"medio", "Efectivo"}}};
  s.D.rowsMut("cobros") = {Row{{"medio", "mercado pago"}}};
  EXPECT_TRUE(migrar(s));
  EXPECT_EQ(s.D.rows("ventas")[0].get("medio"), "Efectivo");
  EXPECT_EQ(s.D.rows("ventas")[1].get("medio"), "Bitcoin");
  EXPECT_EQ(s.D.rows("cobros")[0].get("medio"), "Mercado Pago");
  // The second run finds the configured spelling everywhere and reports no change.
  EXPECT_FALSE(migrar(s));
}

}  // namespace
}  // namespace tarvelo
