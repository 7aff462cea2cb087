/*
 * Derives and checks password hashes, and answers look-ups in the user list and the role table.
 * Setting and checking a password share one derivation: the salt is kept beside the hash, and a
 * check decodes it, derives again and compares the two texts. The user look-ups all end in one
 * linear scan, and the overloads that take the live store assert its lock before reaching it.
 */
#include "store/users.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

#include "platform/base64.h"
#include "platform/random.h"
#include "store/folding.h"
#include "store/store.h"

namespace tarvelo {
namespace {

// Neither the iteration count nor the key length is stored with a user, so changing either makes
// the hashes already stored fail their check.
constexpr int kIteraciones = 120000;
constexpr int kLargoClave = 32;
// Used only when a salt is made; a check takes the length from the decoded salt, so salts of
// another length keep working.
constexpr std::size_t kLargoSal = 16;
constexpr std::size_t kClaveCortaAdmin = 6;  // fewer characters than this is short

// Unicode characters, not bytes; a stray byte counts as one.
std::size_t contarCaracteres(std::string_view s) {
  std::size_t n = 0;
  // leeCp moves i past the character it reads, so the loop header advances only the count: "ñandú"
  // is 7 bytes in UTF-8 and gives 5.
  for (std::size_t i = 0; i < s.size(); ++n) leeCp(s, i);
  return n;
}

// Replaces salt and hash together, since a hash can be checked only with the salt it was made
// from. ClaveCorta is left to the callers.
void ponerClave(User& u, std::string_view password) {
  std::string sal = platform::randomBytes(kLargoSal);
  u.Salt = platform::base64Encode(sal);
  u.Hash = hashPw(password, sal);
  OPENSSL_cleanse(sal.data(), sal.size());
}

}  // namespace

const std::vector<RoleDef>& roles() {
  // Built on the first call and not changed afterwards, so the pointers findRole hands out stay
  // good until the program ends.
  static const std::vector<RoleDef> r = {
      {std::string(rol::admin), "Administrador", "Puede todo, incluidos usuarios y configuración."},
      {std::string(rol::gerente), "Gerente",
       "Ve y carga todo (ventas, compras, stock, dinero y panel). No entra a usuarios, "
       "configuración, registro de cambios, años cerrados ni al informe para el contador. Las "
       "ventas, compras, cobros, pagos y gastos de otro día los carga, anula o corrige solo un "
       "administrador; las compras las anula de cualquier día."},
      {std::string(rol::vendedor), "Vendedor",
       "Venta rápida, ventas, cobros y clientes. Ve productos, caja y lista de precios. Anula "
       "solo lo que cargó, y del día. En Inicio ve solo lo vendido hoy."},
      {std::string(rol::cajero), "Cajero",
       "Cobra ventas y cobros, registra gastos y ve la caja. Ve productos y clientes. Anula solo "
       "lo que cargó, y del día; corrige o borra sus gastos del día. En Inicio ve solo lo vendido "
       "hoy."},
      {std::string(rol::deposito), "Depósito",
       "Maneja el stock: compras, ajustes y productos. Ve proveedores. No ve ventas ni plata, ni "
       "el costo y el precio al editar un producto (el costo lo escribe en Nueva compra)."},
      {std::string(rol::contador), "Contador",
       "Solo lectura de todo (ventas, compras, gastos, caja y panel), puede exportar a "
       "CSV/Excel, saca el informe mensual para el contador y mira la auditoría de merma."},
      {std::string(rol::consulta), "Consulta",
       "Solo mira: no carga nada ni baja archivos (PDF, Excel)."},
  };
  return r;
}

bool rolSinCostos(std::string_view r) {
  return r == rol::vendedor || r == rol::cajero || r == rol::deposito;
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

// The same password and salt give the same text each time, which check depends on. A failed
// derivation throws, so no unfinished key is returned as if it were a hash.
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
  // A plain memset of a buffer that is not read again may be optimised away; OPENSSL_cleanse is
  // not.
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
  // The derivation took the raw salt bytes, so the stored text has to be decoded first; hashing
  // the base64 form would give another key.
  std::optional<std::string> sal = platform::base64Decode(u.Salt);
  if (!sal) return false;
  // In the comparison below the size test has to come first: CRYPTO_memcmp reads h.size() bytes
  // from both texts and would run past the end of a shorter Hash.
  std::string h = hashPw(password, *sal);
  // The lengths are no secret (always 44 for a stored hash); the bytes are.
  return h.size() == u.Hash.size() && CRYPTO_memcmp(h.data(), u.Hash.data(), h.size()) == 0;
}

void setPw(User& u, std::string_view password) {
  ponerClave(u, password);
  // Reads the role the user has now, so a change of role has to be made before this call. For an
  // admin 5 characters set the mark and 6 clear it; for another role it is cleared.
  u.ClaveCorta = u.Rol == rol::admin && contarCaracteres(password) < kClaveCortaAdmin;
}

// The project-wide rule for names ignoring case, so login, sessions and
// user administration agree on who is who.
bool mismoUsuario(std::string_view a, std::string_view b) { return igualPlegado(a, b); }

User* findUser(Data& d, std::string_view name) {
  for (User& u : d.Users) {
    if (igualPlegado(u.Usuario, name)) return &u;
  }
  return nullptr;
}

const User* findUser(const Data& d, std::string_view name) {
  // Dropping const lets both overloads share one scan; the scan changes nothing, and the result is
  // const again on return.
  return findUser(const_cast<Data&>(d), name);
}

User* findUser(Store& s, std::string_view name) {
  s.mu.AssertReadHeld();
  return findUser(s.D, name);
}
const User* findUser(const Store& s, std::string_view name) {
  s.mu.AssertReadHeld();
  return findUser(s.D, name);
}

bool in(std::string_view text, const std::vector<std::string>& list) {
  for (const std::string& x : list) {
    if (x == text) return true;
  }
  return false;
}

}  // namespace tarvelo
