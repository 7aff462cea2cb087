// safeName: the base of a download's file name, safe inside a header's
// quoted filename and on any file system.
//
// Pure function, any thread.
#pragma once

#include <string>
#include <string_view>

namespace tarvelo {

// Accents folded (Año -> Ano), runs of white space as one "_", only ASCII
// letters, digits, "-" and "_" kept, "__" collapsed, "_" trimmed at both ends;
// "archivo" when nothing is left. Never empty.
std::string safeName(std::string_view text);

}  // namespace tarvelo
