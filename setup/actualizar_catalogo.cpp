#include "setup/actualizar_catalogo.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/base64.h"
#include "platform/bitacora.h"
#include "platform/ed25519.h"
#include "platform/https.h"
#include "store/formats.h"
#include "store/json_writer.h"
#include "web/recuperar_llave.h"

#ifndef TARVELO_URL_ACTUALIZACIONES
#define TARVELO_URL_ACTUALIZACIONES ""
#endif
#ifndef TARVELO_SONDEO
#define TARVELO_SONDEO ""
#endif

namespace tarvelo {

namespace {

std::mutex ajustesMu;
std::optional<AjustesActualizacion> ajustesPuestos;

bool utf8Valido(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t cp = 0, min = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3, cp = c & 0x07, min = 0x10000;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = cp << 6 | (d & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

// A part of a version as a number: an optional sign and digits only, else 0;
// beyond the 64-bit range, the range's end.
int64_t parteVersion(std::string_view p) {
  bool menos = false;
  std::string_view d = p;
  if (!d.empty() && (d[0] == '+' || d[0] == '-')) {
    menos = d[0] == '-';
    d.remove_prefix(1);
  }
  if (d.empty()) return 0;
  for (char c : d)
    if (c < '0' || c > '9') return 0;
  uint64_t v = 0;
  auto [ptr, ec] = std::from_chars(d.data(), d.data() + d.size(), v);
  const uint64_t tope = menos ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                              : uint64_t(std::numeric_limits<int64_t>::max());
  if (ec == std::errc::result_out_of_range || v >= tope)
    return menos ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return menos ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
}

void fallar(UpdState& st, const std::string& frase) {
  st.poner({std::nullopt, frase, platform::now()});
  platform::logLinea("actualizaciones: " + frase);
}

}  // namespace

std::vector<std::string> leerSondeo(std::string_view texto) {
  std::vector<std::string> r;
  std::string actual;
  for (char c : texto) {
    if (c == ',' || c == ' ' || c == ';' || c == '\t') {
      if (!actual.empty()) r.push_back(actual);
      actual.clear();
    } else {
      actual += c;
    }
  }
  if (!actual.empty()) r.push_back(actual);
  return r;
}

AjustesActualizacion ajustesActualizacion() {
  std::lock_guard g(ajustesMu);
  if (ajustesPuestos) return *ajustesPuestos;
  AjustesActualizacion a;
  a.url = TARVELO_URL_ACTUALIZACIONES;
  a.sondeo = leerSondeo(TARVELO_SONDEO);
  return a;
}

void fijarAjustesActualizacion(AjustesActualizacion a) {
  std::lock_guard g(ajustesMu);
  ajustesPuestos = std::move(a);
}

bool actualizacionesActivas(const AjustesActualizacion& a) {
  return !a.url.empty() && a.sondeo.size() == 2 && !llaveFabricante().empty();
}

FotoActualizacion UpdState::snapshot() const {
  std::lock_guard g(mu_);
  return f_;
}

void UpdState::poner(FotoActualizacion f) {
  std::lock_guard g(mu_);
  f_ = std::move(f);
}

UpdState& estadoActualizaciones() {
  static UpdState st;
  return st;
}

std::optional<Releases> leerCatalogo(std::string_view cuerpo) {
  nlohmann::json j = nlohmann::json::parse(cuerpo, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;
  Releases r;
  for (const auto& [plataforma, v] : j.items()) {
    if (v.is_null()) continue;
    if (!v.is_object()) return std::nullopt;
    RelEntry e;
    for (auto [campo, destino] : {std::pair{"version", &e.version}, std::pair{"url", &e.url},
                                  std::pair{"sha256", &e.sha256}, std::pair{"firma", &e.firma}}) {
      auto it = v.find(campo);
      if (it == v.end() || it->is_null()) continue;
      if (!it->is_string()) return std::nullopt;
      *destino = it->get<std::string>();
    }
    if (auto it = v.find("fecha"); it != v.end() && !it->is_null()) {
      // nlohmann counts unsigned numbers as integers too: those past int64 fail.
      if (it->is_number_unsigned()) {
        if (it->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
          return std::nullopt;
        e.fecha = static_cast<int64_t>(it->get<uint64_t>());
      } else if (it->is_number_integer()) {
        e.fecha = it->get<int64_t>();
      } else {
        return std::nullopt;
      }
    }
    r[plataforma] = std::move(e);
  }
  return r;
}

bool hayInternet(const AjustesActualizacion& a) {
  for (const auto& t : a.sondeo)
    if (platform::conectaTcp(t, a.plazoSondeo)) return true;
  return false;
}

std::string errRed(const Status& e, const AjustesActualizacion& a) {
  if (!platform::esFallaDePedido(e)) return e.message();
  if (hayInternet(a))
    return "Internet anda, pero no pudimos consultar la página de actualizaciones. Probá más "
           "tarde; si sigue igual, avisanos.";
  return "No hay conexión a internet, probá más tarde.";
}

void refrescarActualizaciones(UpdState& st, const AjustesActualizacion& a) {
  if (!actualizacionesActivas(a)) return;
  std::string base = a.url;
  while (base.ends_with('/')) base.pop_back();
  std::string cuerpo;
  auto r = platform::getHttps(base + "/version.json",
                              {.plazo = a.plazo, .tope = a.tope, .caPem = a.caPem},
                              [&cuerpo](std::string_view p) {
                                cuerpo.append(p);
                                return Status::Ok();
                              });
  if (!r.ok()) {
    platform::logLinea("actualizaciones: " + r.error());
    fallar(st, errRed(r.status(), a));
    return;
  }
  if (r->status != 200) {
    fallar(st, "Internet anda, pero la página de actualizaciones no respondió bien (código " +
                   std::to_string(r->status) + "). Probá más tarde; si sigue igual, avisanos.");
    return;
  }
  std::optional<Releases> rel = r->cortado ? std::nullopt : leerCatalogo(cuerpo);
  if (!rel) {
    fallar(st, "No se pudo leer la lista de versiones. Probá más tarde.");
    return;
  }
  st.poner({std::move(rel), "", platform::now()});
}

void refrescarActualizaciones() {
  refrescarActualizaciones(estadoActualizaciones(), ajustesActualizacion());
}

bool versionMayor(std::string_view a, std::string_view b) {
  auto pa = separar(a, '.'), pb = separar(b, '.');
  for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    int64_t x = i < pa.size() ? parteVersion(pa[i]) : 0;
    int64_t y = i < pb.size() ? parteVersion(pb[i]) : 0;
    if (x != y) return x > y;
  }
  return false;
}

std::optional<std::string> mensajePublicacion(std::string_view version, int64_t fecha,
                                              std::string_view url, std::string_view sha256) {
  for (auto t : {version, url, sha256})
    if (!utf8Valido(t)) return std::nullopt;
  std::string out;
  JsonWriter j(out, /*indent=*/false);
  j.beginObject();
  j.member("version", version);
  j.memberInt("fecha", fecha);
  j.member("url", url);
  j.member("sha256", sha256);
  j.endObject();
  return out;
}

bool VerifyRelease(std::string_view llave, std::string_view firma, std::string_view version,
                   int64_t fecha, std::string_view url, std::string_view sha256) {
  auto msg = mensajePublicacion(version, fecha, url, sha256);
  if (!msg || firma.size() != 86) return false;
  auto sig = platform::base64URLDecode(firma);
  if (!sig || sig->size() != platform::kEd25519Firma) return false;
  return platform::verificarEd25519(llave, *msg, *sig);
}

}  // namespace tarvelo
