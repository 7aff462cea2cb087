# Shared by the installer's shell tests: a temporary home with the XDG
# folders, a free port, and the clean-up of whatever the test left running.
set -euo pipefail

t=$(mktemp -d /tmp/tarvelo-inst-XXXXXX)
# Every path below is under $t: never run on without it.
[ -n "$t" ] && [ -d "$t" ] || exit 1
export HOME="$t/home" XDG_DATA_HOME="$t/home/.local/share" XDG_CONFIG_HOME="$t/home/.config"
export XDG_RUNTIME_DIR="$t/run" DBUS_SESSION_BUS_ADDRESS="unix:path=$t/run/no-hay-bus"
unset KELVO_DATA APPDATA
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
# A port nobody answers on.
while :; do
  KELVO_PUERTO=$((20000 + RANDOM % 40000))
  (echo >"/dev/tcp/127.0.0.1/$KELVO_PUERTO") 2>/dev/null || break
done
export KELVO_PUERTO
# A test build records the browser's addresses here instead of opening one.
export TARVELO_PRUEBA_NAVEGADOR="$t/navegador"

# Ends this test's processes running from the given file.
terminar_de() {
  local d x
  for d in /proc/[0-9]*; do
    x=$(readlink "$d/exe" 2>/dev/null) || continue
    case "$x" in "$1" | "$1 (deleted)") kill -9 "${d#/proc/}" 2>/dev/null || true ;; esac
  done
}

falla() {
  echo "FALLA: $*" >&2
  exit 1
}

# Waits up to $2 tenths of a second for the command in $1 to succeed.
esperar() {
  local i=0
  until eval "$1"; do
    i=$((i + 1))
    [ "$i" -lt "$2" ] || return 1
    sleep 0.1
  done
}
