// The outside spreadsheet readers: openpyxl (Debian's module, so always
// /usr/bin/python3: another python3 may come first on PATH) and LibreOffice
// headless. A reader that is not installed fails the test that needs it,
// never skips it. LibreOffice runs once per call over all its files, with a
// profile of its own (runs sharing one hand their work to each other) and
// absolute paths; it ends with 0 and writes nothing for a file it cannot
// open, so every output is checked to exist.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/carpeta_temporal.h"
#include "tests/exchange/lectores.h"

namespace tarvelo::prueba {

inline constexpr const char* kPython = "/usr/bin/python3";

// Runs the Python program with the arguments; its output is what it prints.
inline Salida conOpenpyxl(const CarpetaTemporal& c, const std::string& programa,
                          const std::vector<std::string>& args) {
  const std::string p = c.escribir("lector.py", programa);
  std::string cmd = std::string(kPython) + " '" + p + "'";
  for (const auto& a : args) cmd += " '" + a + "'";
  return correr(cmd);
}

// Converts every file with one LibreOffice run to the filter (e.g.
// "csv:Text - txt - csv (StarCalc):59,34,76,1"), into c/salida; gives the
// outputs' paths, each named as its input with the extension.
inline std::vector<std::string> convertirConLibreOffice(const CarpetaTemporal& c,
                                                        const std::vector<std::string>& archivos,
                                                        const std::string& filtro,
                                                        const std::string& extension) {
  namespace fs = std::filesystem;
  const fs::path salida = fs::absolute(c / "salida");
  const fs::path perfil = fs::absolute(c / "perfil");
  std::string cmd = "soffice --headless --norestore -env:UserInstallation=file://" +
                    perfil.string() + " --convert-to '" + filtro + "' --outdir '" +
                    salida.string() + "'";
  for (const auto& a : archivos) cmd += " '" + fs::absolute(a).string() + "'";
  Salida s = correr(cmd);
  EXPECT_EQ(s.rc, 0) << cmd << "\n" << s.texto;
  std::vector<std::string> out;
  for (const auto& a : archivos) {
    const fs::path o = salida / fs::path(a).filename().replace_extension(extension);
    EXPECT_TRUE(fs::exists(o)) << "LibreOffice wrote nothing for " << a << "\n" << s.texto;
    out.push_back(o.string());
  }
  return out;
}

}  // namespace tarvelo::prueba
