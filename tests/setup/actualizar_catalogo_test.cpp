// The update catalogue: version order, the release signature as an outside
// signer makes it, the strict reading of the catalogue, and refreshes against
// a real HTTPS server on loopback (status, size, delay, certificate, redirect)
// with the probe's wording.
#include "setup/actualizar_catalogo.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "tests/setup/servidor_https.h"
#include "web/recuperar_llave.h"

namespace tarvelo {
namespace {

using namespace std::chrono_literals;
using prueba::FirmaOpenssl;
using prueba::ServidorHttps;

constexpr const char* kSinInternet = "No hay conexión a internet, probá más tarde.";
constexpr const char* kInternetAnda =
    "Internet anda, pero no pudimos consultar la página de actualizaciones. Probá más tarde; si "
    "sigue igual, avisanos.";
constexpr const char* kIlegible = "No se pudo leer la lista de versiones. Probá más tarde.";

TEST(VersionMayor, FollowsThePartsNumbersPositionByPosition) {
  struct Caso {
    const char *a, *b;
    bool mayor;
  } casos[] = {
      {"1.25", "1.24", true},
      {"1.24.1", "1.24", true},
      {"1.24.0", "1.24", false},
      {"1.3", "1.24", false},
      {"2", "1.99", true},
      {"1.x", "1.0", false},
      {"1.24", "1.24", false},
      {"1.24", "1.25", false},
      {"1.-1", "1.0", false},
      {"1.+2", "1.1", true},
      {"1.2a", "1.0", false},
      {"", "0", false},
      {"1.99999999999999999999", "1.9223372036854775806", true},
      {"1.99999999999999999999", "1.9223372036854775807", false},
      {"1.-99999999999999999999", "1.-9223372036854775807", false},
      {"1.-9223372036854775807", "1.-99999999999999999999", true},
  };
  for (const auto& c : casos) EXPECT_EQ(versionMayor(c.a, c.b), c.mayor) << c.a << " > " << c.b;
}

TEST(MensajeRelease, IsCompactJsonWithTheHtmlSafeEscapes) {
  EXPECT_EQ(
      *mensajePublicacion("1.25", 1797811200, "https://x/a?b=1&c=<d>", "AB"),
      R"({"version":"1.25","fecha":1797811200,"url":"https://x/a?b=1\u0026c=\u003cd\u003e","sha256":"AB"})");
  EXPECT_EQ(
      *mensajePublicacion("v\"\\\n\t\x01\x1f", -5, "\xe2\x80\xa8\xe2\x80\xa9", "ñ"),
      "{\"version\":\"v\\\"\\\\\\n\\t\\u0001\\u001f\",\"fecha\":-5,\"url\":\"\\u2028\\u2029\","
      "\"sha256\":\"ñ\"}");
  EXPECT_FALSE(mensajePublicacion("1.25\xff", 1, "u", "d"));
  EXPECT_FALSE(mensajePublicacion("1", 1, "\xc0\xaf", "d"));  // an overlong "/"
}

struct Firmas : ::testing::Test {
  static void SetUpTestSuite() { f = new FirmaOpenssl(); }
  static void TearDownTestSuite() { delete f; }
  static FirmaOpenssl* f;
  std::string firmar(const std::string& v, int64_t fecha, const std::string& url,
                     const std::string& sha) {
    return f->firmar(*mensajePublicacion(v, fecha, url, sha));
  }
};
FirmaOpenssl* Firmas::f = nullptr;

TEST_F(Firmas, OnlyTheRecordAsSignedVerifies) {
  const std::string k = f->publica(), url = "https://127.0.0.1/i", sha = std::string(64, 'a');
  const std::string firma = firmar("1.25", 100, url, sha);
  ASSERT_EQ(firma.size(), 86u);
  EXPECT_TRUE(VerifyRelease(k, firma, "1.25", 100, url, sha));
  EXPECT_FALSE(VerifyRelease(k, firma, "1.26", 100, url, sha));
  EXPECT_FALSE(VerifyRelease(k, firma, "1.25", 101, url, sha)) << "fecha changed";
  EXPECT_FALSE(VerifyRelease(k, firma, "1.25", 100, url + "x", sha)) << "url changed";
  EXPECT_FALSE(VerifyRelease(k, firma, "1.25", 100, url, std::string(64, 'b')));
  EXPECT_FALSE(VerifyRelease(k, firma + "==", "1.25", 100, url, sha)) << "padding";
  EXPECT_FALSE(VerifyRelease(k, firma.substr(0, 85), "1.25", 100, url, sha));
  EXPECT_FALSE(VerifyRelease(FirmaOpenssl().publica(), firma, "1.25", 100, url, sha));
  EXPECT_FALSE(VerifyRelease("", firma, "1.25", 100, url, sha));
}

TEST_F(Firmas, TheStandardAlphabetIsRefused) {
  const std::string k = f->publica(), url = "https://127.0.0.1/i";
  // Sign until the text holds a "-" or "_" (nearly always the first time).
  for (int i = 0; i < 50; ++i) {
    const std::string firma = firmar("1.25", i, url, "ab");
    if (firma.find_first_of("-_") == std::string::npos) continue;
    ASSERT_TRUE(VerifyRelease(k, firma, "1.25", i, url, "ab"));
    std::string estandar = firma;
    for (char& c : estandar) c = c == '-' ? '+' : c == '_' ? '/' : c;
    EXPECT_FALSE(VerifyRelease(k, estandar, "1.25", i, url, "ab")) << estandar;
    return;
  }
  FAIL() << "no signature with - or _";
}

TEST_F(Firmas, MarkupCharactersVerifyOnlyInTheirEscapedForm) {
  const std::string k = f->publica();
  const std::string crudo = R"({"version":"1.25&<b>","fecha":7,"url":"https://h/i","sha256":"ab"})";
  const std::string escapado =
      R"({"version":"1.25\u0026\u003cb\u003e","fecha":7,"url":"https://h/i","sha256":"ab"})";
  EXPECT_FALSE(VerifyRelease(k, f->firmar(crudo), "1.25&<b>", 7, "https://h/i", "ab"));
  EXPECT_TRUE(VerifyRelease(k, f->firmar(escapado), "1.25&<b>", 7, "https://h/i", "ab"));
}

TEST_F(Firmas, TextThatIsNotUtf8NeverVerifies) {
  // Our writer would print the bad byte as \ufffd: signing that form must not help.
  const std::string k = f->publica();
  const std::string conReemplazo =
      R"({"version":"1.25\ufffd","fecha":7,"url":"https://h/i","sha256":"ab"})";
  const std::string crudo =
      "{\"version\":\"1.25\xff\",\"fecha\":7,\"url\":\"https://h/i\",\"sha256\":\"ab\"}";
  for (const auto& m : {conReemplazo, crudo})
    EXPECT_FALSE(VerifyRelease(k, f->firmar(m), "1.25\xff", 7, "https://h/i", "ab"));
}

TEST(LeerCatalogo, DecodesTheTypesStrictly) {
  struct Caso {
    const char* json;
    bool ok;
  } casos[] = {
      {R"({"linux_amd64":{"version":"1.25","fecha":5,"url":"u","sha256":"s","firma":"f","x":[1]}})",
       true},
      {R"({"windows_amd64":{"version":"1.25"}})", true},
      {R"({})", true},
      {R"({"linux_amd64":{"fecha":"5"}})", false},
      {R"({"linux_amd64":{"fecha":5.5}})", false},
      {R"({"linux_amd64":{"fecha":1e3}})", false},
      {R"({"linux_amd64":{"fecha":9223372036854775808}})", false},
      {R"({"linux_amd64":{"version":1.25}})", false},
      {R"({"linux_amd64":{"firma":true}})", false},
      {R"({"linux_amd64":"1.25"})", false},
      {R"({"otra":{"url":3},"linux_amd64":{"version":"1.25"}})", false},
      {R"([{"version":"1.25"}])", false},
      {R"({"linux_amd64":{"version":"1.25"}} x)", false},
      {"{\"linux_amd64\":{\"version\":\"1.25\xff\"}}", false},
      {R"({"linux_amd64":{"version":"1.25")", false},
  };
  for (const auto& c : casos) EXPECT_EQ(leerCatalogo(c.json).has_value(), c.ok) << c.json;
  auto r = leerCatalogo(
      R"({"linux_amd64":{"version":"1.25","fecha":-3,"url":"u","sha256":"s","firma":"f"}})");
  ASSERT_TRUE(r);
  const RelEntry& e = r->at("linux_amd64");
  EXPECT_EQ(std::vector<std::string>({e.version, e.url, e.sha256, e.firma}),
            std::vector<std::string>({"1.25", "u", "s", "f"}));
  EXPECT_EQ(e.fecha, -3);
}

// A loopback port that accepts connections, and one that refuses them.
struct Puerto {
  Puerto(bool escuchar) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t n = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &n);
    numero = ntohs(sa.sin_port);
    if (escuchar) ::listen(fd, 4);  // an unlistened bound port refuses
  }
  ~Puerto() { ::close(fd); }
  std::string dir() const { return "127.0.0.1:" + std::to_string(numero); }
  int fd, numero;
};

struct Refresco : ::testing::Test {
  static void SetUpTestSuite() {
    srv = new ServidorHttps();
    abierto = new Puerto(true);
    cerrado = new Puerto(false);
    cerrado2 = new Puerto(false);
  }
  static void TearDownTestSuite() {
    delete srv;
    delete abierto;
    delete cerrado;
    delete cerrado2;
  }
  void SetUp() override {
    fijarLlaveParaPruebas([] { return std::string(32, 'k'); });
  }
  void TearDown() override { fijarLlaveParaPruebas(nullptr); }
  AjustesActualizacion ajustes(bool internet = false) const {
    AjustesActualizacion a;
    a.url = srv->url();
    a.caPem = srv->ca();
    a.sondeo = {cerrado->dir(), (internet ? abierto : cerrado2)->dir()};
    a.plazo = 1500ms;
    a.plazoSondeo = 500ms;
    a.tope = 1u << 20;
    return a;
  }
  static std::string catalogo(const std::string& version) {
    return nlohmann::json{{"linux_amd64",
                           {{"version", version},
                            {"fecha", 1798000000},
                            {"url", "https://127.0.0.1/i"},
                            {"sha256", "ab"},
                            {"firma", "f"}}},
                          {"windows_amd64", {{"version", "9.0"}}}}
        .dump();
  }
  static ServidorHttps* srv;
  static Puerto *abierto, *cerrado, *cerrado2;
};
ServidorHttps* Refresco::srv = nullptr;
Puerto* Refresco::abierto = nullptr;
Puerto* Refresco::cerrado = nullptr;
Puerto* Refresco::cerrado2 = nullptr;

TEST_F(Refresco, ASuccessfulCheckKeepsTheReleasesAndAFailedOneWithdrawsThem) {
  UpdState st;
  srv->responder({{"/version.json", {{"status", 200}, {"cuerpo", catalogo("1.25")}}}});
  const auto antes = platform::now();
  refrescarActualizaciones(st, ajustes());
  FotoActualizacion f = st.snapshot();
  EXPECT_EQ(f.error, "");
  ASSERT_TRUE(f.releases);
  EXPECT_EQ(f.releases->at("linux_amd64").version, "1.25");
  EXPECT_EQ(f.releases->at("linux_amd64").fecha, 1798000000);
  EXPECT_GE(f.checado, antes);

  srv->responder({{"/version.json", {{"status", 404}, {"cuerpo", "no"}}}});
  refrescarActualizaciones(st, ajustes(true));
  f = st.snapshot();
  EXPECT_FALSE(f.releases) << "a failed refresh withdraws the earlier releases";
  EXPECT_EQ(f.error,
            "Internet anda, pero la página de actualizaciones no respondió bien (código 404). "
            "Probá más tarde; si sigue igual, avisanos.");
}

TEST_F(Refresco, EachFailureGetsItsSentence) {
  struct Caso {
    const char* que;
    nlohmann::json respuesta;
    bool internet;
    std::string error;
  } casos[] = {
      {"2 MiB of valid JSON", {{"status", 200}, {"tam", 2 << 20}}, true, kIlegible},
      {"not JSON", {{"status", 200}, {"cuerpo", "<html>"}}, true, kIlegible},
      {"a redirect is not followed",
       {{"status", 302}, {"location", "/otra.json"}},
       true,
       "Internet anda, pero la página de actualizaciones no respondió bien (código 302). Probá "
       "más tarde; si sigue igual, avisanos."},
      {"a head past the deadline, internet up",
       {{"status", 200}, {"cuerpo", "{}"}, {"demora", 5}},
       true,
       kInternetAnda},
      {"a head past the deadline, no internet",
       {{"status", 200}, {"cuerpo", "{}"}, {"demora", 5}},
       false,
       kSinInternet},
      {"a body past the deadline",
       {{"status", 200}, {"cuerpo", "{}"}, {"demoraCuerpo", 5}},
       true,
       kInternetAnda},
  };
  for (const auto& c : casos) {
    srv->olvidar();
    srv->responder({{"/version.json", c.respuesta}, {"/otra.json", {{"cuerpo", "{}"}}}});
    UpdState st;
    st.poner({Releases{{"linux_amd64", {}}}, "", {}});
    const auto t0 = std::chrono::steady_clock::now();
    refrescarActualizaciones(st, ajustes(c.internet));
    const auto tardo = std::chrono::steady_clock::now() - t0;
    FotoActualizacion f = st.snapshot();
    EXPECT_EQ(f.error, c.error) << c.que;
    EXPECT_FALSE(f.releases) << c.que;
    EXPECT_NE(f.checado, platform::TimePoint{}) << c.que;
    EXPECT_LT(tardo, 4000ms) << c.que << ": the deadline is one for the whole request";
    EXPECT_EQ(srv->pedidos().find("/otra.json"), std::string::npos) << c.que;
  }
}

TEST_F(Refresco, ACertificateOutsideTheTrustedStoreIsARequestFailure) {
  srv->responder({{"/version.json", {{"status", 200}, {"cuerpo", catalogo("1.25")}}}});
  UpdState st;
  AjustesActualizacion a = ajustes(true);
  a.caPem.clear();  // the system's store does not know the tests' CA
  refrescarActualizaciones(st, a);
  EXPECT_EQ(st.snapshot().error, kInternetAnda);
  EXPECT_FALSE(st.snapshot().releases);
}

TEST_F(Refresco, WithAnySettingEmptyNothingIsAsked) {
  srv->olvidar();
  for (int i = 0; i < 3; ++i) {
    AjustesActualizacion a = ajustes(true);
    if (i == 0) a.url.clear();
    if (i == 1) a.sondeo.pop_back();
    if (i == 2) fijarLlaveParaPruebas([] { return std::string(); });
    EXPECT_FALSE(actualizacionesActivas(a)) << i;
    UpdState st;
    refrescarActualizaciones(st, a);
    EXPECT_EQ(st.snapshot().checado, platform::TimePoint{}) << i;
  }
  EXPECT_EQ(srv->pedidos(), "");
}

TEST_F(Refresco, TheProbeTriesBothTargets) {
  AjustesActualizacion a = ajustes();
  EXPECT_FALSE(hayInternet(a));
  a.sondeo = {cerrado->dir(), abierto->dir()};
  EXPECT_TRUE(hayInternet(a));
  a.sondeo = {abierto->dir(), cerrado->dir()};
  EXPECT_TRUE(hayInternet(a));
  EXPECT_EQ(leerSondeo(" a:443, b:443 "), std::vector<std::string>({"a:443", "b:443"}));
}

}  // namespace
}  // namespace tarvelo
