// Form drafts (one-shot, per record, 30 minutes) and pending photos (deleted
// after 2 hours unless a row or a live draft names them).
#include "tables/borrador.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/clock.h"
#include "store/store.h"
#include "tests/carpeta_temporal.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// Gives the tests a movable clock, an empty store and a temporary folder for photos. A test moves
// time by assigning ahora, usually as an offset from t0, so the ages in the tests are exact
// seconds.
class BorradorTest : public ::testing::Test {
 protected:
  // The photo store dates files by the program's clock against their
  // modification time, so the test clock starts at the real now.
  platform::TimePoint t0 =
      std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
  platform::TimePoint ahora = t0;
  // The lambda reads ahora at each call, so an assignment takes effect at once. Members are
  // destroyed in reverse order, so the clock goes before the value it reads.
  platform::ScopedClock reloj{[this] { return ahora; }};
  Store s;
  App a{s, "0"};
  prueba::CarpetaTemporal carpeta{"tarvelo-borrador-"};
  fs::path dir = carpeta.dir;

  void SetUp() override {
    // Opening an ofstream does not create missing folders, so this must exist before foto writes
    // into it.
    fs::create_directories(dir / "fotos");
    s.dir = dir.string();
  }

  // Writes the two files of a photo, the plain one and the one ending in -m. The id is one
  // character repeated 20 times; tests pass hex digits, since other ids are not accepted as
  // pending.
  std::string foto(char c) {
    std::string id(20, c);
    std::ofstream(dir / "fotos" / (id + ".jpg")) << "x";
    std::ofstream(dir / "fotos" / (id + "-m.jpg")) << "x";
    return id;
  }
  // True while either file is left, so a false result proves that both were deleted.
  bool existe(const std::string& id) {
    return fs::exists(dir / "fotos" / (id + ".jpg")) || fs::exists(dir / "fotos" / (id + "-m.jpg"));
  }
};

// The token is 48 lowercase hex digits. The error is attached after storing, under the same token,
// and comes back with the values. Taking the draft removes it, so the second try finds nothing.
TEST_F(BorradorTest, StoresAndGivesBackOnce) {
  std::string tok = guardarBorrador(a, "12", {{"nombre", "Yerba"}}, {"Ojo: mucho"});
  EXPECT_EQ(tok.size(), 48u);
  EXPECT_EQ(tok.find_first_not_of("0123456789abcdef"), std::string::npos);
  ponerErrorBorrador(a, tok, "Título", "No va");
  auto b = tomarBorrador(a, tok, "12");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->vals.at("nombre"), "Yerba");
  EXPECT_EQ(b->conf, std::vector<std::string>{"Ojo: mucho"});
  EXPECT_EQ(b->tit, "Título");
  EXPECT_EQ(b->err, "No va");
  EXPECT_FALSE(tomarBorrador(a, tok, "12"));
}

TEST_F(BorradorTest, ADraftFillsOnlyItsOwnRecordAndIsGoneAfterAnyTry) {
  // Record ids are compared as exact text: "012" and "12 " are not 12, and the empty id of a new
  // record matches nothing but itself. A wrong try still uses up the draft, hence a new token in
  // each round.
  for (const char* otro : {"13", "", "012", "12 "}) {
    std::string tok = guardarBorrador(a, "12", {{"x", "1"}}, {});
    EXPECT_FALSE(tomarBorrador(a, tok, otro)) << otro;
    EXPECT_FALSE(tomarBorrador(a, tok, "12")) << "used up by the refused try";
  }
  std::string nuevo = guardarBorrador(a, "", {{"x", "1"}}, {});
  EXPECT_FALSE(tomarBorrador(a, nuevo, "12"));
  EXPECT_TRUE(a.borr.empty());
}

TEST_F(BorradorTest, LivesThirtyMinutes) {
  std::string t1 = guardarBorrador(a, "", {}, {});
  std::string t2 = guardarBorrador(a, "", {}, {});
  // Two drafts are needed because taking one consumes it: t1 tests the limit of 1800 seconds, t2
  // the second after it.
  ahora = t0 + seconds(1800);
  EXPECT_TRUE(tomarBorrador(a, t1, "")) << "at exactly 30 minutes it is still good";
  ahora = t0 + seconds(1801);
  EXPECT_FALSE(tomarBorrador(a, t2, ""));
}

TEST_F(BorradorTest, EmptyTokenTouchesNothing) {
  guardarBorrador(a, "", {}, {});
  EXPECT_FALSE(tomarBorrador(a, "", ""));
  EXPECT_EQ(a.borr.size(), 1u);
  EXPECT_FALSE(tomarBorrador(a, "no-existe", ""));
  EXPECT_EQ(a.borr.size(), 1u);
}

// Purging happens as part of storing. At 1801 seconds the first draft is one second too old, while
// the second is 801 seconds old and stays.
TEST_F(BorradorTest, StoringPurgesExactlyTheExpiredOnes) {
  std::string viejo = guardarBorrador(a, "", {}, {});
  ahora = t0 + seconds(1000);
  std::string medio = guardarBorrador(a, "", {}, {});
  ahora = t0 + seconds(1801);
  std::string nuevo = guardarBorrador(a, "", {}, {});
  EXPECT_EQ(a.borr.size(), 2u);
  EXPECT_FALSE(a.borr.count(viejo));
  EXPECT_TRUE(a.borr.count(medio));
  EXPECT_TRUE(a.borr.count(nuevo));
}

TEST_F(BorradorTest, DraftsHoldWholeFiles) {
  // 3 MiB of zero bytes with a single Z inside. Code that treated the value as a C string would
  // cut it at the first byte.
  std::string archivo(3 << 20, '\0');
  archivo[12345] = 'Z';
  std::string tok = guardarBorrador(a, "importar:productos", {{"archivo", archivo}}, {});
  auto b = tomarBorrador(a, tok, "importar:productos");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->vals.at("archivo"), archivo);
}

TEST_F(BorradorTest, PendingPhotoIsDeletedAfterTwoHoursUnlessTakenUp) {
  std::string suelta = foto('a');
  std::string producto = foto('b');
  std::string variante = foto('c');
  // All three are entered at t0, so they fall due together and only the rows added below make a
  // difference.
  for (const auto& id : {suelta, producto, variante}) anotarFotoPend(a, id);

  ahora = t0 + seconds(7200);
  limpiarFotosPend(a);
  EXPECT_TRUE(existe(suelta)) << "within the 2 hours it stays";
  EXPECT_EQ(a.fotoPend.size(), 3u);

  s.D.rowsMut("productos").push_back(Row{{"id", "1"}, {"_foto", producto}});
  s.D.rowsMut("variantes").push_back(Row{{"id", "2"}, {"_foto", variante}});
  // One second past the limit all three entries leave the pending list, but only the files that no
  // row names in _foto are deleted.
  ahora = t0 + seconds(7201);
  limpiarFotosPend(a);
  EXPECT_FALSE(existe(suelta));
  EXPECT_TRUE(existe(producto));
  EXPECT_TRUE(existe(variante));
  EXPECT_TRUE(a.fotoPend.empty());
}

// Entering the same id again restarts its two hours. At 7300 the first deadline has passed, yet
// the entry is 300 seconds old; it falls due after 7000 + 7200 = 14200.
TEST_F(BorradorTest, AFreshRefusalRenewsTheDeadline) {
  std::string id = foto('d');
  anotarFotoPend(a, id);
  ahora = t0 + seconds(7000);
  anotarFotoPend(a, id);
  ahora = t0 + seconds(7300);
  limpiarFotosPend(a);
  EXPECT_TRUE(existe(id));
  ahora = t0 + seconds(7000 + 7201);
  limpiarFotosPend(a);
  EXPECT_FALSE(existe(id));
}

TEST_F(BorradorTest, APhotoInALiveDraftIsKept) {
  std::string id = foto('e');
  anotarFotoPend(a, id);
  ahora = t0 + seconds(7000);
  // Stored at 7000, this draft is 201 seconds old at the clean-up, well within its 1800, so it
  // protects the photo although the pending entry is overdue.
  std::string tok = guardarBorrador(a, "", {{"_foto", id}}, {});
  ahora = t0 + seconds(7201);
  limpiarFotosPend(a);
  EXPECT_TRUE(existe(id)) << "the re-opened dialog still shows it";
  EXPECT_TRUE(fotosEnEspera(a).count(id));
  // Once the draft has expired too, nothing keeps it: a later pending entry
  // for another photo must not save this one.
  ahora = t0 + seconds(7000 + 1801);
  EXPECT_FALSE(fotosEnEspera(a).count(id));
}

TEST_F(BorradorTest, CleanUpWithNothingDueLeavesFilesAlone) {
  std::string id = foto('f');  // never entered: only rows or the photo store decide
  ahora = t0 + seconds(99999);
  limpiarFotosPend(a);
  EXPECT_TRUE(existe(id));
}

TEST_F(BorradorTest, BadIdsAreNeverEntered) {
  // The third id has 19 characters, one too few; the fourth has 20 but ends in g, which is not a
  // hex digit. Since ids become file names, one with a path in it must not get in either.
  for (const char* id : {"", "../../datos.json", "0123456789abcdef012", "0123456789abcdef012g"})
    anotarFotoPend(a, id);
  EXPECT_TRUE(a.fotoPend.empty());
}

// The set joins the pending entries with the photos named by live drafts. "corto" is not a valid
// id and is left out.
TEST_F(BorradorTest, PendingSetForThePhotoSweep) {
  anotarFotoPend(a, std::string(20, '1'));
  guardarBorrador(a, "", {{"_foto", std::string(20, '2')}}, {});
  guardarBorrador(a, "", {{"_foto", "corto"}}, {});
  EXPECT_EQ(fotosEnEspera(a), (std::set<std::string>{std::string(20, '1'), std::string(20, '2')}));
}

// The threads share one App. The clock is not moved while they run, because its lambda reads ahora
// without a lock.
TEST_F(BorradorTest, ManyThreadsStoreAndTakeWithoutLosingDrafts) {
  std::vector<std::thread> hilos;
  std::atomic<int> tomados{0};
  for (int i = 0; i < 8; ++i)
    hilos.emplace_back([&, i] {
      for (int j = 0; j < 50; ++j) {
        // j stays below 50, so i * 100 + j is unique across threads and a draft handed to the
        // wrong thread would show in its value.
        std::string id = std::to_string(i * 100 + j);
        std::string tok = guardarBorrador(a, id, {{"n", id}}, {});
        auto b = tomarBorrador(a, tok, id);
        if (b && b->vals.at("n") == id) ++tomados;
      }
    });
  for (auto& h : hilos) h.join();
  // 8 threads times 50 rounds; a lost or swapped draft would lower the count.
  EXPECT_EQ(tomados.load(), 400);
  EXPECT_TRUE(a.borr.empty());
}

}  // namespace
}  // namespace tarvelo

namespace tarvelo {
namespace {

TEST_F(BorradorTest, DraftsAreBoundedPerSessionAndInAllTheOldestGoFirst) {
  // One session's refused saves: only its newest drafts stay, others' are untouched.
  std::string ajeno = guardarBorrador(a, "", {{"n", "otro"}}, {}, "sesionB");
  std::vector<std::string> suyos;
  for (size_t i = 0; i < kBorradoresPorSesion + 5; ++i) {
    // A second between drafts gives them distinct ages, so which one is the oldest is never a tie.
    ahora += seconds(1);
    suyos.push_back(guardarBorrador(a, "", {{"n", std::to_string(i)}}, {}, "sesionA"));
  }
  // Five more than the limit were stored, so exactly the first five, indices 0 to 4, have been
  // pushed out.
  for (size_t i = 0; i < suyos.size(); ++i)
    EXPECT_EQ(a.borr.count(suyos[i]), i >= 5 ? 1u : 0u) << i;
  EXPECT_EQ(a.borr.count(ajeno), 1u);

  // Big drafts of many sessions: past the bytes bound the oldest go, the new one always stays.
  const std::string grande(kBytesBorradores / 2 - 1000, 'x');  // two fit, three do not
  std::vector<std::string> grandes;
  for (int i = 0; i < 4; ++i) {
    ahora += seconds(1);
    // A different session for each draft keeps the per-session limit out of play, leaving the
    // total size as the reason for a removal.
    grandes.push_back(guardarBorrador(a, "", {{"archivo", grande}}, {}, "s" + std::to_string(i)));
  }
  EXPECT_EQ(a.borr.count(grandes[0]), 0u);
  EXPECT_EQ(a.borr.count(grandes[1]), 0u);
  EXPECT_EQ(a.borr.count(grandes[2]), 1u);
  EXPECT_EQ(a.borr.count(grandes[3]), 1u);
  size_t bytes = 0;
  for (const auto& [t, b] : a.borr)
    for (const auto& [k, v] : b.vals) bytes += v.size();
  EXPECT_LE(bytes, kBytesBorradores);
}

}  // namespace
}  // namespace tarvelo
