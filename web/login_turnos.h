// Turns for password hashes: at most one hash at a time per client address
// and a few in all, so a crowd of wrong passwords from one machine can
// neither take every processor nor make the other machines' logins wait
// behind it.
//
// A TurnoHash waits (blocking its thread) for the turn and gives it back when
// destroyed. Thread-safe; holds no other lock while waiting.
#pragma once

#include <string>
#include <string_view>

namespace tarvelo {

// Hashes computed at once in all.
int hashesALaVez();

class TurnoHash {
 public:
  explicit TurnoHash(std::string_view direccion);
  ~TurnoHash();
  TurnoHash(const TurnoHash&) = delete;
  TurnoHash& operator=(const TurnoHash&) = delete;

 private:
  std::string dir_;
};

}  // namespace tarvelo
