#!/usr/bin/env bash
# From install to uninstall with the real program and the real tools, under a
# temporary home where no user service manager answers: the installer takes
# the autostart path and starts the server itself.
set -euo pipefail
inst=$1
programa=$2
. "$(dirname "$0")/comun.sh"
unset ProgramFiles ProgramData
P="$XDG_DATA_HOME/tarvelo"
E="$P/tarvelo"
D="$XDG_CONFIG_HOME/Tarvelo"
trap 'terminar_de "$E"; rm -rf "$t"' EXIT

ping_ok() { curl -fsS --max-time 2 "http://127.0.0.1:$KELVO_PUERTO/ping" >/dev/null 2>&1; }
servidores() {
  local d x n=0
  for d in /proc/[0-9]*; do
    x=$(readlink "$d/exe" 2>/dev/null) || continue
    [ "$x" = "$E" ] && n=$((n + 1))
  done
  echo "$n"
}

"$inst" </dev/null >"$t/salida" 2>&1 || falla "el instalador salió con $?"
grep -q "Listo. Se creó el acceso directo 'Tarvelo'" "$t/salida" || falla "$(cat "$t/salida")"
grep -q "No hay un administrador de servicios de tu usuario" "$t/salida" || falla "$(cat "$t/salida")"
[ "$(sha256sum <"$E")" = "$(sha256sum <"$programa")" ] || falla "E no es el programa construido"
[ "$(stat -c %a "$D")" = 700 ] || falla "D no es 0700"
[ -f "$XDG_CONFIG_HOME/autostart/tarvelo.desktop" ] || falla "sin autoarranque"
[ -f "$XDG_DATA_HOME/applications/tarvelo.desktop" ] || falla "sin acceso en el menú"
esperar ping_ok 150 || falla "el programa no contesta /ping"
esperar '[ -s "$t/navegador" ]' 100 || falla "no se abrió el navegador"
grep -qx "http://127.0.0.1:$KELVO_PUERTO" "$t/navegador" || falla "navegador: $(cat "$t/navegador")"

for i in 1 2 3 4; do
  sleep 1
  "$inst" -auto </dev/null >/dev/null 2>&1 || falla "la actualización $i salió con $?"
  esperar ping_ok 150 || falla "tras la actualización $i el programa no contesta: $(cat "$D/instalacion.log")"
  [ "$(servidores)" = 1 ] || falla "tras la actualización $i hay $(servidores) servidores"
done
n=$(find "$D/versiones-anteriores" -name 'tarvelo-*' | wc -l)
[ "$n" = 3 ] || falla "quedaron $n copias: $(ls "$D/versiones-anteriores")"
grep -q "Iniciando Tarvelo..." "$D/instalacion.log" || falla "sin registro"

printf '\n' | sh "$P/desinstalar.sh" >"$t/desinstalar" 2>&1 || falla "desinstalar: $(cat "$t/desinstalar")"
grep -q "Tus datos NO se borran. Quedan en: $D" "$t/desinstalar" || falla "$(cat "$t/desinstalar")"
[ ! -e "$P" ] || falla "P sigue ahí"
[ "$(servidores)" = 0 ] || falla "el programa sigue andando"
ping_ok && falla "todavía contesta /ping"
[ ! -e "$XDG_CONFIG_HOME/autostart/tarvelo.desktop" ] || falla "quedó el autoarranque"
[ ! -e "$XDG_DATA_HOME/applications/tarvelo.desktop" ] || falla "quedó el acceso"
[ -f "$D/programa.log" ] || falla "D perdió su contenido"
[ "$(find "$D/versiones-anteriores" -name 'tarvelo-*' | wc -l)" = 3 ] || falla "D perdió las copias"
echo "1 passed, 0 failed"
