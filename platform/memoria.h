// How the process's allocator keeps memory it was given back.
//
// By default the C library gives each busy thread an allocation arena of its
// own and keeps what a request freed in it: with a thread per connection and
// pages that build a few MB each, the peak grows with the threads and stays
// (about 7x the data file under 32 stations against under 4x with 4 arenas,
// at the same speed). The start-up caps the arenas before any thread exists.
#pragma once

namespace tarvelo::platform {

inline constexpr int kArenasMemoria = 4;

// Caps the allocator's arenas (no effect where the C library has none).
// Call first in main, before any thread starts.
void limitarArenasMemoria(int arenas = kArenasMemoria);

}  // namespace tarvelo::platform
