// The sale counter's page (GET /venta) and, in quote mode, the quote page:
// one page record built from the data document, the catalogue handed to the
// page's script as data, the cart kept in the browser.
//
// armarVenta builds the record and touches nothing; the caller holds the
// store's read lock and computes the aggregate once. pantallaVenta holds the
// read lock itself from the start until the page is rendered (render takes it
// again inside, which is safe: the store lock gives writers no priority).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sales/presu_apoyo.h"
#include "store/agg.h"
#include "store/data.h"
#include "web/app.h"
#include "web/http.h"
#include "web/vista.h"

namespace tarvelo {

// A bag that feeds a product sold by the kilo.
struct QBolsa {
  std::string N;  // the bag product's nombre
  double Kg = 0;  // its contenido_kg
  double S = 0;   // its stock
};

// One sellable entry: a product, or one variant of a product with variants.
struct QProd {
  std::string N;          // product nombre
  std::string C;          // codigo; the variant's for a variant
  double P = 0;           // today's price; a variant's is its product's
  double S = 0;           // stock rounded to 6 decimals
  double Co = 0;          // costo; 0 for roles that never see costs
  std::string Fi;         // firmaPrecio(N, P)
  bool Serv = false;      // a service
  std::string Rev;        // the product row's _rev
  bool K = false;         // sold by the kilo; never on a variant
  std::vector<QBolsa> B;  // bags that feed it (by-kilo products)
  std::string F;          // photo address (thumbnail)
  std::string Ca;         // trimmed categoria, or "Sin categoría"
  int NV = 0;             // on a product entry: how many variants
  int VP = 0;             // on a variant entry: its product's position in Prods, from 1
  std::string VL;         // on a variant entry: its label
};

// The page record.
struct VentaData {
  std::vector<QProd> Prods;  // products by name, then variants
  bool CanProd = false;
  std::vector<std::string> Medios;
  std::string CC;
  std::string Comp;
  std::map<std::string, std::vector<std::string>> DL;  // only "cli"
  bool PrecioEditable = false;
  bool CanFecha = false;
  std::string Hoy;
  bool TicketOn = false;
  std::string TicketAncho;
  bool TicketAuto = false;
  bool Bloquear = false;
  bool CanAbrir = false;
  std::map<std::string, double> CliDesc;  // lower-cased name -> standing discount
  std::string Usuario;
  bool CanCrearCli = false;
  std::string Hecho;
  std::vector<double> Billetes;
  std::vector<std::string> Top;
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

// The category of entries whose categoria is blank.
inline constexpr std::string_view kSinCategoria = "Sin categoría";

// Builds the record for the user (quote mode with presu) over the document and
// its aggregate a. Today comes from the settable clock.
// With s (whose document d is), the best sellers come from the sums it keeps.
VentaData armarVenta(const Data& d, const Agg& a, const User& u, const ConsultaVenta& q, bool presu,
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
