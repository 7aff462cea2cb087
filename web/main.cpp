// Placeholder start-up until the web frame lands: opens the store and says where.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cstring>

#include "store/store.h"

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-datos") == 0) setenv("KELVO_DATA", argv[i + 1], 1);
  }
  std::printf("tarvelo: carpeta de datos %s\n", tarvelo::dataDir().c_str());
  return 0;
}
