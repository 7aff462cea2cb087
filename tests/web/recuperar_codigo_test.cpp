/*
 * Checks the unlock codes from the signed message to the mail that asks for one. A code is the
 * prefix DES- and a base64url signature over a tag, the computer code and the date. The verifier
 * rebuilds that message from its own arguments, so a code fits one computer on one day. Keys are
 * made anew in each test.
 */
#include "web/recuperar_codigo.h"

#include <gtest/gtest.h>

#include "tests/web/recuperar_firma.h"

namespace tarvelo {
namespace {

constexpr std::string_view kMach = "3F2A-09BC-77D1-E40F";
constexpr std::string_view kHoy = "2025-03-14";

TEST(MensajeDesbloqueo, TagCodeUpperTrimmedAndDate) {
  EXPECT_EQ(mensajeDesbloqueo(" 3f2a-09bc-77d1-e40f \n", " 2025-03-14 "),
            "TARVELO-DESBLOQUEO-1|3F2A-09BC-77D1-E40F|2025-03-14");
}

TEST(VerifyDesbloqueo, RightCodeWithBlanksAndLineBreaksInside) {
  prueba::LlavesPrueba k;
  std::string c = k.codigo(kMach, kHoy);
  // 64 signature bytes are 512 bits, which take 86 characters of 6 bits without padding; the 4 of
  // the prefix make 90.
  ASSERT_EQ(c.size(), 90u);
  EXPECT_TRUE(VerifyDesbloqueo(k.publica(), kMach, kHoy, c));
  // As a mail program wraps it: line breaks, blanks, a no-break space, CRLF.
  std::string partido =
      "  " + c.substr(0, 30) + "\r\n" + c.substr(30, 30) + " \xC2\xA0\t" + c.substr(60) + "\n";
  EXPECT_TRUE(VerifyDesbloqueo(k.publica(), kMach, kHoy, partido));
  // Used codes are remembered by this hash, so blanks must not change it, or a rewrapped code
  // would pass as a new one.
  EXPECT_EQ(hashDesbloqueo(partido), hashDesbloqueo(c));
}

TEST(VerifyDesbloqueo, OnlyTheSignedComputerAndDay) {
  prueba::LlavesPrueba k, otra;
  std::string c = k.codigo(kMach, kHoy);
  EXPECT_FALSE(VerifyDesbloqueo(k.publica(), kMach, "2025-03-15", c));
  EXPECT_FALSE(VerifyDesbloqueo(k.publica(), "3F2A-09BC-77D1-E40E", kHoy, c));
  EXPECT_FALSE(VerifyDesbloqueo(otra.publica(), kMach, kHoy, c));
  EXPECT_FALSE(VerifyDesbloqueo("", kMach, kHoy, c));  // a build without the key
  // The computer code is compared in upper case, trimmed, as signed.
  EXPECT_TRUE(VerifyDesbloqueo(k.publica(), "3f2a-09bc-77d1-e40f ", kHoy, c));
}

TEST(VerifyDesbloqueo, MalformedCodesRefused) {
  prueba::LlavesPrueba k;
  std::string c = k.codigo(kMach, kHoy);
  std::string firma = k.firmar(mensajeDesbloqueo(kMach, kHoy));
  // Skips the 4 characters of DES-.
  std::string cuerpo = c.substr(4);
  // The last character carries 4 unused bits; any non-zero value is the same
  // signature spelt otherwise, and must not pass as a second code.
  std::string sucio = c;
  {
    const std::string alf = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    // A clean last character has an index that is a multiple of 16: A, Q, g or w. Flipping the
    // lowest bit gives B, R, h or x, which sets one unused bit and leaves the signature bytes
    // alone.
    sucio.back() = alf[alf.find(sucio.back()) ^ 1];
  }
  struct Caso {
    const char* nombre;
    std::string codigo;
  };
  const Caso casos[] = {
      {"empty", ""},
      {"prefix only", "DES-"},
      {"three chars", "DES"},
      {"no prefix", cuerpo},
      {"lower-case prefix", "des-" + cuerpo},
      {"63 bytes", "DES-" + base64URL(firma.substr(0, 63))},
      {"65 bytes", "DES-" + base64URL(firma + "x")},
      {"padding", c + "=="},
      {"one trailing =", c + "="},
      {"plus sign", "DES-+" + cuerpo.substr(1)},
      {"slash", "DES-/" + cuerpo.substr(1)},
      {"unused bits set", sucio},
      {"one char missing", c.substr(0, c.size() - 1)},
      {"flipped signature", "DES-" + base64URL(std::string(1, firma[0] ^ 1) + firma.substr(1))},
  };
  for (const auto& x : casos)
    EXPECT_FALSE(VerifyDesbloqueo(k.publica(), kMach, kHoy, x.codigo)) << x.nombre;
}

TEST(HashDesbloqueo, Sha256OfTheCodeWithoutBlanks) {
  EXPECT_EQ(hashDesbloqueo(" DES-abc\n_-9 \t"),
            "54359074c0c4ccca97c9f1b69fedc8f4760759d93f2403f98f1504457b310d1e");
}

TEST(PedidoDesbloqueo, SubjectAndBody) {
  // The user is not known yet, so {USUARIO} stays in the body for conUsuario to fill.
  auto m = pedidoDesbloqueo("  La Esquina  ", std::string(kMach));
  EXPECT_EQ(m.asunto, "Código de desbloqueo de Tarvelo - La Esquina");
  EXPECT_EQ(m.cuerpo,
            "Hola, me olvidé la clave de administrador de Tarvelo y necesito un código de "
            "desbloqueo.\n\nNegocio: La Esquina\nUsuario: {USUARIO}\nCódigo de la computadora: "
            "3F2A-09BC-77D1-E40F\n\nMi nombre: \nTeléfono para confirmar: \n");
  // With a blank name the subject loses its dash too, but the body keeps an empty Negocio line to
  // fill in by hand.
  auto v = pedidoDesbloqueo(" ", std::string(kMach));
  EXPECT_EQ(v.asunto, "Código de desbloqueo de Tarvelo");
  EXPECT_NE(v.cuerpo.find("\nNegocio: \nUsuario:"), std::string::npos);
}

TEST(ConUsuario, FillsTheFirstPlaceholder) {
  EXPECT_EQ(conUsuario("U: {USUARIO} / {USUARIO}", "  ana "), "U: ana / {USUARIO}");
  EXPECT_EQ(conUsuario("U: {USUARIO}", "   "), "U: (completalo)");
  EXPECT_EQ(conUsuario("sin marca", "ana"), "sin marca");
}

TEST(MailtoDesbloqueo, EscapesSubjectAndBodyWithPercent20) {
  // Blanks become %20 because a plus sign in a mailto link is a literal plus, and a real plus has
  // to be written %2B.
  EXPECT_EQ(mailtoDesbloqueo("soporte@ejemplo.com", "Código a+b", "Hola mundo\n~x_y.z-1&2=3"),
            "mailto:soporte@ejemplo.com?subject=C%C3%B3digo%20a%2Bb&body=Hola%20mundo%0A~x_y.z-1%"
            "262%3D3");
}

TEST(Base64URL, RoundsThroughTheVerifier) {
  EXPECT_EQ(base64URL(""), "");
  // The bits of FB FF split into 62, 63 and 60, so this covers both characters that differ from
  // plain base64, and the missing padding.
  EXPECT_EQ(base64URL("\xfb\xff"), "-_8");
  EXPECT_EQ(base64URL("foob"), "Zm9vYg");
}

}  // namespace
}  // namespace tarvelo
