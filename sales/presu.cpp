/*
 * Reads quotes out of rows that each hold one line: finds a quote's rows, works out its state for
 * a given day and gathers rows into one record per quote. In presuFilas, empezar opens a record
 * from the first row seen with a number, renglon turns each row into a line, and valorNro with
 * compararValor puts the records in order. The records point back at the rows given, so those rows
 * must outlive them and stay where they are.
 */
#include "sales/presu.h"

#include <algorithm>
#include <unordered_map>

#include "store/bolsas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/variantes.h"
#include "tables/columnas.h"

namespace tarvelo {

bool presuCerrado(std::string_view e) {
  return e == estadoPresu::aceptado || e == estadoPresu::rechazado;
}

std::string_view estadoCalculado(const Row& fila, std::string_view dia) {
  const std::string& e = fila.get("estado");
  if (e == estadoPresu::aceptado) return estadoPresu::aceptado;
  if (e == estadoPresu::rechazado) return estadoPresu::rechazado;
  const std::string& v = fila.get("valido_hasta");
  // Text order equals date order for YYYY-MM-DD. A quote valid until 2025-03-05 is still pending
  // on that day and overdue on 2025-03-06.
  if (!v.empty() && std::string_view(v) < dia) return estadoPresu::vencido;
  return estadoPresu::pendiente;
}

std::string_view etiquetaPresu(std::string_view e) {
  if (e == estadoPresu::aceptado) return "ok";
  if (e == estadoPresu::rechazado) return "sinstock";
  if (e == estadoPresu::vencido) return "debe";
  return "afavor";
}

bool esEstadoPresu(std::string_view s) {
  return s == estadoPresu::pendiente || s == estadoPresu::vencido || s == estadoPresu::aceptado ||
         s == estadoPresu::rechazado;
}

std::vector<const Row*> presuRows(const Data& d, std::string_view nro) {
  std::vector<const Row*> out;
  // Only the argument is trimmed; the stored number is compared as it stands.
  const std::string_view n = recorta(nro);
  if (n.empty()) return out;
  for (const Row& r : d.rows(kTablaPresu))
    if (r.get("nro") == n) out.push_back(&r);
  return out;
}

// Positions hold only until a row is added to or removed from the table before them.
std::vector<size_t> presuPosiciones(const Data& d, std::string_view nro) {
  std::vector<size_t> out;
  const std::string_view n = recorta(nro);
  if (n.empty()) return out;
  const std::vector<Row>& rows = d.rows(kTablaPresu);
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].get("nro") == n) out.push_back(i);
  return out;
}

bool presuConIVA(const Config& vivo, const std::vector<const Row*>& rows) {
  if (!vivo.empresa.esRI()) return false;
  for (const Row* r : rows)
    if (!recorta(r->get("_iva")).empty()) return true;
  return false;
}

namespace {

// A quote number's value as a decimal integer of any length: the sign and the
// digits without leading zeros. Texts that are not an integer count as 0.
struct ValorNro {
  int signo = 0;  // -1, 0, 1
  std::string_view digitos;
};

ValorNro valorNro(std::string_view s) {
  ValorNro v;
  int signo = 1;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    if (s[0] == '-') signo = -1;
    s.remove_prefix(1);
  }
  // Covers an empty text and a lone sign; v still has sign 0.
  if (s.empty()) return v;
  for (char c : s)
    if (c < '0' || c > '9') return v;
  while (!s.empty() && s[0] == '0') s.remove_prefix(1);
  // "000" and "-0" end here too, so zero has a single form whatever its sign or length.
  if (s.empty()) return v;
  v.signo = signo;
  // A view into the caller's text, which must stay in place while the value is used.
  v.digitos = s;
  return v;
}

// <0, 0, >0 as a is smaller, equal or larger than b.
int compararValor(const ValorNro& a, const ValorNro& b) {
  if (a.signo != b.signo) return a.signo < b.signo ? -1 : 1;
  if (a.signo == 0) return 0;
  int mag = 0;
  // Without leading zeros the longer number is the larger, so 100 beats 99 without converting
  // either and no length can overflow. With equal lengths, byte order is numeric order.
  if (a.digitos.size() != b.digitos.size())
    mag = a.digitos.size() < b.digitos.size() ? -1 : 1;
  else
    mag = a.digitos.compare(b.digitos) < 0 ? -1 : (a.digitos == b.digitos ? 0 : 1);
  // Among negatives the larger magnitude is the smaller number.
  return a.signo > 0 ? mag : -mag;
}

PresuFila empezar(const Row& r, std::string_view dia) {
  PresuFila f;
  f.Nro = r.get("nro");
  f.Fecha = r.get("fecha");
  f.Valido = r.get("valido_hasta");
  f.Cliente = r.get("cliente");
  f.Estado = std::string(estadoCalculado(r, dia));
  f.Tag = std::string(etiquetaPresu(f.Estado));
  f.Venta = r.get("venta");
  f.VentaID = r.get("venta_id");
  f.Motivo = r.get("motivo_rechazo");
  f.Usuario = r.get("usuario");
  f.Desc = num(r.get("descuento"));
  return f;
}

PresuRenglon renglon(const Row& r) {
  PresuRenglon l;
  l.Prod = prodTxt(r);
  l.Kg = r.get("unidad") == "kg";
  const double cant = num(r.get("cantidad"));
  l.Cant = qtyU(cant, l.Kg);
  l.Precio = num(r.get("precio_unit"));
  l.Total = num(r.get("total"));
  l.Lista = centavos(l.Precio * cant);
  return l;
}

}  // namespace

std::vector<PresuFila> presuFilas(const std::vector<const Row*>& rows, std::string_view dia) {
  std::vector<PresuFila> out;
  // The keys are views of the rows' own nro texts, which are not copied.
  std::unordered_map<std::string_view, size_t> pos;
  for (const Row* r : rows) {
    const std::string& nro = r->get("nro");
    auto [it, nuevo] = pos.try_emplace(nro, out.size());
    if (nuevo) out.push_back(empezar(*r, dia));
    // Taken after the push_back, which may move the records and would leave an earlier reference
    // dangling.
    PresuFila& f = out[it->second];
    f.Items.push_back(renglon(*r));
    f.rows.push_back(r);
    f.Total += num(r->get("total"));
    ++f.Cant;
  }
  // Rounded once after adding up, so that binary residue from the sum does not reach the total.
  for (PresuFila& f : out) f.Total = centavos(f.Total);

  std::vector<ValorNro> valores;
  valores.reserve(out.size());
  for (const PresuFila& f : out) valores.push_back(valorNro(f.Nro));
  std::vector<size_t> orden(out.size());
  for (size_t i = 0; i < orden.size(); ++i) orden[i] = i;
  // Sorts positions rather than records, because valores points into each record's Nro. "0010"
  // goes before "0009"; "7" and "007" have the same value, and "7" goes first as the greater text.
  std::stable_sort(orden.begin(), orden.end(), [&](size_t a, size_t b) {
    int c = compararValor(valores[a], valores[b]);
    if (c != 0) return c > 0;
    return out[a].Nro > out[b].Nro;
  });
  std::vector<PresuFila> ordenadas;
  ordenadas.reserve(out.size());
  // The records can move now: the digit views are not read again.
  for (size_t i : orden) ordenadas.push_back(std::move(out[i]));
  return ordenadas;
}

std::vector<PresuFila> presuFilas(const std::vector<Row>& rows, std::string_view dia) {
  std::vector<const Row*> p;
  p.reserve(rows.size());
  for (const Row& r : rows) p.push_back(&r);
  return presuFilas(p, dia);
}

}  // namespace tarvelo
