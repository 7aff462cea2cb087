// The brand of printed documents, from the company data of the settings.
#include "exchange/marca.h"

#include "platform/base64.h"
#include "store/folding.h"
#include "web/formato_web.h"

namespace tarvelo {

namespace {

constexpr std::string_view kSeparador = " · ";

// Adds the non-empty parts as one line; nothing when all are empty.
void agregar(std::vector<std::string>& lineas, std::initializer_list<std::string> partes) {
  std::string l;
  for (const auto& p : partes) {
    if (p.empty()) continue;
    if (!l.empty()) l += kSeparador;
    l += p;
  }
  if (!l.empty()) lineas.push_back(std::move(l));
}

// An empty value gives empty text without the prefix, so agregar drops the part and no lone "CUIT
// " is printed.
std::string con(std::string_view prefijo, const std::string& valor) {
  return valor.empty() ? std::string() : std::string(prefijo) + valor;
}

}  // namespace

std::vector<std::string> empresaLines(const Config& c) {
  const Empresa& e = c.empresa;
  std::string negocio(recorta(c.negocio));
  std::string razon(recorta(e.Razon));
  std::vector<std::string> lineas;
  // Added without a check, so the list has a first line even when both names are empty.
  lineas.push_back(negocio.empty() ? razon : negocio);
  if (!negocio.empty() && !razon.empty() && !igualPlegado(negocio, razon)) lineas.push_back(razon);
  agregar(lineas, {con("CUIT ", e.CUIT), e.IVA});
  agregar(lineas, {e.Domicilio});
  // A WhatsApp number equal to the phone is left out, so the same number is not printed twice.
  agregar(lineas, {con("Tel. ", e.Tel), e.WhatsApp == e.Tel ? "" : con("WhatsApp ", e.WhatsApp)});
  agregar(lineas, {e.Email, e.Web});
  return lineas;
}

std::string lineaCredito() {
  std::string c = contacto();
  std::string l(kProducto);
  if (!c.empty()) l += std::string(kSeparador) + c;
  return l;
}

void brand(const Config& c, pdfDoc& d) {
  d.Encabezado = empresaLines(c);
  d.PieIzq = c.negocio;
  d.PieDer = lineaCredito();
  d.PieEmpresa = c.empresa.Pie;
  // With no logo, or one that does not decode, the three logo fields keep what the document had;
  // size and image are set together.
  if (c.empresa.Logo.empty()) return;
  if (auto jpg = platform::base64Decode(c.empresa.Logo)) {
    d.Logo = std::move(*jpg);
    d.LogoW = c.empresa.LogoW;
    d.LogoH = c.empresa.LogoH;
  }
}

// The settings are read in place, so the lock must last until the copy into the document is done.
void brand(App& a, pdfDoc& d) {
  a.s.mu.AssertReadHeld();
  brand(a.s.D.Config, d);
}

}  // namespace tarvelo
