/*
 * Turns a quote's rows into the cart record for a mode, and writes that record as JSON. presuCarga
 * reads the quote-wide values from the first row and makes one item per row, in row order;
 * escribirCarga then emits the record without changing it.
 */
#include "sales/presu_apoyo.h"

#include "sales/presu.h"
#include "sales/productos_nombre.h"
#include "store/agg.h"
#include "store/formats.h"

namespace tarvelo {

std::optional<PresuCarga> presuCarga(const Data& d, const std::vector<const Row*>& filas,
                                     std::string_view modo) {
  if (filas.empty()) return std::nullopt;
  const Row& primera = *filas.front();
  PresuCarga c;
  c.Nro = primera.get("nro");
  c.Modo = std::string(modo);
  c.Cli = primera.get("cliente");
  c.Vence = primera.get("valido_hasta");
  const std::string& desc = primera.get("descuento");
  if (num(desc) != 0) c.Desc = campoAR(desc);
  // The state is worked out for today, so an overdue quote loads without fixed prices even if its
  // stored state is "Pendiente".
  c.Fijo = modo == "venta" && estadoCalculado(primera, today()) == estadoPresu::pendiente;
  const bool copia = modo == "copiar";
  const ProductosPorNombre prods(d);
  c.Items.reserve(filas.size());
  for (const Row* r : filas) {
    PresuItem it{.N = r->get("producto"),
                 .VL = r->get("variante"),
                 .Q = num(r->get("cantidad")),
                 .P = num(r->get("precio_unit"))};
    // A product no longer in the catalogue keeps its quoted price even in "copiar", as there is no
    // current one to take.
    if (const Row* p = prods.de(it.N)) {
      it.N = p->get("nombre");
      if (copia) it.P = price(d.Config, *p);
    }
    c.Items.push_back(std::move(it));
  }
  return c;
}

void escribirCarga(JsonWriter& w, const PresuCarga& c) {
  w.beginObject();
  w.member("nro", c.Nro);
  w.member("modo", c.Modo);
  w.key("it");
  w.beginArray();
  for (const auto& i : c.Items) {
    w.beginObject();
    w.member("n", i.N);
    w.member("vl", i.VL);
    w.memberNum("q", i.Q);
    w.memberNum("p", i.P);
    w.endObject();
  }
  w.endArray();
  w.member("cli", c.Cli);
  w.member("desc", c.Desc);
  w.member("valido", c.Valido);
  w.member("vence", c.Vence);
  w.memberBool("fijo", c.Fijo);
  w.endObject();
}

}  // namespace tarvelo
