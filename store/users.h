// Users: password hashing and checking, look-up by login name, and the fixed
// role table.
//
// Passwords are kept as a salted PBKDF2-HMAC-SHA-256 hash (120000 iterations,
// 32-byte key), salt and hash in standard base64. No password or hash is ever
// logged by these functions, and callers must not log them either.
//
// Locks: findUser on a Store asserts its lock, any mode (the write lock when
// the caller changes the user through the result); on a Data it reads the
// document given.
// setPw on a stored user runs under the write lock. hashPw, newUser, check,
// roles, roleName and in touch no shared data. check reads only the User it is
// given: the login copies the user under the read lock and checks the copy
// after releasing it, so the slow hash never holds the store.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"

namespace tarvelo {

struct Store;

// Role keys, compared exactly.
namespace rol {
inline constexpr std::string_view admin = "admin";
inline constexpr std::string_view gerente = "gerente";
inline constexpr std::string_view vendedor = "vendedor";
inline constexpr std::string_view cajero = "cajero";
inline constexpr std::string_view deposito = "deposito";
inline constexpr std::string_view contador = "contador";
inline constexpr std::string_view consulta = "consulta";
}  // namespace rol

// The roles that never see costs, margins, the live price or purchase amounts
// (vendedor, cajero, deposito); their messages leave the amounts out.
bool rolSinCostos(std::string_view rol);

// One fixed role.
struct RoleDef {
  std::string Key;
  std::string Name;
  std::string Desc;
};

// The seven roles, in their fixed order (admin first).
const std::vector<RoleDef>& roles();
// The role with that exact key, or nullptr.
const RoleDef* findRole(std::string_view key);
// The role's Name; the key itself when no role has it.
std::string roleName(std::string_view key);

// PBKDF2-HMAC-SHA-256 of the password's bytes as given (no trimming or
// normalisation) with the raw salt bytes: the 32-byte key in standard base64
// (44 characters).
std::string hashPw(std::string_view password, std::string_view salt);

// A new user, not yet stored: ID 0, a fresh 16-byte salt, the hash, Activo true,
// ClaveCorta false whatever the password. The caller numbers and appends it.
User newUser(std::string_view usuario, std::string_view nombre, std::string_view rolKey,
             std::string_view password);

// True when password is this user's. False, without a message, for a wrong
// password and for a Salt that is not valid base64. The hash comparison runs
// in constant time. Works on any copy of a User.
bool check(const User& u, std::string_view password);

// A fresh salt and hash for the new password; ClaveCorta = the role is admin and
// the password has fewer than 6 Unicode characters (a short password is
// accepted, only marked).
void setPw(User& u, std::string_view password);

// The first user, in stored order, whose Usuario equals name under simple
// Unicode case folding (name is not trimmed), or nullptr. The pointer refers
// into Users of the document: changes through it change the document, and it
// is valid only while the lock it was found under is held and Users is not
// resized.
User* findUser(Store& s, std::string_view name);
const User* findUser(const Store& s, std::string_view name);
User* findUser(Data& d, std::string_view name);
const User* findUser(const Data& d, std::string_view name);

// True when a and b are equal under simple Unicode case folding: the rule
// findUser uses, for the other places that compare login names.
bool mismoUsuario(std::string_view a, std::string_view b);

// True when list holds text exactly.
bool in(std::string_view text, const std::vector<std::string>& list);

}  // namespace tarvelo
