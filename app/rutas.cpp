#include "app/rutas.h"

#include "app/pruebas.h"
#include "catalogue/rutas.h"
#include "exchange/cierre_rutas.h"
#include "exchange/cierre_ver.h"
#include "exchange/importar_rutas.h"
#include "exchange/rutas_exportar.h"
#include "reports/rutas.h"
#include "sales/cierre_ver_ganchos.h"
#include "sales/rutas_anular.h"
#include "sales/rutas_cambio.h"
#include "sales/rutas_cobro.h"
#include "sales/rutas_compra.h"
#include "sales/rutas_comprobante.h"
#include "sales/rutas_devolver.h"
#include "sales/rutas_presupuestos.h"
#include "sales/rutas_venta.h"
#include "setup/actualizar.h"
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
  agregar({registrarRutasEntrada, registrarRutasPrimerAdmin, registrarRutasCuenta,
           registrarRutasUsuarios, registrarRutasSecciones, registrarRutasRecuperar,
           registrarRutasAyuda});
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
  // exchange: the closed years' page and the year close
  agregar({registrarRutasCierres});
  // exchange: the browser of a closed year, with the counter's quotes count and receipt
  agregar({registrarGanchosCierreVer, registrarRutasCierreVer});
  // setup: the first-run wizard
  agregar({registrarRutasAsistente});
  // setup: the settings page, its forms and the data file's download
  agregar({registrarRutasConfig});
  // setup: the example business and its deletion; restoring a backup
  agregar({registrarRutasDemo, registrarRutasRestaurar});
  // setup: the update page (catalogue, install, roll-back)
  agregar({registrarRutasActualizar});
  // test builds only
  agregar({registrarRutasPrueba});
  return r;
}

}  // namespace tarvelo
