// The forms of the settings page's tabs "Datos de la empresa" and "Códigos y
// copias": VAT, company data with the logo, product codes and the extra
// backup folder.
#include <cmath>
#include <optional>

#include "catalogue/imagen.h"
#include "setup/config.h"
#include "setup/empresa_control.h"
#include "store/backup.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/carpetas.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/iva.h"

namespace tarvelo {

namespace {

constexpr std::string_view kTablaConfig = "Configuración";
constexpr const char* kCondiciones[] = {"Monotributista", "Responsable inscripto", "Exento",
                                        "Consumidor final"};

void anotar(Data& d, const User& u, std::string_view campo, std::string_view antes,
            std::string_view despues) {
  logCambio(d, u, kTablaConfig, "", campo, antes, despues);
}

// The revision goes up with every settings save, then the write; a failure
// is undone and worded "No se pudo guardar: ...".
Status guardarConfig(Store& s, Deshacer& undo) {
  s.D.Config.rev++;
  return escribirCambio(s, undo);
}

}  // namespace

void configIVA(App& a, Respuesta& w, Pedido& r, const User& u) {
  constexpr std::string_view kVolver = "/config?tab=1";
  const Campos& f = r.form();
  std::string ok, err;
  {
    EscrituraGuard g(a.s.mu);
    Store& s = a.s;
    if (!confRevOK(r, s.D.Config)) return redir(w, r, kVolver, "", kConfigCambio);
    const std::string iva(recorta(f.get("iva")));
    bool valida = iva.empty();
    for (const char* c : kCondiciones) valida = valida || igualPlegado(iva, c);
    if (!valida)
      return redir(w, r, kVolver, "", "Condición frente al IVA: elegí una opción de la lista.");
    std::optional<std::string> tasa = ivaNorm(f.get("iva_def"));
    if (!tasa) return redir(w, r, kVolver, "", "Alícuota más usada: elegí una opción de la lista.");
    Config& c = s.D.Config;
    Deshacer undo(s.D, c);
    const bool ri = iva == kResponsableInscripto;
    const std::string nuevaTasa = tasa->empty() ? c.iva_def : *tasa;
    anotar(s.D, u, "Condición de IVA", c.empresa.IVA, iva);
    if (ri) anotar(s.D, u, "Alícuota de IVA más usada", c.iva_def, nuevaTasa);
    c.empresa.IVA = iva;
    if (ri) c.iva_def = nuevaTasa;
    const std::string tasaVista = [&] {
      std::optional<std::string> t = ivaNorm(c.iva_def);
      return t && !t->empty() ? *t : std::string("21 %");
    }();
    if (Status e = guardarConfig(s, undo); !e.ok()) {
      err = e.message();
    } else if (ri) {
      ok = "Guardado. Ahora cada producto tiene su IVA (de entrada, " + tasaVista +
           "), y el Panel y el informe del contador separan el IVA del mes.";
    } else {
      ok = "Guardado.";
    }
  }
  redir(w, r, kVolver, ok, err);
}

namespace {

// The logo part of the upload: none when no file was chosen.
const Archivo* archivoLogo(Pedido& r) {
  for (const Archivo& x : r.archivos())
    if (x.campo == "logo" && !(x.nombre.empty() && x.datos.empty())) return &x;
  return nullptr;
}

}  // namespace

void configEmpresa(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Campos& f = r.form();
  // The picture is worked out before the lock (it is the slow part); its
  // refusal still comes after the revision and company checks.
  std::optional<Result<Logo>> logo;
  if (const Archivo* x = archivoLogo(r)) {
    // Read up to just over the limit: processLogo refuses what is too heavy.
    std::string_view bytes(x->datos);
    logo.emplace(processLogo(bytes.substr(0, kLeerLogo + 1)));
  }
  auto campo = [&f](const char* k) { return std::string(recorta(f.get(k))); };
  std::string ok, err;
  {
    EscrituraGuard g(a.s.mu);
    Store& s = a.s;
    if (!confRevOK(r, s.D.Config)) return redir(w, r, "/config", "", kConfigCambio);
    Result<EmpresaControlada> ctl = controlEmpresa(f.get("cuit"), f.get("email"));
    if (!ctl.ok()) return redir(w, r, "/config?tab=1", "", ctl.error());
    if (logo && !logo->ok()) return redir(w, r, "/config", "", "Logo: " + logo->error() + ".");

    Config& c = s.D.Config;
    Deshacer undo(s.D, c);
    Empresa e = c.empresa;
    if (f.get("quitar_logo") == "1") {
      e.Logo.clear();
      e.LogoW = e.LogoH = 0;
    }
    if (logo) {
      e.Logo = (*logo)->base64;
      e.LogoW = (*logo)->w;
      e.LogoH = (*logo)->h;
    }
    e.Razon = campo("razon");
    e.CUIT = ctl->cuit;
    e.Domicilio = campo("domicilio");
    e.Tel = campo("tel");
    e.WhatsApp = campo("whatsapp");
    e.Email = ctl->email;
    e.Web = campo("web");
    e.Pie = campo("pie");
    const std::string nota = campo("lista_nota");
    const Empresa& v = c.empresa;
    anotar(s.D, u, "Razón social de la empresa", v.Razon, e.Razon);
    anotar(s.D, u, "CUIT de la empresa", v.CUIT, e.CUIT);
    anotar(s.D, u, "Domicilio de la empresa", v.Domicilio, e.Domicilio);
    anotar(s.D, u, "Teléfono de la empresa", v.Tel, e.Tel);
    anotar(s.D, u, "WhatsApp de la empresa", v.WhatsApp, e.WhatsApp);
    anotar(s.D, u, "Email de la empresa", v.Email, e.Email);
    anotar(s.D, u, "Sitio web de la empresa", v.Web, e.Web);
    anotar(s.D, u, "Datos de pago (pie)", v.Pie, e.Pie);
    anotar(s.D, u, "Nota de la lista de precios", c.lista_nota, nota);
    c.empresa = std::move(e);
    c.lista_nota = nota;
    if (Status st = guardarConfig(s, undo); !st.ok())
      err = st.message();
    else
      ok = "Datos de la empresa guardados.";
  }
  redir(w, r, "/config", ok, err);
}

void empresaDemasiadoGrande(App&, Respuesta& w, Pedido& r, const User&) {
  redir(w, r, "/config", "", "El archivo es demasiado grande.");
}

namespace {

// The extras form's reading, before any lock.
struct PedidoExtras {
  bool conCarpeta = false;  // the form handles the folder
  std::string carpeta;      // the chosen one ("" = no extra copy)
};

}  // namespace

void configExtras(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Campos& f = r.form();
  PedidoExtras p;
  p.conCarpeta = f.has("backup_extra") || !recorta(f.get("backup_otra")).empty();
  if (p.conCarpeta) p.carpeta = carpetaElegida(f.get("backup_otra"), f.get("backup_extra"));

  // A new folder is probed before the write lock: a hung drive must not hold
  // every request. The stored folder it was compared with is checked again
  // under the lock.
  std::string antes;
  {
    LecturaGuard g(a.s.mu);
    antes = a.s.D.Config.backup_extra;
  }
  const bool probar = p.conCarpeta && !p.carpeta.empty() && p.carpeta != antes;
  Status prueba = probar ? probarCarpeta(p.carpeta) : Status::Ok();

  std::string ok, err;
  CopiaExtra copia;
  bool copiar = false;
  {
    EscrituraGuard g(a.s.mu);
    Store& s = a.s;
    Config& c = s.D.Config;
    // A folder changed by another save since the probe fails the revision too.
    if (!confRevOK(r, c) || c.backup_extra != antes)
      return redir(w, r, "/config", "", kConfigCambio);
    if (!prueba.ok())
      return redir(w, r, "/config?tab=2", "",
                   "No se pudo usar " + p.carpeta + " para la copia: " + prueba.message() +
                       ". No se guardó nada.");
    Deshacer undo(s.D, c);
    Config n = c;
    if (const std::string m = f.get("cod_modo"); m == "auto" || m == "manual") n.cod_modo = m;
    // An absent field (a form without the codes) leaves the prefix alone.
    if (const std::string pref(recorta(f.get("cod_pref"))); f.has("cod_pref") && pref.size() <= 8)
      n.cod_pref = pref;
    if (NumLeido sig = leerNum(f.get("cod_sig")); sig.ok) {
      const double t = std::trunc(sig.valor);
      if (t >= 1 && t < 9.0e18) n.cod_sig = static_cast<int64_t>(t);
    }
    if (p.conCarpeta) n.backup_extra = p.carpeta;
    anotar(s.D, u, "Códigos de producto", c.cod_modo, n.cod_modo);
    anotar(s.D, u, "Prefijo de código automático", c.cod_pref, n.cod_pref);
    anotar(s.D, u, "Carpeta de copia extra", c.backup_extra, n.backup_extra);
    c = std::move(n);
    if (Status st = guardarConfig(s, undo); !st.ok()) {
      err = st.message();
    } else if (!recorta(c.backup_extra).empty()) {
      copia = prepararCopiaExtra(s);
      copiar = true;
    } else {
      ok = "Guardado.";
    }
  }
  if (copiar) {
    if (Status e = escribirExtra(a.s, copia); e.ok())
      ok = "Guardado. Se hizo una copia en la carpeta elegida.";
    else
      err = "Se guardó, pero no se pudo copiar a esa carpeta: " + e.message();
  }
  redir(w, r, "/config", ok, err);
}

}  // namespace tarvelo
