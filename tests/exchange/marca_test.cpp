#include "exchange/marca.h"

#include <gtest/gtest.h>

#include "platform/base64.h"
#include "web/formato_web.h"
#include "web/wa_numero.h"

namespace tarvelo {
namespace {

using Lineas = std::vector<std::string>;

TEST(EmpresaLines, CompanyLinesOfTheSettings) {
  struct Caso {
    const char* nombre;
    std::string negocio;
    void (*empresa)(Empresa&);
    Lineas esperado;
  } casos[] = {
      {"everything",
       "Kiosco Ñandú",
       [](Empresa& e) {
         e.Razon = "Ñandú SRL";
         e.CUIT = "30-71234567-1";
         e.IVA = "Responsable inscripto";
         e.Domicilio = "Mitre 100";
         e.Tel = "351 555";
         e.WhatsApp = "351 666";
         e.Email = "a@b.ar";
         e.Web = "@nandu";
       },
       {"Kiosco Ñandú", "Ñandú SRL", "CUIT 30-71234567-1 · Responsable inscripto", "Mitre 100",
        "Tel. 351 555 · WhatsApp 351 666", "a@b.ar · @nandu"}},
      {"legal name equal in another case",
       "ÑANDÚ",
       [](Empresa& e) { e.Razon = "ñandú"; },
       {"ÑANDÚ"}},
      {"business name blank: the legal name once",
       "  ",
       [](Empresa& e) { e.Razon = " Ñandú SRL "; },
       {"Ñandú SRL"}},
      {"both names empty: one empty line first",
       "",
       [](Empresa& e) { e.Domicilio = "Mitre 100"; },
       {"", "Mitre 100"}},
      {"WhatsApp equal to the phone",
       "K",
       [](Empresa& e) {
         e.Tel = "351";
         e.WhatsApp = "351";
       },
       {"K", "Tel. 351"}},
      {"WhatsApp without a phone",
       "K",
       [](Empresa& e) { e.WhatsApp = "351"; },
       {"K", "WhatsApp 351"}},
      {"VAT condition without CUIT",
       "K",
       [](Empresa& e) { e.IVA = "Monotributo"; },
       {"K", "Monotributo"}},
      {"web without e-mail", "K", [](Empresa& e) { e.Web = "@k"; }, {"K", "@k"}},
      {"the names are trimmed, the rest as stored",
       " K ",
       [](Empresa& e) { e.Domicilio = " M "; },
       {"K", " M "}},
  };
  for (const auto& c : casos) {
    Config cfg;
    cfg.negocio = c.negocio;
    c.empresa(cfg.empresa);
    EXPECT_EQ(empresaLines(cfg), c.esperado) << c.nombre;
  }
}

TEST(Brand, FillsTheCompanyPartOnly) {
  Config c;
  c.negocio = " Kiosco ";
  c.empresa.Pie = "Alias: kiosco.mp";
  c.empresa.Logo = platform::base64Encode("\xFF\xD8jpeg");
  c.empresa.LogoW = 120;
  c.empresa.LogoH = 40;
  pdfDoc d;
  d.Titulo = "T";
  d.Cols = {"A"};
  d.Nota = "N";
  d.Ancho = true;
  brand(c, d);
  EXPECT_EQ(d.Encabezado, Lineas{"Kiosco"});
  EXPECT_EQ(d.PieIzq, " Kiosco ");  // as stored
  EXPECT_EQ(d.PieDer, lineaCredito());
  EXPECT_EQ(d.PieEmpresa, "Alias: kiosco.mp");
  EXPECT_EQ(d.Logo, "\xFF\xD8jpeg");
  EXPECT_EQ(d.LogoW, 120);
  EXPECT_EQ(d.LogoH, 40);
  EXPECT_EQ(d.Titulo, "T");
  EXPECT_EQ(d.Cols, Lineas{"A"});
  EXPECT_EQ(d.Nota, "N");
  EXPECT_TRUE(d.Ancho);
}

TEST(Brand, ALogoThatIsNotBase64IsLeftOutSilently) {
  for (const char* malo : {"no es base64!", "QUJD\n", "QUJ", "<img src=x>"}) {
    Config c;
    c.empresa.Logo = malo;
    c.empresa.LogoW = 10;
    c.empresa.LogoH = 10;
    pdfDoc d;
    brand(c, d);
    EXPECT_TRUE(d.Logo.empty()) << malo;
    EXPECT_EQ(d.LogoW, 0) << malo;
    EXPECT_EQ(makePDF(d).find("/Im1"), std::string::npos) << malo;
  }
}

TEST(LineaCredito, ProductAndTheBuildsContact) {
  std::string c = contacto();
  EXPECT_EQ(lineaCredito(), c.empty() ? "Tarvelo" : "Tarvelo · " + c);
}

TEST(WaNumber, DigitsForTheChatLink) {
  struct {
    const char* entrada;
    const char* salida;
  } casos[] = {
      {"351 555-1234", "5493515551234"},        // ten local digits
      {"0351 555 1234", "5493515551234"},       // one trunk zero, then ten
      {"+54 9 351 555 1234", "5493515551234"},  // already international
      {"5435155512", "5435155512"},             // ten digits starting 54
      {"1555512345", "1555512345"},             // ten digits starting 15
      {"00123", "123"},                         // any other length: digits without zeros
      {"000", ""},
      {"sin número", ""},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(waNumber(c.entrada), c.salida) << c.entrada;
}

// A mobile written the local way, with its "15" after the area code: the 15
// goes and the number gains 549; what is not so written is left alone.
TEST(WaNumber, TheMobileFifteenAfterTheAreaCode) {
  struct {
    const char* entrada;
    const char* salida;
  } casos[] = {
      {"11 15 5555-4444", "5491155554444"},      // Buenos Aires, two-digit area
      {"011 15 5555-4444", "5491155554444"},     // with the trunk zero
      {"0351 15 555-4444", "5493515554444"},     // three-digit area
      {"351 15 555 4444", "5493515554444"},      // without the trunk zero
      {"02944 15 55-4444", "5492944554444"},     // four-digit area
      {"+54 11 15 5555-4444", "5491155554444"},  // country code and the 15
      {"+54 9 11 5555-4444", "5491155554444"},   // already international
      {"11 5555-4444", "5491155554444"},         // no 15: ten local digits
      {"15 5555-4444", "1555554444"},            // no area code: left as typed
      {"351 555 4444 12", "351555444412"},       // twelve digits without a 15 in place
      {"221 15 555-4444", "5492215554444"},      // an area beginning 22, not 11
  };
  for (const auto& c : casos) EXPECT_EQ(waNumber(c.entrada), c.salida) << c.entrada;
}

}  // namespace
}  // namespace tarvelo
