/*
 * Builds the printable document of one quote and sends it. presuDocDe folds the rows into one
 * PresuFila for the heading, total and note, while the table lines come straight from the rows
 * through filaDe. The row pointers point into the store, so the lock presuPDF takes has to outlast
 * the making of the bytes.
 */
#include "sales/presu_pdf.h"

#include "exchange/marca.h"
#include "exchange/nombre_archivo.h"
#include "sales/documento_venta.h"
#include "sales/presu.h"
#include "store/bolsas.h"
#include "store/candado.h"
#include "store/formats.h"
#include "store/iva.h"
#include "store/permisos.h"
#include "store/variantes.h"
#include "web/errores.h"

namespace tarvelo {

namespace {

constexpr std::string_view kSep = "   ·   ";

std::string notaEstandar(const PresuFila& f) {
  return "Presupuesto — no es factura ni comprobante de venta. Precios válidos hasta el " +
         dmy(f.Valido) + ".";
}

// Pending and accepted quotes share the standard note. The expired text is written out separately
// because the standard one says the prices are valid until a date, which would contradict it; the
// rejected text just goes in front.
std::string notaDe(const PresuFila& f) {
  if (f.Estado == estadoPresu::vencido)
    return "PRESUPUESTO VENCIDO el " + dmy(f.Valido) +
           ": los precios pueden haber cambiado. Presupuesto — no es factura ni comprobante de "
           "venta.";
  if (f.Estado == estadoPresu::rechazado) return "PRESUPUESTO RECHAZADO. " + notaEstandar(f);
  return notaEstandar(f);
}

std::vector<std::string> filaDe(const Row& r) {
  const bool kg = r.get("unidad") == "kg";
  const double desc = num(r.get("descuento"));
  // A row sold by weight gets "/kg" after its price, and a zero discount leaves its cell blank
  // instead of printing "0 %".
  return {prodTxt(r), qtyU(num(r.get("cantidad")), kg),
          money(num(r.get("precio_unit"))) + (kg ? " /kg" : ""), desc > 0 ? qty(desc) + " %" : "",
          money(num(r.get("total")))};
}

}  // namespace

std::string archivoPresu(std::string_view nro) { return "presupuesto_" + safeName(nro) + ".pdf"; }

pdfDoc presuDocDe(const Store& vivo, const std::vector<const Row*>& rows, std::string_view hoy) {
  vivo.mu.AssertReadHeld();
  // front() needs at least one row, and the rows must belong to a single quote, since only the
  // first grouped entry supplies the heading and total.
  const PresuFila f = presuFilas(rows, hoy).front();
  pdfDoc d;
  d.Sub = "Fecha: " + dmy(f.Fecha) + std::string(kSep) + "Válido hasta: " + dmy(f.Valido);
  if (!f.Cliente.empty()) d.Sub += std::string(kSep) + "Cliente: " + f.Cliente;
  d.Titulo = "Presupuesto Nº " + f.Nro;
  d.Cols = {"Producto", "Cantidad", "Precio unit.", "Desc.", "Total"};
  d.Der = {false, true, true, true, true};
  d.Ancho = true;
  d.Partir = {true};
  for (const Row* r : rows) d.Filas.push_back(filaDe(*r));
  // The total row fills all five cells, blanks included, to line up with Cols.
  d.Filas.push_back({"TOTAL", "", "", "", money(f.Total)});
  d.Nota = notaDe(f);
  if (presuConIVA(vivo.D.Config, rows))
    d.Nota = textoIVA(ivaContenido(vivo.D, rows)) + ". " + d.Nota;
  brand(vivo.D.Config, d);
  return d;
}

std::string presuPDFDe(const Store& vivo, const std::vector<const Row*>& rows) {
  return makePDF(presuDocDe(vivo, rows, today()));
}

void presuPDF(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (!can(u.Rol, kTablaPresu, accion::view)) {
    sinPermiso(a, w, r, &u);
    return;
  }
  LecturaGuard g(a.s.mu);
  const std::vector<const Row*> rows = presuRows(a.s.D, r.param("nro"));
  if (rows.empty()) {
    noEsta(a, w, r, &u);
    return;
  }
  // The name is built from the stored number, not from the URL, and passes through safeName before
  // it enters the quoted header value.
  w.set("Content-Disposition",
        "inline; filename=\"" + archivoPresu(rows.front()->get("nro")) + "\"");
  w.texto(200, "application/pdf", presuPDFDe(a.s, rows));
}

}  // namespace tarvelo
