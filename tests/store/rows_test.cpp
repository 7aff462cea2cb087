/*
 * Checks the helpers that number, stamp, order and trim rows and columns. The ordering tests call
 * sortedRows with either a table description or a bool, where false gives the movement order and
 * true the order by name. Its result points into the caller's vector, so that vector must stay
 * alive and unmoved while the result is read. One test rebuilds both orders with std::stable_sort
 * and plain comparisons, as a reference for the hand-written cases.
 */
#include "store/rows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clock.h"
#include "store/folding.h"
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
  // The id and _rev passed in are overwritten: Seq goes from 40 to 41 and becomes the id in place
  // of 7, and the revision starts at 1 in place of 9.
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

// Only text made wholly of digits counts, so "7a" is not read as 7 but as 0, which gives "1". An
// empty revision takes the same path.
TEST(NextRev, CountsUpAndTreatsJunkAsZero) {
  struct Case {
    std::string in, out;
  } cases[] = {{"7", "8"}, {"1", "2"},  {"99", "100"}, {"", "1"},
               {"x", "1"}, {"7a", "1"}, {" 7", "1"},   {"1.5", "1"}};
  for (const auto& c : cases) EXPECT_EQ(nextRev(c.in), c.out) << "rev '" << c.in << "'";
}

TEST(StampMov, WritesLoginAndLocalMoment) {
  // Month, day, hour, minute and second all have one digit, so the expected text also checks the
  // zero padding.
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
  // Row 3 has the latest fecha. On 05-02 the id 10 comes before 9, and on 04-30 the id 100 before
  // 99, which a plain text comparison would reverse.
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
  // "Álvaro" sorts as if it had no accent. "ANA" comes before both "ana" rows although it was
  // added last, so letter case breaks the tie. The two identical names keep their input order, ids
  // 2 and 4.
  EXPECT_EQ(nombres(out), (std::vector<std::string>{"Álvaro", "ANA", "ana", "ana", "Bruno"}));
  EXPECT_EQ(out[2]->get("id"), "2");
  EXPECT_EQ(out[3]->get("id"), "4");
}

TEST(SortedRows, MovementTiesAndMissingFields) {
  // Rows without fecha go last; equal dates put the longer id first (a greater
  // number, leading zeros counting as digits); equal keys keep their order.
  std::vector<Row> rows = {
      Row{{"id", "7"}, {"fecha", "2024-05-02"}, {"n", "a"}},
      Row{{"id", "7"}, {"fecha", "2024-05-02"}, {"n", "b"}},
      Row{{"id", "010"}, {"fecha", "2024-05-02"}},
      Row{{"id", "11"}, {"fecha", "2024-05-02"}},
      Row{{"id", "5"}},
      Row{{"fecha", "2024-05-02"}},
      Row{{"id", "8"}, {"fecha", "2024-05-02 "}},
      Row{{"id", "2"}, {"fecha", "2024-5-9"}},
  };
  auto out = sortedRows(rows, false);
  std::vector<std::string> got;
  for (const Row* r : out) got.push_back(r->get("id") + r->get("n"));
  // Dates compare as text: "2024-5-9" leads because '5' is greater than '0', and the trailing
  // blank makes "2024-05-02 " greater than the bare date. The empty entry is the row without an
  // id, last of its date.
  EXPECT_EQ(got, (std::vector<std::string>{"2", "8", "010", "11", "7a", "7b", "", "5"}));
}

TEST(SortedRows, SameOrderAsComparingTheRowsThemselves) {
  // Many rows with colliding dates, ids and names, against the plain
  // comparisons on the rows' own fields.
  // Texts past 16 bytes and ones that differ only in trailing zero bytes too.
  using namespace std::string_literals;
  std::vector<Row> rows;
  const std::string fechas[] = {"2024-01-02",
                                "2024-01-10",
                                "",
                                "2023-12-31",
                                "2024-01-02",
                                "2024-01-02\0"s,
                                "2024-01-02 10:00:00 a",
                                "2024-01-02 10:00:00 b",
                                "2024-01-02 10:00:00",
                                "2024-01-02 10:00:0"};
  const std::string ids[] = {"", "00000000000000000001", "00000000000000000002", "\0"s};
  const char* nombres[] = {"ana", "Ana", "Ñandú", "nandu", "Álvaro", "alvaro", "", "Zoe", "ANA"};
  for (int i = 0; i < 600; ++i) {
    Row r;
    // 37 and 120 share no factor, so the numeric ids run through all 120 values before repeating,
    // and 600 rows give many duplicates. Every eleventh row takes a special id instead.
    r.set("id", i % 11 == 3 ? ids[i % 4] : std::to_string((i * 37) % 120));
    // Every seventh row has no fecha at all, while others hold an empty one; both must sort alike.
    if (i % 7) r.set("fecha", fechas[i % 10]);
    r.set("nombre", nombres[(i * 5) % 9]);
    r.set("i", std::to_string(i));
    rows.push_back(std::move(r));
  }
  std::vector<const Row*> mov, mas;
  // The pointers are taken only once rows is full, because a later push_back could move the rows
  // and leave them dangling.
  for (const Row& r : rows) mov.push_back(&r);
  mas = mov;
  std::stable_sort(mov.begin(), mov.end(), [](const Row* a, const Row* b) {
    const std::string &fa = a->get("fecha"), &fb = b->get("fecha");
    if (fa != fb) return fa > fb;
    const std::string &ia = a->get("id"), &ib = b->get("id");
    if (ia.size() != ib.size()) return ia.size() > ib.size();
    return ia > ib;
  });
  std::stable_sort(mas.begin(), mas.end(), [](const Row* a, const Row* b) {
    return antes(a->get("nombre"), b->get("nombre"));
  });
  // The vectors hold pointers, so this compares identity: two rows with equal keys in swapped
  // order would fail.
  EXPECT_EQ(sortedRows(rows, false), mov);
  EXPECT_EQ(sortedRows(rows, true), mas);
}

TEST(DropCols, RemovesUnderCaseFoldingKeepingOrder) {
  std::vector<std::string> cols = {"fecha", "Producto", "Código", "codigo", "total"};
  // Folding covers case but not accents: "CÓDIGO" removes "Código" and leaves "codigo".
  EXPECT_EQ(dropCols(cols, {"producto", "TOTAL", "CÓDIGO"}),
            (std::vector<std::string>{"fecha", "codigo"}));
  EXPECT_EQ(dropCols(cols, {}), cols);
  EXPECT_TRUE(dropCols({}, {"fecha"}).empty());
}

}  // namespace
}  // namespace tarvelo
