// Streaming JSON writer and the encoder of the data document.
//
// The bytes follow the conventions of datos.json, which other files (year
// archives, _split lists, backups) share:
// - indented form: a newline before every member and one space per level,
//   nothing before the first line, no final newline; "{}" and "[]" stay on
//   one line; compact form: no spaces at all;
// - texts: `"` `\` and the control characters \b \f \n \r \t use their short
//   escapes, other bytes below 0x20 are \u00xx (lower-case hex); `<` `>` `&`
//   are \u003c \u003e \u0026 and U+2028/U+2029 are \u2028/\u2029, so a text
//   can be placed inside HTML or a script untouched; a byte sequence that is
//   not valid UTF-8 is written as \ufffd, one per bad byte; everything else,
//   accents included, is written as its own UTF-8 bytes;
// - numbers: the shortest decimal that reads back as the same double (40,
//   not 40.0; 0.1, not 0.1000000000000000055), in plain notation from 1e-6
//   up to below 1e21 and as 1e+21 / 1e-7 outside it; NaN and infinities
//   cannot be written: the writer records an error instead.
// Not synchronised; one writer per output.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/data.h"

namespace tarvelo {

class JsonWriter {
 public:
  // Appends to out. indent=true gives the indented form of datos.json.
  explicit JsonWriter(std::string& out, bool indent = true);

  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // The next member's key; must be followed by exactly one value.
  void key(std::string_view k);
  // The same for a row's key (internKey): its escaped form is kept per thread,
  // as the address of an interned key never changes.
  void keyInterned(const std::string* k);

  void string(std::string_view s);
  void number(double d);
  void integer(int64_t i);
  void boolean(bool b);
  void null();

  // Shorthands for one member.
  void member(std::string_view k, std::string_view v) { key(k), string(v); }
  void member(std::string_view k, const char* v) { key(k), string(v); }
  void member(std::string_view k, const std::string& v) { key(k), string(v); }
  void memberNum(std::string_view k, double v) { key(k), number(v); }
  void memberInt(std::string_view k, int64_t v) { key(k), integer(v); }
  void memberBool(std::string_view k, bool v) { key(k), boolean(v); }
  void stringList(std::string_view k, const std::vector<std::string>& v);

  // Streams the output: whenever a container closes with at least `umbral`
  // bytes gathered, they go to sink and the buffer starts again. A sink that
  // returns false stops the writing (error() is then set). Call vaciar() at
  // the end for the rest.
  void fijarSalida(std::function<bool(std::string_view)> sink, size_t umbral = 1 << 20);
  bool vaciar();
  // Hands bytes written by another writer to the sink, after what this one has
  // gathered; false (and error() set) when the sink refuses them.
  bool pasar(std::string_view piece);

  // Nesting of the open containers (0 at the top value).
  int profundidad() const { return depth_; }
  // Takes up the writing inside an open container at depth whose values so far
  // were written elsewhere (conValores: there are some), so the next value or
  // the closing comes out as if this writer had written them.
  void seguirDentro(int depth, bool conValores);

  // Empty when every value could be written; else why not (a non-finite number).
  const std::string& error() const { return error_; }

 private:
  void beforeValue();
  void newline();
  void quizasVaciar() {
    if (sink_ && out_.size() >= umbral_) vaciar();
  }

  std::string& out_;
  bool indent_;
  int depth_ = 0;
  bool first_ = true;      // no member yet in the open container
  bool afterKey_ = false;  // a key was written, its value comes next
  std::string error_;
  std::function<bool(std::string_view)> sink_;
  size_t umbral_ = 0;
};

// Appends s as a quoted, escaped JSON text.
void appendJsonString(std::string& out, std::string_view s);
// Appends d in the shortest form described above; false for NaN or an infinity.
bool appendJsonNumber(std::string& out, double d);

// Writers of the document's records, shared with the year archive and the backups.
void writeRow(JsonWriter& w, const Row& r);
void volcarCambio(JsonWriter& w, const Cambio& c);
// The fields of a year close as members of the open object (the archive flattens them).
void volcarCamposCierre(JsonWriter& w, const Cierre& c);

// How encodeData shares the long lists (a big table's rows, the change log)
// among threads: each helper encodes blocks of consecutive entries, and the
// calling thread hands the blocks to emit in document order, so the bytes are
// those of the plain writing. At most a few blocks per helper wait at a time.
struct EscrituraParalela {
  unsigned hilos = 0;            // helpers; 0: one per processor, at most 8; 1: none
  size_t filasPorBloque = 2048;  // entries a helper encodes at a time
  size_t minimoFilas = 16384;    // shorter lists are written by the calling thread
  size_t* bloques = nullptr;     // when given: how many helpers' blocks were handed on
};

// How encodeData can take the first rows of a table from an earlier writing
// instead of encoding them: guardadas(tabla) says how many (0: none), copiar
// hands their bytes (exactly as this encoder writes them, from just after the
// '[' to the end of the last of them) to emit; anotar is told, for every
// table, where its rows' bytes went in the output and how many rows they are.
struct ReusoTablas {
  std::function<size_t(const std::string& tabla)> guardadas;
  std::function<Status(const std::string& tabla, const std::function<bool(std::string_view)>& emit)>
      copiar;
  std::function<void(const std::string& tabla, uint64_t desde, uint64_t largo, size_t filas)>
      anotar;
};

// The bytes of datos.json for d, or the reason it cannot be written.
Result<std::string> encodeData(const Data& d);
// The same bytes handed to emit piece by piece (about a megabyte each), for
// writing big documents without holding the whole text. A document that cannot
// be encoded is found before the first piece; emit returning false stops it.
// emit is only called from the calling thread.
Status encodeData(const Data& d, const std::function<bool(std::string_view)>& emit,
                  const EscrituraParalela& par = {});
// The same bytes, with the first rows of some tables copied (reuso).
Status encodeData(const Data& d, const std::function<bool(std::string_view)>& emit,
                  const ReusoTablas& reuso, const EscrituraParalela& par = {});
// Why d cannot be encoded (a number that is not finite, or d is a view of a
// closed year, which borrows its lists), or ok.
Status encodeError(const Data& d);

}  // namespace tarvelo
