/*
 * Runs tables of inputs through emailSimple and controlEmpresa and compares the results with the
 * expected ones. The first accepts a text only when all of it is the bare address. The second
 * trims both values, writes the CUIT with dashes and returns either the pair or one error text. It
 * accepts empty values, and it looks at the CUIT before the e-mail, so with both wrong the CUIT's
 * message is the one returned.
 */
#include "setup/empresa_control.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

TEST(EmailSimple, OnlyABareAddressWithADottedDomainPasses) {
  struct Caso {
    const char* email;
    bool ok;
  };
  const Caso casos[] = {
      {"ventas@minegocio.com.ar", true},
      {"juan.perez+pedidos@mail.example.com", true},
      {"o'brien@x.io", true},
      {"josé@correo.com.ar", true},
      {"Juan <juan@x.com>", false},  // display name
      {"<juan@x.com>", false},       // angle brackets
      {"juan perez@x.com", false},   // blank inside
      {"juan@x .com", false},        // blank in the domain
      {"juan@localhost", false},     // no dot after the @
      {"juan@x@y.com", false},       // two @
      {"juan@", false},
      {"@x.com", false},
      {"juan..perez@x.com", false},  // empty atom
      {".juan@x.com", false},
      {"juan@x.com.", false},
      {"\"juan\"@x.com", false},        // quoted: its address form is not the text
      {"juan@[10.0.0.1]", false},       // domain literal
      {"juan@x.com (trabajo)", false},  // comment
      {"juan@x.com, ana@y.com", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(emailSimple(c.email), c.ok) << c.email;
}

TEST(ControlEmpresa, StoresTheCanonicalFormsAndChecksTheCuitFirst) {
  struct Caso {
    const char* nombre;
    const char* cuit;
    const char* email;
    const char* cuitOut;
    const char* emailOut;
    // Empty means the case must succeed; only then are cuitOut and emailOut compared.
    std::string_view error;
  };
  // For 20-12345678 the weighted sum is 148, remainder 5 by 11, so the digit is 11 - 5 = 6. For
  // 20-12345676 it is 144, remainder 1.
  const Caso casos[] = {
      {"both empty", "", "  ", "", "", ""},
      {"11 digits", " 20123456786 ", " ventas@x.com.ar ", "20-12345678-6", "ventas@x.com.ar", ""},
      {"hyphenated", "20-12345678-6", "", "20-12345678-6", "", ""},
      {"wrong check digit", "20-12345678-5", "", "", "", kCuitEmpresaMal},
      // 20-12345676: remainder 1 makes the check digit 10, never valid.
      {"remainder one, digit 0", "20-12345676-0", "", "", "", kCuitEmpresaMal},
      {"remainder one, digit 1", "20-12345676-1", "", "", "", kCuitEmpresaMal},
      {"ten digits", "2012345678", "", "", "", kCuitEmpresaMal},
      {"bad e-mail", "", "Ana <ana@x.com>", "", "", kEmailEmpresaMal},
      {"both wrong: the CUIT's message", "1", "mal", "", "", kCuitEmpresaMal},
  };
  for (const Caso& c : casos) {
    Result<EmpresaControlada> r = controlEmpresa(c.cuit, c.email);
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok()) << c.nombre << ": " << r.error();
      EXPECT_EQ(r->cuit, c.cuitOut) << c.nombre;
      EXPECT_EQ(r->email, c.emailOut) << c.nombre;
    } else {
      // Stops here on an unexpected success, before error() is read from a result that has none.
      ASSERT_FALSE(r.ok()) << c.nombre;
      EXPECT_EQ(r.error(), c.error) << c.nombre;
    }
  }
}

}  // namespace
}  // namespace tarvelo
