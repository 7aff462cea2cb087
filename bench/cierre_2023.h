// A close of 2023 made by hand over a big-shop document, for the benchmarks
// that read a closed year: moves every dated movement, quote and change-log
// entry up to 2023-12-31 into the archive it returns and records the close.
#pragma once

#include "store/archivo_cierre.h"
#include "store/data.h"

namespace tarvelo::bench {

ArchivoCierre cerrar2023(Data& d);

}  // namespace tarvelo::bench
