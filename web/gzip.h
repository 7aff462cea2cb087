// Compressed answers: a text body of more than a few KB goes gzip-compressed
// to a browser that says it accepts gzip (Accept-Encoding), and every such
// body says Vary: Accept-Encoding so a cache keeps the two forms apart.
//
// Respuesta::texto calls comprimirRespuesta for every whole body it sends;
// the server marks each answer with what its request accepts. Pure functions,
// safe on any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvelo {

class Respuesta;

// Bodies below this size go as they are: compressing them saves too little.
inline constexpr std::size_t kMinGzip = 4096;

// Whether an Accept-Encoding header value accepts gzip: "gzip" (or "x-gzip",
// or "*") listed with a weight above 0, in any letter case.
bool aceptaGzip(std::string_view acceptEncoding);

// The gzip form of the bytes.
std::string gzipDe(std::string_view bytes);

// For a body of type tipo about to be sent whole: when it is text of at least
// kMinGzip bytes, sets Vary: Accept-Encoding and, when the answer's request
// accepts gzip, Content-Encoding: gzip, writes the compressed body into out
// and returns true. Otherwise changes nothing and returns false.
bool comprimirRespuesta(Respuesta& w, std::string_view tipo, std::string_view body,
                        std::string& out);

}  // namespace tarvelo
