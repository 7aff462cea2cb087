#include "store/users.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <utf8proc.h>

#include <stdexcept>

#include "platform/base64.h"
#include "platform/random.h"
#include "store/store.h"

namespace tarvelo {
namespace {

constexpr int kIteraciones = 120000;
constexpr int kLargoClave = 32;
constexpr std::size_t kLargoSal = 16;
constexpr std::size_t kClaveCortaAdmin = 6;  // fewer characters than this is short

// Code points of s under simple case folding. Bytes that are not valid UTF-8
// stay themselves, mapped above the Unicode range so they never match a
// real character.
std::u32string foldSimple(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(s.size());
  while (left > 0) {
    utf8proc_int32_t c;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &c);
    if (n <= 0) {
      out += static_cast<char32_t>(0x110000 + *p);
      ++p;
      --left;
      continue;
    }
    p += n;
    left -= n;
    // utf8proc's table is full case folding; where that gives one code point it
    // is also the simple folding. Where it gives several (ß, ŉ, ᾈ...), the simple
    // folding is the lower-case mapping, except U+0130, which has none.
    utf8proc_int32_t seq[4];
    int last = 0;
    utf8proc_ssize_t m = utf8proc_decompose_char(c, seq, 4, UTF8PROC_CASEFOLD, &last);
    if (m == 1) {
      c = seq[0];
    } else if (c != 0x130) {
      c = utf8proc_tolower(c);
    }
    out += static_cast<char32_t>(c);
  }
  return out;
}

std::size_t contarCaracteres(std::string_view s) {
  std::size_t n = 0;
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(s.size());
  while (left > 0) {
    utf8proc_int32_t c;
    utf8proc_ssize_t k = utf8proc_iterate(p, left, &c);
    if (k <= 0) k = 1;  // a stray byte counts as one character
    p += k;
    left -= k;
    ++n;
  }
  return n;
}

void ponerClave(User& u, std::string_view password) {
  std::string sal = platform::randomBytes(kLargoSal);
  u.Salt = platform::base64Encode(sal);
  u.Hash = hashPw(password, sal);
  OPENSSL_cleanse(sal.data(), sal.size());
}

}  // namespace

const std::vector<RoleDef>& roles() {
  static const std::vector<RoleDef> r = {
      {"admin", "Administrador", "Puede todo, incluidos usuarios y configuración."},
      {"gerente", "Gerente",
       "Ve y carga todo (ventas, compras, stock, dinero y panel). No entra a usuarios, "
       "configuración, registro de cambios, años cerrados ni al informe para el contador. Las "
       "ventas, compras, cobros, pagos y gastos de otro día los carga, anula o corrige solo un "
       "administrador; las compras las anula de cualquier día."},
      {"vendedor", "Vendedor",
       "Venta rápida, ventas, cobros y clientes. Ve productos, caja y lista de precios. Anula "
       "solo lo que cargó, y del día. En Inicio ve solo lo vendido hoy."},
      {"cajero", "Cajero",
       "Cobra ventas y cobros, registra gastos y ve la caja. Ve productos y clientes. Anula solo "
       "lo que cargó, y del día; corrige o borra sus gastos del día. En Inicio ve solo lo vendido "
       "hoy."},
      {"deposito", "Depósito",
       "Maneja el stock: compras, ajustes y productos. Ve proveedores. No ve ventas ni plata, ni "
       "el costo y el precio al editar un producto (el costo lo escribe en Nueva compra)."},
      {"contador", "Contador",
       "Solo lectura de todo (ventas, compras, gastos, caja y panel), puede exportar a "
       "CSV/Excel, saca el informe mensual para el contador y mira la auditoría de merma."},
      {"consulta", "Consulta", "Solo mira: no carga nada ni baja archivos (PDF, Excel)."},
  };
  return r;
}

const RoleDef* findRole(std::string_view key) {
  for (const RoleDef& r : roles()) {
    if (r.Key == key) return &r;
  }
  return nullptr;
}

std::string roleName(std::string_view key) {
  const RoleDef* r = findRole(key);
  return r ? r->Name : std::string(key);
}

std::string hashPw(std::string_view password, std::string_view salt) {
  unsigned char key[kLargoClave];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), kIteraciones, EVP_sha256(), kLargoClave,
                        key) != 1) {
    throw std::runtime_error("PBKDF2 falló");
  }
  std::string out =
      platform::base64Encode(std::string_view(reinterpret_cast<const char*>(key), kLargoClave));
  OPENSSL_cleanse(key, sizeof key);
  return out;
}

User newUser(std::string_view usuario, std::string_view nombre, std::string_view rolKey,
             std::string_view password) {
  User u;
  u.ID = 0;
  u.Usuario = usuario;
  u.Nombre = nombre;
  u.Rol = rolKey;
  ponerClave(u, password);
  u.Activo = true;
  u.ClaveCorta = false;
  return u;
}

bool check(const User& u, std::string_view password) {
  std::optional<std::string> sal = platform::base64Decode(u.Salt);
  if (!sal) return false;
  std::string h = hashPw(password, *sal);
  // The lengths are no secret (always 44 for a stored hash); the bytes are.
  return h.size() == u.Hash.size() && CRYPTO_memcmp(h.data(), u.Hash.data(), h.size()) == 0;
}

void setPw(User& u, std::string_view password) {
  ponerClave(u, password);
  u.ClaveCorta = u.Rol == rol::admin && contarCaracteres(password) < kClaveCortaAdmin;
}

bool mismoUsuario(std::string_view a, std::string_view b) { return foldSimple(a) == foldSimple(b); }

User* findUser(Data& d, std::string_view name) {
  std::u32string buscado = foldSimple(name);
  for (User& u : d.Users) {
    if (foldSimple(u.Usuario) == buscado) return &u;
  }
  return nullptr;
}

const User* findUser(const Data& d, std::string_view name) {
  return findUser(const_cast<Data&>(d), name);
}

User* findUser(Store& s, std::string_view name) { return findUser(s.D, name); }
const User* findUser(const Store& s, std::string_view name) { return findUser(s.D, name); }

bool in(std::string_view text, const std::vector<std::string>& list) {
  for (const std::string& x : list) {
    if (x == text) return true;
  }
  return false;
}

}  // namespace tarvelo
