#include "store/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

namespace tarvelo {
namespace {

const char kHex[] = "0123456789abcdef";

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one
// (overlong forms, surrogates and values above U+10FFFF are invalid).
size_t utf8Len(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  const size_t left = s.size() - i;
  auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return (left >= 2 && cont(i + 1)) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3 || !cont(i + 1) || !cont(i + 2)) return 0;
    if (c == 0xE0 && b(i + 1) < 0xA0) return 0;   // overlong
    if (c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
    if (c == 0xF0 && b(i + 1) < 0x90) return 0;   // overlong
    if (c == 0xF4 && b(i + 1) >= 0x90) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

// Bytes a text can hold as they are: printable ASCII other than " \ < > &.
struct TablaEscape {
  bool simple[256];
  TablaEscape() {
    for (int c = 0; c < 256; ++c) {
      simple[c] =
          c >= 0x20 && c < 0x80 && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&';
    }
  }
};
const TablaEscape kEscape;

namespace {

// Whether one of the eight bytes of w is not simple (see TablaEscape): a control
// character, a byte of 0x80 and over, or one of " \ < > &. Each test is exact as
// a whole (a borrow can only spread from a byte that matches).
inline bool hayEspecial(uint64_t w) {
  constexpr uint64_t k01 = 0x0101010101010101ULL;
  constexpr uint64_t k80 = 0x8080808080808080ULL;
  const auto hayCero = [](uint64_t x) { return (x - k01) & ~x & k80; };
  uint64_t r = (w - k01 * 0x20) & ~w & k80;  // below 0x20
  r |= w & k80;
  r |= hayCero(w ^ (k01 * '"'));
  r |= hayCero(w ^ (k01 * '\\'));
  r |= hayCero(w ^ (k01 * '&'));
  r |= hayCero((w | (k01 * 0x02)) ^ (k01 * '>'));  // < (0x3C) and > (0x3E)
  return r != 0;
}

// The end of the run of simple bytes that starts at p: eight bytes at a time,
// then one by one.
inline const char* finSimples(const char* p, const char* end) {
  while (end - p >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if (hayEspecial(w)) break;
    p += 8;
  }
  while (p < end && kEscape.simple[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
  const char* p = s.data();
  const char* const end = p + s.size();
  const char* simples = finSimples(p, end);
  if (simples == end) {  // the usual case: nothing to escape, one append
    if (s.size() <= 62) {
      char buf[64];
      buf[0] = '"';
      std::memcpy(buf + 1, p, s.size());
      buf[s.size() + 1] = '"';
      out.append(buf, s.size() + 2);
    } else {
      out.reserve(out.size() + s.size() + 2);
      out.append(1, '"').append(p, s.size()).append(1, '"');
    }
    return;
  }
  out.push_back('"');
  while (p < end) {
    const char* start = p;
    p = simples ? simples : finSimples(p, end);
    simples = nullptr;
    out.append(start, static_cast<size_t>(p - start));
    if (p >= end) break;
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default: {
          char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
          out.append(u, 6);
        }
      }
      ++p;
      continue;
    }
    const size_t i = static_cast<size_t>(p - s.data());
    const size_t n = utf8Len(s, i);
    if (n == 0) {
      out += "\\ufffd";
      ++p;
    } else if (n == 3 && c == 0xE2 && static_cast<unsigned char>(p[1]) == 0x80 &&
               (static_cast<unsigned char>(p[2]) & 0xFE) == 0xA8) {
      // U+2028 and U+2029 end lines in JavaScript.
      out += (static_cast<unsigned char>(p[2]) == 0xA8) ? "\\u2028" : "\\u2029";
      p += 3;
    } else {
      out.append(p, n);
      p += n;
    }
  }
  out.push_back('"');
}

bool appendJsonNumber(std::string& out, double d) {
  if (!std::isfinite(d)) return false;
  char buf[64];
  const double a = std::fabs(d);
  const bool sci = a != 0 && (a < 1e-6 || a >= 1e21);
  auto res = std::to_chars(buf, buf + sizeof buf, d,
                           sci ? std::chars_format::scientific : std::chars_format::fixed);
  size_t n = static_cast<size_t>(res.ptr - buf);
  // 1e-07 -> 1e-7: a two-digit negative exponent loses its leading zero.
  if (sci && n >= 4 && buf[n - 4] == 'e' && buf[n - 3] == '-' && buf[n - 2] == '0') {
    buf[n - 2] = buf[n - 1];
    --n;
  }
  out.append(buf, n);
  return true;
}

JsonWriter::JsonWriter(std::string& out, bool indent) : out_(out), indent_(indent) {}

namespace {

// A comma, a line break and indentation ready to copy: one append per value.
const std::string kComaLinea = ",\n" + std::string(62, ' ');

}  // namespace

void JsonWriter::newline() {
  const size_t n = static_cast<size_t>(depth_) + 1;
  if (n + 1 <= kComaLinea.size()) {
    out_.append(kComaLinea.data() + 1, n);
  } else {
    out_.push_back('\n');
    out_.append(n - 1, ' ');
  }
}

void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ == 0) return;  // the top value
  if (indent_ && static_cast<size_t>(depth_) + 2 <= kComaLinea.size()) {
    const size_t desde = first_ ? 1 : 0;
    out_.append(kComaLinea.data() + desde, static_cast<size_t>(depth_) + 2 - desde);
  } else {
    if (!first_) out_.push_back(',');
    if (indent_) newline();
  }
  first_ = false;
}

void JsonWriter::key(std::string_view k) {
  beforeValue();
  appendJsonString(out_, k);
  out_.push_back(':');
  if (indent_) out_.push_back(' ');
  afterKey_ = true;
}

void JsonWriter::keyInterned(const std::string* k) {
  struct Escrita {
    const std::string* key = nullptr;
    std::string texto;  // "key": with its escapes
  };
  thread_local Escrita escritas[128];
  Escrita& e = escritas[(reinterpret_cast<uintptr_t>(k) >> 4) % std::size(escritas)];
  if (e.key != k) {
    e.texto.clear();
    appendJsonString(e.texto, *k);
    e.texto += ": ";
    e.key = k;
  }
  beforeValue();
  out_.append(e.texto.data(), e.texto.size() - (indent_ ? 0 : 1));
  afterKey_ = true;
}

void JsonWriter::beginObject() {
  beforeValue();
  out_.push_back('{');
  ++depth_;
  first_ = true;
}

void JsonWriter::endObject() {
  --depth_;
  if (!first_ && indent_) newline();
  out_.push_back('}');
  first_ = false;
  quizasVaciar();
}

void JsonWriter::beginArray() {
  beforeValue();
  out_.push_back('[');
  ++depth_;
  first_ = true;
}

void JsonWriter::endArray() {
  --depth_;
  if (!first_ && indent_) newline();
  out_.push_back(']');
  first_ = false;
  quizasVaciar();
}

void JsonWriter::fijarSalida(std::function<bool(std::string_view)> sink, size_t umbral) {
  sink_ = std::move(sink);
  umbral_ = umbral;
}

bool JsonWriter::vaciar() {
  if (!sink_) return error_.empty();
  if (!out_.empty() && error_.empty() && !sink_(out_)) error_ = "no se pudo escribir";
  out_.clear();
  return error_.empty();
}

bool JsonWriter::pasar(std::string_view piece) {
  if (!vaciar()) return false;
  if (!piece.empty() && !sink_(piece)) error_ = "no se pudo escribir";
  return error_.empty();
}

void JsonWriter::seguirDentro(int depth, bool conValores) {
  depth_ = depth;
  first_ = !conValores;
  afterKey_ = false;
}

void JsonWriter::string(std::string_view s) {
  beforeValue();
  appendJsonString(out_, s);
}

void JsonWriter::number(double d) {
  beforeValue();
  if (!appendJsonNumber(out_, d)) {
    if (error_.empty()) error_ = "un número no se puede escribir (no es finito)";
    out_ += "null";
  }
}

void JsonWriter::integer(int64_t i) {
  beforeValue();
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, i);
  out_.append(buf, res.ptr);
}

void JsonWriter::boolean(bool b) {
  beforeValue();
  out_ += b ? "true" : "false";
}

void JsonWriter::null() {
  beforeValue();
  out_ += "null";
}

void JsonWriter::stringList(std::string_view k, const std::vector<std::string>& v) {
  key(k);
  beginArray();
  for (const auto& s : v) string(s);
  endArray();
}

void writeRow(JsonWriter& w, const Row& r) {
  w.beginObject();
  for (const auto& c : r) {
    w.keyInterned(c.key);
    w.string(c.value);
  }
  w.endObject();
}

void volcarCambio(JsonWriter& w, const Cambio& c) {
  w.beginObject();
  w.member("id", c.ID);
  w.member("cuando", c.Cuando);
  w.member("usuario", c.Usuario);
  w.member("tabla", c.Tabla);
  w.member("registro", c.Registro);
  w.member("campo", c.Campo);
  w.member("antes", c.Antes);
  w.member("despues", c.Despues);
  w.endObject();
}

void volcarCamposCierre(JsonWriter& w, const Cierre& c) {
  w.memberInt("anio", c.Anio);
  w.member("hasta", c.Hasta);
  w.member("archivo", c.Archivo);
  w.member("cuando", c.Cuando);
  w.member("usuario", c.Usuario);
  w.member("nombre", c.Nombre);
  w.memberInt("registros", c.Registros);
  w.key("por_tabla");
  w.beginObject();
  for (const auto& [k, n] : c.PorTabla) w.memberInt(k, n);
  w.endObject();
  w.memberInt("cambios", c.Cambios);
  if (!c.Medios.empty()) {
    w.key("medios");
    w.beginObject();
    for (const auto& [k, v] : c.Medios) w.member(k, v);
    w.endObject();
  }
}

namespace {

void writeEmpresa(JsonWriter& w, const Empresa& e) {
  w.beginObject();
  w.member("Razon", e.Razon);
  w.member("CUIT", e.CUIT);
  w.member("IVA", e.IVA);
  w.member("Domicilio", e.Domicilio);
  w.member("Tel", e.Tel);
  w.member("WhatsApp", e.WhatsApp);
  w.member("Email", e.Email);
  w.member("Web", e.Web);
  w.member("Pie", e.Pie);
  w.member("Logo", e.Logo);
  w.memberInt("LogoW", e.LogoW);
  w.memberInt("LogoH", e.LogoH);
  w.endObject();
}

void writeConfig(JsonWriter& w, const Config& c) {
  w.beginObject();
  w.member("negocio", c.negocio);
  w.memberNum("margen", c.margen);
  w.memberNum("redondeo", c.redondeo);
  w.memberNum("stock_min", c.stock_min);
  w.stringList("medios", c.medios);
  w.stringList("cat_gasto", c.cat_gasto);
  // No categories at all (a setup without example data) is written as null.
  if (c.cat_prod.empty()) {
    w.key("cat_prod");
    w.null();
  } else {
    w.stringList("cat_prod", c.cat_prod);
  }
  if (!c.sub_cat.empty()) {
    w.key("sub_cat");
    w.beginObject();
    for (const auto& [k, v] : c.sub_cat) w.stringList(k, v);
    w.endObject();
  }
  w.stringList("conceptos", c.conceptos);
  w.member("cuenta_corriente", c.cuenta_corriente);
  w.key("empresa");
  writeEmpresa(w, c.empresa);
  w.member("cod_modo", c.cod_modo);
  w.member("cod_pref", c.cod_pref);
  w.memberInt("cod_sig", c.cod_sig);
  w.memberInt("comp_sig", c.comp_sig);
  w.memberInt("compra_sig", c.compra_sig);
  w.member("backup_extra", c.backup_extra);
  w.memberBool("bloquear_sin_stock", c.bloquear_sin_stock);
  w.memberBool("permitir_precio_venta", c.permitir_precio_venta);
  w.member("lista_nota", c.lista_nota);
  w.member("ticket_ancho", c.ticket_ancho);
  w.memberBool("ticket_auto", c.ticket_auto);
  if (c.ticket_sin_atendio) w.memberBool("ticket_sin_atendio", true);
  w.memberInt("deuda_dias", c.deuda_dias);
  w.memberInt("vence_dias", c.vence_dias);
  w.memberInt("rev", c.rev);
  if (c.asistente != 0) w.memberInt("asistente", c.asistente);
  if (c.asis_empresa) w.memberBool("asis_empresa", true);
  if (!c.rubro.empty()) w.member("rubro", c.rubro);
  if (!c.cat_demo.empty()) w.stringList("cat_demo", c.cat_demo);
  if (!c.desc_max.empty()) {
    w.key("desc_max");
    w.beginObject();
    for (const auto& [k, v] : c.desc_max) w.memberNum(k, v);
    w.endObject();
  }
  if (!c.iva_def.empty()) w.member("iva_def", c.iva_def);
  if (!c.billetes.empty()) {
    w.key("billetes");
    w.beginArray();
    for (double b : c.billetes) w.number(b);
    w.endArray();
  }
  if (c.presu_dias != 0) w.memberInt("presu_dias", c.presu_dias);
  if (c.cambio_dias != 0) w.memberInt("cambio_dias", c.cambio_dias);
  if (c.presu_sig != 0) w.memberInt("presu_sig", c.presu_sig);
  w.endObject();
}

void writeUser(JsonWriter& w, const User& u) {
  w.beginObject();
  w.memberInt("id", u.ID);
  w.member("usuario", u.Usuario);
  w.member("nombre", u.Nombre);
  w.member("rol", u.Rol);
  w.member("salt", u.Salt);
  w.member("hash", u.Hash);
  w.memberBool("activo", u.Activo);
  if (u.ClaveCorta) w.memberBool("clave_corta", true);
  w.endObject();
}

// A rough size of the file, so the output grows once instead of doubling many times.
size_t sizeHint(const Data& d) {
  size_t n = 8192;
  for (const auto& [k, rows] : d.Tables) {
    for (const auto& r : rows) {
      n += 16;
      for (const auto& c : r) n += c.key->size() + c.value.size() + 12;
    }
  }
  n += d.Cambios.size() * 260;
  n += d.Config.empresa.Logo.size();
  return n;
}

}  // namespace

namespace {

// The long lists of one encoding, cut in blocks that helper threads encode while
// the calling thread writes the rest of the document and hands the finished
// blocks on in order. Blocks are numbered across all lists in document order,
// and a helper takes the lowest block not taken yet, but never more than
// `ventana` blocks ahead of the one handed on last: memory stays a few blocks.
class Bloques {
 public:
  // sinTabla: tables written otherwise (their rows copied), or null.
  Bloques(const Data& d, const EscrituraParalela& op,
          const std::function<bool(const std::string&)>* sinTabla = nullptr)
      : porBloque_(std::max<size_t>(1, op.filasPorBloque)), contados_(op.bloques) {
    const size_t minimo = std::max<size_t>(1, op.minimoFilas);
    // Depths of the values: tables' rows sit in {"tables": {"x": [ ... ]}}, the
    // change log in {"cambios": [ ... ]}.
    for (const auto& [k, rows] : d.Tables) {
      if (rows.size() >= minimo && !(sinTabla && (*sinTabla)(k)))
        agregar(&rows, nullptr, rows.size(), 3);
    }
    if (d.Cambios.size() >= minimo) agregar(nullptr, &d.Cambios, d.Cambios.size(), 2);
    if (total_ == 0) return;
    unsigned hilos = op.hilos;
    if (hilos == 0) hilos = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    if (hilos <= 1) {  // no helpers: the lists are written in line
      listas_.clear();
      total_ = 0;
      return;
    }
    hilos = static_cast<unsigned>(std::min<size_t>(hilos, total_));
    ventana_ = 2 * static_cast<size_t>(hilos) + 2;
    bloques_.resize(total_);
    try {
      for (unsigned i = 0; i < hilos; ++i) helpers_.emplace_back([this] { trabajar(); });
    } catch (...) {
      parar();
      throw;
    }
  }
  ~Bloques() {
    parar();
    if (contados_) *contados_ = entregados_;
  }
  Bloques(const Bloques&) = delete;
  Bloques& operator=(const Bloques&) = delete;

  // Writes the rows (or the change log) into the open array of w: handed on from
  // the helpers when it is one of the long lists, else written in line.
  void filas(JsonWriter& w, const std::vector<Row>& rows) {
    if (!volcar(w, &rows)) {
      for (const auto& r : rows) writeRow(w, r);
    }
  }
  void cambios(JsonWriter& w, const std::vector<Cambio>& cs) {
    if (!volcar(w, &cs)) {
      for (const auto& c : cs) volcarCambio(w, c);
    }
  }

 private:
  struct Lista {
    const std::vector<Row>* rows;
    const std::vector<Cambio>* cambios;
    size_t n;
    int depth;
    size_t primero;  // number of its first block
    size_t bloques;
  };
  struct Bloque {
    std::string texto;
    bool listo = false;
    std::exception_ptr falla;
  };

  void agregar(const std::vector<Row>* rows, const std::vector<Cambio>* cs, size_t n, int depth) {
    const size_t b = (n + porBloque_ - 1) / porBloque_;
    listas_.push_back(Lista{rows, cs, n, depth, total_, b});
    total_ += b;
  }

  void parar() {
    {
      std::lock_guard<std::mutex> g(mu_);
      parar_ = true;
    }
    hayLugar_.notify_all();
    for (auto& t : helpers_) t.join();
    helpers_.clear();
  }

  void trabajar() {
    for (;;) {
      size_t b = 0;
      std::string texto;
      {
        std::unique_lock<std::mutex> l(mu_);
        hayLugar_.wait(l, [&] {
          return parar_ || siguiente_ >= total_ || siguiente_ < entregados_ + ventana_;
        });
        if (parar_ || siguiente_ >= total_) return;
        b = siguiente_++;
        if (!libres_.empty()) {
          texto = std::move(libres_.back());
          libres_.pop_back();
        }
      }
      std::exception_ptr falla;
      try {
        texto.clear();
        codificar(b, texto);
      } catch (...) {
        falla = std::current_exception();
      }
      {
        std::lock_guard<std::mutex> g(mu_);
        bloques_[b].texto = std::move(texto);
        bloques_[b].falla = falla;
        bloques_[b].listo = true;
      }
      listo_.notify_one();  // only the calling thread waits for blocks
    }
  }

  void codificar(size_t b, std::string& texto) const {
    const Lista* l = &listas_.front();
    for (const Lista& x : listas_) {
      if (b >= x.primero && b < x.primero + x.bloques) l = &x;
    }
    const size_t desde = (b - l->primero) * porBloque_;
    const size_t hasta = std::min(l->n, desde + porBloque_);
    JsonWriter w(texto, true);
    w.seguirDentro(l->depth, desde > 0);
    if (l->rows) {
      for (size_t i = desde; i < hasta; ++i) writeRow(w, (*l->rows)[i]);
    } else {
      for (size_t i = desde; i < hasta; ++i) volcarCambio(w, (*l->cambios)[i]);
    }
  }

  // Hands on the blocks of the list at `lista`; false when it is not a long one.
  bool volcar(JsonWriter& w, const void* lista) {
    const Lista* l = nullptr;
    for (const Lista& x : listas_) {
      if (x.rows == lista || x.cambios == lista) l = &x;
    }
    if (!l) return false;
    const int depth = w.profundidad();
    for (size_t b = l->primero; b < l->primero + l->bloques; ++b) {
      std::string texto;
      {
        std::unique_lock<std::mutex> g(mu_);
        listo_.wait(g, [&] { return bloques_[b].listo || parar_; });
        if (!bloques_[b].listo) break;  // stopped after a failed write
        if (bloques_[b].falla) std::rethrow_exception(bloques_[b].falla);
        texto = std::move(bloques_[b].texto);
      }
      const bool ok = w.pasar(texto);
      {
        std::lock_guard<std::mutex> g(mu_);
        libres_.push_back(std::move(texto));
        ++entregados_;
      }
      hayLugar_.notify_all();
      if (!ok) {
        parar();  // the write failed: nothing more will be taken
        break;
      }
    }
    w.seguirDentro(depth, true);
    return true;
  }

  const size_t porBloque_;
  size_t* const contados_;
  std::vector<Lista> listas_;
  size_t total_ = 0;
  size_t ventana_ = 0;
  std::vector<std::thread> helpers_;

  std::mutex mu_;
  std::condition_variable hayLugar_;  // helpers: a block may be taken, or stop
  std::condition_variable listo_;     // calling thread: a block is done
  std::vector<Bloque> bloques_;       // guarded by mu_
  std::vector<std::string> libres_;   // texts handed on, kept for reuse; guarded by mu_
  size_t siguiente_ = 0;              // first block not taken; guarded by mu_
  size_t entregados_ = 0;             // blocks handed on; guarded by mu_
  bool parar_ = false;                // guarded by mu_
};

// Where the writing of a table's rows stands: the bytes handed on so far.
struct Reusando {
  const ReusoTablas& r;
  const uint64_t& emitidos;
  std::map<std::string, size_t> guardadas;
  Status falla;
};

void writeData(JsonWriter& w, const Data& d, Bloques* par, Reusando* ru = nullptr) {
  w.beginObject();
  w.key("config");
  writeConfig(w, d.Config);
  w.key("users");
  if (d.Users.empty()) {
    w.null();
  } else {
    w.beginArray();
    for (const auto& u : d.Users) writeUser(w, u);
    w.endArray();
  }
  w.key("tables");
  w.beginObject();
  for (const auto& [k, rows] : d.Tables) {
    w.key(k);
    w.beginArray();
    uint64_t desde = 0;
    size_t guardadas = 0;
    if (ru) {
      w.vaciar();
      desde = ru->emitidos;
      if (auto it = ru->guardadas.find(k); it != ru->guardadas.end())
        guardadas = std::min(it->second, rows.size());
    }
    if (guardadas > 0) {
      if (Status e = ru->r.copiar(k, [&w](std::string_view p) { return w.pasar(p); }); !e.ok()) {
        if (ru->falla.ok()) ru->falla = e;
      }
      w.seguirDentro(w.profundidad(), true);
      for (size_t i = guardadas; i < rows.size(); ++i) writeRow(w, rows[i]);
    } else if (par) {
      par->filas(w, rows);
    } else {
      for (const auto& r : rows) writeRow(w, r);
    }
    if (ru) {
      w.vaciar();
      ru->r.anotar(k, desde, ru->emitidos - desde, rows.size());
    }
    w.endArray();
  }
  w.endObject();
  w.memberInt("seq", d.Seq);
  w.memberInt("version", d.Version);
  if (!d.Cambios.empty()) {
    w.key("cambios");
    w.beginArray();
    if (par) {
      par->cambios(w, d.Cambios);
    } else {
      for (const auto& c : d.Cambios) volcarCambio(w, c);
    }
    w.endArray();
  }
  if (!d.Cierres.empty()) {
    w.key("cierres");
    w.beginArray();
    for (const auto& c : d.Cierres) {
      w.beginObject();
      volcarCamposCierre(w, c);
      w.endObject();
    }
    w.endArray();
  }
  if (!d.Desbloqueos.empty()) w.stringList("desbloqueos", d.Desbloqueos);
  w.endObject();
}

bool finito(double v) { return std::isfinite(v); }

}  // namespace

Status encodeError(const Data& d) {
  // A view of a closed year borrows lists it does not own: written out it
  // would replace the document with a year's archive.
  if (!d.Prestadas.empty())
    return Status::Invalid("la vista de un año cerrado no se guarda en el archivo de datos");
  const Config& c = d.Config;
  bool ok = finito(c.margen) && finito(c.redondeo) && finito(c.stock_min);
  for (const auto& [k, v] : c.desc_max) ok = ok && finito(v);
  for (double b : c.billetes) ok = ok && finito(b);
  if (!ok)
    return Status::Invalid("un número de la configuración no se puede escribir (no es finito)");
  return Status::Ok();
}

Result<std::string> encodeData(const Data& d) {
  if (Status e = encodeError(d); !e.ok()) return e;
  std::string out;
  out.reserve(sizeHint(d));
  // The long lists come from the helpers' blocks, appended in order.
  Status e = encodeData(d, [&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
  if (!e.ok()) return e;
  return out;
}

Status encodeData(const Data& d, const std::function<bool(std::string_view)>& emit,
                  const EscrituraParalela& par) {
  if (Status e = encodeError(d); !e.ok()) return e;
  std::string out;
  out.reserve((1 << 20) + (1 << 16));
  JsonWriter w(out, true);
  w.fijarSalida(emit);
  Bloques bloques(d, par);
  writeData(w, d, &bloques);
  w.vaciar();
  if (!w.error().empty()) return Status::Io(w.error());
  return Status::Ok();
}

Status encodeData(const Data& d, const std::function<bool(std::string_view)>& emit,
                  const ReusoTablas& reuso, const EscrituraParalela& par) {
  if (Status e = encodeError(d); !e.ok()) return e;
  uint64_t emitidos = 0;
  Reusando ru{reuso, emitidos, {}, {}};
  for (const auto& [k, rows] : d.Tables)
    if (size_t n = reuso.guardadas(k); n > 0 && n <= rows.size()) ru.guardadas[k] = n;
  std::string out;
  out.reserve((1 << 20) + (1 << 16));
  JsonWriter w(out, true);
  w.fijarSalida([&](std::string_view p) {
    emitidos += p.size();
    return emit(p);
  });
  const std::function<bool(const std::string&)> copiada = [&ru](const std::string& k) {
    return ru.guardadas.count(k) > 0;
  };
  Bloques bloques(d, par, &copiada);
  writeData(w, d, &bloques, &ru);
  w.vaciar();
  if (!ru.falla.ok()) return ru.falla;
  if (!w.error().empty()) return Status::Io(w.error());
  return Status::Ok();
}

}  // namespace tarvelo
