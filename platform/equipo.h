// The identifier of this computer, from which the computer code of password
// recovery is made: the systemd/D-Bus machine id in <root>/etc/machine-id,
// or "host:" followed by the host name when that cannot be read (nothing
// after the colon when the host name cannot be read either).
//
// The root is platform::raizSistema() (platform/drives.h), so tests read a
// fake tree. Read once at start-up; touches no shared state.
#pragma once

#include <string>
#include <string_view>

namespace tarvelo::platform {

std::string machineID();
// The same over a given root and host name.
std::string machineIDDe(const std::string& raiz, std::string_view host);
// The host name, "" when it cannot be read.
std::string nombreHost();
// The name of the account the program runs as (the password database's, else
// $USER), "" when neither says.
std::string cuentaDelSistema();

}  // namespace tarvelo::platform
