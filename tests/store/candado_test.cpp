#include "store/candado.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "store/backup.h"
#include "store/store.h"
#include "store/users.h"

namespace tarvelo {
namespace {

using namespace std::chrono_literals;
using Reloj = std::chrono::steady_clock;

// Runs f on its own thread; a deadlock ends the whole test binary with a
// message instead of hanging the suite.
void conTiempo(std::chrono::milliseconds limite, std::function<void()> f) {
  auto fut = std::async(std::launch::async, std::move(f));
  if (fut.wait_for(limite) != std::future_status::ready) {
    std::fprintf(stderr, "candado: the test did not finish in %lld ms (deadlock?)\n",
                 static_cast<long long>(limite.count()));
    std::fflush(stderr);
    std::_Exit(1);
  }
  fut.get();
}

TEST(Candado, NestedReadWhileWriterWaits) {
  candado c;
  c.RLock();
  std::atomic<bool> writerIn{false};
  std::thread w([&] {
    c.Lock();
    writerIn = true;
    c.Unlock();
  });
  std::this_thread::sleep_for(50ms);
  c.RLock();  // must not wait for the waiting writer
  EXPECT_FALSE(writerIn);
  c.RUnlock();
  c.RUnlock();
  w.join();
  EXPECT_TRUE(writerIn);
}

TEST(Candado, WriterWaitsForBothReaders) {
  candado c;
  c.RLock();
  c.RLock();
  std::atomic<bool> writerIn{false};
  std::thread w([&] {
    c.Lock();
    writerIn = true;
    c.Unlock();
  });
  std::this_thread::sleep_for(30ms);
  c.RUnlock();
  std::this_thread::sleep_for(30ms);
  EXPECT_FALSE(writerIn);
  c.RUnlock();
  w.join();
  EXPECT_TRUE(writerIn);
}

TEST(Candado, HeldWriterBlocksReaderAndWriter) {
  candado c;
  c.Lock();
  std::atomic<int> entered{0};
  std::thread r([&] {
    c.RLock();
    ++entered;
    c.RUnlock();
  });
  std::thread w([&] {
    c.Lock();
    ++entered;
    c.Unlock();
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(entered, 0);
  c.Unlock();
  r.join();
  w.join();
  EXPECT_EQ(entered, 2);
}

TEST(Candado, NewReaderWaitsBehindWaitingWriter) {
  conTiempo(5s, [] {
    candado c;
    c.RLock();
    std::atomic<int> orden{0};
    std::atomic<int> escritor{-1}, lector{-1};
    std::thread w([&] {
      c.Lock();
      escritor = orden++;
      c.Unlock();
    });
    std::this_thread::sleep_for(30ms);  // the writer now waits for this reader
    std::thread r([&] {
      c.RLock();
      lector = orden++;
      c.RUnlock();
    });
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(lector, -1) << "a reader that came after the waiting writer got in first";
    c.RUnlock();
    w.join();
    r.join();
    EXPECT_EQ(escritor, 0);
    EXPECT_EQ(lector, 1);
  });
}

// Eight readers overlapping without a pause, as stations browsing back to
// back: the writer still gets in after the readers that were inside, every
// time, however long the run.
TEST(Candado, WriterServedWhileReadersKeepComing) {
  conTiempo(20s, [] {
    candado c;
    std::atomic<bool> parar{false};
    std::atomic<long> lecturas{0};
    std::vector<std::thread> lectores;
    for (int i = 0; i < 8; ++i)
      lectores.emplace_back([&] {
        while (!parar) {
          c.RLock();
          std::this_thread::sleep_for(2ms);
          c.RLock();  // the renderer reads again
          c.RUnlock();
          c.RUnlock();
          ++lecturas;
        }
      });
    std::this_thread::sleep_for(50ms);
    std::vector<double> esperas;
    for (int i = 0; i < 40; ++i) {
      auto t0 = Reloj::now();
      c.Lock();
      esperas.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - t0).count());
      std::this_thread::sleep_for(1ms);
      c.Unlock();
      std::this_thread::sleep_for(5ms);
    }
    parar = true;
    for (auto& t : lectores) t.join();
    const double peor = *std::max_element(esperas.begin(), esperas.end());
    // A reader holds about 2 ms; the bound leaves room for a loaded machine
    // but not for waiting until the readers stop.
    EXPECT_LT(peor, 250.0);
    EXPECT_GT(lecturas.load(), 100) << "the readers did not overlap the writer";
  });
}

// The readers kept out by a writer go in before the next writer takes the
// turn: the leader of a group write and the writers it answered read as soon
// as the change in progress is made, however many writers are queued.
TEST(Candado, ReadersThatWaitedGoBeforeTheNextWriter) {
  conTiempo(20s, [] {
    for (int ronda = 0; ronda < 20; ++ronda) {
      candado c;
      c.Lock();
      std::atomic<int> orden{0};
      std::vector<int> lectores(4, -1);
      std::vector<int> escritores(4, -1);
      std::vector<std::thread> ts;
      for (int i = 0; i < 4; ++i)
        ts.emplace_back([&, i] {
          c.RLock();
          lectores[static_cast<size_t>(i)] = orden++;
          c.RUnlock();
        });
      std::this_thread::sleep_for(20ms);  // the readers now wait for the writer
      for (int i = 0; i < 4; ++i)
        ts.emplace_back([&, i] {
          c.Lock();
          escritores[static_cast<size_t>(i)] = orden++;
          c.Unlock();
        });
      std::this_thread::sleep_for(20ms);
      c.Unlock();
      for (auto& t : ts) t.join();
      for (int l : lectores) {
        for (int e : escritores) EXPECT_LT(l, e) << "round " << ronda;
      }
    }
  });
}

TEST(Candado, SaveHoldLetsReadersInAndKeepsWritersOut) {
  conTiempo(5s, [] {
    candado c;
    c.Lock();
    c.guardar();
    // A reader gets in while the file is being written.
    std::thread r1([&] {
      c.RLock();
      c.RUnlock();
    });
    r1.join();
    std::atomic<bool> otro{false};
    std::thread w([&] {
      c.Lock();
      otro = true;
      c.Unlock();
    });
    c.RLock();  // readers still enter while a second writer waits for the turn
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(otro) << "a second writer got in during the save";
    // Taking the lock back waits for the reader inside.
    std::atomic<bool> retomado{false};
    std::thread back([&] {
      c.retomar();
      retomado = true;
      c.Unlock();
    });
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(retomado);
    c.RUnlock();
    back.join();
    w.join();
    EXPECT_TRUE(retomado);
    EXPECT_TRUE(otro);
  });
}

TEST(Candado, RevisionMovesWhenAWriteHoldEnds) {
  candado c;
  int hook = 0;
  c.alTerminarEscritura = [&] { ++hook; };
  const uint64_t r0 = c.revision();
  c.RLock();
  c.RUnlock();
  EXPECT_EQ(c.revision(), r0);
  c.Lock();
  EXPECT_EQ(c.revision(), r0);
  c.Unlock();
  EXPECT_EQ(c.revision(), r0 + 1);
  c.Lock();
  c.guardar();  // the change is visible from here on
  EXPECT_EQ(c.revision(), r0 + 2);
  c.Unlock();  // the save hold changed nothing more
  EXPECT_EQ(c.revision(), r0 + 2);
  c.Lock();
  c.guardar();
  c.retomar();  // a failed write puts the document back: another revision
  c.Unlock();
  EXPECT_EQ(c.revision(), r0 + 4);
  EXPECT_EQ(hook, 4);
}

TEST(CandadoDeath, MisuseStopsWithItsText) {
  EXPECT_DEATH(
      {
        candado c;
        c.RUnlock();
      },
      "candado: RUnlock sin RLock");
  EXPECT_DEATH(
      {
        candado c;
        c.Unlock();
      },
      "candado: Unlock sin Lock");
  EXPECT_DEATH(
      {
        candado c;
        c.RLock();
        c.Unlock();
      },
      "candado: Unlock sin Lock");
}

#ifndef NDEBUG
// A function whose header says its caller holds the store lock checks it first.
TEST(CandadoDeath, FunctionsThatNeedTheLockStopWithoutIt) {
  const char* kEscritura = "candado: hace falta el candado de escritura";
  const char* kLectura = "candado: hace falta el candado de lectura";
  EXPECT_DEATH(
      {
        Store s;
        (void)save(s);
      },
      kEscritura);
  EXPECT_DEATH(
      {
        Store s;
        LecturaGuard g(s.mu);
        (void)save(s);
      },
      kEscritura);
  EXPECT_DEATH(
      {
        Store s;
        std::thread otro([&] { s.mu.Lock(); });  // held by another thread, never released
        otro.join();
        (void)save(s);
      },
      kEscritura);
  EXPECT_DEATH(
      {
        Store s;
        (void)backupExtraWarn(s);
      },
      kLectura);
  EXPECT_DEATH(
      {
        Store s;
        (void)findUser(s, "ana");
      },
      kLectura);
}

TEST(Candado, HeldLockPassesItsAssertion) {
  candado c;
  {
    LecturaGuard g(c);
    c.AssertReadHeld();
  }
  EscrituraGuard g(c);
  c.AssertWriteHeld();
  c.AssertReadHeld();  // the writer may read
}
#endif

}  // namespace
}  // namespace tarvelo
