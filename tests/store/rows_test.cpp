#include "store/rows.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "store/registry.h"

namespace tarvelo {
namespace {

std::vector<std::string> ids(const std::vector<const Row*>& rows) {
  std::vector<std::string> out;
  for (const Row* r : rows) out.push_back(r->get("id"));
  return out;
}

std::vector<std::string> nombres(const std::vector<const Row*>& rows) {
  std::vector<std::string> out;
  for (const Row* r : rows) out.push_back(r->get("nombre"));
  return out;
}

TEST(AddRow, TakesNextSeqAndFirstRevision) {
  Data d;
  d.Seq = 40;
  Row& r = addRow(d, "clientes", Row{{"nombre", "Ana"}, {"id", "7"}, {"_rev", "9"}});
  EXPECT_EQ(r.get("id"), "41");
  EXPECT_EQ(r.get("_rev"), "1");
  EXPECT_EQ(d.Seq, 41);
  addRow(d, "clientes", Row{{"nombre", "Bruno"}});
  ASSERT_EQ(d.rows("clientes").size(), 2u);
  EXPECT_EQ(d.rows("clientes")[0].get("nombre"), "Ana");
  EXPECT_EQ(d.rows("clientes")[1].get("id"), "42");
  // Ids are unique across tables: one counter for all of them.
  EXPECT_EQ(addRow(d, "ventas", Row{}).get("id"), "43");
}

TEST(NextRev, CountsUpAndTreatsJunkAsZero) {
  struct Case {
    std::string in, out;
  } cases[] = {{"7", "8"}, {"1", "2"},  {"99", "100"}, {"", "1"},
               {"x", "1"}, {"7a", "1"}, {" 7", "1"},   {"1.5", "1"}};
  for (const auto& c : cases) EXPECT_EQ(nextRev(c.in), c.out) << "rev '" << c.in << "'";
}

TEST(StampMov, WritesLoginAndLocalMoment) {
  platform::ScopedClock clock(platform::fromLocal(2024, 3, 5, 9, 7, 3));
  User u;
  u.Usuario = "caja1";
  u.Nombre = "Caja Uno";
  Row r{{"producto", "Yerba"}};
  stampMov(r, u);
  EXPECT_EQ(r.get("usuario"), "caja1");
  EXPECT_EQ(r.get("cargado_en"), "2024-03-05 09:07:03");
  EXPECT_EQ(momentoAhora(), "2024-03-05 09:07:03");
}

TEST(SortedRows, MovementsNewestFirstThenIdAsNumber) {
  std::vector<Row> rows = {
      Row{{"id", "9"}, {"fecha", "2024-05-02"}},   Row{{"id", "10"}, {"fecha", "2024-05-02"}},
      Row{{"id", "3"}, {"fecha", "2024-05-03"}},   Row{{"id", "99"}, {"fecha", "2024-04-30"}},
      Row{{"id", "100"}, {"fecha", "2024-04-30"}},
  };
  auto out = sortedRows(rows, *findTable("ventas"));
  EXPECT_EQ(ids(out), (std::vector<std::string>{"3", "10", "9", "100", "99"}));
  // The rows are shared with the list, not copied.
  EXPECT_EQ(out[0], &rows[2]);
  // The input order is left alone.
  EXPECT_EQ(rows[0].get("id"), "9");
}

TEST(SortedRows, MastersByNameAndStableForEqualNames) {
  std::vector<Row> rows = {
      Row{{"id", "1"}, {"nombre", "Bruno"}},  Row{{"id", "2"}, {"nombre", "ana"}},
      Row{{"id", "3"}, {"nombre", "Álvaro"}}, Row{{"id", "4"}, {"nombre", "ana"}},
      Row{{"id", "5"}, {"nombre", "ANA"}},
  };
  auto out = sortedRows(rows, *findTable("clientes"));
  EXPECT_EQ(nombres(out), (std::vector<std::string>{"Álvaro", "ANA", "ana", "ana", "Bruno"}));
  EXPECT_EQ(out[2]->get("id"), "2");
  EXPECT_EQ(out[3]->get("id"), "4");
}

TEST(DropCols, RemovesUnderCaseFoldingKeepingOrder) {
  std::vector<std::string> cols = {"fecha", "Producto", "Código", "codigo", "total"};
  EXPECT_EQ(dropCols(cols, {"producto", "TOTAL", "CÓDIGO"}),
            (std::vector<std::string>{"fecha", "codigo"}));
  EXPECT_EQ(dropCols(cols, {}), cols);
  EXPECT_TRUE(dropCols({}, {"fecha"}).empty());
}

}  // namespace
}  // namespace tarvelo
