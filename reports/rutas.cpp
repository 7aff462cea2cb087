#include "reports/rutas.h"

#include "reports/caja.h"
#include "reports/contador.h"
#include "reports/cuenta.h"
#include "reports/deudores.h"
#include "reports/home.h"
#include "reports/merma.h"
#include "reports/panel.h"
#include "store/deudas.h"
#include "tables/lista.h"

namespace tarvelo {

namespace {

std::vector<std::string> nombresDe(const std::vector<DeudaVieja>& l) {
  std::vector<std::string> out;
  out.reserve(l.size());
  for (const DeudaVieja& d : l) out.push_back(d.Nombre);
  return out;
}

}  // namespace

void registrarRutasReportes(App& a, Router& r) {
  ServiciosLista& sv = serviciosLista();
  sv.clientesAtrasados = [](const Data& d, const Agg& ag, int dias, const std::string& hoy) {
    return nombresDe(clientesAtrasados(d, ag, dias, hoy));
  };
  sv.proveedoresVencidos = [](const Data& d, const Agg& ag, const std::string& hoy) {
    return nombresDe(proveedoresVencidos(d, ag, hoy));
  };
  r.manejar("GET", "/{$}", [&a](Respuesta& w, Pedido& p, const User& u) { home(a, w, p, u); });
  r.manejar("GET", "/caja", [&a](Respuesta& w, Pedido& p, const User& u) { caja(a, w, p, u); });
  r.manejar("GET", "/caja/{fmt}",
            [&a](Respuesta& w, Pedido& p, const User& u) { cajaOut(a, w, p, u); });
  r.manejar("GET", "/clientes/cuenta",
            [&a](Respuesta& w, Pedido& p, const User& u) { cuentaCliente(a, w, p, u); });
  r.manejar("GET", "/clientes/deudores",
            [&a](Respuesta& w, Pedido& p, const User& u) { deudores(a, w, p, u); });
  r.manejar("GET", "/contador",
            [&a](Respuesta& w, Pedido& p, const User& u) { contador(a, w, p, u); });
  r.manejar("GET", "/contador/{fmt}",
            [&a](Respuesta& w, Pedido& p, const User& u) { contadorOut(a, w, p, u); });
  r.manejar("GET", "/merma", [&a](Respuesta& w, Pedido& p, const User& u) { merma(a, w, p, u); });
  r.manejar("GET", "/merma/{fmt}",
            [&a](Respuesta& w, Pedido& p, const User& u) { mermaOut(a, w, p, u); });
  r.manejar("GET", "/panel", [&a](Respuesta& w, Pedido& p, const User& u) { panel(a, w, p, u); });
}

}  // namespace tarvelo
