#include "app/rutas.h"

#include "app/pruebas.h"
#include "catalogue/rutas.h"
#include "exchange/importar_rutas.h"
#include "exchange/rutas_exportar.h"
#include "reports/rutas.h"
#include "sales/rutas_anular.h"
#include "sales/rutas_cambio.h"
#include "sales/rutas_cobro.h"
#include "sales/rutas_compra.h"
#include "sales/rutas_comprobante.h"
#include "sales/rutas_devolver.h"
#include "sales/rutas_presupuestos.h"
#include "sales/rutas_venta.h"
#include "setup/config.h"
#include "setup/demo_rutas.h"
#include "setup/restaurar.h"
#include "setup/rutas.h"
#include "tables/guardar.h"
#include "tables/rutas.h"
#include "web/ayuda_rutas.h"
#include "web/cuenta.h"
#include "web/hubs.h"
#include "web/login.h"
#include "web/primer_admin.h"
#include "web/recuperar.h"
#include "web/usuarios.h"

namespace tarvelo {

std::vector<RegistrarRutas> rutasDelPrograma() {
  std::vector<RegistrarRutas> r;
  auto agregar = [&r](std::initializer_list<RegistrarRutas> l) { r.insert(r.end(), l); };
  // web: sign-in, first use, account, users, hubs, recovery, help and news
  agregar({registrarRutasLogin, registrarRutasPrimerAdmin, registrarRutasCuenta,
           registrarRutasUsuarios, registrarRutasHubs, registrarRutasRecuperar,
           registrarRutasInfo});
  // tables: lists, the record dialog, save and delete
  agregar({registrarRutasTablas, registrarRutasGuardar});
  // exchange: the downloads of tables
  agregar({registrarRutasExportar});
  // catalogue: photos and images; a product's variants and photos; the bulk price increase
  agregar({registrarRutasCatalogo, registrarRutasVariantes, registrarRutasAumento});
  // reports: the home page, the daily cash, the accounts and debtors
  agregar({registrarRutasReportes});
  // sales: the checkout; a sale's receipt and ticket; goods coming in (purchases, bag openings)
  agregar({registrarRutasCobro, registrarRutasComprobante, registrarRutasCompra});
  // sales: returns of goods from a sale line
  agregar({registrarRutasDevolver});
  // sales: voids and the list's movement rights
  agregar({registrarRutasAnular});
  // sales: the quotes list, page, PDF and rejection
  agregar({registrarRutasPresupuestos});
  // sales: the counter's page
  agregar({registrarRutasVenta});
  // sales: exchanges of goods
  agregar({registrarRutasCambio});
  // exchange: imports and their template
  agregar({registrarRutasImportar});
  // setup: the first-run wizard
  agregar({registrarRutasSetupAsistente});
  // setup: the settings page, its forms and the data file's download
  agregar({registrarRutasConfig});
  // setup: the example business and its deletion; restoring a backup
  agregar({registrarRutasDemo, registrarRutasRestaurar});
  // test builds only
  agregar({registrarRutasPrueba});
  return r;
}

}  // namespace tarvelo
