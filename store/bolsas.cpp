#include "store/bolsas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "store/agg.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/store.h"
#include "store/validar_util.h"

namespace tarvelo {

std::string qtyU(double cantidad, bool kg) { return kg ? qty(cantidad) + " kg" : qty(cantidad); }

std::vector<const Row*> bolsasDe(const Data& d, std::string_view suelto) {
  std::vector<const Row*> out;
  std::string_view n = val::recortar(suelto);
  for (const Row& p : d.rows("productos")) {
    if (num(p.get("contenido_kg")) > 0 && val::igual(val::recortar(p.get("alimenta")), n))
      out.push_back(&p);
  }
  std::sort(out.begin(), out.end(),
            [](const Row* a, const Row* b) { return antes(a->get("nombre"), b->get("nombre")); });
  return out;
}
std::vector<const Row*> bolsasDe(const Store& s, std::string_view suelto) {
  return bolsasDe(s.D, suelto);
}

std::string validarSuelto(const Data& d, const Row& p, std::string_view id) {
  bool kilo = esKg(p);
  bool servicio = esServicio(p);
  if (kilo && servicio) return "Un servicio no se vende por kilo: dejá 'Se vende por' en Unidad.";
  std::string_view alimenta = val::recortar(p.get("alimenta"));
  if (!alimenta.empty()) {
    if (val::igual(alimenta, p.get("nombre")))
      return "Un producto no puede alimentarse a sí mismo: en 'Alimenta al suelto' elegí el "
             "producto que se vende por kilo.";
    if (kilo)
      return "Una bolsa cerrada se vende por unidad: dejá 'Se vende por' en Unidad (el que se "
             "vende por kilo es el suelto).";
    if (servicio) return "Un servicio no puede alimentar a un producto suelto.";
    if (num(p.get("contenido_kg")) <= 0)
      return "Completá 'Contenido en kg': cuántos kilos trae cada bolsa.";
  }
  if (!kilo && !id.empty()) {
    if (const Row* guardado = val::porId(d, "productos", id)) {
      auto bolsas = bolsasDe(d, guardado->get("nombre"));
      if (!bolsas.empty())
        return "\"" + guardado->get("nombre") + "\" tiene bolsas que lo alimentan (" +
               bolsas.front()->get("nombre") + "): tiene que seguir vendiéndose por kilo.";
    }
  }
  return "";
}
std::string validarSuelto(const Store& s, const Row& p, std::string_view id) {
  return validarSuelto(s.D, p, id);
}

Validacion validarApertura(const Data& d, Row& row, const Agg* agg) {
  Validacion v;
  const Row* bolsa = val::producto(d, row.get("bolsa"));
  if (!bolsa) {
    v.Msg = "La bolsa \"" + row.get("bolsa") + "\" no existe. Cargala primero en Productos.";
    return v;
  }
  const std::string& nombre = bolsa->get("nombre");
  row.set("bolsa", nombre);
  std::string_view alimenta = val::recortar(bolsa->get("alimenta"));
  double contenido = num(bolsa->get("contenido_kg"));
  if (alimenta.empty() || contenido <= 0) {
    v.Msg = "\"" + nombre +
            "\" no está cargada como bolsa: en Productos completá 'Contenido en kg' y 'Alimenta "
            "al suelto'.";
    return v;
  }
  const Row* suelto = val::producto(d, bolsa->get("alimenta"));
  if (!suelto) {
    v.Msg = "El producto suelto que alimenta \"" + nombre + "\" (\"" + bolsa->get("alimenta") +
            "\") ya no existe.";
    return v;
  }
  double n = num(row.get("cantidad"));
  if (n <= 0) {
    v.Msg = "Cuántas bolsas: tiene que ser 1 o más.";
    return v;
  }
  if (std::fabs(n - std::round(n)) >= 1e-9) {
    v.Msg = "Las bolsas se abren enteras: escribí un número entero (normalmente 1).";
    return v;
  }
  std::optional<Agg> propio;
  if (!agg) agg = &propio.emplace(tarvelo::agg(d));
  double hay = stock(*agg, *bolsa);
  if (hay < n - 1e-9) {
    if (d.config.bloquear_sin_stock) {
      v.Msg = "No quedan bolsas de \"" + nombre + "\" para abrir (hay " + qty(hay) +
              "). Cargá primero la compra.";
      return v;
    }
    v.Avisos.push_back("Ojo: de \"" + nombre + "\" quedaban " + qty(hay) + " y abriste " + qty(n) +
                       ". El stock de bolsas quedó en negativo.");
  }
  row.set("suelto", suelto->get("nombre"));
  row.set("kg", fqty(contenido * n));
  row.set("costo_kg", fstr(num(bolsa->get("costo")) / contenido));
  return v;
}
Validacion validarApertura(const Store& s, Row& row, const Agg* agg) {
  return validarApertura(s.D, row, agg);
}

}  // namespace tarvelo
