/*
 * Builds the installer's texts in memory from the paths in a Lugares and returns them; nothing
 * here touches the disk. The two desktop entries share one template, and the uninstaller is a
 * fixed sh script under a head of variables that carry the paths.
 */
#include "installer/textos.h"

namespace tarvelo::instalador {
namespace {

// A double-quoted word of an ExecStart or Exec line; the refused characters
// (the only ones these formats escape inside quotes) never reach here.
std::string comillas(const std::string& s) { return "\"" + s + "\""; }

// extra goes in between Exec and Terminal as it is, so it must be whole lines, each with its line
// end.
std::string entrada(const std::string& nombre, const std::string& exec, const std::string& extra) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Version=1.4\n"
         "Name=" +
         nombre +
         "\n"
         "Comment=El sistema de tu negocio\n"
         "Exec=" +
         exec + "\n" + extra + "Terminal=false\n";
}

}  // namespace

// A single-quoted sh word can't hold a quote, so each one closes the word, adds an escaped quote
// and opens it again: it's becomes 'it'\''s'. An empty text gives '', still one word.
std::string comillasSh(std::string_view s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string textoUnidad(const Lugares& l) {
  return "[Unit]\n"
         "Description=Tarvelo, el sistema del negocio\n"
         "\n"
         "[Service]\n"
         "ExecStart=" +
         comillas(l.archivoPrograma) + " -servidor -datos " + comillas(l.carpetaDatos) +
         "\n"
         "Restart=on-failure\n"
         "\n"
         "[Install]\n"
         "WantedBy=default.target\n";
}

std::string textoAcceso(const Lugares& l) {
  return entrada("Tarvelo", comillas(l.archivoPrograma) + " -abrir",
                 "Path=" + l.carpetaPrograma + "\nIcon=" + l.icono + "\nCategories=Office;\n");
}

// Runs the same command as the unit's ExecStart; a change to the server's options has to be made
// in both.
std::string textoAutoarranque(const Lugares& l) {
  return entrada("Tarvelo (servidor)",
                 comillas(l.archivoPrograma) + " -servidor -datos " + comillas(l.carpetaDatos),
                 "Path=" + l.carpetaPrograma + "\nIcon=" + l.icono + "\nNoDisplay=true\n");
}

std::string textoDesinstalador(const Lugares& l, const std::string& escritorio) {
  // The paths enter the script only here, as quoted assignments; the fixed part below reads them
  // as variables.
  std::string s =
      "#!/bin/sh\n"
      "# Desinstala Tarvelo de esta cuenta. Los datos no se borran.\n"
      "P=" +
      comillasSh(l.carpetaPrograma) + "\nD=" + comillasSh(l.carpetaDatos) +
      "\nE=" + comillasSh(l.archivoPrograma) +
      "\n"
      "UNIDAD=" +
      comillasSh(l.unidad) + "\nAUTOARRANQUE=" + comillasSh(l.autoarranque) +
      "\nMENU=" + comillasSh(l.menu) + "\nESCRITORIO=" + comillasSh(escritorio) + "\n";
  // The unit is stopped before any process is killed, so that Restart=on-failure doesn't bring the
  // server back. Linux adds " (deleted)" to the exe link of a program whose file is gone, hence
  // the second comparison; the third field of ls -ldn is the numeric owner. Processes get TERM, up
  // to five waits of one second, then KILL. The check on P comes last: /opt/Tarvelo passes, while
  // /opt/otra ends with status 1 and its folder kept, the entries being already removed.
  s += R"SH(
echo "Se va a desinstalar Tarvelo."
echo "Tus datos NO se borran. Quedan en: $D"
printf '%s' "Tocá Enter para seguir (Ctrl-C para no desinstalar)... "
read -r _ || true

systemctl --user stop tarvelo.service >/dev/null 2>&1
systemctl --user disable tarvelo.service >/dev/null 2>&1

# Only this user's processes whose executable is E; never by name.
yo=$(id -u)
pids=''
for d in /proc/[0-9]*; do
  x=$(readlink "$d/exe" 2>/dev/null) || continue
  [ "$x" = "$E" ] || [ "$x" = "$E (deleted)" ] || continue
  set -- $(ls -ldn "$d" 2>/dev/null)
  [ "$3" = "$yo" ] && pids="$pids ${d#/proc/}"
done
if [ -n "$pids" ]; then
  kill -TERM $pids 2>/dev/null
  n=0
  while :; do
    vivos=''
    for p in $pids; do kill -0 "$p" 2>/dev/null && vivos="$vivos $p"; done
    [ -z "$vivos" ] || [ "$n" -ge 5 ] && break
    sleep 1
    n=$((n + 1))
  done
  [ -n "$vivos" ] && kill -KILL $vivos 2>/dev/null
fi

rm -f "$UNIDAD" "$AUTOARRANQUE" "$MENU"
[ -n "$ESCRITORIO" ] && rm -f "$ESCRITORIO"
systemctl --user daemon-reload >/dev/null 2>&1

case "$P" in
  /*/Tarvelo | /*/tarvelo | /Tarvelo | /tarvelo) ;;
  *)
    echo "No se borra $P: no parece la carpeta del programa."
    exit 1
    ;;
esac
rm -rf -- "$P"
echo "Listo: Tarvelo se desinstaló. Tus datos siguen en: $D"
)SH";
  return s;
}

}  // namespace tarvelo::instalador
