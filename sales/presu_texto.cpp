/*
 * Writes a quote as a plain text message: greeting, one bullet per line, the discount if there is
 * one, total, validity date and the company's footer.
 */
#include "sales/presu_texto.h"

#include "store/formats.h"

namespace tarvelo {

std::string plataCorta(double v) {
  std::string s = money(v);
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Drops one space directly after a "$", so "$ 1.500" becomes "$1.500"; other spaces stay.
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == ' ') {
      out += '$';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string textoPresu(const Config& cfg, const PresuFila& f) {
  // The minus sign of the discount lines is U+2212, not a hyphen.
  static constexpr std::string_view kMenos = "\u2212";
  std::string t = "Hola";
  if (!f.Cliente.empty()) t += " " + f.Cliente;
  t += ", te paso el presupuesto Nº " + f.Nro + " de " + cfg.negocio + ":\n";
  double suma = 0;
  for (const PresuRenglon& l : f.Items) {
    t += "\u2022 " + l.Cant + " x " + l.Prod + " (" + plataCorta(l.Precio);
    if (l.Kg) t += " el kg";
    t += "): " + plataCorta(l.Lista) + "\n";
    suma += l.Lista;
  }
  // The discount is derived from the lines, not read: lines of 1000 and 500 with a total of 1350
  // give a subtotal of 1500 and a discount of 150. Differences up to kTolPlata print nothing.
  if (suma - f.Total > kTolPlata) {
    const double dif = suma - f.Total;
    t += "Subtotal: " + plataCorta(suma) + "\n";
    if (f.Desc > 0)
      t += "Descuento " + numAR(f.Desc) + "%: " + std::string(kMenos) + plataCorta(dif) + "\n";
    else
      t += "Descuento: " + std::string(kMenos) + plataCorta(dif) + "\n";
  }
  t += "Total: " + plataCorta(f.Total) + "\n";
  t += "Precios válidos hasta el " + dmy(f.Valido) + ".";
  if (!cfg.empresa.Pie.empty()) t += " " + cfg.empresa.Pie;
  return t;
}

}  // namespace tarvelo
