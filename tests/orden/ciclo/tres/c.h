#pragma once
#include <vector>
  #include "uno/a.h"
