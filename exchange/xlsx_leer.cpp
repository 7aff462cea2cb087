// The XLSX reader: libzip over the bytes in memory, expat over two members
// (the shared strings and the first sheet), nothing else inflated.
#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>

#include "exchange/xlsx.h"

namespace tarvelo {
namespace {

constexpr std::string_view kHoja1 = "xl/worksheets/sheet1.xml";
constexpr std::string_view kPrefijoHoja = "xl/worksheets/sheet";
constexpr std::string_view kCadenas = "xl/sharedStrings.xml";
constexpr size_t kTrozo = 1 << 20;

// The elements the walks look at, by local name (any prefix).
enum class Elem : uint8_t { kOtro, kSi, kT, kR, kRow, kC, kV, kIs };

Elem elemDe(const XML_Char* qname) {
  std::string_view n(qname);
  if (auto p = n.rfind(':'); p != std::string_view::npos) n.remove_prefix(p + 1);
  if (n == "t") return Elem::kT;
  if (n == "c") return Elem::kC;
  if (n == "v") return Elem::kV;
  if (n == "r") return Elem::kR;
  if (n == "si") return Elem::kSi;
  if (n == "row") return Elem::kRow;
  if (n == "is") return Elem::kIs;
  return Elem::kOtro;
}

std::string_view recortar(std::string_view s) {
  constexpr std::string_view blancos = " \t\n\r\v\f";
  const size_t a = s.find_first_not_of(blancos);
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(blancos) - a + 1);
}

// An expat walk that keeps the stack of open elements. The package format
// has no DOCTYPE: one stops the parser before any entity is declared, so
// none is ever expanded; external entities are never loaded (no handler).
// Any stop or token error simply ends the walk.
template <class Walker>
void recorrer(std::string_view xml, Walker& w) {
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> p(XML_ParserCreate(nullptr),
                                                                 &XML_ParserFree);
  if (!p) return;
  struct Ctx {
    Walker* w;
    XML_Parser p;
    std::vector<Elem> pila;
  } ctx{&w, p.get(), {}};
  XML_SetUserData(p.get(), &ctx);
  XML_SetParamEntityParsing(p.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetStartDoctypeDeclHandler(
      p.get(), [](void* u, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        XML_StopParser(static_cast<Ctx*>(u)->p, XML_FALSE);
      });
  XML_SetElementHandler(
      p.get(),
      [](void* u, const XML_Char* name, const XML_Char** atts) {
        auto* c = static_cast<Ctx*>(u);
        c->pila.push_back(elemDe(name));
        if (!c->w->inicio(c->pila, atts)) XML_StopParser(c->p, XML_FALSE);
      },
      [](void* u, const XML_Char*) {
        auto* c = static_cast<Ctx*>(u);
        if (!c->w->fin(c->pila)) XML_StopParser(c->p, XML_FALSE);
        c->pila.pop_back();
      });
  XML_SetCharacterDataHandler(p.get(), [](void* u, const XML_Char* s, int len) {
    auto* c = static_cast<Ctx*>(u);
    c->w->texto(c->pila, std::string_view(s, static_cast<size_t>(len)));
  });
  XML_Parse(p.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE);
}

// The shared strings, kept in one buffer: an archive of millions of empty
// strings must not cost a string object each.
struct Cadenas {
  std::string texto;
  std::vector<size_t> fines;  // fines[i] is where string i ends in texto

  size_t size() const { return fines.size(); }
  std::string_view operator[](size_t i) const {
    const size_t a = i == 0 ? 0 : fines[i - 1];
    return std::string_view(texto).substr(a, fines[i] - a);
  }
};

// Each si begins a string; the text of every t met after it, at any depth
// (rich-text runs, phonetic runs), is appended; each end of si adds it.
struct WalkCadenas {
  Cadenas& out;
  bool enSi = false;
  size_t inicioSi = 0;

  bool inicio(const std::vector<Elem>& pila, const XML_Char**) {
    if (pila.back() == Elem::kSi) {
      enSi = true;
      out.texto.resize(inicioSi);  // an si left open inside another starts over
    }
    return true;
  }
  bool fin(const std::vector<Elem>& pila) {
    if (pila.back() == Elem::kSi && enSi) {
      out.fines.push_back(out.texto.size());
      inicioSi = out.texto.size();
      enSi = false;
    }
    return true;
  }
  void texto(const std::vector<Elem>& pila, std::string_view s) {
    if (enSi && pila.back() == Elem::kT) out.texto += s;
  }
};

// One c element: its reference, type, v and the texts of its inline string.
struct xcell {
  std::string R, T, V;
  std::string I;  // the texts of is/t (and of is/r/t runs) joined
};

// The 0-based column of a reference's leading letters; nothing without
// letters or beyond kMaxColumnaXlsx.
std::optional<int> columnaDe(std::string_view ref) {
  int v = 0;
  size_t i = 0;
  for (; i < ref.size(); ++i) {
    const char ch = ref[i];
    int d;
    if (ch >= 'A' && ch <= 'Z') {
      d = ch - 'A' + 1;
    } else if (ch >= 'a' && ch <= 'z') {
      d = ch - 'a' + 1;
    } else {
      break;
    }
    if (v > kMaxColumnaXlsx + 1) continue;  // already out of range: no overflow
    v = v * 26 + d;
  }
  if (i == 0 || v - 1 > kMaxColumnaXlsx) return std::nullopt;
  return v - 1;
}

struct WalkHoja {
  WalkHoja(const Cadenas& c, CeldasXlsx& o) : cadenas(c), out(o) {}

  const Cadenas& cadenas;
  CeldasXlsx& out;
  std::string_view error;  // set when the read must fail
  size_t textoTotal = 0;
  bool enFila = false;
  std::vector<std::string> fila;
  std::vector<bool> flags;
  xcell celda;  // the open c; its buffers are kept from cell to cell
  bool enCelda = false;
  size_t nivelC = 0;  // depth of the open c in the stack

  static std::string_view atributo(const XML_Char** atts, std::string_view nombre) {
    for (size_t i = 0; atts[i]; i += 2)
      if (nombre == atts[i]) return atts[i + 1];
    return {};
  }

  bool inicio(const std::vector<Elem>& pila, const XML_Char** atts) {
    const Elem e = pila.back();
    if (e == Elem::kRow) {
      enFila = true;
      fila.clear();
      flags.clear();
      enCelda = false;
    } else if (e == Elem::kC && enFila && !enCelda) {
      enCelda = true;
      celda.R = atributo(atts, "r");
      celda.T = atributo(atts, "t");
      celda.V.clear();
      celda.I.clear();
      nivelC = pila.size();
    }
    return true;
  }

  // Where character data goes inside the open c, if anywhere.
  std::string* destino(const std::vector<Elem>& pila) {
    if (!enCelda) return nullptr;
    const size_t d = pila.size() - nivelC;  // 1: child of c
    const auto en = [&](size_t k) { return pila[nivelC - 1 + k]; };
    if (d == 1 && en(1) == Elem::kV) return &celda.V;
    if (d == 2 && en(1) == Elem::kIs && en(2) == Elem::kT) return &celda.I;
    if (d == 3 && en(1) == Elem::kIs && en(2) == Elem::kR && en(3) == Elem::kT) return &celda.I;
    return nullptr;
  }

  void texto(const std::vector<Elem>& pila, std::string_view s) {
    if (std::string* d = destino(pila)) *d += s;
  }

  bool guardar(size_t col, std::string_view texto, bool esTexto) {
    textoTotal += texto.size();
    if (textoTotal > kLimiteTextoCeldas) {
      error = kXlsxDemasiadoTexto;
      return false;
    }
    if (fila.size() <= col) {
      fila.resize(col + 1);
      flags.resize(col + 1, false);
    }
    fila[col] = texto;
    if (esTexto) flags[col] = true;
    return true;
  }

  bool cerrarCelda() {
    enCelda = false;
    const xcell& c = celda;
    const auto col = columnaDe(c.R);
    if (!col) return true;
    const size_t k = static_cast<size_t>(*col);
    if (c.T == "s") {
      const std::string_view v = recortar(c.V);
      size_t i = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), i);
      const bool valido =
          !v.empty() && r.ec == std::errc() && r.ptr == v.data() + v.size() && i < cadenas.size();
      return guardar(k, valido ? cadenas[i] : std::string_view(), true);
    }
    if (c.T == "str") return guardar(k, recortar(c.V), true);
    if (c.T == "inlineStr") return guardar(k, c.I, true);
    return guardar(k, recortar(c.V), false);
  }

  bool fin(const std::vector<Elem>& pila) {
    const Elem e = pila.back();
    if (e == Elem::kC && enCelda && pila.size() == nivelC) return cerrarCelda();
    if (e == Elem::kRow && enFila) {
      enFila = false;
      enCelda = false;
      out.filas.push_back(std::move(fila));
      out.esTexto.push_back(std::move(flags));
      fila = {};
      flags = {};
      if (out.filas.size() > kMaxFilasXlsx) {
        error = kXlsxDemasiadasFilas;
        return false;
      }
    }
    return true;
  }
};

struct Archivo {
  zip_t* z = nullptr;
  ~Archivo() {
    if (z) zip_discard(z);
  }
};

// The sheet to read: sheet1, else the first worksheet member by name.
std::optional<std::string> miembroHoja(zip_t* z) {
  std::optional<std::string> mejor;
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* c = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!c) continue;
    std::string_view nombre(c);
    if (nombre == kHoja1) return std::string(kHoja1);
    if (nombre.starts_with(kPrefijoHoja) && nombre.ends_with(".xml") && (!mejor || nombre < *mejor))
      mejor = std::string(nombre);
  }
  return mejor;
}

}  // namespace

Result<std::string> zipFile(zip_t* archivo, std::string_view nombre) {
  const zip_int64_t n = zip_get_num_entries(archivo, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* c = zip_get_name(archivo, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!c || nombre != c) continue;
    zip_file_t* f = zip_fopen_index(archivo, static_cast<zip_uint64_t>(i), 0);
    if (!f) break;
    std::string out;
    while (out.size() < kLimiteMiembro) {
      const size_t pedir = std::min(kTrozo, kLimiteMiembro - out.size());
      const size_t antes = out.size();
      out.resize(antes + pedir);
      const zip_int64_t leidos = zip_fread(f, out.data() + antes, pedir);
      out.resize(antes + static_cast<size_t>(std::max<zip_int64_t>(leidos, 0)));
      if (leidos <= 0) break;
    }
    zip_fclose(f);
    return out;
  }
  return Status::NotFound("no está el miembro " + std::string(nombre));
}

Result<CeldasXlsx> readXLSXCeldas(std::string_view bytes) {
  if (bytes.empty()) return Result<CeldasXlsx>::Fail(std::string(kXlsxInvalido));
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  zip_error_fini(&err);
  if (!src) return Result<CeldasXlsx>::Fail(std::string(kXlsxInvalido));
  Archivo a;
  zip_error_init(&err);
  a.z = zip_open_from_source(src, ZIP_RDONLY, &err);
  zip_error_fini(&err);
  if (!a.z) {
    zip_source_free(src);
    return Result<CeldasXlsx>::Fail(std::string(kXlsxInvalido));
  }

  const auto hoja = miembroHoja(a.z);
  if (!hoja) return Result<CeldasXlsx>::Fail(std::string(kXlsxSinHojas));

  Cadenas cadenas;
  if (auto xml = zipFile(a.z, kCadenas); xml.ok()) {
    WalkCadenas w{.out = cadenas};
    recorrer(*xml, w);
  }

  CeldasXlsx out;
  auto xml = zipFile(a.z, *hoja);
  if (!xml.ok()) return out;  // a sheet that cannot be opened reads as empty
  WalkHoja w(cadenas, out);
  recorrer(*xml, w);
  if (!w.error.empty()) return Result<CeldasXlsx>::Fail(std::string(w.error));
  return out;
}

}  // namespace tarvelo
