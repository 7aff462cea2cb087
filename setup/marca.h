// The brand of printed documents moved beside the PDF writer; this name stays
// so that code written against it still builds. Include exchange/marca.h.
#pragma once

#include "exchange/marca.h"
