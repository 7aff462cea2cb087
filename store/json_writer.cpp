#include "store/json_writer.h"

#include <charconv>
#include <cmath>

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

void appendJsonString(std::string& out, std::string_view s) {
  out.push_back('"');
  const char* p = s.data();
  const char* const end = p + s.size();
  while (p < end) {
    const char* start = p;
    while (p < end && kEscape.simple[static_cast<unsigned char>(*p)]) ++p;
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

void JsonWriter::newline() {
  out_.push_back('\n');
  out_.append(static_cast<size_t>(depth_), ' ');
}

void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ == 0) return;  // the top value
  if (!first_) out_.push_back(',');
  if (indent_) newline();
  first_ = false;
}

void JsonWriter::key(std::string_view k) {
  beforeValue();
  appendJsonString(out_, k);
  out_.push_back(':');
  if (indent_) out_.push_back(' ');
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

void JsonWriter::setSalida(std::function<bool(std::string_view)> sink, size_t umbral) {
  sink_ = std::move(sink);
  umbral_ = umbral;
}

bool JsonWriter::vaciar() {
  if (!sink_) return error_.empty();
  if (!out_.empty() && error_.empty() && !sink_(out_)) error_ = "no se pudo escribir";
  out_.clear();
  return error_.empty();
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
  for (const auto& c : r) w.member(c.name(), c.value);
  w.endObject();
}

void writeCambio(JsonWriter& w, const Cambio& c) {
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

void writeCierreFields(JsonWriter& w, const Cierre& c) {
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
  w.stringList("cat_prod", c.cat_prod);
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
  for (const auto& [k, rows] : d.tables) {
    for (const auto& r : rows) {
      n += 16;
      for (const auto& c : r) n += c.key->size() + c.value.size() + 12;
    }
  }
  n += d.Cambios.size() * 260;
  n += d.config.empresa.Logo.size();
  return n;
}

}  // namespace

namespace {

void writeData(JsonWriter& w, const Data& d) {
  w.beginObject();
  w.key("config");
  writeConfig(w, d.config);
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
  for (const auto& [k, rows] : d.tables) {
    w.key(k);
    w.beginArray();
    for (const auto& r : rows) writeRow(w, r);
    w.endArray();
  }
  w.endObject();
  w.memberInt("seq", d.Seq);
  w.memberInt("version", d.Version);
  if (!d.Cambios.empty()) {
    w.key("cambios");
    w.beginArray();
    for (const auto& c : d.Cambios) writeCambio(w, c);
    w.endArray();
  }
  if (!d.Cierres.empty()) {
    w.key("cierres");
    w.beginArray();
    for (const auto& c : d.Cierres) {
      w.beginObject();
      writeCierreFields(w, c);
      w.endObject();
    }
    w.endArray();
  }
  if (!d.Desbloqueos.empty()) w.stringList("desbloqueos", d.Desbloqueos);
  w.endObject();
}

bool finito(double v) { return std::isfinite(v); }

}  // namespace

Error encodeError(const Data& d) {
  const Config& c = d.config;
  bool ok = finito(c.margen) && finito(c.redondeo) && finito(c.stock_min);
  for (const auto& [k, v] : c.desc_max) ok = ok && finito(v);
  for (double b : c.billetes) ok = ok && finito(b);
  if (!ok) return std::string("un número de la configuración no se puede escribir (no es finito)");
  return std::nullopt;
}

Result<std::string> encodeData(const Data& d) {
  if (Error e = encodeError(d)) return Result<std::string>::fail(*e);
  std::string out;
  out.reserve(sizeHint(d));
  JsonWriter w(out, true);
  writeData(w, d);
  if (!w.error().empty()) return Result<std::string>::fail(w.error());
  return out;
}

Error encodeData(const Data& d, const std::function<bool(std::string_view)>& emit) {
  if (Error e = encodeError(d)) return e;
  std::string out;
  out.reserve((1 << 20) + (1 << 16));
  JsonWriter w(out, true);
  w.setSalida(emit);
  writeData(w, d);
  w.vaciar();
  if (!w.error().empty()) return w.error();
  return std::nullopt;
}

}  // namespace tarvelo
