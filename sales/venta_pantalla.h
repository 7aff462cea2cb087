// The sale counter's page (GET /venta) and, in quote mode, the quote page:
// one page record of what is per request, the catalogue (products,
// customers) and the stock with the best sellers referred to as two scripts
// kept per revision (sales/venta_catalogo.h), the cart kept in the browser.
//
// armarVenta builds the record and touches nothing; the caller holds the
// store's read lock. pantallaVenta holds the read lock itself from the start
// until the page is rendered (render takes it again inside, which is safe: a
// thread that holds the read lock takes it again at once).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sales/presu_apoyo.h"
#include "store/data.h"
#include "web/app.h"
#include "web/http.h"
#include "web/vista.h"

namespace tarvelo {

// The page record.
struct VentaData {
  std::string CatalogoURL;  // the catalogue's script (sales/venta_catalogo.h); "" for none
  std::string StockURL;     // the stock script (the same); "" for none
  bool SinProds = true;     // no product to sell
  bool CanProd = false;
  std::vector<std::string> Medios;
  std::string CC;
  std::string Comp;
  bool PrecioEditable = false;
  bool CanFecha = false;
  std::string Hoy;
  bool TicketOn = false;
  std::string TicketAncho;
  bool TicketAuto = false;
  bool Bloquear = false;
  bool CanAbrir = false;
  std::string Usuario;
  bool CanCrearCli = false;
  std::string Hecho;
  std::vector<double> Billetes;
  std::vector<std::string> Cats;
  std::string Msg, Err;
  std::vector<std::string> Avisos;
  double Vuelto = 0;
  bool Presu = false;
  std::string Titulo;
  std::string Valido;
  std::optional<PresuCarga> Carga;
  double DescMax = 100;
};

// What the page reads from its query.
struct ConsultaVenta {
  std::string c, hecho, vu, presu, editar, copiar;
  std::optional<std::string> ok;  // present, even when empty, or not
  std::string err;
  std::vector<std::string> warn;
};
ConsultaVenta consultaVenta(const Pedido& r);

// Builds the record for the user (quote mode with presu) over the document:
// what is per request, the category buttons and the catalogue's address. Today
// comes from the settable clock. With s (whose document d is), the buttons come
// from the kept entries and the address is filled; without, the buttons are
// worked out afresh and there is no address.
VentaData armarVenta(const Data& d, const User& u, const ConsultaVenta& q, bool presu,
                     const Store* s = nullptr);

// The model of the template "venta".
void vistaVenta(const VentaData& v, Vista& out);

// Builds and renders the page: sale mode under the menu key "venta" and the
// title "Venta rápida", quote mode under "presupuestos" with the title Titulo.
void pantallaVenta(App& a, Respuesta& w, const Pedido& r, const User& u, bool presu);

// GET /venta: the right to add sales, else 303 to "/" with "No tenés permiso
// para cargar ventas."; then the page in sale mode.
void ventaGet(App& a, Respuesta& w, const Pedido& r, const User& u);

}  // namespace tarvelo
