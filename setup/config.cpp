/*
 * Builds the settings page in two stages and serves the data file as a download. Under the read
 * lock, configData copies what the page needs out of the store into a ConfigData. After the lock
 * is released, conCarpetas adds the folder list, and the vista functions fill the template from
 * that record alone. The discount cap and revision check defined here are rules over Config that
 * take it from the caller, who must hold the lock when passing the live one.
 */
#include "setup/config.h"

#include <cmath>

#include "catalogue/categorias.h"
#include "platform/files.h"
#include "sales/derechos_venta.h"
#include "sales/paga_con.h"
#include "setup/demo.h"
#include "store/candado.h"
#include "store/formats.h"
#include "store/iva.h"
#include "store/users.h"
#include "web/errores.h"

namespace tarvelo {

namespace {

// The roles that get a cap input, in page order. Admin is left out because descEfectivo gives it
// 100 whatever is stored.
constexpr const char* kRolesConTope[] = {"gerente", "vendedor", "cajero"};
constexpr int64_t kPresuDiasBase = 15;

}  // namespace

// The built-in caps apply only while the stored map is empty: vendedor then gets 10 and gerente,
// which has no entry, gets 100. Once the map holds just gerente with 5, vendedor has no entry and
// gets 100.
double descEfectivo(const Config& c, std::string_view rol) {
  if (rol == "admin") return 100;
  static const std::map<std::string, double> kBase = {{"vendedor", 10}, {"cajero", 10}};
  const auto& mapa = c.desc_max.empty() ? kBase : c.desc_max;
  auto it = mapa.find(std::string(rol));
  // Written as a negated comparison so that a value that is not a number also ends up as 100.
  if (it == mapa.end() || !(it->second >= 0) || it->second >= 100) return 100;
  return it->second;
}

// Compares text, not numbers: for revision 7, "07" is refused. A form that saves must call this
// under the write lock it keeps until the write, or the revision could change in between.
bool confRevOK(Pedido& r, const Config& c) { return r.form().get("_rev") == std::to_string(c.rev); }

ConfigData configData(const Store& s) {
  s.mu.AssertReadHeld();
  const Config& c = s.D.Config;
  ConfigData d;
  // A copy, since the page is drawn after the lock is gone and must not refer back into the store.
  d.C = c;
  d.CGasto = juntar(c.cat_gasto, "\n");
  d.CProd = juntar(c.cat_prod, "\n");
  d.Conceptos = juntar(c.conceptos, "\n");
  d.SubCat = subcatsTexto(c);
  d.DataDir = s.dir;
  if (!c.empresa.Logo.empty()) d.LogoURI = "data:image/jpeg;base64," + c.empresa.Logo;
  d.IVAOpts = {"Monotributista", std::string(kResponsableInscripto), "Exento"};
  // Offered only when it is already the stored condition, so that the page can still show it as
  // selected.
  if (c.empresa.IVA == "Consumidor final") d.IVAOpts.push_back("Consumidor final");
  std::optional<std::string> def = ivaNorm(c.iva_def);
  // A rate that is not valid and an empty one both fall back to "21 %".
  d.IVADef = def && !def->empty() ? *def : "21 %";
  d.AlicOpts = {"21 %", "10,5 %", "27 %", "Exento"};
  d.TieneDemo = hayDemo(s.D);
  d.MediosL = c.medios;
  // Filled field by field instead of through carpetasData, which would walk the drives while the
  // lock is held.
  d.Carpetas.Actual = c.backup_extra;
  d.Carpetas.Apagar = true;
  d.Carpetas.Ejemplo = ejemploCarpetaCopia();
  d.Carpetas.Buscar = "/config?tab=2";
  for (const char* rol : kRolesConTope)
    d.Desc.push_back({rol, roleName(rol), numAR(descEfectivo(c, rol))});
  d.Billetes = billetesTexto(billetesVuelto(c));
  // A stored 0 or a negative number counts as not set and shows 15.
  d.PresuDias = c.presu_dias > 0 ? c.presu_dias : kPresuDiasBase;
  d.CambioDias = diasCambio(c);
  return d;
}

// Needs Actual, so it has to run after configData.
void conCarpetas(ConfigData& d) { d.Carpetas.Lista = carpetasCopia(d.Carpetas.Actual); }

namespace {

void vistaGeneral(const ConfigData& d, Vista& v) {
  const Config& c = d.C;
  v.set("Negocio", c.negocio);
  v.setNum("Margen", c.margen).setNum("Redondeo", c.redondeo).setNum("StockMin", c.stock_min);
  v.setInt("DeudaDias", c.deuda_dias).setInt("VenceDias", c.vence_dias);
  v.setInt("PresuDias", d.PresuDias).setInt("CambioDias", d.CambioDias);
  for (size_t i = 0; i < d.MediosL.size(); ++i) {
    Vista& f = v.fila("Medio");
    f.set("Nombre", d.MediosL[i]).setInt("K", static_cast<int64_t>(i));
    f.si("CC", d.MediosL[i] == c.cuenta_corriente);
    // The first payment method is marked as Caja and gets no Quitar; the others are the reverse.
    f.si("Caja", i == 0).si("Quitar", i != 0);
  }
  v.set("CGasto", d.CGasto).set("CProd", d.CProd).set("SubCat", d.SubCat);
  v.set("Conceptos", d.Conceptos);
  for (const DescRol& r : d.Desc) {
    Vista& f = v.fila("Desc");
    // A cap of 100 means no cap and is shown as an empty input, while 10 is shown as "10".
    f.set("Rol", r.Rol).set("Nombre", r.Nombre).set("Max", r.Max == "100" ? "" : r.Max);
  }
  v.si("SinStock", c.bloquear_sin_stock).si("PrecioVenta", c.permitir_precio_venta);
  // The stored flag says to leave the line out, and the checkbox says to print it, hence the
  // negation.
  v.si("TicketAuto", c.ticket_auto).si("TicketAtendio", !c.ticket_sin_atendio);
  v.si("Ancho0", c.ticket_ancho.empty()).si("Ancho58", c.ticket_ancho == "58");
  v.si("Ancho80", c.ticket_ancho == "80");
  v.set("Billetes", d.Billetes);
}

void vistaEmpresa(const ConfigData& d, Vista& v) {
  const Empresa& e = d.C.empresa;
  for (const std::string& o : d.IVAOpts) v.fila("IVAOpt").set("V", o).si("Sel", o == e.IVA);
  v.si("IVASinElegir", e.IVA.empty());
  for (const std::string& o : d.AlicOpts) v.fila("Alic").set("V", o).si("Sel", o == d.IVADef);
  v.si("NoRI", e.IVA != kResponsableInscripto);
  v.set("Razon", e.Razon).set("CUIT", e.CUIT).set("Domicilio", e.Domicilio).set("Tel", e.Tel);
  v.set("WhatsApp", e.WhatsApp).set("Email", e.Email).set("Web", e.Web).set("Pie", e.Pie);
  v.set("ListaNota", d.C.lista_nota);
  // The template engine blanks a data: address in an attribute: the page
  // shows the stored logo through its own route instead.
  if (!d.LogoURI.empty()) v.fila("Logo").setInt("Rev", d.C.rev);
}

void vistaExtras(const ConfigData& d, Vista& v) {
  const Config& c = d.C;
  // Anything other than "auto", an empty mode included, counts as manual, so exactly one of the
  // two is marked.
  v.si("CodAuto", c.cod_modo == "auto").si("CodManual", c.cod_modo != "auto");
  v.set("CodPref", c.cod_pref).setInt("CodSig", c.cod_sig);
  vistaCarpetas(v, d.Carpetas);
}

}  // namespace

void configGet(App& a, Respuesta& w, Pedido& r, const User& u) {
  ConfigData d;
  {
    LecturaGuard g(a.s.mu);
    d = configData(a.s);
  }
  // The drives and home folders are walked with no lock held.
  conCarpetas(d);
  Vista v;
  v.setInt("Rev", d.C.rev);
  vistaGeneral(d, v);
  vistaEmpresa(d, v);
  vistaExtras(d, v);
  v.set("DataDir", d.DataDir);
  v.si("TieneDemo", d.TieneDemo);
  render(a, w, r, &u, {.tpl = "config", .title = "Configuración", .active = "config"}, v);
}

// Sends the bytes of the file on disk, not a fresh export of memory. Saves hold the write lock, so
// the read lock keeps them from replacing the file halfway through the reading. The answer is sent
// after the lock is released, so a slow download does not block saves.
void backup(App& a, Respuesta& w, Pedido& r, const User& u) {
  std::string bytes;
  Status st;
  {
    LecturaGuard g(a.s.mu);
    st = platform::leerArchivo(a.s.path, bytes);
  }
  if (!st.ok())
    return paginaError(a, w, r, &u, 500, "No se pudo hacer la copia",
                       "No se puede leer el archivo de datos: " + st.message());
  w.set("Content-Disposition", "attachment; filename=copia-" + today() + ".json");
  w.texto(200, "application/json", bytes);
}

}  // namespace tarvelo
