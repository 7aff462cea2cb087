// The first-run wizard's stored next step, which the home page asks for (a
// pending wizard takes the administrator there) and the wizard itself shows.
#pragma once

#include <cstdint>

#include "web/app.h"

namespace tarvelo {

// Config::asistente: 1 to 3 while the wizard is pending, 0 once finished.
// Takes the store's read lock: the caller holds no store lock.
int64_t pasoAsistente(App& a);

}  // namespace tarvelo
