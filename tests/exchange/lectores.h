// The outside PDF readers (qpdf, poppler's tools) run on files the tests
// write to a temporary folder. A reader that is not installed fails the test
// that needs it (the shell answers 127), never skips it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/carpeta_temporal.h"

namespace tarvelo::prueba {

struct Salida {
  int rc = -1;
  std::string texto;  // stdout and stderr together
};

inline Salida correr(const std::string& cmd) {
  Salida s;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return s;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) s.texto.append(buf, n);
  int st = pclose(p);
  s.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return s;
}

// The text with every run of blanks as one: the readers pad their columns
// to widths that change between versions.
inline std::string espaciosSimples(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c != ' ' || r.empty() || r.back() != ' ') r += c;
  return r;
}

// qpdf --check exits 0: no errors and no warnings (3 means warnings).
inline void esperarQpdfLimpio(const std::string& path) {
  Salida s = correr("qpdf --check '" + path + "'");
  EXPECT_EQ(s.rc, 0) << path << "\n" << s.texto;
}

// pdftotext -enc UTF-8 of the file, layout kept.
inline std::string textoDe(const std::string& path) {
  Salida s = correr("pdftotext -layout -enc UTF-8 '" + path + "' -");
  EXPECT_EQ(s.rc, 0) << s.texto;
  return s.texto;
}

// A picture read from pdftoppm's P6 output.
struct PPM {
  int w = 0, h = 0;
  std::string px;  // RGB bytes, row by row from the top
  std::array<int, 3> en(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
    return {static_cast<unsigned char>(px[i]), static_cast<unsigned char>(px[i + 1]),
            static_cast<unsigned char>(px[i + 2])};
  }
};

// Page 1 at 72 dots per inch: one pixel per point, y counted from the top.
inline PPM pagina72(const CarpetaTemporal& c, const std::string& path) {
  PPM r;
  std::string base = (c / "pagina").string();
  Salida s = correr("pdftoppm -r 72 -f 1 -l 1 -singlefile '" + path + "' '" + base + "'");
  EXPECT_EQ(s.rc, 0) << s.texto;
  std::ifstream f(base + ".ppm", std::ios::binary);
  std::string magia;
  int max = 0;
  f >> magia >> r.w >> r.h >> max;
  f.get();
  r.px.assign(static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 3, '\0');
  f.read(r.px.data(), static_cast<std::streamsize>(r.px.size()));
  EXPECT_EQ(magia, "P6");
  return r;
}

}  // namespace tarvelo::prueba
