// The counter's part of the closed-year pages (exchange/cierre_ver_ganchos.h):
// start-up calls registrarGanchosCierreVer before serving.
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

// Installs the quotes' count and the receipt over a given store; binds no route.
void registrarGanchosCierreVer(App& a, Router& r);

}  // namespace tarvelo
