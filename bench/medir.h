// Timing helpers that every benchmark shares.
//
// `mejorDe` runs a piece of work several times and keeps the fastest run, which
// is the figure the benchmarks print: the slower runs only measure the noise of
// a shared machine. `cronometrar` times one run. All figures are milliseconds
// of the steady clock. `generarTienda` builds the shared big-shop document,
// timed.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "bench/bigshop.h"
#include "store/data.h"

namespace tarvelo::bench {

using Reloj = std::chrono::steady_clock;

inline double ms(Reloj::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Milliseconds of one run of f.
template <class F>
double cronometrar(F&& f) {
  auto t0 = Reloj::now();
  f();
  return ms(Reloj::now() - t0);
}

// Milliseconds of the fastest of `veces` runs of f.
template <class F>
double mejorDe(int veces, F&& f) {
  double best = 1e300;
  for (int i = 0; i < veces; ++i) best = std::min(best, cronometrar(f));
  return best;
}

// Measured work writes its result here so that it is not optimised away.
inline volatile size_t sumidero;

// Builds the big-shop document into d; returns how long that took.
inline double generarTienda(Data& d) {
  return cronometrar([&] { d = bigShop(); });
}

}  // namespace tarvelo::bench
