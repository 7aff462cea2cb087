// makePDF: the layout of the table document and the file around its pages.
#include "exchange/pdf.h"

#include <algorithm>
#include <cmath>

#include "exchange/pdf_medidas.h"
#include "store/folding.h"

namespace tarvelo {

namespace {

constexpr double kMargen = 36;
constexpr double kFila = 17;
constexpr double kLineaCelda = 11;  // each further line of a wrapped cell
constexpr double kLetraTabla = 9;
constexpr double kLogoMaxW = 150, kLogoMaxH = 46;
constexpr double kAnchoEmpresa = 300;
constexpr double kNotaPaso = 12, kNotaPiso = 60;

struct Pagina {
  double W, H;
  double R() const { return W - kMargen; }
  double U() const { return W - 2 * kMargen; }
  double T() const { return H - 40; }
  int filasPorPagina() const {
    return std::max(5, static_cast<int>(std::floor((H - 140) / kFila)));
  }
};

Pagina formato(size_t columnas) { return columnas < 7 ? Pagina{595, 842} : Pagina{842, 595}; }

// A text that goes into a line through pdfStr.
struct Texto {
  std::string_view s;
};

// One value of an operator line: a number, bytes as they are, or a Texto.
struct Valor {
  enum class Tipo { kNumero, kCrudo, kTexto } tipo;
  double n = 0;
  std::string_view s;
  Valor(double v) : tipo(Tipo::kNumero), n(v) {}  // NOLINT: implicit on purpose
  Valor(const char* v) : tipo(Tipo::kCrudo), s(v) {}
  Valor(std::string_view v) : tipo(Tipo::kCrudo), s(v) {}
  Valor(Texto v) : tipo(Tipo::kTexto), s(v.s) {}
};

// Appends operator lines to a page's buffer.
class Ops {
 public:
  explicit Ops(std::string& s) : s_(s) {}

  // One line from a pattern where "%.1f" takes a number and "%s"
  // bytes or a Texto, in order; the line feed is added.
  void linea(std::string_view patron, std::initializer_list<Valor> valores) {
    auto v = valores.begin();
    for (size_t i = 0; i < patron.size(); ++i) {
      if (patron[i] != '%') {
        s_ += patron[i];
        continue;
      }
      if (patron.substr(i, 4) == "%.1f") {
        ponF1(s_, v++->n);
        i += 3;
      } else if (patron.substr(i, 2) == "%s") {
        if (v->tipo == Valor::Tipo::kTexto)
          ponTextoPdf(s_, v->s);
        else
          s_ += v->s;
        ++v;
        i += 1;
      } else {
        s_ += '%';
      }
    }
    s_ += '\n';
  }

  // Pieces of a line, for the cells, the one hot path.
  Ops& t(std::string_view x) {
    s_ += x;
    return *this;
  }
  Ops& f1(double v) {
    ponF1(s_, v);
    return *this;
  }
  Ops& str(std::string_view texto) {
    ponTextoPdf(s_, texto);
    return *this;
  }
  void fin() { s_ += '\n'; }

 private:
  std::string& s_;
};

bool blancoAscii(std::string_view s) { return recortaAscii(s).empty(); }

size_t caracteres(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

double anchoTitulo(std::string_view col) {
  return aPuntos(unidadesTexto(col), kLetraTabla) * 1.1 + 12;
}

// Column widths and the table width (their sum) within the usable width U.
struct Columnas {
  std::vector<double> w;
  double total = 0;
  // Width units of every cell (row by row, one per column; 0 for a missing
  // cell), measured once here and reused when the cells are cut and placed.
  std::vector<int64_t> unidades;
  // Rows with a wrapped cell: the lines of each cell (row by row, one list per
  // column, empty for a cell on one line) and the row's number of lines.
  // Both empty when no cell wraps.
  std::vector<std::vector<std::string>> partidas;
  std::vector<int> renglones;
  double alto(size_t f) const {
    return renglones.empty() ? kFila : kFila + (renglones[f] - 1) * kLineaCelda;
  }
};

// The lines of the cells of the wrapping columns that do not fit their width.
void partirCeldas(const pdfDoc& d, Columnas& c) {
  const size_t n = d.Cols.size();
  bool alguna = false;
  for (size_t i = 0; i < n && i < d.Partir.size(); ++i) alguna = alguna || d.Partir[i];
  if (!alguna) return;
  c.partidas.assign(d.Filas.size() * n, {});
  c.renglones.assign(d.Filas.size(), 1);
  for (size_t f = 0; f < d.Filas.size(); ++f) {
    const auto& fila = d.Filas[f];
    for (size_t i = 0; i < n && i < fila.size() && i < d.Partir.size(); ++i) {
      const double maximo = c.w[i] - 8;
      if (!d.Partir[i] || aPuntos(c.unidades[f * n + i], kLetraTabla) <= maximo) continue;
      std::vector<std::string> lineas;
      // A word wider than the column still gets cut.
      for (const std::string& l : partirTexto(fila[i], maximo, kLetraTabla))
        lineas.push_back(fit(l, maximo, kLetraTabla));
      if (lineas.size() < 2) continue;
      c.renglones[f] = std::max(c.renglones[f], static_cast<int>(lineas.size()));
      c.partidas[f * n + i] = std::move(lineas);
    }
  }
}

Columnas anchosColumnas(const pdfDoc& d, double U) {
  const size_t n = d.Cols.size();
  Columnas c;
  c.w.resize(n);
  std::vector<double> minimo(n);
  for (size_t i = 0; i < n; ++i) c.w[i] = minimo[i] = anchoTitulo(d.Cols[i]);
  c.unidades.assign(d.Filas.size() * n, 0);
  for (size_t f = 0; f < d.Filas.size(); ++f) {
    const auto& fila = d.Filas[f];
    for (size_t i = 0; i < n && i < fila.size(); ++i) {
      int64_t u = unidadesTexto(fila[i]);
      c.unidades[f * n + i] = u;
      double w = aPuntos(u, kLetraTabla);
      c.w[i] = std::max(c.w[i], w + 12);
      if (caracteres(fila[i]) <= 14) minimo[i] = std::max(minimo[i], w + 10);
    }
  }
  for (double w : c.w) c.total += w;
  if (c.total > U) {
    for (double& m : minimo) m = std::min(m, 90.0);
    for (int ronda = 0; ronda < 50 && c.total > U; ++ronda) {
      size_t k = 0;
      for (size_t i = 1; i < n; ++i)
        if (c.w[i] - minimo[i] > c.w[k] - minimo[k]) k = i;
      double baja = std::min(c.total - U, c.w[k] - minimo[k]);
      if (baja <= 0.01) break;
      c.w[k] -= baja;
      c.total -= baja;
    }
    if (c.total > U) {
      double f = U / c.total;
      for (double& w : c.w) w *= f;
      c.total = U;
    }
  }
  if (d.Ancho && n > 0 && c.total < U) {
    c.w[0] += U - c.total;
    c.total = U;
  }
  return c;
}

// The company block of the first page: the drawn logo and the block height h.
struct Cabecera {
  bool logo = false;
  double lw = 0, lh = 0, h = 0;
};

Cabecera cabecera(const pdfDoc& d) {
  Cabecera c;
  if (!d.Logo.empty() && d.LogoW >= 1 && d.LogoH >= 1) {
    c.logo = true;
    double s = std::min(kLogoMaxW / static_cast<double>(d.LogoW),
                        kLogoMaxH / static_cast<double>(d.LogoH));
    c.lw = static_cast<double>(d.LogoW) * s;
    c.lh = static_cast<double>(d.LogoH) * s;
  }
  size_t k = d.Encabezado.size();
  double texto = k ? 13 + static_cast<double>(k - 1) * 10.5 : 0;
  c.h = std::max(c.lh, texto);
  if (c.h > 0) c.h += 14;
  return c;
}

// Everything one page draws, and where.
class Dibujo {
 public:
  Dibujo(const pdfDoc& d, const Pagina& p, const Columnas& c, const Cabecera& cab)
      : d_(d), p_(p), c_(c), cab_(cab) {
    inicio_.resize(c.w.size());
    xIzq_.resize(c.w.size());
    double x = kMargen;
    for (size_t i = 0; i < c.w.size(); ++i) {
      inicio_[i] = x;
      ponF1(xIzq_[i], x + 4);
      x += c.w[i];
    }
  }

  // The operators of the page holding rows [desde, hasta).
  std::string pagina(size_t desde, size_t hasta, bool primera, bool ultima) const {
    std::string s;
    Ops o(s);
    double B = p_.T();
    if (primera) B = encabezado(o);
    B -= kFila;
    o.linea("0.12 0.23 0.54 rg %.1f %.1f %.1f %.1f re f 1 g", {kMargen, B + 3, c_.total, kFila});
    std::string y;
    ponF1(y, B + 8);
    for (size_t i = 0; i < d_.Cols.size(); ++i)
      celda(o, "BT /F2 9 Tf ", d_.Cols[i], unidadesTexto(d_.Cols[i]), i, y);
    o.linea("0 g", {});
    for (size_t f = desde; f < hasta; ++f) {
      const double alto = c_.alto(f);
      B -= alto;
      if (f % 2 == 1)
        o.linea("0.95 0.96 0.98 rg %.1f %.1f %.1f %.1f re f 0 g", {kMargen, B + 3, c_.total, alto});
      const auto& fila = d_.Filas[f];
      const size_t n = d_.Cols.size();
      // Every cell starts on the row's top line; a wrapped one goes on below.
      const double arriba = B + 8 + (alto - kFila);
      y.clear();
      ponF1(y, arriba);
      for (size_t i = 0; i < n; ++i) {
        if (!c_.partidas.empty() && !c_.partidas[f * n + i].empty()) {
          const auto& lineas = c_.partidas[f * n + i];
          for (size_t k = 0; k < lineas.size(); ++k) {
            std::string yk;
            ponF1(yk, arriba - static_cast<double>(k) * kLineaCelda);
            celda(o, "BT /F1 9 Tf ", lineas[k], unidadesTexto(lineas[k]), i, yk);
          }
          continue;
        }
        celda(o, "BT /F1 9 Tf ", i < fila.size() ? std::string_view(fila[i]) : std::string_view(),
              c_.unidades[f * n + i], i, y);
      }
    }
    o.linea("0.8 G %.1f %.1f m %.1f %.1f l S", {kMargen, B + 3, kMargen + c_.total, B + 3});
    if (ultima) nota(o, B);
    return s;
  }

  void pies(std::string& s, int numero, int paginas) const {
    Ops o(s);
    std::string izq =
        d_.PieIzq + "  -  Página " + std::to_string(numero) + " de " + std::to_string(paginas);
    o.linea("0.5 g BT /F1 8 Tf %.1f 22 Td (%s) Tj ET", {kMargen, Texto{izq}});
    if (!d_.PieDer.empty())
      o.linea("0.5 g BT /F1 8 Tf %.1f 22 Td (%s) Tj ET",
              {p_.R() - anchoTexto(d_.PieDer, 8), Texto{d_.PieDer}});
    if (!blancoAscii(d_.PieEmpresa))
      o.linea("0.3 g BT /F1 8 Tf %.1f 34 Td (%s) Tj ET",
              {kMargen, Texto{fit(d_.PieEmpresa, p_.U(), 8)}});
  }

 private:
  // The company block, the title and the subtitle; gives the baseline after them.
  double encabezado(Ops& o) const {
    double T = p_.T(), B = T;
    if (cab_.h > 0) {
      if (cab_.logo)
        o.linea("q %.1f 0 0 %.1f %.1f %.1f cm /Im1 Do Q", {cab_.lw, cab_.lh, kMargen, T - cab_.lh});
      for (size_t j = 0; j < d_.Encabezado.size(); ++j) {
        double size = j == 0 ? 11 : 8.5;
        std::string linea = fit(d_.Encabezado[j], kAnchoEmpresa, size);
        double y = j == 0 ? T - 9 : T - 13 - 10.5 * static_cast<double>(j);
        o.linea("%s BT /%s %.1f Tf %.1f %.1f Td (%s) Tj ET 0 g",
                {j == 0 ? "0 g" : "0.35 g", j == 0 ? "F2" : "F1", size,
                 p_.R() - anchoTexto(linea, size), y, Texto{linea}});
      }
      double y = T - cab_.h + 8;
      o.linea("0.75 G %.1f %.1f m %.1f %.1f l S", {kMargen, y, p_.R(), y});
      B = T - cab_.h;
    }
    o.linea("BT /F2 16 Tf %.1f %.1f Td (%s) Tj ET", {kMargen, B - 6, Texto{d_.Titulo}});
    o.linea("0.4 g BT /F1 9 Tf %.1f %.1f Td (%s) Tj ET 0 g", {kMargen, B - 22, Texto{d_.Sub}});
    return B - 40;
  }

  // One cell or heading: cut to the column, placed left or right, on the
  // row's baseline (y, already written out).
  void celda(Ops& o, std::string_view inicio, std::string_view texto, int64_t unidades, size_t i,
             const std::string& y) const {
    Corte c = cortar(texto, unidades, c_.w[i] - 8, kLetraTabla);
    o.t(inicio);
    if (i < d_.Der.size() && d_.Der[i])
      o.f1(inicio_[i] + c_.w[i] - 4 - aPuntos(c.unidades, kLetraTabla));
    else
      o.t(xIzq_[i]);
    o.t(" ")
        .t(y)
        .t(" Td (")
        .str(texto.substr(0, c.bytes))
        .t(c.puntos ? "...) Tj ET" : ") Tj ET")
        .fin();
  }

  void nota(Ops& o, double B) const {
    if (blancoAscii(d_.Nota)) return;
    B -= kNotaPaso;
    for (const auto& linea : partirTexto(d_.Nota, p_.U(), kLetraTabla)) {
      if (B < kNotaPiso) break;
      o.linea("0.3 g BT /F1 9 Tf %.1f %.1f Td (%s) Tj ET 0 g",
              {kMargen, B, Texto{fit(linea, p_.U(), kLetraTabla)}});
      B -= kNotaPaso;
    }
  }

  const pdfDoc& d_;
  const Pagina& p_;
  const Columnas& c_;
  const Cabecera& cab_;
  std::vector<double> inicio_;
  std::vector<std::string> xIzq_;  // where a left-aligned text of each column starts
};

// The rows of each page: [first, end) per page; at least one page. A page
// holds rows of one line each up to its count, or taller rows up to the same
// height, and always at least one row.
std::vector<std::pair<size_t, size_t>> repartir(const Columnas& c, size_t filas, int primera,
                                                int otras) {
  std::vector<std::pair<size_t, size_t>> r;
  size_t desde = 0;
  size_t cupo = static_cast<size_t>(primera);
  do {
    size_t hasta = std::min(filas, desde + cupo);
    if (!c.renglones.empty()) {
      const double lugar = static_cast<double>(cupo) * kFila;
      double usado = 0;
      hasta = desde;
      while (hasta < filas && (hasta == desde || usado + c.alto(hasta) <= lugar))
        usado += c.alto(hasta++);
    }
    r.emplace_back(desde, hasta);
    desde = hasta;
    cupo = static_cast<size_t>(otras);
  } while (desde < filas);
  return r;
}

// The file: header, numbered objects with their offsets, xref and trailer.
class Archivo {
 public:
  Archivo() { s_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }
  void objeto(std::string_view texto) {
    offsets_.push_back(s_.size());
    s_ += std::to_string(offsets_.size());
    s_ += " 0 obj\n";
    s_ += texto;
    s_ += "\nendobj\n";
  }
  void flujo(std::string_view dic, std::string_view bytes) {
    std::string t(dic);
    t += "\nstream\n";
    t += bytes;
    t += "\nendstream";
    objeto(t);
  }
  std::string cerrar() && {
    size_t xref = s_.size();
    std::string n = std::to_string(offsets_.size() + 1);
    s_ += "xref\n0 " + n + "\n0000000000 65535 f \n";
    for (size_t off : offsets_) {
      std::string d = std::to_string(off);
      s_.append(10 - std::min<size_t>(10, d.size()), '0');
      s_ += d;
      s_ += " 00000 n \n";
    }
    s_ += "trailer\n<< /Size " + n + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
          "\n%%EOF\n";
    return std::move(s_);
  }
  void reservar(size_t n) { s_.reserve(n); }

 private:
  std::string s_;
  std::vector<size_t> offsets_;
};

}  // namespace

std::string makePDF(const pdfDoc& d) {
  const Pagina p = formato(d.Cols.size());
  Columnas cols = anchosColumnas(d, p.U());
  partirCeldas(d, cols);
  const Cabecera cab = cabecera(d);
  const int porPagina = p.filasPorPagina();
  const int filasCabecera = static_cast<int>(std::floor((40 + cab.h) / kFila));
  const auto reparto =
      repartir(cols, d.Filas.size(), std::max(3, porPagina - filasCabecera - 1), porPagina);

  Dibujo dibujo(d, p, cols, cab);
  const int paginas = static_cast<int>(reparto.size());
  std::vector<std::string> contenidos;
  contenidos.reserve(reparto.size());
  size_t bytes = d.Logo.size() + 1024;
  for (int i = 0; i < paginas; ++i) {
    auto [desde, hasta] = reparto[static_cast<size_t>(i)];
    contenidos.push_back(dibujo.pagina(desde, hasta, i == 0, i == paginas - 1));
    dibujo.pies(contenidos.back(), i + 1, paginas);
    bytes += contenidos.back().size() + 200;
  }

  Archivo f;
  f.reservar(bytes);
  const int primerObjeto = cab.logo ? 6 : 5;
  std::string kids;
  for (int i = 0; i < paginas; ++i) {
    if (i) kids += ' ';
    kids += std::to_string(primerObjeto + 2 * i) + " 0 R";
  }
  f.objeto("<< /Type /Catalog /Pages 2 0 R >>");
  f.objeto("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(paginas) + " >>");
  f.objeto("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  f.objeto(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
  if (cab.logo)
    f.flujo("<< /Type /XObject /Subtype /Image /Width " + std::to_string(d.LogoW) + " /Height " +
                std::to_string(d.LogoH) +
                " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
                std::to_string(d.Logo.size()) + " >>",
            d.Logo);
  const std::string recursos =
      cab.logo ? "<< /Font << /F1 3 0 R /F2 4 0 R >> /XObject << /Im1 5 0 R >> >>"
               : "<< /Font << /F1 3 0 R /F2 4 0 R >> >>";
  std::string medida;
  ponF0(medida, p.W);
  medida += ' ';
  ponF0(medida, p.H);
  for (int i = 0; i < paginas; ++i) {
    int contenido = primerObjeto + 2 * i + 1;
    f.objeto("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + medida + "] /Resources " + recursos +
             " /Contents " + std::to_string(contenido) + " 0 R >>");
    const std::string& ops = contenidos[static_cast<size_t>(i)];
    f.flujo("<< /Length " + std::to_string(ops.size()) + " >>", ops);
  }
  return std::move(f).cerrar();
}

}  // namespace tarvelo
