// Steps 1 and 3 of the wizard: the business, and the extra backup folder.
#include <fmt/format.h>

#include <utility>

#include "catalogue/imagen.h"
#include "platform/bitacora.h"
#include "setup/asistente.h"
#include "setup/empresa_control.h"
#include "store/backup.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/carpetas.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "web/router.h"

namespace tarvelo {
namespace {

constexpr std::string_view kTablaConfig = "Configuración";

// The empty fourth argument of redir is the success text, so what comes back to the step is only
// the error.
void aPaso(Respuesta& w, const Pedido& r, int paso, std::string_view err) {
  redir(w, r, "/asistente?paso=" + std::to_string(paso), "", err);
}

std::string campo(const Campos& f, std::string_view k) { return std::string(recorta(f.get(k))); }

}  // namespace

// Gives the same answer as the size check inside asistenteEmpresa, so an oversized upload reads
// the same whichever of the two catches it.
void empresaExcedida(Respuesta& w, Pedido& r, const User&) { aPaso(w, r, 1, kLogoGrande); }

// Every field and the logo are checked before the write lock is taken, so a refusal changes
// nothing in the store and slow picture work does not hold up other requests. The changes, their
// log entries and the write then happen under one lock.
void asistenteEmpresa(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Campos& form = r.form();
  if (r.cuerpoExcedido() || r.cuerpoCortado()) return aPaso(w, r, 1, kLogoGrande);
  const std::string negocio = campo(form, "negocio");
  if (negocio.empty()) return aPaso(w, r, 1, kFaltaNegocio);
  const std::string margenTxt = campo(form, "margen");
  NumLeido margen;
  // An empty margin skips the parsing and leaves margen unset, and the stored margin is then kept.
  // Both ends of the range are accepted: 0 and 1000 pass, 1000,5 and -1 do not.
  if (!margenTxt.empty()) {
    margen = leerNum(margenTxt);
    if (!margen || margen.valor < 0 || margen.valor > 1000) return aPaso(w, r, 1, kMargenMal);
  }
  auto emp = controlEmpresa(campo(form, "cuit"), campo(form, "email"));
  if (!emp.ok()) return aPaso(w, r, 1, emp.error());
  std::optional<Logo> logo;
  // When no upload could be read, logo stays empty and the stored picture and its sizes are left
  // alone.
  if (Subido f = leerSubido(r, "logo", kLimiteLogo); f.ok) {
    auto l = processLogo(f.datos);
    if (!l.ok()) return aPaso(w, r, 1, "Logo: " + l.error() + ".");
    logo = std::move(*l);
  }

  {
    EscrituraGuard g(a.s.mu);
    Data& d = a.s.D;
    // Must come before the first change to Config, because escribirCambio uses it to put the old
    // state back when the write fails.
    Deshacer undo(d, d.Config);
    Config& c = d.Config;
    // A full copy, not a reference: the log lines below need the old values after c and e have
    // been overwritten.
    const Config antes = c;
    c.negocio = negocio;
    if (margen) c.margen = margen.valor;
    Empresa& e = c.empresa;
    e.Razon = campo(form, "razon");
    e.IVA = campo(form, "iva");
    e.Domicilio = campo(form, "domicilio");
    e.Tel = campo(form, "tel");
    e.WhatsApp = campo(form, "whatsapp");
    e.CUIT = emp->cuit;
    e.Email = emp->email;
    if (logo) {
      e.Logo = std::move(logo->base64);
      e.LogoW = logo->w;
      e.LogoH = logo->h;
    }
    logCambio(d, u, kTablaConfig, "", "Nombre del negocio", antes.negocio, c.negocio);
    logCambio(d, u, kTablaConfig, "", "Margen por defecto", fstr(antes.margen), fstr(c.margen));
    logCambio(d, u, kTablaConfig, "", "CUIT de la empresa", antes.empresa.CUIT, e.CUIT);
    c.asis_empresa = true;
    elegirRubro(d, campo(form, "rubro"));
    // The step reached only goes up here: 1 becomes 2, while 3 stays 3 when someone goes back to
    // correct the business data.
    if (c.asistente < 2) c.asistente = 2;
    // A settings page opened before this save carries the older revision and is refused by
    // confRevOK.
    ++c.rev;
    if (Status st = escribirCambio(a.s, undo); !st.ok()) return aPaso(w, r, 1, st.message());
  }
  siguiente(w, r, 1, kEmpresaGuardada);
}

// The folder is stored only after a real copy reached it. The lock is taken twice, with the slow
// disk write in between.
void asistenteCopia(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Campos& form = r.form();
  const std::string carpeta = carpetaElegida(form.get("backup_otra"), form.get("backup_extra"));
  if (carpeta.empty()) return aPaso(w, r, 3, kElegiCarpeta);
  // The folder is probed and written with no store lock held: a hung drive
  // holds only this request.
  if (Status e = probarCarpeta(carpeta); !e.ok())
    return aPaso(w, r, 3, "No se pudo usar " + carpeta + ": " + e.message() + ".");
  CopiaExtra copia;
  {
    // The copy is prepared for the new folder, which is not stored until it
    // was written: a failed copy leaves the old folder in force.
    EscrituraGuard g(a.s.mu);
    std::string& extra = a.s.D.Config.backup_extra;
    // prepararCopiaExtra receives just the store, so the new folder is put into Config for that
    // one call. It is swapped back before the guard is released, so no other request sees it.
    const std::string antes = std::exchange(extra, carpeta);
    copia = prepararCopiaExtra(a.s);
    extra = antes;
  }
  if (Status e = escribirExtra(a.s, copia); !e.ok()) {
    platform::logLinea(fmt::format("asistente: copia extra a {}: {}", carpeta, e.message()));
    return aPaso(w, r, 3,
                 "No se pudo copiar a " + carpeta +
                     ". Revisá que el pendrive o el disco estén conectados y que la dirección "
                     "esté bien escrita.");
  }
  {
    EscrituraGuard g(a.s.mu);
    Data& d = a.s.D;
    Deshacer undo(d, d.Config);
    Config& c = d.Config;
    // Read again under this second lock, because another save may have changed the folder while
    // the copy was being written.
    const std::string antes = c.backup_extra;
    c.backup_extra = carpeta;
    logCambio(d, u, kTablaConfig, "", "Carpeta de copia extra", antes, carpeta);
    // The last step sets the progress to 0, where steps 1 and 2 raise it to 2 and 3.
    c.asistente = 0;
    ++c.rev;
    // A failed write restores the old folder setting, but the copy already written stays on the
    // drive.
    if (Status e = escribirCambio(a.s, undo); !e.ok()) return aPaso(w, r, 3, e.message());
  }
  siguiente(w, r, 3, "");
}

}  // namespace tarvelo
