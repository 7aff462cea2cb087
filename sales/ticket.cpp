// The ticket page of a sale, written in one piece.
#include "sales/ticket.h"

#include "exchange/marca.h"
#include "platform/base64.h"
#include "sales/comprobante.h"
#include "sales/documento_venta.h"
#include "store/bolsas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/users.h"
#include "store/variantes.h"
#include "web/errores.h"
#include "web/formato_web.h"

namespace tarvelo {

namespace {

// cabeza, renglon and item pass their text through this, so callers hand them raw text; escaping
// it beforehand would print "A & B" as "A &amp; B".
std::string e(std::string_view s) { return escaparHTML(s); }

// The date of the heading, with the time when the row was stored that same day.
std::string fechaTicket(const Row& a) {
  const std::string& fecha = a.get("fecha");
  const std::string& cargado = a.get("cargado_en");
  std::string t = dmy(fecha);
  // In a stamp laid out as yyyy-mm-dd hh:mm:ss, the five characters from position 11 are hh:mm,
  // and the size test keeps substr within the text. The test for 10 characters matters because an
  // empty fecha would pass starts_with. A sale dated on another day than it was stored shows no
  // time.
  if (cargado.size() >= 16 && fecha.size() == 10 && cargado.starts_with(fecha))
    t += " " + cargado.substr(11, 5);
  return t;
}

// Who recorded the sale: the user's name, else the login as stored.
std::string atendio(const Data& d, const std::string& login) {
  const User* u = findUser(d, login);
  // A login with no user, or a user with a blank name, still prints something: the login itself.
  if (u && !recorta(u->Nombre).empty()) return u->Nombre;
  return login;
}

// ancho goes into the style sheet unescaped, so it must be a plain number of millimetres. It sets
// both the paper and the body width, while the paper's length follows the content.
void cabeza(std::string& h, std::string_view ancho, std::string_view numero) {
  h += "<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">"
       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
       "<title>Ticket ";
  h += e(numero);
  h += "</title><link rel=\"icon\" href=\"/favicon.ico\"><style>@page{size:";
  h += ancho;
  h += "mm auto;margin:0}body{width:";
  h += ancho;
  h += "mm;margin:0 auto;padding:6px;font-size:12px;line-height:1.35;"
       "font-family:\"Courier New\",monospace;color:#000;background:#fff}"
       ".c{text-align:center}.b{font-weight:700}.r{text-align:right}"
       "hr{border:0;border-top:1px dashed #000;margin:6px 0}"
       "table{width:100%;border-collapse:collapse;font-size:11px}"
       "td{padding:1px 0;vertical-align:top}"
       "button{width:100%;margin-top:10px;padding:8px;font-size:14px;background:#eee;"
       "border:1px solid #999}@media print{button{display:none}}"
       "</style></head><body>\n";
}

// Only texto is escaped; clase and estilo are written as given and must stay literals from the
// code.
void renglon(std::string& h, std::string_view clase, std::string_view estilo,
             std::string_view texto) {
  h += "<div";
  if (!clase.empty()) h += " class=\"" + std::string(clase) + "\"";
  if (!estilo.empty()) h += " style=\"" + std::string(estilo) + "\"";
  h += ">";
  h += e(texto);
  h += "</div>\n";
}

// Each item takes two table rows: the description across both columns, then the quantity on the
// left and the amount on the right.
void item(std::string& h, std::string_view texto, std::string_view izq, std::string_view der) {
  h += "<tr><td colspan=\"2\">" + e(texto) + "</td></tr>\n<tr><td>" + e(izq) +
       "</td><td class=\"r\">" + e(der) + "</td></tr>\n";
}

// The sale screen prints the ticket from a hidden frame of its own page: the
// frame's refusal of every framing becomes same-origin framing, and only that
// directive of the policy changes.
void permitirMarcoPropio(Respuesta& w) {
  constexpr std::string_view kNinguno = "frame-ancestors 'none'";
  constexpr std::string_view kPropio = "frame-ancestors 'self'";
  w.set("X-Frame-Options", "SAMEORIGIN");
  std::string csp = w.get("Content-Security-Policy");
  // A policy with "frame-ancestors 'none'" has just that part replaced; one without it gets the
  // directive appended after "; "; an empty policy becomes the directive alone.
  if (auto p = csp.find(kNinguno); p != std::string::npos)
    csp.replace(p, kNinguno.size(), kPropio);
  else
    csp += (csp.empty() ? "" : "; ") + std::string(kPropio);
  w.set("Content-Security-Policy", csp);
}

}  // namespace

std::string paginaTicket(const Data& d, const LineasVenta& v) {
  const Config& c = d.Config;
  const Row& a = *v.ancla;
  DatosVenta dv = datosVenta(d, c, v);
  const bool cambio = dv.cambio.has_value();
  std::string h;
  // The logo is embedded as text and can outweigh the rest of the page, so its size is counted in
  // advance.
  h.reserve(4096 + c.empresa.Logo.size());
  // Any setting other than "58", an empty one included, prints at 80 mm.
  cabeza(h, c.ticket_ancho == "58" ? "58" : "80", v.numero);

  // The stored text goes into an attribute: only pure base64 is safe there.
  if (!c.empresa.Logo.empty() && platform::base64Decode(c.empresa.Logo))
    h += "<div class=\"c\"><img alt=\"\" src=\"data:image/jpeg;base64," + c.empresa.Logo +
         "\" style=\"max-width:100%;max-height:70px\"></div>\n";
  auto lineas = empresaLines(c);
  // The first company line is the heading, larger and bold; the others are small print.
  for (size_t i = 0; i < lineas.size(); ++i)
    renglon(h, i == 0 ? "c b" : "c", i == 0 ? "font-size:15px" : "font-size:10.5px", lineas[i]);
  h += "<hr>\n";

  if (cambio) {
    renglon(h, "b", "", "CAMBIO Nº " + v.numero);
    renglon(h, "", "", "Cambio de la venta Nº " + dv.cambio->De);
  } else {
    renglon(h, "b", "", "Comprobante Nº " + v.numero);
  }
  renglon(h, "", "", "Fecha: " + fechaTicket(a));
  if (!a.get("usuario").empty() && !c.ticket_sin_atendio)
    renglon(h, "", "", "Te atendió: " + atendio(d, a.get("usuario")));
  if (!a.get("cliente").empty()) renglon(h, "", "", "Cliente: " + a.get("cliente"));

  h += "<hr>\n<table>\n";
  // Returned goods come first with their amount negated: a monto of 1500 prints as minus 1500,
  // while the goods taken below keep their sign.
  if (cambio)
    for (const Row& dev : dv.cambio->Trajo)
      item(h, "Trae: " + prodTxt(dev), qtyU(num(dev.get("cantidad")), esLineaKg(dev)),
           money(-num(dev.get("monto"))));
  for (const Row* l : v.lineas) {
    bool kg = esLineaKg(*l);
    // A line of 2 units at 500 shows the quantity, " x " and the unit price on the left; a line
    // sold by the kilo adds "/kg" after the price.
    item(h, (cambio ? "Se lleva: " : "") + prodTxt(*l),
         qtyU(num(l->get("cantidad")), kg) + " x " + money(num(l->get("precio_unit"))) +
             (kg ? "/kg" : ""),
         money(num(l->get("total"))));
  }
  h += "</table>\n<hr>\n";
  if (cambio) {
    // An exchange ends with the difference between the two sides, not with a total.
    auto [etiqueta, monto] = dv.cambio->difTxt(c.cuenta_corriente);
    renglon(h, "r b", "", etiqueta + ": " + monto);
  } else {
    renglon(h, "r b", "", "TOTAL: " + money(dv.total));
  }
  if (dv.conIVA) renglon(h, "r", "font-size:10.5px", textoIVA(dv.ivaContenido));
  h += "<hr>\n";
  renglon(h, "", "", "Pago: " + dv.pago);
  // A voided sale can still be printed, but its ticket carries the notice and the day of the void.
  if (dv.anulada) {
    h += "<hr>\n";
    renglon(
        h, "c b", "",
        std::string(cambio ? "CAMBIO ANULADO" : "VENTA ANULADA") + " el " + dmy(a.get("anulada")));
  }
  h += "<hr>\n";
  renglon(h, "c", "", kNoFiscal);
  if (!c.empresa.Pie.empty()) renglon(h, "c", "", c.empresa.Pie);
  renglon(h, "c", "font-size:10px;margin-top:6px", lineaCredito());
  // The page opens the print dialog by itself, 150 ms after loading. The button allows printing
  // again and is hidden on paper by the print rule in cabeza.
  h += "<button type=\"button\" onclick=\"window.print()\">🖨 Imprimir</button>\n"
       "<script>window.addEventListener(\"load\",function(){setTimeout(function(){window.print()},"
       "150)})</script>\n</body></html>\n";
  return h;
}

void ticket(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (!can(u.Rol, "ventas", "view")) {
    sinPermiso(a, w, r, &u);
    return;
  }
  // Held until the page is written, because the lines found point into the store.
  LecturaGuard g(a.s.mu);
  auto v = lineasDeVenta(a.s, r.param("id"));
  if (!v) {
    noEsta(a, w, r, &u);
    return;
  }
  // Done only once the sale is found, so the two refusals above keep their framing headers, and
  // before the response is written, so that the changed headers go out with it.
  permitirMarcoPropio(w);
  w.texto(200, "text/html; charset=utf-8", paginaTicket(a.s.D, v.value()));
}

}  // namespace tarvelo
