// Failures the user reads are values carrying the Spanish text; exceptions are
// kept for what cannot go on. Status and Result<T> live in platform/status.h.
#pragma once

#include <optional>
#include <string>

#include "platform/status.h"

namespace tarvelo {

// No value means success; a value is the message for the user.
using Error = std::optional<std::string>;

}  // namespace tarvelo
