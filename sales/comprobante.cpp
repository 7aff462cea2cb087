// The PDF receipt of a sale, built from its rows.
#include "sales/comprobante.h"

#include "exchange/marca.h"
#include "exchange/nombre_archivo.h"
#include "sales/cambio_resumen.h"
#include "sales/documento_venta.h"
#include "sales/venta_lineas.h"
#include "store/bolsas.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/variantes.h"
#include "web/errores.h"

namespace tarvelo {

namespace {

constexpr std::string_view kSep = "   ·   ";

// Builds the table row for goods brought back in an exchange. The stored amount is positive and is
// negated here, so a return of 210 counts against the goods taken. Price and discount stay blank,
// which keeps the five cells aligned with the columns set in armarDe.
std::vector<std::string> filaTrae(const Row& dev) {
  return {"Trae: " + prodTxt(dev), qtyU(num(dev.get("cantidad")), esLineaKg(dev)), "", "",
          money(-num(dev.get("monto")))};
}

// The five cells follow the order of doc.Cols. The prefix "Se lleva: " appears only when the
// receipt also has "Trae: " rows to tell apart, and a discount of 0 leaves its cell empty.
std::vector<std::string> filaLinea(const Row& l, bool cambio) {
  bool kg = esLineaKg(l);
  double desc = num(l.get("descuento"));
  return {(cambio ? "Se lleva: " : "") + prodTxt(l), qtyU(num(l.get("cantidad")), kg),
          money(num(l.get("precio_unit"))) + (kg ? " /kg" : ""), desc > 0 ? qty(desc) + " %" : "",
          money(num(l.get("total")))};
}

// What follows "comprobante_" in the file name: the number, or the date's digits.
std::string parteArchivo(const LineasVenta& v) {
  std::string p = v.numero;
  // A sale whose number reads "-" is named by its date without the dashes, so the file name still
  // says something.
  if (p == "-") {
    p = v.ancla->get("fecha");
    std::erase(p, '-');
  }
  // A restored or hand-edited document can hold quotes or line breaks here,
  // and the name goes into a header.
  return safeName(p);
}

// The receipt of the rows found (none when none were).
std::optional<Comprobante> armarDe(const Data& d, const Config& vivo,
                                   const std::optional<LineasVenta>& v) {
  if (!v) return std::nullopt;
  const Row& a = *v->ancla;
  DatosVenta dv = datosVenta(d, vivo, *v);

  Comprobante c;
  pdfDoc& doc = c.doc;
  doc.Sub = "Fecha: " + dmy(a.get("fecha")) + std::string(kSep) + "Pago: " + dv.pago;
  if (!a.get("cliente").empty()) doc.Sub += std::string(kSep) + "Cliente: " + a.get("cliente");
  // The sale's number titles both kinds of receipt; an exchange also puts the sale it came from in
  // front of the subtitle already built.
  if (dv.cambio) {
    doc.Titulo = "Cambio Nº " + v->numero;
    doc.Sub = "Cambio de la venta Nº " + dv.cambio->De + std::string(kSep) + doc.Sub;
  } else {
    doc.Titulo = "Comprobante de venta Nº " + v->numero;
  }
  doc.Nota = dv.anulada ? notaAnulada(a, dv.cambio.has_value()) : std::string(kNoFiscal);
  doc.Cols = {"Producto", "Cantidad", "Precio unit.", "Desc.", "Total"};
  doc.Der = {false, true, true, true, true};
  doc.Ancho = true;
  doc.Partir = {true};
  // Rows go in reading order: goods brought back, goods taken, then one closing row with either
  // the difference or the total.
  if (dv.cambio)
    for (const Row& dev : dv.cambio->Trajo) doc.Filas.push_back(filaTrae(dev));
  for (const Row* l : v->lineas) doc.Filas.push_back(filaLinea(*l, dv.cambio.has_value()));
  if (dv.cambio) {
    auto [etiqueta, monto] = dv.cambio->difTxt(vivo.cuenta_corriente);
    doc.Filas.push_back({etiqueta, "", "", "", monto});
  } else {
    doc.Filas.push_back({"TOTAL", "", "", "", money(dv.total)});
  }
  // The VAT text is put in front of the note chosen above, so the void or non-fiscal wording stays
  // on the receipt.
  if (dv.conIVA) doc.Nota = textoIVA(dv.ivaContenido) + ". " + doc.Nota;
  brand(vivo, doc);
  c.archivo = "comprobante_" + parteArchivo(*v) + ".pdf";
  return c;
}

}  // namespace

std::optional<Comprobante> armarComprobante(const Data& d, const Config& vivo,
                                            std::string_view id) {
  return armarDe(d, vivo, lineasDeVenta(d, id));
}

void comprobanteDe(App& a, Respuesta& w, const Pedido& r, const User& u, const Store& s,
                   std::string_view id) {
  s.mu.AssertReadHeld();
  // Rows come from s, settings from the live store, so a receipt read from another store still
  // carries the current brand.
  auto c = armarDe(s.D, a.s.D.Config, lineasDeVenta(s, id));
  if (!c) {
    noEsta(a, w, r, &u);
    return;
  }
  // The name sits between quotes in the header, which relies on parteArchivo having passed it
  // through safeName.
  w.set("Content-Disposition", "inline; filename=\"" + c->archivo + "\"");
  w.texto(200, "application/pdf", makePDF(c->doc));
}

void comprobante(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (!can(u.Rol, "ventas", "view")) {
    sinPermiso(a, w, r, &u);
    return;
  }
  // The guard lives until the function returns: the lines found are pointers into the store's
  // rows, and the PDF is built and sent under it.
  LecturaGuard g(a.s.mu);
  comprobanteDe(a, w, r, u, a.s, r.param("id"));
}

}  // namespace tarvelo
