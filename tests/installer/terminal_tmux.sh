#!/usr/bin/env bash
# The installer in a terminal: Ctrl-C is refused while a step holds it, and
# after the end the screen stays until Enter closes it.
set -euo pipefail
inst=$1
. "$(dirname "$0")/comun.sh"
sock="tarvelo-$$"
export ProgramFiles="$t/pf" ProgramData="$t/pd"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; terminar_de "$t/pf/Tarvelo/tarvelo"; rm -rf "$t"' EXIT

mkdir -p "$t/bin"
cat >"$t/bin/systemctl" <<FALSO
#!/bin/sh
echo "systemctl \$*" >> "$t/llamadas"
case "\$*" in
  *stop*) touch "$t/retenido"; while [ ! -f "$t/soltar" ]; do sleep 0.1; done ;;
esac
exit 0
FALSO
for h in loginctl systemd-run xdg-user-dir xdg-open; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/llamadas"\n' "$h" "$t" >"$t/bin/$h"
done
chmod +x "$t/bin/"*
export PATH="$t/bin:/usr/bin:/bin"

pantalla() { tmux -L "$sock" capture-pane -p -t inst; }
tmux -L "$sock" new-session -d -s inst -x 120 -y 40 \
  "'$inst'; echo \"salió con \$?\"; sleep 120"

esperar '[ -f "$t/retenido" ]' 200 || falla "el paso 2 no llegó a systemctl stop"
esperar 'pantalla | grep -q "\[ 15%\] Instalando en: $t/pf/Tarvelo"' 50 || falla "sin el paso: $(pantalla)"
tmux -L "$sock" send-keys -t inst C-c
esperar 'pantalla | grep -q "no se puede cortar a mitad de camino"' 50 || falla "Ctrl-C sin aviso: $(pantalla)"
sleep 0.3
pantalla | grep -q "salió con" && falla "Ctrl-C cortó la instalación: $(pantalla)"

touch "$t/soltar"
esperar 'pantalla | grep -q "Tocá Enter para cerrar."' 300 || falla "no terminó: $(pantalla)"
pantalla | grep -q "Listo. Se creó el acceso directo 'Tarvelo'" || falla "sin el final: $(pantalla)"
pantalla | grep -q "\[100%\]" || falla "sin el 100%: $(pantalla)"
grep -q "systemctl --user start tarvelo.service" "$t/llamadas" || falla "no inició el servicio"
sleep 0.3
pantalla | grep -q "salió con" && falla "cerró sin Enter: $(pantalla)"
tmux -L "$sock" send-keys -t inst Enter
esperar 'pantalla | grep -q "salió con 0"' 50 || falla "Enter no cerró: $(pantalla)"
echo "1 passed, 0 failed"
