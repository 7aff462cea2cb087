/*
 * Turns the argument list into a Flags record in one pass from left to right. The first malformed
 * argument stops the pass with its message in error, so the caller must test that before using the
 * other fields. When a flag is repeated, the last value stays.
 */
#include "web/flags.h"

namespace tarvelo {

Flags leerFlags(const std::vector<std::string>& args) {
  Flags f;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    if (a == "--") break;  // the end of the flags
    if (a.size() < 2 || a[0] != '-') {
      f.error = "argumento de más: " + a;
      return f;
    }
    // One or two dashes are cut off: "-puerto" and "--puerto" both give "puerto".
    std::string nombre = a.substr(a[1] == '-' ? 2 : 1);
    if (nombre.empty() || nombre[0] == '-' || nombre[0] == '=') {
      f.error = "opción mal escrita: " + a;
      return f;
    }
    std::string valor;
    bool conValor = false;
    // Splits at the first "=", so "-datos=/a=b" gives the value "/a=b".
    if (auto eq = nombre.find('='); eq != std::string::npos) {
      valor = nombre.substr(eq + 1);
      nombre = nombre.substr(0, eq);
      conValor = true;
    }
    if (nombre == "h" || nombre == "help") {
      f.ayuda = true;
      return f;
    }
    if (nombre == "puerto" || nombre == "datos") {
      if (!conValor) {
        if (i + 1 >= args.size()) {
          f.error = "falta el valor de -" + nombre;
          return f;
        }
        // Moving i past the value keeps the loop from reading it as a flag.
        valor = args[++i];
      }
      (nombre == "puerto" ? f.puerto : f.datos) = valor;
    } else if (nombre == "servidor" || nombre == "abrir" || nombre == "version") {
      // A yes/no flag does not take the next argument: in "-servidor false" the word "false" is
      // then refused as an extra argument.
      bool si = true;
      if (conValor) {
        if (valor == "true" || valor == "1" || valor == "t" || valor == "T" || valor == "TRUE" ||
            valor == "True")
          si = true;
        else if (valor == "false" || valor == "0" || valor == "f" || valor == "F" ||
                 valor == "FALSE" || valor == "False")
          si = false;
        else {
          f.error = "valor inválido para -" + nombre + ": " + valor;
          return f;
        }
      }
      (nombre == "servidor" ? f.servidor : nombre == "abrir" ? f.abrir : f.version) = si;
    } else {
      f.error = "opción desconocida: -" + nombre;
      return f;
    }
  }
  return f;
}

std::string usoFlags() {
  return "Uso de tarvelo:\n"
         "  -abrir\n\tsolo abre el navegador si el sistema ya está en marcha (lo usa el acceso "
         "directo)\n"
         "  -datos string\n\tcarpeta donde se guardan los datos\n"
         "  -puerto string\n\tpuerto (por defecto 8080)\n"
         "  -servidor\n\tmodo servidor: no abre el navegador\n"
         "  -version\n\tmuestra la versión\n";
}

}  // namespace tarvelo
