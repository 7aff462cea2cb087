#include "store/json_reader.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

namespace tarvelo {
namespace {

using json = nlohmann::json;

// What a value is read into.
enum class T {
  Skip,        // a key the document does not know: its value is passed over
  Str,         // std::string*
  Dbl,         // double*
  Int,         // int64_t*
  Bool,        // bool*
  StrList,     // std::vector<std::string>*
  DblList,     // std::vector<double>*
  MapStrList,  // std::map<std::string, std::vector<std::string>>*
  MapDbl,      // std::map<std::string, double>*
  MapInt,      // std::map<std::string, int64_t>*
  MapStr,      // std::map<std::string, std::string>*
  Data,
  Config,
  Empresa,
  Users,
  User,
  Tables,
  Rows,  // std::vector<Row>*
  Row,
  Cell,  // a text of the row on top
  Cambios,
  Cambio,
  Cierres,
  Cierre,
};

struct Slot {
  T t = T::Skip;
  void* p = nullptr;
};

bool esLista(T t) {
  switch (t) {
    case T::StrList:
    case T::DblList:
    case T::Users:
    case T::Rows:
    case T::Cambios:
    case T::Cierres:
      return true;
    default:
      return false;
  }
}

const char* esperado(T t) {
  switch (t) {
    case T::Str:
    case T::Cell:
      return "un texto";
    case T::Dbl:
      return "un número";
    case T::Int:
      return "un número entero";
    case T::Bool:
      return "true o false";
    default:
      return esLista(t) ? "una lista" : "un objeto";
  }
}

struct Frame {
  T t;
  void* p;
  bool array;
  Slot pending;             // objects: where the value of the last key goes
  std::string key;          // objects other than rows: the last key (for messages)
  const std::string* rkey;  // rows: the last key, interned
  size_t n = 0;             // arrays: elements so far
};

// Receives the parser's events and builds the document in place.
class Lector {
 public:
  explicit Lector(Data& d) : d_(d) { st_.reserve(16); }

  const std::string& error() const { return err_; }
  bool started() const { return started_; }

  // --- nlohmann SAX interface ---
  bool null() {
    return scalar(Val::Null, [](const Slot&) {});
  }
  bool boolean(bool b) {
    return scalar(Val::Bool, [&](const Slot& s) { *static_cast<bool*>(s.p) = b; });
  }
  bool number_integer(json::number_integer_t i) {
    return scalar(Val::Int, [&](const Slot& s) { asignarNumero(s, static_cast<double>(i), i); });
  }
  bool number_unsigned(json::number_unsigned_t u) {
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return scalar(Val::Float,
                    [&](const Slot& s) { *static_cast<double*>(s.p) = static_cast<double>(u); });
    }
    const int64_t i = static_cast<int64_t>(u);
    return scalar(Val::Int, [&](const Slot& s) { asignarNumero(s, static_cast<double>(i), i); });
  }
  bool number_float(json::number_float_t f, const json::string_t&) {
    return scalar(Val::Float, [&](const Slot& s) { *static_cast<double*>(s.p) = f; });
  }
  bool string(json::string_t& v) {
    return scalar(Val::Str, [&](const Slot& s) {
      if (s.t == T::Cell) {
        Frame& f = st_.back();
        static_cast<tarvelo::Row*>(f.p)->appendSorted(f.rkey, std::string(v));
      } else {
        *static_cast<std::string*>(s.p) = v;
      }
    });
  }
  bool binary(json::binary_t&) { return fallo("un valor binario"); }

  bool start_object(std::size_t) {
    Slot s;
    if (!siguiente(s)) return false;
    switch (s.t) {
      case T::Skip:
        return push(T::Skip, nullptr, false);
      case T::MapStrList:
        static_cast<std::map<std::string, std::vector<std::string>>*>(s.p)->clear();
        break;
      case T::MapDbl:
        static_cast<std::map<std::string, double>*>(s.p)->clear();
        break;
      case T::MapInt:
        static_cast<std::map<std::string, int64_t>*>(s.p)->clear();
        break;
      case T::MapStr:
        static_cast<std::map<std::string, std::string>*>(s.p)->clear();
        break;
      case T::Tables:
        static_cast<Tables*>(s.p)->clear();
        break;
      case T::Data:
      case T::Config:
      case T::Empresa:
      case T::User:
      case T::Cambio:
      case T::Cierre:
        break;  // records: keys present replace the defaults
      case T::Row: {
        auto* r = static_cast<tarvelo::Row*>(s.p);
        if (rowHint_) r->reserve(rowHint_);
        break;
      }
      default:
        return tipo(s.t, "un objeto");
    }
    return push(s.t, s.p, false);
  }

  bool end_object() {
    if (st_.back().t == T::Row) {
      auto* r = static_cast<tarvelo::Row*>(st_.back().p);
      r->shrink();
      rowHint_ = r->size();
    }
    st_.pop_back();
    return true;
  }

  bool start_array(std::size_t) {
    Slot s;
    if (!siguiente(s)) return false;
    switch (s.t) {
      case T::Skip:
        return push(T::Skip, nullptr, true);
      case T::StrList:
        static_cast<std::vector<std::string>*>(s.p)->clear();
        break;
      case T::DblList:
        static_cast<std::vector<double>*>(s.p)->clear();
        break;
      case T::Users:
        static_cast<std::vector<tarvelo::User>*>(s.p)->clear();
        break;
      case T::Rows:
        static_cast<std::vector<tarvelo::Row>*>(s.p)->clear();
        rowHint_ = 0;
        break;
      case T::Cambios:
        static_cast<std::vector<tarvelo::Cambio>*>(s.p)->clear();
        break;
      case T::Cierres:
        static_cast<std::vector<tarvelo::Cierre>*>(s.p)->clear();
        break;
      default:
        return tipo(s.t, "una lista");
    }
    return push(s.t, s.p, true);
  }

  bool end_array() {
    st_.pop_back();
    return true;
  }

  bool key(json::string_t& k) {
    Frame& f = st_.back();
    f.pending = resolver(f, k);
    return true;
  }

  bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& ex) {
    if (err_.empty()) {
      errPos_ = pos;
      errId_ = ex.id;
      err_ = "sintaxis";
    }
    return false;
  }

  size_t errPos() const { return errPos_; }
  bool syntaxError() const { return err_ == "sintaxis"; }
  int errId() const { return errId_; }

 private:
  enum class Val { Null, Bool, Int, Float, Str };

  bool push(T t, void* p, bool array) {
    Frame f{t, p, array, {}, {}, nullptr, 0};
    st_.push_back(std::move(f));
    return true;
  }

  // Where the next value goes: the pending key's slot, or a new element of the array.
  bool siguiente(Slot& s) {
    if (st_.empty()) {
      if (started_) return fallo("más de un valor");  // the parser stops this first
      started_ = true;
      s = Slot{T::Data, &d_};
      return true;
    }
    Frame& f = st_.back();
    if (!f.array) {
      s = f.pending;
      return true;
    }
    ++f.n;
    switch (f.t) {
      case T::Skip:
        s = Slot{T::Skip, nullptr};
        break;
      case T::StrList: {
        auto* v = static_cast<std::vector<std::string>*>(f.p);
        v->emplace_back();
        s = Slot{T::Str, &v->back()};
        break;
      }
      case T::DblList: {
        auto* v = static_cast<std::vector<double>*>(f.p);
        v->push_back(0);
        s = Slot{T::Dbl, &v->back()};
        break;
      }
      case T::Users: {
        auto* v = static_cast<std::vector<tarvelo::User>*>(f.p);
        v->emplace_back();
        s = Slot{T::User, &v->back()};
        break;
      }
      case T::Rows: {
        auto* v = static_cast<std::vector<tarvelo::Row>*>(f.p);
        v->emplace_back();
        s = Slot{T::Row, &v->back()};
        break;
      }
      case T::Cambios: {
        auto* v = static_cast<std::vector<tarvelo::Cambio>*>(f.p);
        v->emplace_back();
        s = Slot{T::Cambio, &v->back()};
        break;
      }
      case T::Cierres: {
        auto* v = static_cast<std::vector<tarvelo::Cierre>*>(f.p);
        v->emplace_back();
        s = Slot{T::Cierre, &v->back()};
        break;
      }
      default:
        s = Slot{T::Skip, nullptr};
    }
    return true;
  }

  template <class F>
  bool scalar(Val v, F&& assign) {
    Slot s;
    if (!siguiente(s)) return false;
    if (st_.empty()) return fallo("no es un objeto JSON");
    if (s.t == T::Skip) return true;
    if (v == Val::Null) {
      // null empties a list or a map and leaves anything else as it was;
      // inside a row it is an empty text.
      switch (s.t) {
        case T::StrList:
          static_cast<std::vector<std::string>*>(s.p)->clear();
          break;
        case T::DblList:
          static_cast<std::vector<double>*>(s.p)->clear();
          break;
        case T::MapStrList:
          static_cast<std::map<std::string, std::vector<std::string>>*>(s.p)->clear();
          break;
        case T::MapDbl:
          static_cast<std::map<std::string, double>*>(s.p)->clear();
          break;
        case T::MapInt:
          static_cast<std::map<std::string, int64_t>*>(s.p)->clear();
          break;
        case T::MapStr:
          static_cast<std::map<std::string, std::string>*>(s.p)->clear();
          break;
        case T::Users:
          static_cast<std::vector<tarvelo::User>*>(s.p)->clear();
          break;
        case T::Tables:
          static_cast<Tables*>(s.p)->clear();
          break;
        case T::Rows:
          static_cast<std::vector<tarvelo::Row>*>(s.p)->clear();
          break;
        case T::Cambios:
          static_cast<std::vector<tarvelo::Cambio>*>(s.p)->clear();
          break;
        case T::Cierres:
          static_cast<std::vector<tarvelo::Cierre>*>(s.p)->clear();
          break;
        case T::Cell: {
          Frame& f = st_.back();
          static_cast<tarvelo::Row*>(f.p)->appendSorted(f.rkey, std::string());
          break;
        }
        default:
          break;
      }
      return true;
    }
    bool ok = false;
    switch (v) {
      case Val::Bool:
        ok = s.t == T::Bool;
        break;
      case Val::Int:
        ok = s.t == T::Int || s.t == T::Dbl;
        break;
      case Val::Float:
        ok = s.t == T::Dbl;
        break;
      case Val::Str:
        ok = s.t == T::Str || s.t == T::Cell;
        break;
      default:
        break;
    }
    if (!ok) {
      const char* hay = v == Val::Bool  ? "true o false"
                        : v == Val::Int ? "un número"
                        : v == Val::Float
                            ? (s.t == T::Int ? "un número con decimales" : "un número")
                            : "un texto";
      if (v == Val::Float && s.t == T::Int) {
        hay = "un número con decimales (o demasiado grande)";
      }
      return tipo(s.t, hay);
    }
    assign(s);
    return true;
  }

  static void asignarNumero(const Slot& s, double d, int64_t i) {
    if (s.t == T::Int) {
      *static_cast<int64_t*>(s.p) = i;
    } else {
      *static_cast<double*>(s.p) = d;
    }
  }

  Slot resolver(Frame& f, const std::string& k) {
    if (f.t == T::Row) {
      f.rkey = interned(k);
      return Slot{T::Cell, nullptr};
    }
    f.key = k;
    switch (f.t) {
      case T::Data:
        return campoData(*static_cast<tarvelo::Data*>(f.p), k);
      case T::Config:
        return campoConfig(*static_cast<tarvelo::Config*>(f.p), k);
      case T::Empresa:
        return campoEmpresa(*static_cast<tarvelo::Empresa*>(f.p), k);
      case T::User:
        return campoUser(*static_cast<tarvelo::User*>(f.p), k);
      case T::Cambio:
        return campoCambio(*static_cast<tarvelo::Cambio*>(f.p), k);
      case T::Cierre:
        return campoCierre(*static_cast<tarvelo::Cierre*>(f.p), k);
      case T::Tables:
        return Slot{T::Rows, &static_cast<Tables*>(f.p)->operator[](k)};
      case T::MapStrList:
        return Slot{T::StrList,
                    &(*static_cast<std::map<std::string, std::vector<std::string>>*>(f.p))[k]};
      case T::MapDbl:
        return Slot{T::Dbl, &(*static_cast<std::map<std::string, double>*>(f.p))[k]};
      case T::MapInt:
        return Slot{T::Int, &(*static_cast<std::map<std::string, int64_t>*>(f.p))[k]};
      case T::MapStr:
        return Slot{T::Str, &(*static_cast<std::map<std::string, std::string>*>(f.p))[k]};
      default:
        return Slot{};
    }
  }

  // Rows repeat the same keys in the same order: remember the key seen at each
  // position so most keys are found without the interner.
  const std::string* interned(const std::string& k) {
    const size_t i = static_cast<tarvelo::Row*>(st_.back().p)->size();
    if (i < keyCache_.size() && *keyCache_[i] == k) return keyCache_[i];
    const std::string* p = internKey(k);
    if (i >= keyCache_.size()) keyCache_.resize(i + 1, p);
    keyCache_[i] = p;
    return p;
  }

  static Slot campoData(tarvelo::Data& d, const std::string& k) {
    if (k == "config") return {T::Config, &d.config};
    if (k == "users") return {T::Users, &d.Users};
    if (k == "tables") return {T::Tables, &d.tables};
    if (k == "seq") return {T::Int, &d.Seq};
    if (k == "version") return {T::Int, &d.Version};
    if (k == "cambios") return {T::Cambios, &d.Cambios};
    if (k == "cierres") return {T::Cierres, &d.Cierres};
    if (k == "desbloqueos") return {T::StrList, &d.Desbloqueos};
    return {};
  }

  static Slot campoConfig(tarvelo::Config& c, const std::string& k) {
    struct E {
      const char* k;
      T t;
      void* (*p)(tarvelo::Config&);
    };
#define CAMPO(name, type)                                                \
  {                                                                      \
#name, T::type, [](tarvelo::Config & c) -> void* { return &c.name; } \
  }
    static const E tabla[] = {
        CAMPO(negocio, Str),
        CAMPO(margen, Dbl),
        CAMPO(redondeo, Dbl),
        CAMPO(stock_min, Dbl),
        CAMPO(medios, StrList),
        CAMPO(cat_gasto, StrList),
        CAMPO(cat_prod, StrList),
        CAMPO(sub_cat, MapStrList),
        CAMPO(conceptos, StrList),
        CAMPO(cuenta_corriente, Str),
        CAMPO(empresa, Empresa),
        CAMPO(cod_modo, Str),
        CAMPO(cod_pref, Str),
        CAMPO(cod_sig, Int),
        CAMPO(comp_sig, Int),
        CAMPO(compra_sig, Int),
        CAMPO(backup_extra, Str),
        CAMPO(bloquear_sin_stock, Bool),
        CAMPO(permitir_precio_venta, Bool),
        CAMPO(lista_nota, Str),
        CAMPO(ticket_ancho, Str),
        CAMPO(ticket_auto, Bool),
        CAMPO(ticket_sin_atendio, Bool),
        CAMPO(deuda_dias, Int),
        CAMPO(vence_dias, Int),
        CAMPO(rev, Int),
        CAMPO(asistente, Int),
        CAMPO(asis_empresa, Bool),
        CAMPO(rubro, Str),
        CAMPO(cat_demo, StrList),
        CAMPO(desc_max, MapDbl),
        CAMPO(iva_def, Str),
        CAMPO(billetes, DblList),
        CAMPO(presu_dias, Int),
        CAMPO(cambio_dias, Int),
        CAMPO(presu_sig, Int),
    };
#undef CAMPO
    for (const auto& e : tabla) {
      if (k == e.k) return {e.t, e.p(c)};
    }
    return {};
  }

  static Slot campoEmpresa(tarvelo::Empresa& e, const std::string& k) {
    if (k == "Razon") return {T::Str, &e.Razon};
    if (k == "CUIT") return {T::Str, &e.CUIT};
    if (k == "IVA") return {T::Str, &e.IVA};
    if (k == "Domicilio") return {T::Str, &e.Domicilio};
    if (k == "Tel") return {T::Str, &e.Tel};
    if (k == "WhatsApp") return {T::Str, &e.WhatsApp};
    if (k == "Email") return {T::Str, &e.Email};
    if (k == "Web") return {T::Str, &e.Web};
    if (k == "Pie") return {T::Str, &e.Pie};
    if (k == "Logo") return {T::Str, &e.Logo};
    if (k == "LogoW") return {T::Int, &e.LogoW};
    if (k == "LogoH") return {T::Int, &e.LogoH};
    return {};
  }

  static Slot campoUser(tarvelo::User& u, const std::string& k) {
    if (k == "id") return {T::Int, &u.ID};
    if (k == "usuario") return {T::Str, &u.Usuario};
    if (k == "nombre") return {T::Str, &u.Nombre};
    if (k == "rol") return {T::Str, &u.Rol};
    if (k == "salt") return {T::Str, &u.Salt};
    if (k == "hash") return {T::Str, &u.Hash};
    if (k == "activo") return {T::Bool, &u.Activo};
    if (k == "clave_corta") return {T::Bool, &u.ClaveCorta};
    return {};
  }

  static Slot campoCambio(tarvelo::Cambio& c, const std::string& k) {
    if (k == "id") return {T::Str, &c.ID};
    if (k == "cuando") return {T::Str, &c.Cuando};
    if (k == "usuario") return {T::Str, &c.Usuario};
    if (k == "tabla") return {T::Str, &c.Tabla};
    if (k == "registro") return {T::Str, &c.Registro};
    if (k == "campo") return {T::Str, &c.Campo};
    if (k == "antes") return {T::Str, &c.Antes};
    if (k == "despues") return {T::Str, &c.Despues};
    return {};
  }

  static Slot campoCierre(tarvelo::Cierre& c, const std::string& k) {
    if (k == "anio") return {T::Int, &c.Anio};
    if (k == "hasta") return {T::Str, &c.Hasta};
    if (k == "archivo") return {T::Str, &c.Archivo};
    if (k == "cuando") return {T::Str, &c.Cuando};
    if (k == "usuario") return {T::Str, &c.Usuario};
    if (k == "nombre") return {T::Str, &c.Nombre};
    if (k == "registros") return {T::Int, &c.Registros};
    if (k == "por_tabla") return {T::MapInt, &c.PorTabla};
    if (k == "cambios") return {T::Int, &c.Cambios};
    if (k == "medios") return {T::MapStr, &c.Medios};
    return {};
  }

  // Where the value being read sits, such as tables.ventas[12].cantidad.
  std::string donde() const {
    std::string out;
    for (const Frame& f : st_) {
      if (f.array) {
        out += "[" + std::to_string(f.n > 0 ? f.n - 1 : 0) + "]";
      } else if (f.t == T::Row) {
        if (f.rkey) out += "." + *f.rkey;
      } else if (!f.key.empty()) {
        if (!out.empty()) out += '.';
        out += f.key;
      }
    }
    return out;
  }

  bool tipo(T slot, const char* hay) {
    if (st_.empty()) return fallo("no es un objeto JSON");
    err_ = "en " + donde() + " se esperaba " + esperado(slot) + " y hay " + hay;
    return false;
  }

  bool fallo(const std::string& m) {
    if (err_.empty()) err_ = m;
    return false;
  }

  tarvelo::Data& d_;
  std::vector<Frame> st_;
  std::vector<const std::string*> keyCache_;
  size_t rowHint_ = 0;
  bool started_ = false;
  std::string err_;
  size_t errPos_ = 0;
  int errId_ = 0;
};

// A file read in chunks, offered to the parser as an input iterator.
class Trozos {
 public:
  explicit Trozos(std::FILE* f) : f_(f), buf_(1 << 18) { llenar(); }

  bool fin() const { return pos_ >= len_; }
  char actual() const { return buf_[pos_]; }
  void avanzar() {
    if (buf_[pos_] == '\n') ++lineas_;
    if (++pos_ >= len_) llenar();
  }
  size_t lineas() const { return lineas_; }
  size_t total() const { return total_; }
  const std::string& errorLectura() const { return err_; }

  class It {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    It() = default;
    explicit It(Trozos* t) : t_(t) {}
    char operator*() const { return t_->actual(); }
    It& operator++() {
      t_->avanzar();
      return *this;
    }
    It operator++(int) {
      It c = *this;
      t_->avanzar();
      return c;
    }
    bool operator==(const It& o) const { return atEnd() == o.atEnd(); }
    bool operator!=(const It& o) const { return !(*this == o); }

   private:
    bool atEnd() const { return !t_ || t_->fin(); }
    Trozos* t_ = nullptr;
  };

 private:
  void llenar() {
    pos_ = 0;
    len_ = std::fread(buf_.data(), 1, buf_.size(), f_);
    total_ += len_;
    if (len_ == 0 && std::ferror(f_) && err_.empty()) {
      err_ = std::string("no se pudo leer el archivo: ") + std::strerror(errno);
    }
  }

  std::FILE* f_;
  std::vector<char> buf_;
  size_t pos_ = 0, len_ = 0, total_ = 0, lineas_ = 1;
  std::string err_;
};

// The reader's description of a syntax fault at byte pos of a text of total bytes.
std::string sintaxis(size_t pos, size_t total, size_t linea) {
  if (total == 0) return "el archivo está vacío";
  if (pos >= total) {
    return "el archivo está cortado: termina en la línea " + std::to_string(linea) +
           " antes de cerrar el documento";
  }
  return "no es un JSON válido: hay un error en la línea " + std::to_string(linea) + " (byte " +
         std::to_string(pos) + ")";
}

size_t lineaDe(std::string_view text, size_t pos) {
  size_t n = 1;
  const size_t hasta = std::min(pos, text.size());
  for (size_t i = 0; i < hasta; ++i) n += text[i] == '\n';
  return n;
}

}  // namespace

Error decodeDataInto(std::string_view text, Data& d) {
  Lector l(d);
  const bool ok = json::sax_parse(text.begin(), text.end(), &l, json::input_format_t::json, true);
  if (ok && l.started()) return std::nullopt;
  if (l.syntaxError() || !l.started()) {
    // nlohmann counts positions from 1 and points past the bad character.
    const size_t pos = l.errPos() > 0 ? l.errPos() - 1 : 0;
    return sintaxis(pos, text.size(), lineaDe(text, pos));
  }
  return l.error();
}

Error decodeDataFile(std::FILE* f, Data& d) {
  Trozos t(f);
  Lector l(d);
  const bool ok =
      json::sax_parse(Trozos::It(&t), Trozos::It(), &l, json::input_format_t::json, true);
  if (!t.errorLectura().empty()) return t.errorLectura();
  if (ok && l.started()) return std::nullopt;
  if (l.syntaxError() || !l.started()) {
    const size_t pos = l.errPos() > 0 ? l.errPos() - 1 : 0;
    return sintaxis(pos, t.total(), t.lineas());
  }
  return l.error();
}

Result<Data> decodeData(std::string_view text) {
  Data d;
  if (Error e = decodeDataInto(text, d)) return Result<Data>::fail(*e);
  return d;
}

}  // namespace tarvelo
