/*
 * Covers password hashing, user lookup, role names and the base64 coding that passwords rest on. A
 * user keeps a salt and a hash, both as base64 text; newUser and setPw fill them, and check
 * compares a password against them. The known answers hold hashPw to fixed results, because a
 * change in its output would lock out users already stored. Lookup returns pointers to the stored
 * records, so those are read under the store's guard.
 */
#include "store/users.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/base64.h"
#include "platform/random.h"
#include "store/store.h"

namespace tarvelo {
namespace {

// Computed outside the project with Python's hashlib.pbkdf2_hmac("sha256", pw, salt, 120000, 32).
struct Vector {
  const char* pw;
  const char* saltB64;
  const char* hashB64;
};
// Besides a plain password, the table has one with letters outside ASCII and an empty one, which
// must hash like any other.
const Vector kVectors[] = {
    {"secreto", "AAECAwQFBgcICQoLDA0ODw==", "JrR1jojfWYWH5gpgwgnaHTdjhp8Vo5r/RwV7GoBqQxg="},
    {"ñandú123", "/////////////////////w==", "xya8nUNvbpXw5R+KZ97loC6yvCoPX6aibMzHd1Zbnv8="},
    {"", "MDEyMzQ1Njc4OWFiY2RlZg==", "UBYK8lYSc7OX1xceP87ScjzybcaMQ5qWiDegVU1tRis="},
};

TEST(HashPw, MatchesKnownAnswers) {
  for (const Vector& v : kVectors) {
    // hashPw takes the raw salt bytes, so the stored text is decoded first.
    auto salt = platform::base64Decode(v.saltB64);
    ASSERT_TRUE(salt);
    EXPECT_EQ(hashPw(v.pw, *salt), v.hashB64) << v.pw;
  }
}

TEST(HashPw, PasswordIsUsedExactlyAsGiven) {
  // A fixed salt leaves the password as the only possible source of a difference.
  std::string salt(16, 'x');
  EXPECT_NE(hashPw("clave", salt), hashPw(" clave", salt));
  EXPECT_NE(hashPw("clave", salt), hashPw("Clave", salt));
  // Composed and decomposed "é" are different bytes and must stay different.
  EXPECT_NE(hashPw("caf\xc3\xa9", salt), hashPw("cafe\xcc\x81", salt));
}

TEST(CheckUser, StoredKnownAnswerChecks) {
  User u;
  u.Salt = kVectors[0].saltB64;
  u.Hash = kVectors[0].hashB64;
  EXPECT_TRUE(check(u, "secreto"));
  EXPECT_FALSE(check(u, "secreto "));
  EXPECT_FALSE(check(u, ""));
}

TEST(NewUser, FieldsSaltAndHash) {
  User a = newUser("ana", "Ana Pérez", "admin", "abc");
  // newUser does not number the user; the ID stays at 0.
  EXPECT_EQ(a.ID, 0);
  EXPECT_EQ(a.Usuario, "ana");
  EXPECT_EQ(a.Nombre, "Ana Pérez");
  EXPECT_EQ(a.Rol, "admin");
  EXPECT_TRUE(a.Activo);
  EXPECT_FALSE(a.ClaveCorta);  // even for an admin with a short password
  // Base64 turns each started group of 3 bytes into 4 characters: a 16-byte salt makes 6 groups
  // and 24 characters, and a 32-byte hash makes 11 groups and 44.
  EXPECT_EQ(a.Salt.size(), 24u);
  EXPECT_EQ(a.Hash.size(), 44u);
  auto salt = platform::base64Decode(a.Salt);
  ASSERT_TRUE(salt);
  EXPECT_EQ(salt->size(), 16u);
  EXPECT_EQ(a.Hash, hashPw("abc", *salt));
  EXPECT_TRUE(check(a, "abc"));

  User b = newUser("beto", "Beto", "vendedor", "abc");
  // Both users have the same password, and only the fresh salt keeps their hashes apart.
  EXPECT_NE(a.Salt, b.Salt);
  EXPECT_NE(a.Hash, b.Hash);
}

TEST(NewUser, SaltComesFromTheRandomSource) {
  // The replacement source yields 0, 1, 2 and so on, which is the salt of the first known answer.
  // The whole record can then be compared with fixed text.
  platform::ScopedRandom fixed([](unsigned char* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(i);
  });
  User u = newUser("x", "x", "vendedor", "secreto");
  EXPECT_EQ(u.Salt, kVectors[0].saltB64);
  EXPECT_EQ(u.Hash, kVectors[0].hashB64);
}

TEST(CheckUser, Refusals) {
  User u = newUser("ana", "Ana", "admin", "clave1");
  EXPECT_TRUE(check(u, "clave1"));
  EXPECT_FALSE(check(u, "clave2"));
  EXPECT_FALSE(check(u, ""));

  struct {
    const char* salt;
    const char* why;
  } bad[] = {{"no es base64!", "characters"},
             {"AAECAwQFBgcICQoLDA0ODw", "missing padding"},
             {"", "empty salt decodes but hash differs"}};
  // The good hash stays in place, so the salt alone causes the refusal. One that cannot be decoded
  // must end in false, not in a failure.
  for (auto& b : bad) {
    User c = u;
    c.Salt = b.salt;
    EXPECT_FALSE(check(c, "clave1")) << b.why;
  }
  User h = u;
  h.Hash.pop_back();  // a truncated hash never matches
  EXPECT_FALSE(check(h, "clave1"));
}

TEST(CheckUser, WorksOnACopyOutsideTheStore) {
  Store s;
  s.D.Users.push_back(newUser("ana", "Ana", "admin", "secreto1"));
  User copia;
  {
    LecturaGuard g(s.mu);
    // findUser returns a pointer into the store, so the record is copied while the guard is held.
    // The slow hash then runs without blocking others.
    copia = *findUser(s, "ANA");
  }
  EXPECT_TRUE(check(copia, "secreto1"));
}

TEST(SetPw, ShortPasswordFlag) {
  struct {
    const char* rol;
    const char* pw;
    bool corta;
  } cases[] = {
      {"admin", "12345", true},   {"admin", "123456", false},
      {"admin", "", true},        {"admin", "ñáéíó", true},  // five characters, ten bytes
      {"admin", "ñáéíóú", false},                            // six characters
      {"vendedor", "123", false}, {"gerente", "1", false},
  };
  for (auto& c : cases) {
    // The flag concerns the admin role alone and is set below six characters, counted as letters
    // and not bytes. Five accented letters take ten bytes and are still short.
    User u = newUser("u", "U", c.rol, "anterior-larga");
    u.ClaveCorta = !c.corta;  // must be set or cleared, not left alone
    std::string salt0 = u.Salt, hash0 = u.Hash;
    setPw(u, c.pw);
    EXPECT_EQ(u.ClaveCorta, c.corta) << c.rol << " " << c.pw;
    EXPECT_NE(u.Salt, salt0);
    EXPECT_NE(u.Hash, hash0);
    EXPECT_EQ(u.Salt.size(), 24u);
    EXPECT_EQ(u.Hash.size(), 44u);
    EXPECT_TRUE(check(u, c.pw));
  }
}

// Salt and hash stay empty, since lookup compares only the login.
User usuario(const char* login) {
  User u;
  u.Usuario = login;
  u.Activo = true;
  return u;
}

TEST(FindUser, IgnoresCaseNotBlanks) {
  Store s;
  EscrituraGuard g(s.mu);
  s.D.Users.push_back(usuario("ana"));
  s.D.Users.push_back(usuario("José"));
  s.D.Users.push_back(usuario("ANA"));  // never reached: the first one wins
  s.D.Users.push_back(usuario("straße"));

  struct {
    const char* name;
    int index;  // -1: none
  } cases[] = {
      {"ana", 0},      {"ANA", 0},  {"aNa", 0},  {"ana ", -1},
      {" ana", -1},    {"JOSÉ", 1}, {"josé", 1}, {"jose", -1},  // accents count
      {"STRASSE", -1},                                          // simple folding: ß is not "ss"
      {"STRAẞE", 3},                                            // capital sharp s folds to ß
      {"", -1},        {"an", -1},
  };
  for (auto& c : cases) {
    User* u = findUser(s, c.name);
    if (c.index < 0) {
      EXPECT_EQ(u, nullptr) << c.name;
    } else {
      // Comparing addresses shows which record was found; with "ANA" it must be entry 0, not entry
      // 2, which has that exact spelling.
      EXPECT_EQ(u, &s.D.Users[c.index]) << c.name;
    }
  }

  // The result is the stored record itself.
  findUser(s, "ANA")->Nombre = "Ana María";
  EXPECT_EQ(s.D.Users[0].Nombre, "Ana María");
  const Store& cs = s;
  EXPECT_EQ(findUser(cs, "José"), &s.D.Users[1]);
  EXPECT_EQ(findUser(static_cast<const Data&>(s.D), "nadie"), nullptr);
}

TEST(Roles, TableAndNames) {
  const char* keys[] = {"admin",    "gerente",  "vendedor", "cajero",
                        "deposito", "contador", "consulta"};
  const char* names[] = {"Administrador", "Gerente",  "Vendedor", "Cajero",
                         "Depósito",      "Contador", "Consulta"};
  // The loop indexes the table up to 6, so a wrong size must stop the test here.
  ASSERT_EQ(roles().size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(roles()[i].Key, keys[i]);
    EXPECT_EQ(roles()[i].Name, names[i]);
    EXPECT_EQ(roleName(keys[i]), names[i]);
    EXPECT_FALSE(roles()[i].Desc.empty());
  }
  EXPECT_EQ(roles()[0].Desc, "Puede todo, incluidos usuarios y configuración.");
  EXPECT_EQ(roles()[6].Desc, "Solo mira: no carga nada ni baja archivos (PDF, Excel).");
  // An unknown key comes back unchanged, so there is still something to show.
  EXPECT_EQ(roleName("supervisor"), "supervisor");
  EXPECT_EQ(roleName("Admin"), "Admin");  // keys compare exactly
  EXPECT_EQ(roleName(""), "");
}

TEST(In, ExactMembership) {
  std::vector<std::string> l = {"ventas", "Cobros", ""};
  EXPECT_TRUE(in("ventas", l));
  EXPECT_FALSE(in("cobros", l));
  EXPECT_FALSE(in("venta", l));
  // Empty text has no special meaning: it is found because the list contains an empty entry.
  EXPECT_TRUE(in("", l));
  EXPECT_FALSE(in("x", {}));
}

TEST(Base64, RoundTripAndStrictDecode) {
  // Lengths 0 to 19 cover all three padding cases. With n = 4, (4 + 2) / 3 * 4 gives 8 characters.
  for (std::size_t n = 0; n < 20; ++n) {
    std::string b = platform::randomBytes(n);
    std::string e = platform::base64Encode(b);
    EXPECT_EQ(e.size(), (n + 2) / 3 * 4);
    EXPECT_EQ(platform::base64Decode(e), b);
  }
  EXPECT_EQ(platform::base64Encode("foob"), "Zm9vYg==");
  EXPECT_EQ(platform::base64Encode("fooba"), "Zm9vYmE=");
  EXPECT_EQ(platform::base64Decode("Zm9vYmFy"), "foobar");
  // Decoding refuses missing or extra padding, a line break, the '-' of the URL alphabet, and data
  // after the padding.
  for (const char* bad : {"Zm9", "Zm9v=", "Z===", "Zm=v", "Zm9v\n", "Zm9-", "=Zm9", "Zm9vYg==Zm9v"})
    EXPECT_FALSE(platform::base64Decode(bad)) << bad;
}

}  // namespace
}  // namespace tarvelo
