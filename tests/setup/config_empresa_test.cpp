/*
 * Posts the VAT, company and extras forms of the settings page to the real routes and checks the
 * redirect, its message, the stored Data and the change log. Each test or table row builds its own
 * shop, which starts at revision 0, and an accepted form raises the revision by one, so a later
 * post in the same test must send the new one. Several refused or failed saves are judged by
 * comparing Data with a copy taken before the request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>

#include "catalogue/imagen.h"
#include "platform/files.h"
#include "setup/empresa_control.h"
#include "store/backup.h"
#include "store/candado.h"
#include "tests/setup/config_fixture.h"

namespace tarvelo {
namespace {

using prueba::Ajustes;
using prueba::Form;

struct Empresa : Ajustes {
  // A multipart post as the frame hands it over once the body was read.
  std::unique_ptr<Respuesta> subir(const std::string& ruta, Form campos,
                                   std::vector<Archivo> archivos = {},
                                   std::vector<std::pair<std::string, std::string>> extra = {}) {
    Pedido p = Pedido::desde("POST", ruta);
    p.cabeceras = {{"Host", "127.0.0.1:8080"},
                   {"Cookie", "zqx=" + ana},
                   {"Content-Type", "multipart/form-data; boundary=x"}};
    for (auto& e : extra) p.cabeceras.push_back(e);
    p.remoto = "127.0.0.1:5000";
    // The reader hands over ready-made fields and files, so no multipart bytes are parsed and the
    // boundary above matches nothing. It captures by value and owns its copies.
    p.fijarLector([=](Campos& f, std::vector<Archivo>& a, EstadoCuerpo&) {
      for (const auto& [k, v] : campos) f.add(k, v);
      a = archivos;
    });
    auto w = std::make_unique<Respuesta>();
    r->servir(*w, p);
    return w;
  }
  // A form that is accepted as it stands; extra replaces or adds fields through con() but can't
  // remove one, since c_str() is never null. The revision is read at the call, so a second post in
  // one test is not stale.
  Form empresa(Form extra = {}) const {
    Form f = {{"_rev", rev()},
              {"razon", " Don Pepe SRL "},
              {"cuit", "20123456786"},
              {"domicilio", "Calle 1"},
              {"tel", "4444-5555"},
              {"whatsapp", ""},
              {"email", " ventas@donpepe.com.ar "},
              {"web", ""},
              {"pie", ""},
              {"lista_nota", "Precios de hoy"}};
    for (auto& [k, v] : extra) f = con(f, k, v.c_str());
    return f;
  }
};

std::string jpegDe(int w, int h) {
  Imagen img;
  img.w = w;
  img.h = h;
  img.px.assign(static_cast<size_t>(w) * h * 4, 200);
  return *aJPEG(img, 90);
}

TEST(ConfigIVA, ConditionsRatesMessagesAndLog) {
  struct Caso {
    const char* nombre;
    const char* iva;
    const char* tasa;
    std::string ivaOut, tasaOut, ok, err;
    std::vector<std::string> log;  // fields logged
  };
  const Caso casos[] = {
      {"consumidor final is accepted",
       "consumidor final",
       "21",
       "consumidor final",
       "27 %",
       "Guardado.",
       "",
       {"Condición de IVA"}},
      {"monotributista keeps the rate",
       "Monotributista",
       "10,5",
       "Monotributista",
       "27 %",
       "Guardado.",
       "",
       {"Condición de IVA"}},
      {"responsable inscripto stores it",
       "Responsable inscripto",
       "10.5",
       "Responsable inscripto",
       "10,5 %",
       "Guardado. Ahora cada producto tiene su IVA (de entrada, 10,5 %), y el Panel y el "
       "informe del contador separan el IVA del mes.",
       "",
       {"Condición de IVA", "Alícuota de IVA más usada"}},
      {"an empty rate keeps the stored one",
       "Responsable inscripto",
       "",
       "Responsable inscripto",
       "27 %",
       "Guardado. Ahora cada producto tiene su IVA (de entrada, 27 %), y el Panel y el informe "
       "del contador separan el IVA del mes.",
       "",
       {"Condición de IVA"}},
      {"unknown condition",
       "Autónomo",
       "21",
       "",
       "27 %",
       "",
       "Condición frente al IVA: elegí una opción de la lista.",
       {}},
      {"unknown rate",
       "Exento",
       "5",
       "",
       "27 %",
       "",
       "Alícuota más usada: elegí una opción de la lista.",
       {}},
  };
  for (const Caso& c : casos) {
    Empresa m;
    // A stored rate that no row posts tells a kept rate from a saved one: Monotributista with 10,5
    // still ends at 27 %, while Responsable inscripto with 10.5 ends at 10,5 %.
    m.s.D.Config.iva_def = "27 %";
    auto w = m.post(m.ana, "/config/iva", {{"_rev", "0"}, {"iva", c.iva}, {"iva_def", c.tasa}});
    EXPECT_TRUE(w->get("Location").starts_with("/config?tab=1&")) << c.nombre;
    EXPECT_EQ(prueba::ok(*w), c.ok) << c.nombre;
    EXPECT_EQ(prueba::err(*w), c.err) << c.nombre;
    EXPECT_EQ(m.s.D.Config.empresa.IVA, c.ivaOut) << c.nombre;
    EXPECT_EQ(m.s.D.Config.iva_def, c.tasaOut) << c.nombre;
    // An empty err marks an accepted row. Only then does the revision move, even when the posted
    // rate was not stored.
    EXPECT_EQ(m.s.D.Config.rev, c.err.empty() ? 1 : 0) << c.nombre;
    std::vector<std::string> log;
    for (const Cambio& x : m.s.D.Cambios) log.push_back(x.Campo);
    EXPECT_EQ(log, c.log) << c.nombre;
  }
}

TEST(ConfigEmpresa, SavesTrimmedCanonicalDataWithALogInOrder) {
  Empresa m;
  auto w = m.subir("/config/empresa", m.empresa());
  ASSERT_EQ(prueba::ok(*w), "Datos de la empresa guardados.") << prueba::err(*w);
  EXPECT_EQ(w->get("Location").substr(0, 11), "/config?ok=");
  const auto& e = m.s.D.Config.empresa;
  EXPECT_EQ(e.Razon, "Don Pepe SRL");
  // The last digit is a check digit: the weighted sum of 2012345678 is 148, 148 mod 11 is 5, and
  // 11 - 5 gives 6. The dashes are added on saving.
  EXPECT_EQ(e.CUIT, "20-12345678-6");
  EXPECT_EQ(e.Email, "ventas@donpepe.com.ar");
  EXPECT_EQ(m.s.D.Config.lista_nota, "Precios de hoy");
  EXPECT_EQ(m.s.D.Config.rev, 1);
  std::vector<std::string> log;
  for (const Cambio& x : m.s.D.Cambios) log.push_back(x.Campo);
  // whatsapp, web and pie were posted empty and leave no entry.
  EXPECT_EQ(log, (std::vector<std::string>{"Razón social de la empresa", "CUIT de la empresa",
                                           "Domicilio de la empresa", "Teléfono de la empresa",
                                           "Email de la empresa", "Nota de la lista de precios"}));
}

TEST(ConfigEmpresa, RefusalsStoreNothing) {
  struct Caso {
    const char* nombre;
    Form cambios;
    std::vector<Archivo> archivos;
    std::string url, err;
  };
  // The CUIT row also has a bad e-mail, which fixes the order of the checks: the CUIT message
  // wins. Its digit 5 fails where 6 would pass. Field errors return to tab 1, the stale form and
  // the unreadable image to the plain page.
  const Caso casos[] = {
      {"stale revision", {{"_rev", "7"}}, {}, "/config?err=", std::string(kConfigCambio)},
      {"wrong CUIT",
       {{"cuit", "20-12345678-5"}, {"email", "mal"}},
       {},
       "/config?tab=1&err=",
       std::string(kCuitEmpresaMal)},
      {"e-mail with a name",
       {{"email", "Pepe <p@x.com>"}},
       {},
       "/config?tab=1&err=",
       std::string(kEmailEmpresaMal)},
      {"not an image",
       {},
       {{"logo", "logo.png", "image/png", "esto no es una imagen"}},
       "/config?err=",
       std::string("Logo: ") + kImagenIlegible + "."},
  };
  for (const Caso& c : casos) {
    Empresa m;
    const Data antes = m.s.D;
    auto w = m.subir("/config/empresa", m.empresa(c.cambios), c.archivos);
    EXPECT_TRUE(w->get("Location").starts_with(c.url)) << c.nombre << ": " << w->get("Location");
    EXPECT_EQ(prueba::err(*w), c.err) << c.nombre;
    EXPECT_TRUE(m.s.D == antes) << c.nombre;
  }
}

TEST(ConfigEmpresa, ANewLogoWinsOverQuitarLogo) {
  Empresa m;
  m.s.D.Config.empresa.Logo = "viejo";
  m.s.D.Config.empresa.LogoW = 1;
  auto w = m.subir("/config/empresa", m.empresa({{"quitar_logo", "1"}}),
                   {{"logo", "logo.jpg", "image/jpeg", jpegDe(1200, 300)}});
  ASSERT_EQ(prueba::ok(*w), "Datos de la empresa guardados.") << prueba::err(*w);
  // A reference into the live settings, so the checks after the second post read the new values
  // through it. The 1200x300 logo is scaled to 600x150, keeping its 4:1 shape.
  const auto& e = m.s.D.Config.empresa;
  EXPECT_NE(e.Logo, "viejo");
  EXPECT_EQ(e.LogoW, 600);
  EXPECT_EQ(e.LogoH, 150);
  // Without a file, "Quitar logo" takes it away; an empty file part is no file.
  auto q = m.subir("/config/empresa", m.empresa({{"quitar_logo", "1"}}),
                   {{"logo", "", "application/octet-stream", ""}});
  ASSERT_EQ(prueba::ok(*q), "Datos de la empresa guardados.");
  EXPECT_EQ(e.Logo, "");
  EXPECT_EQ(e.LogoW, 0);
  EXPECT_EQ(e.LogoH, 0);
  // Logo changes leave no entry; "ogo" matches Logo and logo alike.
  for (const Cambio& x : m.s.D.Cambios) EXPECT_EQ(x.Campo.find("ogo"), std::string::npos);
}

TEST(ConfigEmpresa, ABodyOverSixMiBIsRefusedBeforeItIsRead) {
  Empresa m;
  Pedido p = Pedido::desde("POST", "/config/empresa");
  p.cabeceras = {{"Host", "127.0.0.1:8080"},
                 {"Cookie", "zqx=" + m.ana},
                 {"Content-Type", "multipart/form-data; boundary=x"},
                 {"Content-Length", std::to_string(kLimiteEmpresa + 1)}};
  p.remoto = "127.0.0.1:5000";
  bool leido = false;
  // Only the header claims the excess length: no body exists, and the flag set by the reader shows
  // whether reading was ever started.
  p.fijarLector([&](Campos&, std::vector<Archivo>&, EstadoCuerpo&) { leido = true; });
  Respuesta w;
  m.r->servir(w, p);
  EXPECT_EQ(prueba::err(w), "El archivo es demasiado grande.");
  EXPECT_FALSE(leido);
}

TEST(ConfigEmpresa, AFailedSaveIsUndone) {
  Empresa m;
  const Data antes = m.s.D;
  // The form and logo are valid, so the request passes the checks and fails at the write, where a
  // directory now occupies datos.json.tmp.
  m.romperGuardado();
  auto w =
      m.subir("/config/empresa", m.empresa(), {{"logo", "logo.jpg", "image/jpeg", jpegDe(64, 64)}});
  EXPECT_TRUE(prueba::err(*w).starts_with("No se pudo guardar: ")) << prueba::err(*w);
  EXPECT_TRUE(m.s.D == antes);
  m.arreglarGuardado();
}

TEST(ConfigExtras, CodesAreStoredOnlyWhenSound) {
  struct Caso {
    const char* modo;
    const char* pref;
    const char* sig;
    std::string modoOut, prefOut;
    int64_t sigOut;
  };
  // Unsound values are not refused but dropped one by one: the post still answers Guardado and
  // raises the revision. Row one trims the prefix and cuts 12,9 to 12; row two shows that the mode
  // must be exactly auto, in lower case.
  const Caso casos[] = {
      {"auto", " AB- ", "12,9", "auto", "AB-", 12},
      {"AUTO", "123456789", "0", "manual", "P-", 5},   // 9 bytes; 0
      {"", "", "diez", "manual", "", 5},               // an empty prefix is stored
      {"manual", "ÑANDÚ12", "-3", "manual", "P-", 5},  // 9 bytes in UTF-8
  };
  for (const Caso& c : casos) {
    Empresa m;
    // 5 stands for the kept number: 0, diez and -3 all leave it.
    m.s.D.Config.cod_sig = 5;
    auto w =
        m.post(m.ana, "/config/extras",
               {{"_rev", "0"}, {"cod_modo", c.modo}, {"cod_pref", c.pref}, {"cod_sig", c.sig}});
    EXPECT_EQ(prueba::ok(*w), "Guardado.") << c.pref;
    EXPECT_EQ(m.s.D.Config.cod_modo, c.modoOut) << c.modo;
    EXPECT_EQ(m.s.D.Config.cod_pref, c.prefOut) << c.pref;
    EXPECT_EQ(m.s.D.Config.cod_sig, c.sigOut) << c.sig;
    EXPECT_EQ(m.s.D.Config.rev, 1);
  }
}

TEST(ConfigExtras, AGoodFolderIsCopiedToAtOnceWithNoStoreLockHeld) {
  Empresa m;
  const std::string destino = (m.dir / "pendrive" / "Copias Tarvelo").string();
  bool libre = false;
  {
    // Each file of the copy is written while another request can read.
    ScopedEscritorExtra esc([&](const std::string& path, std::string_view bytes) {
      // The lock is tried from another thread, because a lock held by the thread doing the copy
      // can only be seen from outside it. wait_for answers ready only if the reader got it while
      // this write is still in progress.
      auto lector = std::async(std::launch::async, [&] { LecturaGuard g(m.s.mu); });
      libre = lector.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
      return platform::escribirDurable(path, bytes);
    });
    // backup_otra, the typed folder, wins over the chosen backup_extra, and its outer spaces are
    // trimmed.
    auto w =
        m.post(m.ana, "/config/extras",
               {{"_rev", "0"}, {"backup_extra", "/otra"}, {"backup_otra", " " + destino + " "}});
    EXPECT_EQ(prueba::err(*w), "");
    EXPECT_EQ(prueba::ok(*w), "Guardado. Se hizo una copia en la carpeta elegida.");
  }
  EXPECT_TRUE(libre);
  EXPECT_EQ(m.s.D.Config.backup_extra, destino);
  // The copy's name has the date without dashes: 2025-03-05 gives tarvelo-20250305.json.
  std::string dia = today();
  dia.erase(std::remove(dia.begin(), dia.end(), '-'), dia.end());
  EXPECT_TRUE(std::filesystem::exists(destino + "/tarvelo-" + dia + ".json"));
  ASSERT_EQ(m.s.D.Cambios.size(), 1u);
  EXPECT_EQ(prueba::campos(m.s.D.Cambios[0]),
            (std::vector<std::string>{"ana", "Configuración", "", "Carpeta de copia extra", "",
                                      destino}));
}

TEST(ConfigExtras, ANewFolderIsProbedAndTheStoredOneIsNot) {
  Empresa m;
  // A folder below a plain file can never be made.
  ASSERT_TRUE(platform::escribirDurable((m.dir / "archivo").string(), "x").ok());
  const std::string imposible = (m.dir / "archivo" / "copias").string();
  const Data antes = m.s.D;
  // A relative path and one that can't be created are both refused before saving, with the folder
  // and the cause in the message.
  for (const std::string& mala : {std::string("relativa/copias"), imposible}) {
    auto w = m.post(m.ana, "/config/extras", {{"_rev", "0"}, {"backup_extra", mala}});
    EXPECT_TRUE(w->get("Location").starts_with("/config?tab=2&err=")) << mala;
    const std::string e = prueba::err(*w);
    EXPECT_TRUE(e.starts_with("No se pudo usar " + mala + " para la copia: ")) << e;
    EXPECT_TRUE(e.ends_with(". No se guardó nada.")) << e;
    EXPECT_TRUE(m.s.D == antes);
  }
  // Stored already: saved without a probe, and the copy's failure reported.
  m.s.D.Config.backup_extra = imposible;
  // The folder is the same impossible one as before, yet the settings are saved because it isn't
  // new; the revision rises to 1, which the next post has to send.
  auto w = m.post(m.ana, "/config/extras", {{"_rev", "0"}, {"backup_extra", imposible}});
  EXPECT_TRUE(prueba::err(*w).starts_with("Se guardó, pero no se pudo copiar a esa carpeta: "))
      << prueba::err(*w);
  EXPECT_EQ(m.s.D.Config.rev, 1);
  // The empty choice turns the copy off.
  auto off = m.post(m.ana, "/config/extras", {{"_rev", "1"}, {"backup_extra", ""}});
  EXPECT_EQ(prueba::ok(*off), "Guardado.");
  EXPECT_EQ(m.s.D.Config.backup_extra, "");
}

TEST(ConfigExtras, AStaleFormOrAFailedSaveChangesNothing) {
  Empresa m;
  const std::string destino = (m.dir / "copias").string();
  const Data antes = m.s.D;
  // Revision 4 against a shop at 0. Its effect on Data is checked together with the failed save
  // below, against the same copy.
  auto viejo = m.post(m.ana, "/config/extras", {{"_rev", "4"}, {"backup_extra", destino}});
  EXPECT_EQ(prueba::err(*viejo), kConfigCambio);
  m.romperGuardado();
  auto w =
      m.post(m.ana, "/config/extras", {{"_rev", "0"}, {"backup_extra", destino}, {"cod_sig", "9"}});
  EXPECT_TRUE(prueba::err(*w).starts_with("No se pudo guardar: ")) << prueba::err(*w);
  EXPECT_TRUE(m.s.D == antes);
  // The folder itself may remain after a failed save; only a copy inside it would be wrong.
  // directory_iterator throws on a missing path, hence the exists test.
  if (std::filesystem::exists(destino))
    for (const auto& e : std::filesystem::directory_iterator(destino))
      EXPECT_FALSE(e.path().filename().string().starts_with("tarvelo-")) << e.path();
  m.arreglarGuardado();
}

}  // namespace
}  // namespace tarvelo
