// Restoring a backup through the router: the guards, the copy's checks, the
// backup before it, the save and its failure, the sessions, and a copy whose
// closes name files outside the data folder.
#include "setup/restaurar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/archivo.h"
#include "store/candado.h"
#include "store/store.h"
#include "store/users.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba {
namespace {

namespace fs = std::filesystem;

// Compared whole with the handler's answer, so both texts have to change together.
constexpr const char* kPide = "Para restaurar tenés que escribir RESTAURAR en el casillero.";
constexpr const char* kInvalida = "Ese archivo no es una copia de seguridad válida.";

// The shop starts with the product "Yerba actual" and the copy brings "Miel de la copia", so the
// name of the first product tells which document is in memory.
struct Restaurar : ::testing::Test {
  MarcoEnCarpeta m{"tarvelo-restaurar-"};
  std::string ana, vero;

  // The save at the end gives the tests a datos.json to compare with later. Its guard ends with
  // SetUp, before any request is served.
  void SetUp() override {
    fs::create_directory(m.dir / "backups");
    registrarRutasRestaurar(*m.a, *m.r);
    m.usuario("ana", "admin");
    m.usuario("vero", "vendedor");
    m.s.D.rowsMut("productos") = {Row{{"id", "1"}, {"_rev", "1"}, {"nombre", "Yerba actual"}}};
    m.s.D.Seq = 1;
    ana = m.sesion("ana");
    vero = m.sesion("vero");
    EscrituraGuard g(m.s.mu);
    ASSERT_TRUE(save(m.s).ok());
  }

  // The copy: another shop with two users and one product, at an older version.
  static std::string copia(int version = 3) {
    // Ids follow the position in the list, 1 for luis and 2 for marta, and Seq is 5 to match the
    // highest product id. The default version 3 is older than the current one, so a restore also
    // has to bring the document up to date.
    Data d;
    d.Version = version;
    for (const char* n : {"luis", "marta"}) {
      User u = newUser(n, n, rol::admin, "clave123");
      u.ID = static_cast<int64_t>(d.Users.size()) + 1;
      d.Users.push_back(u);
    }
    d.rowsMut("productos") = {Row{{"id", "5"}, {"_rev", "1"}, {"nombre", "Miel de la copia"}}};
    d.Seq = 5;
    return *encodeData(d);
  }

  // Sends the upload through the router without building a multipart body: the reader set below
  // hands over the fields and files directly. With estado a test can pretend that the body was cut
  // or too long, and cab adds headers such as Content-Length.
  std::unique_ptr<Respuesta> subir(const std::string& tok, const std::string& confirmo,
                                   std::vector<Archivo> archivos, EstadoCuerpo estado = {},
                                   std::vector<std::pair<std::string, std::string>> cab = {}) {
    Pedido p = Pedido::desde("POST", "/restaurar");
    p.cabeceras = {{"Host", "127.0.0.1:8080"},
                   {"Cookie", "zqx=" + tok},
                   {"Content-Type", "multipart/form-data; boundary=x"}};
    for (auto& c : cab) p.cabeceras.push_back(c);
    p.remoto = "127.0.0.1:5000";
    // Runs only when the body is asked for, so lecturas shows whether a request was refused before
    // that. A cut or oversized body yields its state and no fields.
    p.fijarLector([=, this](Campos& f, std::vector<Archivo>& a, EstadoCuerpo& e) {
      ++lecturas;
      e = estado;
      if (estado.cortado || estado.excedido) return;
      f.add("confirmo", confirmo);
      a = archivos;
    });
    auto w = std::make_unique<Respuesta>();
    m.r->servir(*w, p);
    return w;
  }
  std::unique_ptr<Respuesta> restaurar(const std::string& bytes,
                                       const std::string& confirmo = "RESTAURAR") {
    return subir(admin, confirmo, {{"copia", "copia.json", "application/json", bytes}});
  }
  // A reference, not a copy: when a test gives ana a new token, the next restaurar call sends that
  // one.
  std::string& admin = ana;

  size_t backups(std::string_view prefijo) {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(m.dir / "backups"))
      if (e.path().filename().string().rfind(prefijo, 0) == 0) ++n;
    return n;
  }
  // Returns a copy of the name, made under the read guard, and an empty text when there are no
  // products.
  std::string producto() {
    LecturaGuard g(m.s.mu);
    return m.s.D.rows("productos").empty() ? "" : m.s.D.rows("productos")[0].get("nombre");
  }

  // The session map has its own mutex, smu, apart from the store's lock. A caller must not hold it
  // already.
  bool viva(const std::string& tok) {
    std::lock_guard g(m.a->smu);
    return m.a->sess.count(tok) > 0;
  }

  int lecturas = 0;
};

TEST_F(Restaurar, RefusalsChangeNothing) {
  const std::string datos = contenido(m.dir / "datos.json");
  struct Caso {
    std::string nombre, confirmo, bytes, err;
    std::vector<Archivo> archivos;
  };
  // The first case has a good file and a wrong word, so only the word can refuse it. Cut JSON and
  // a seq written as the text "7" both count as invalid, while a readable document with an empty
  // user list gets its own message.
  const Caso casos[] = {
      {"word", "RESTAURA", copia(), kPide, {{"copia", "c.json", "", copia()}}},
      {"no file", "restaurar", "", "Elegí el archivo de la copia (termina en .json).", {}},
      {"empty part",
       "restaurar",
       "",
       "Elegí el archivo de la copia (termina en .json).",
       {{"copia", "", "application/octet-stream", ""}}},
      {"not json", "restaurar", "", kInvalida, {{"copia", "c.json", "", "hola"}}},
      {"cut json", "restaurar", "", kInvalida, {{"copia", "c.json", "", copia().substr(0, 200)}}},
      {"text for a number",
       "restaurar",
       "",
       kInvalida,
       {{"copia", "c.json", "", R"({"users":[{"id":1,"usuario":"x"}],"seq":"7"})"}}},
      {"no users",
       "restaurar",
       "",
       "Esa copia no tiene usuarios: no parece una copia de este sistema.",
       {{"copia", "c.json", "", R"({"users":[],"tables":{}})"}}},
  };
  for (const Caso& c : casos) {
    auto w = subir(ana, c.confirmo, c.archivos);
    EXPECT_EQ(w->get("Location").rfind("/config?", 0), 0u) << c.nombre;
    EXPECT_EQ(err(*w), c.err) << c.nombre;
    EXPECT_EQ(producto(), "Yerba actual") << c.nombre;
  }
  // Compares the file's contents with those read before the first case, so even a save of the same
  // data in another form would show.
  EXPECT_EQ(contenido(m.dir / "datos.json"), datos);
  // The checks come before the backup, so a refused copy leaves no file behind.
  EXPECT_EQ(backups("pre-restauracion"), 0u);
  EXPECT_TRUE(viva(vero)) << "sessions stay";

  // The page key lets only administrators in; the handler checks again by itself.
  EXPECT_EQ(err(*subir(vero, "RESTAURAR", {{"copia", "c.json", "", copia()}})),
            "No tenés permiso para entrar ahí.");
  Pedido p = Pedido::desde("POST", "/restaurar");
  p.fijarLector([&](Campos& f, std::vector<Archivo>& a, EstadoCuerpo&) {
    f.add("confirmo", "RESTAURAR");
    a = {{"copia", "c.json", "", copia()}};
  });
  Respuesta w;
  // Called without the router, with vero as the user, so the refusal comes from the handler
  // itself.
  restaurarPost(*m.a, w, p, m.s.D.Users[1]);
  EXPECT_EQ(err(w), "Solo un administrador puede restaurar una copia.");
  EXPECT_EQ(producto(), "Yerba actual");
}

TEST_F(Restaurar, TheWordIsTakenInAnyCaseWithBlanksAround) {
  for (const char* palabra : {"restaurar", " Restaurar ", "RESTAURAR\t"}) {
    auto w = restaurar(copia(), palabra);
    EXPECT_EQ(ok(*w), "Copia restaurada (2 usuarios). Volvé a ingresar con los datos de esa copia.")
        << palabra;
    EXPECT_EQ(producto(), "Miel de la copia") << palabra;
    // The copy has replaced the users as well, so ana no longer exists and the next round needs a
    // session of luis.
    ana = m.sesion("luis");  // every session ended: sign in as the copy's administrator
  }
}

TEST_F(Restaurar, ACopyReplacesEverythingAndEndsEverySession) {
  auto w = restaurar(copia(3));
  ASSERT_EQ(w->status(), 303);
  EXPECT_EQ(w->get("Location").rfind("/login?ok=", 0), 0u) << w->get("Location");
  EXPECT_EQ(ok(*w), "Copia restaurada (2 usuarios). Volvé a ingresar con los datos de esa copia.");
  const std::string cookie = w->get("Set-Cookie");
  // An empty value with Max-Age=0 makes the browser drop its session cookie.
  EXPECT_EQ(cookie.rfind("zqx=;", 0), 0u) << cookie;
  EXPECT_NE(cookie.find("Path=/"), std::string::npos);
  EXPECT_NE(cookie.find("Max-Age=0"), std::string::npos);
  {
    // The block releases smu before viva locks it again below.
    std::lock_guard g(m.a->smu);
    EXPECT_TRUE(m.a->sess.empty());
    EXPECT_TRUE(m.a->pending.empty());
  }
  EXPECT_FALSE(viva(vero));
  EXPECT_EQ(producto(), "Miel de la copia");
  EXPECT_EQ(backups("pre-restauracion"), 1u);

  // The file holds the copy, brought to the current version, and reads back as memory holds it.
  auto abierto = openStoreAt(m.dir.string());
  ASSERT_TRUE(abierto.ok()) << abierto.error();
  // The copy came in as version 3, so this shows that the conversion was saved and not just done
  // in memory.
  EXPECT_EQ((*abierto)->D.Version, Data::kVersion);
  EXPECT_EQ((*abierto)->D.Tables, m.s.D.Tables);
  EXPECT_EQ((*abierto)->D.Users.size(), 2u);
  EXPECT_EQ((*abierto)->D.Users[0].Usuario, "luis");
}

TEST_F(Restaurar, AFailedSaveKeepsTheDocumentAndTheSessions) {
  // A folder under the temporary file's name makes the save fail after the copy has passed its
  // checks.
  fs::create_directory(m.dir / "datos.json.tmp");
  auto w = restaurar(copia());
  EXPECT_EQ(err(*w).rfind("No se pudo guardar: ", 0), 0u) << err(*w);
  EXPECT_EQ(producto(), "Yerba actual");
  EXPECT_EQ(m.s.D.Users.size(), 2u);
  // The users are put back along with the tables. Sessions and cookie stay too, as they are ended
  // only once the save has worked.
  EXPECT_EQ(m.s.D.Users[0].Usuario, "ana");
  EXPECT_TRUE(viva(vero));
  EXPECT_EQ(w->get("Set-Cookie"), "");
}

TEST_F(Restaurar, WithoutTheBackupBeforeItNothingIsReplaced) {
  fs::remove_all(m.dir / "backups");
  // With a plain file under this name the earlier backup cannot be written, and the restore has to
  // stop before it replaces anything.
  std::ofstream(m.dir / "backups") << "a file where the folder belongs";
  auto w = restaurar(copia());
  EXPECT_EQ(err(*w).rfind("No se restauró nada: no se pudo guardar antes una copia", 0), 0u)
      << err(*w);
  EXPECT_EQ(producto(), "Yerba actual");
  EXPECT_TRUE(viva(vero));
}

TEST_F(Restaurar, ABodyOverTheLimitOrCutIsNeverRestored) {
  // The file itself is small; the declared length, one byte over the limit, is enough for a
  // refusal.
  auto declarado = subir(ana, "RESTAURAR", {{"copia", "c.json", "", copia()}}, {},
                         {{"Content-Length", std::to_string(kLimiteRestaurar + 1)}});
  EXPECT_EQ(err(*declarado), "El archivo es demasiado grande.");
  EXPECT_EQ(lecturas, 0) << "refused before the body is read";
  auto cortado = subir(ana, "RESTAURAR", {}, {.cortado = true});
  EXPECT_EQ(err(*cortado), "El archivo es demasiado grande.");
  // No length is declared here, so the size shows only once the body is read. Trailing blanks are
  // valid JSON, which leaves the size as the reason for the refusal.
  auto grande = restaurar(copia() + std::string(kLimiteRestaurar, ' '));
  EXPECT_EQ(err(*grande), "El archivo es demasiado grande.");
  EXPECT_EQ(producto(), "Yerba actual");
  // 64 x 1024 x 1024 bytes.
  EXPECT_EQ(kLimiteRestaurar, 67'108'864u);
}

TEST_F(Restaurar, ACloseOfTheCopyNamingAFileOutsideTheFolderReadsNothing) {
  // A valid archive sits beside the data folder, where "../" would reach it.
  ArchivoCierre fuera;
  fuera.cierre.Anio = 2023;
  // Starts with the data folder's own name, so the file beside it does not clash with that of
  // another run.
  fuera.cierre.Archivo = "../" + m.dir.filename().string() + "-fuera.json";
  std::ofstream(m.dir.parent_path() / (m.dir.filename().string() + "-fuera.json"))
      << codificarArchivo(fuera);
  // The copy is decoded, given the close and encoded again, so the name arrives inside a document
  // that is valid otherwise.
  Result<Data> d = decodeData(copia());
  ASSERT_TRUE(d.ok());
  d->Cierres = {fuera.cierre};
  auto w = restaurar(*encodeData(*d));
  ASSERT_EQ(ok(*w).rfind("Copia restaurada", 0), 0u) << err(*w);
  LecturaGuard g(m.s.mu);
  // The restore keeps the close as it came; the refusal happens when archivo is asked for its
  // file. The file does exist, so the "no se encontró" answer shows that the path was not
  // followed.
  ASSERT_EQ(m.s.D.Cierres.size(), 1u);
  auto a = archivo(m.s, m.s.D.Cierres[0]);
  EXPECT_FALSE(a.ok());
  EXPECT_NE(a.error().find("no se encontró el archivo"), std::string::npos) << a.error();
  // It lies outside m.dir, so the test removes it by hand.
  fs::remove(m.dir.parent_path() / (m.dir.filename().string() + "-fuera.json"));
}

}  // namespace
}  // namespace tarvelo::prueba
