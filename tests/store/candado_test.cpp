#include "store/candado.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "store/backup.h"
#include "store/store.h"
#include "store/users.h"

namespace tarvelo {
namespace {

using namespace std::chrono_literals;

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
