// The update page and its three POSTs over a real HTTPS server on loopback:
// what the page says, the order of an install (signature before any byte,
// digest, backup, sessions, start), the refusals that leave everything as it
// was, the roll-back's choice, and the swap with its relaunch and fallbacks.
#include "setup/actualizar.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/versiones_anteriores.h"
#include "store/candado.h"
#include "tests/entorno_prueba.h"
#include "tests/setup/servidor_https.h"
#include "tests/web/fixture_web.h"
#include "web/recuperar_llave.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using prueba::contenido;
using prueba::escribirArchivo;

std::string sha256Hex(const std::string& b) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  EVP_Digest(b.data(), b.size(), d, &n, EVP_sha256(), nullptr);
  std::string s;
  for (unsigned i = 0; i < n; ++i) s += fmt::format("{:02x}", d[i]);
  return s;
}

std::string esperarArchivo(const fs::path& p, std::chrono::milliseconds hasta = 5000ms) {
  const auto fin = std::chrono::steady_clock::now() + hasta;
  while (std::chrono::steady_clock::now() < fin) {
    if (fs::exists(p)) {
      std::string c = contenido(p);
      if (!c.empty()) return c;
    }
    std::this_thread::sleep_for(20ms);
  }
  return "";
}

// What the process's end would have done.
struct Registro {
  std::mutex mu;
  std::vector<int> salidas;
  struct Reemplazo {
    std::string programa, bytes;
    std::vector<std::string> args;
  };
  std::vector<Reemplazo> reemplazos;
};

struct Actualizar : ::testing::Test, prueba::MarcoEnCarpeta {
  static void SetUpTestSuite() {
    srv = new prueba::ServidorHttps();
    firma = new prueba::FirmaOpenssl();
  }
  static void TearDownTestSuite() {
    delete srv;
    delete firma;
  }
  Actualizar()
      : MarcoEnCarpeta("tarvelo-actualizar-"), tmp(dir / "tmp"), programa(dir / "bin/tarvelo") {
    fs::create_directories(tmp);
    entorno.poner("TMPDIR", tmp.string());
    registrarRutasActualizar(*a, *r);
    usuario("ana", "admin");
    usuario("beto", "vendedor");
    tok = sesion("ana");
    sesion("beto");
    escribirArchivo(dir / "datos.json", "{}");
    fs::create_directories(dir / "backups");
    escribirArchivo(programa, "programa 1.24");
    instalador = (srv->carpeta() / "instalador.sh").string();
    escribirArchivo(instalador, "#!/bin/sh\necho \"$@\" > " + (dir / "args").string() + "\n");
    fijarLlaveParaPruebas([] { return firma->publica(); });
    encender();
    estadoActualizaciones().poner({});
    FinProceso f;
    f.demora = 0ms;
    f.salir = [this](int c) {
      std::lock_guard g(reg.mu);
      reg.salidas.push_back(c);
      s.mu.Unlock();  // the clean stop took it for good
    };
    f.reemplazar = [this](const std::string& p, const std::vector<std::string>& args) {
      std::lock_guard g(reg.mu);
      reg.reemplazos.push_back({p, contenido(p), args});
      return Status::Io("Exec format error");
    };
    f.argumentos = [] { return std::vector<std::string>{"-servidor", "-puerto", "9"}; };
    f.ejecutable = [this]() -> Result<std::string> { return programa.string(); };
    f.imagen = [this] { return programa.string(); };
    fijarFinProcesoParaPruebas(f);
  }
  ~Actualizar() override {
    for (int i = 0; i < 1000 && tareasActualizacionEnCurso() > 0; ++i)
      std::this_thread::sleep_for(10ms);
    fijarFinProcesoParaPruebas({});
    fijarLlaveParaPruebas(nullptr);
    fijarAjustesActualizacion({});
    estadoActualizaciones().poner({});
  }
  void encender() {
    AjustesActualizacion aj;
    aj.url = srv->url();
    aj.caPem = srv->ca();
    aj.sondeo = {"127.0.0.1:1", "127.0.0.1:2"};
    fijarAjustesActualizacion(aj);
  }
  // The catalogue with a release signed for what the server holds at /i.
  nlohmann::json release(const std::string& version, const std::string& sha) {
    const std::string url = srv->url() + "/i";
    const int64_t fecha = 1798000000;
    return {{"version", version},
            {"fecha", fecha},
            {"url", url},
            {"sha256", sha},
            {"firma", firma->firmar(*mensajePublicacion(version, fecha, url, sha))}};
  }
  void publicar(const nlohmann::json& rel, nlohmann::json descarga = {}) {
    if (descarga.is_null()) descarga = {{"archivo", instalador}};
    srv->responder({{"/version.json", {{"cuerpo", nlohmann::json{{"linux_amd64", rel}}.dump()}}},
                    {"/i", descarga}});
    refrescarActualizaciones();
    ASSERT_EQ(estadoActualizaciones().snapshot().error, "");
  }
  size_t sesiones() {
    std::lock_guard g(a->smu);
    return a->sess.size();
  }
  bool hayCopia(const std::string& prefijo) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir / "backups", ec))
      if (e.path().filename().string().starts_with(prefijo)) return true;
    return false;
  }
  bool quedanDescargas() {
    for (const auto& e : fs::directory_iterator(tmp))
      if (e.path().filename().string().starts_with("tarvelo-update-")) return true;
    return false;
  }
  std::string pagina() { return get(tok, "/actualizar")->escrito(); }
  std::string volverAlgo(const fs::path& carpeta, const std::string& nombre,
                         const std::string& bytes) {
    fs::create_directories(carpeta);
    escribirArchivo(carpeta / nombre, bytes);
    return (carpeta / nombre).string();
  }

  static prueba::ServidorHttps* srv;
  static prueba::FirmaOpenssl* firma;
  prueba::EntornoPrueba entorno{};
  fs::path tmp, programa;
  std::string tok, instalador;
  Registro reg;
};
prueba::ServidorHttps* Actualizar::srv = nullptr;
prueba::FirmaOpenssl* Actualizar::firma = nullptr;

TEST_F(Actualizar, WithTheFeatureOffNothingAsksAndTheRollBackStillWorks) {
  fijarAjustesActualizacion({});
  srv->olvidar();
  std::string html = pagina();
  EXPECT_NE(html.find("Esta instalación no busca actualizaciones."), std::string::npos);
  EXPECT_EQ(html.find("Buscar ahora"), std::string::npos);
  for (const char* ruta : {"/actualizar/buscar", "/actualizar"})
    EXPECT_EQ(prueba::err(*post(tok, ruta, {})), "Esta instalación no busca actualizaciones.")
        << ruta;
  EXPECT_EQ(prueba::err(*post(tok, "/actualizar/volver", {})),
            "No hay ninguna versión anterior guardada para volver.");
  volverAlgo(dir / "versiones-anteriores", "tarvelo-20261201-100000", "programa viejo");
  EXPECT_EQ(prueba::ok(*post(tok, "/actualizar/volver", {})),
            "Volviendo a la versión anterior. El sistema se reinicia solo en unos segundos: "
            "esperá y volvé a cargar la página.");
  EXPECT_EQ(srv->pedidos(), "");
}

TEST_F(Actualizar, ThePageSaysWhatTheLastCheckFound) {
  EXPECT_NE(pagina().find("Todavía no se consultó si hay versiones nuevas: tocá \"Buscar "
                          "ahora\"."),
            std::string::npos);
  EXPECT_NE(pagina().find("Versión instalada: <b id=\"act-version\">1.24</b> (publicada el "
                          "20/12/2026)"),
            std::string::npos)
      << "2026-12-21 00:00 UTC is the 20th in the shop's time zone";

  publicar(release("1.24", "ab"));
  EXPECT_EQ(prueba::ok(*post(tok, "/actualizar/buscar", {})), "Verificado.");
  std::string html = pagina();
  EXPECT_NE(html.find("Ya tenés la última versión disponible para tu sistema."), std::string::npos);
  EXPECT_NE(html.find("Última consulta a 127.0.0.1: "), std::string::npos);
  EXPECT_EQ(textoVersionNueva(), "");

  publicar(release("1.25", "ab"));
  html = pagina();
  EXPECT_NE(html.find("Versión 1.25 disponible"), std::string::npos);
  EXPECT_NE(html.find("Publicada el 23/12/2026."), std::string::npos);
  EXPECT_NE(html.find("⬆ Actualizar ahora"), std::string::npos);
  EXPECT_EQ(textoVersionNueva(), "Hay una versión nueva (1.25). Mirá Sistema → Actualizar.");

  srv->responder({{"/version.json", {{"status", 500}}}});
  EXPECT_EQ(prueba::err(*post(tok, "/actualizar/buscar", {})),
            "Internet anda, pero la página de actualizaciones no respondió bien (código 500). "
            "Probá más tarde; si sigue igual, avisanos.");
  html = pagina();
  EXPECT_NE(html.find("(código 500). Probá más tarde; si sigue igual, avisanos. No sabemos si hay "
                      "una versión nueva hasta que se pueda consultar."),
            std::string::npos);
  for (const char* no : {"id=\"act-aldia\"", "id=\"act-nunca\"", "id=\"act-nueva\""})
    EXPECT_EQ(html.find(no), std::string::npos) << no;
  EXPECT_EQ(textoVersionNueva(), "");
}

TEST_F(Actualizar, InstallingVerifiesBacksUpSignsOutAndStartsTheInstaller) {
  publicar(release("1.25", sha256Hex(contenido(instalador))));
  auto w = post(tok, "/actualizar", {});
  EXPECT_EQ(prueba::err(*w), "");
  EXPECT_EQ(prueba::ok(*w),
            "Actualizando a la versión 1.25. El sistema se reinicia solo en unos segundos: esperá "
            "y volvé a cargar la página.");
  EXPECT_TRUE(hayCopia("pre-actualizacion-"));
  EXPECT_EQ(sesiones(), 0u) << "everybody, the administrator included, is signed out";
  EXPECT_EQ(esperarArchivo(dir / "args"), "-auto\n");
  for (int i = 0; i < 250 && reg.salidas.empty(); ++i) std::this_thread::sleep_for(20ms);
  std::lock_guard g(reg.mu);
  EXPECT_EQ(reg.salidas, std::vector<int>{0});
}

TEST_F(Actualizar, ARefusedDownloadChangesNothing) {
  const std::string sha = sha256Hex(contenido(instalador));
  struct Caso {
    const char* que;
    nlohmann::json rel, descarga;
    std::string err;
    bool pideArchivo;
  } casos[] = {
      {"the running version",
       release("1.24", sha),
       {},
       "No hay una versión más nueva para instalar.",
       false},
      {"url changed after signing",
       [&] {
         auto r = release("1.25", sha);
         r["url"] = srv->url() + "/i?otra";
         return r;
       }(),
       {},
       "No se pudo descargar la actualización: la firma de la actualización no es válida",
       false},
      {"fecha changed after signing",
       [&] {
         auto r = release("1.25", sha);
         r["fecha"] = 1798000001;
         return r;
       }(),
       {},
       "No se pudo descargar la actualización: la firma de la actualización no es válida",
       false},
      {"another digest",
       release("1.25", std::string(64, 'a')),
       {},
       "No se pudo descargar la actualización: el archivo descargado no coincide con lo firmado",
       true},
      {"the file answers 404",
       release("1.25", sha),
       {{"status", 404}},
       "No se pudo descargar la actualización: no se pudo descargar (código 404)",
       true},
  };
  for (const auto& c : casos) {
    publicar(c.rel, c.descarga);
    srv->olvidar();
    auto w = post(tok, "/actualizar", {});
    EXPECT_EQ(prueba::err(*w), c.err) << c.que;
    EXPECT_EQ(srv->pedidos().find("GET /i") != std::string::npos, c.pideArchivo) << c.que;
    EXPECT_FALSE(hayCopia("pre-actualizacion")) << c.que;
    EXPECT_EQ(sesiones(), 2u) << c.que;
    EXPECT_FALSE(quedanDescargas()) << c.que;
  }
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(fs::exists(dir / "args"));
  EXPECT_TRUE(reg.salidas.empty());
}

TEST_F(Actualizar, TheDigestIsComparedWithoutRegardToCaseAndTheFileIsPrivate) {
  std::string sha = sha256Hex(contenido(instalador));
  for (char& c : sha) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  nlohmann::json rel = release("1.25", sha);
  publicar(rel);
  RelEntry e{rel["version"], rel["fecha"], rel["url"], rel["sha256"], rel["firma"]};
  auto ruta = descargar(e, ajustesActualizacion());
  ASSERT_TRUE(ruta.ok()) << ruta.error();
  EXPECT_EQ(contenido(*ruta), contenido(instalador));
  struct stat f {
  }, d{};
  ASSERT_EQ(::stat(ruta->c_str(), &f), 0);
  ASSERT_EQ(::stat(fs::path(*ruta).parent_path().c_str(), &d), 0);
  EXPECT_EQ(f.st_mode & 07777, 0700u);
  EXPECT_EQ(d.st_mode & 07777, 0700u);
  EXPECT_EQ(fs::path(*ruta).parent_path().parent_path(), tmp);

  // Over the size cap the body is cut and fails the digest.
  AjustesActualizacion chico = ajustesActualizacion();
  chico.topeDescarga = 10;
  fs::remove_all(fs::path(*ruta).parent_path());
  auto cortado = descargar(e, chico);
  EXPECT_EQ(cortado.error(), "el archivo descargado no coincide con lo firmado");
  EXPECT_FALSE(quedanDescargas());
}

TEST_F(Actualizar, AFailedBackupStartsNothing) {
  publicar(release("1.25", sha256Hex(contenido(instalador))));
  fs::remove(dir / "backups");
  escribirArchivo(dir / "backups", "no es una carpeta");
  auto w = post(tok, "/actualizar", {});
  EXPECT_TRUE(
      prueba::err(*w).starts_with("No se pudo guardar la copia de tus datos antes de actualizar: "))
      << prueba::err(*w);
  EXPECT_EQ(sesiones(), 2u);
  EXPECT_FALSE(quedanDescargas());

  volverAlgo(dir / "versiones-anteriores", "tarvelo-20261201-100000", "programa viejo");
  w = post(tok, "/actualizar/volver", {});
  EXPECT_TRUE(
      prueba::err(*w).starts_with("No se pudo guardar la copia de tus datos antes de volver: "))
      << prueba::err(*w);
  EXPECT_EQ(sesiones(), 2u);
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(fs::exists(dir / "args"));
  EXPECT_TRUE(reg.reemplazos.empty());
  EXPECT_EQ(contenido(programa), "programa 1.24");
}

TEST(CopiaElegida, TheNewestKeptRegularFileByTheDateInItsName) {
  struct Caso {
    std::vector<std::string> archivos;
    std::string elegido;
  } casos[] = {
      {{}, ""},
      {{"otra-cosa", "tarvelo-x"}, ""},
      {{"tarvelo-1.24-20261220-100000", "tarvelo-20261201-090000"}, "tarvelo-1.24-20261220-100000"},
      {{"tarvelo-1.24-20261120-100000", "tarvelo-20261201-090000"}, "tarvelo-20261201-090000"},
      {{"tarvelo-1.9-20261202-000000", "tarvelo-1.24-20261201-000000", "tarvelo-20261130-235959"},
       "tarvelo-1.9-20261202-000000"},
  };
  for (const auto& c : casos) {
    prueba::CarpetaTemporal d("tarvelo-elegida-");
    fs::create_directories(d / "v");
    for (const auto& n : c.archivos) escribirArchivo(d / "v" / n, "x");
    EXPECT_EQ(copiaElegida((d / "v").string()),
              c.elegido.empty() ? "" : (d / "v" / c.elegido).string())
        << ::testing::PrintToString(c.archivos);
  }
  // A newer name that is a link or a folder is never started.
  prueba::CarpetaTemporal d("tarvelo-elegida-");
  fs::create_directories(d / "v/tarvelo-20261230-000000");
  escribirArchivo(d / "afuera", "x");
  fs::create_symlink(d / "afuera", d / "v/tarvelo-20261229-000000");
  escribirArchivo(d / "v/tarvelo-20261201-000000", "x");
  EXPECT_EQ(copiaElegida((d / "v").string()), (d / "v/tarvelo-20261201-000000").string());
  EXPECT_EQ(copiaElegida((d / "falta").string()), "");
}

TEST_F(Actualizar, GoingBackSwapsInTheNewestCopyAndRelaunchesWithTheSameArguments) {
  const fs::path v = dir / "versiones-anteriores";
  volverAlgo(v, "tarvelo-1.24-20261120-100000", "programa de noviembre");
  volverAlgo(v, "tarvelo-20261201-090000", "programa de diciembre");
  auto w = post(tok, "/actualizar/volver", {});
  EXPECT_EQ(prueba::err(*w), "");
  EXPECT_TRUE(hayCopia("pre-version-anterior-"));
  EXPECT_EQ(sesiones(), 0u);
  for (int i = 0; i < 250 && reg.reemplazos.size() < 2; ++i) std::this_thread::sleep_for(20ms);
  {
    std::lock_guard g(reg.mu);
    ASSERT_EQ(reg.reemplazos.size(), 2u) << "the recorder fails both starts";
    const auto args = std::vector<std::string>{"-servidor", "-puerto", "9"};
    EXPECT_EQ(reg.reemplazos[0].programa, fs::canonical(programa).string());
    EXPECT_EQ(reg.reemplazos[0].bytes, "programa de diciembre");
    EXPECT_EQ(reg.reemplazos[0].args, args);
    EXPECT_EQ(reg.reemplazos[1].bytes, "programa 1.24") << "the replaced program goes back";
    EXPECT_EQ(reg.reemplazos[1].args, args);
  }
  EXPECT_FALSE(fs::exists(v / "tarvelo-20261201-090000")) << "the chosen copy left the folder";
  auto quedan = platform::copiasGuardadas(v.string());
  ASSERT_EQ(quedan.size(), 2u);
  EXPECT_TRUE(quedan[0].starts_with("tarvelo-1.24-2")) << quedan[0];
  EXPECT_EQ(contenido(v / quedan[0]), "programa 1.24") << "the replaced program is kept";
  EXPECT_EQ(contenido(programa), "programa 1.24");
  EXPECT_EQ(fs::status(programa).permissions() & fs::perms::all, fs::perms(0755));
  // Both starts failed: the store is free again, so the shop goes on.
  std::atomic<bool> tomado{false};
  std::thread t([&] {
    EscrituraGuard g(s.mu);
    tomado = true;
  });
  for (int i = 0; i < 100 && !tomado; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(tomado);
  t.join();
}

TEST_F(Actualizar, ASwapThatCannotReplaceTheFileLeavesTheProgramServing) {
  const fs::path v = dir / "versiones-anteriores";
  const std::string elegido = volverAlgo(v, "tarvelo-20261201-090000", "programa viejo");
  FinProceso f = finProcesoReal();
  f.salir = [](int) { ADD_FAILURE() << "ended"; };
  f.reemplazar = [](const std::string&, const std::vector<std::string>&) {
    ADD_FAILURE() << "relaunched";
    return Status::Ok();
  };
  f.ejecutable = [this]() -> Result<std::string> { return (dir / "falta/tarvelo").string(); };
  f.imagen = [this] { return programa.string(); };
  fijarFinProcesoParaPruebas(f);
  swapAndRelaunch(*a, elegido);
  EXPECT_EQ(contenido(elegido), "programa viejo");
  EscrituraGuard g(s.mu);  // not held by the swap
}

}  // namespace
}  // namespace tarvelo
