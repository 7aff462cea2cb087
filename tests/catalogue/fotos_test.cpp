// The photo store: the stored pair of files, ids by content, refusals that
// leave nothing behind, concurrent stores, reads, addresses and the clean-up.
#include "store/fotos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "catalogue/imagen.h"
#include "platform/base64.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tests/carpeta_temporal.h"
#include "tests/catalogue/imagenes_prueba.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using prueba::px;

class Fotos : public ::testing::Test {
 protected:
  void SetUp() override {
    s.dir = carpeta.str();
    s.path = s.dir + "/datos.json";
  }
  prueba::CarpetaTemporal carpeta{"tarvelo-fotos-"};

  // The names in the photo folder (none when it does not exist).
  std::set<std::string> archivos() const {
    std::set<std::string> n;
    std::error_code ec;
    // With an error_code, a folder that cannot be opened gives the end iterator instead of
    // throwing, so a store that was refused before the folder existed still reads as empty.
    for (const auto& e : fs::directory_iterator(fotosDir(s), ec)) n.insert(e.path().filename());
    return n;
  }
  std::string leer(const std::string& path) const {
    std::string out;
    // EXPECT is used because ASSERT cannot return from a function that gives a value. After a
    // failed read the caller goes on with whatever out holds.
    EXPECT_TRUE(platform::leerArchivo(path, out).ok()) << path;
    return out;
  }
  // A photo's files with any content, last stored hace seconds ago.
  void ponerFoto(const std::string& id, int hace) {
    fs::create_directories(fotosDir(s));
    for (bool m : {false, true}) {
      const std::string p = fotoArchivo(s, id, m);
      // The temporary stream closes at the end of this statement, so no late write can move the
      // file time set below.
      std::ofstream(p) << "jpeg";
      // The age is counted from platform::now(), the clock a test can replace, and both files of
      // the pair get the same time.
      const auto t = platform::now() - std::chrono::seconds(hace);
      const auto secs = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch());
      struct timespec ts[2] = {{secs.count(), 0}, {secs.count(), 0}};
      // A failure here leaves only this helper; the calling test goes on.
      ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), ts, 0), 0);
    }
  }
  // True only with both files there, so a false answer does not prove that both are gone.
  bool hayFoto(const std::string& id) const {
    return fs::exists(fotoArchivo(s, id, false)) && fs::exists(fotoArchivo(s, id, true));
  }

  // Declared after carpeta, so the store is destroyed before the folder object it points into.
  Store s;
};

// Works out the expected id apart from the store's code: the first 10 bytes of the SHA-256 as 20
// lower-case hex digits. Each snprintf writes two digits and a terminator, which the next one
// overwrites; the last terminator is the 21st char.
std::string sha256Hex10(const std::string& b) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  EVP_Digest(b.data(), b.size(), md, &n, EVP_sha256(), nullptr);
  char out[21];
  for (int i = 0; i < 10; ++i) snprintf(out + 2 * i, 3, "%02x", md[i]);
  return out;
}

// Well-formed ids, 20 hex digits each. Tests put any text under these names, so here the id is not
// the hash of the content.
const std::string kId1 = "0123456789abcdef0123";
const std::string kId2 = "aaaaaaaaaaaaaaaaaaa1";

TEST_F(Fotos, PhonePhotoIsShrunkTurnedAndThumbnailed) {
  // 4000 x 3000 landscape whose top-left quarter is red, the rest blue, marked
  // "turn a quarter clockwise": upright it is 600 x 800 with red top-right.
  Imagen src = prueba::lisa(4000, 3000, 0, 0, 255);
  for (int y = 0; y < 1500; ++y) {
    for (int x = 0; x < 2000; ++x) {
      uint8_t* p = src.px.data() + (size_t(y) * 4000 + x) * 4;
      // Red goes up and blue down; green is already 0 and alpha keeps the value lisa gave it.
      p[0] = 255, p[2] = 0;
    }
  }
  auto r = guardarFotoNueva(s, prueba::conOrientacion(prueba::jpeg(src), 6));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_TRUE(r->nueva);
  EXPECT_TRUE(fotoIdValido(r->id));
  EXPECT_EQ(archivos(), (std::set<std::string>{r->id + ".jpg", r->id + "-m.jpg"}));

  const std::string grande = leer(fotoArchivo(s, r->id, false));
  EXPECT_EQ(r->id, sha256Hex10(grande)) << "named by the large file's own bytes";
  auto g = leerImagen(grande);
  ASSERT_TRUE(g.ok()) << g.error();
  // 4000 x 3000 shrinks by 5 to 800 x 600, and the quarter turn swaps the sides. The thumbnail
  // below is 600 x 800 times 0.3, that is 180 x 240.
  EXPECT_EQ(g->w, 600);
  EXPECT_EQ(g->h, 800);
  // Samples lie 10 pixels inside the corners and are compared with wide limits, because JPEG does
  // not give back exact colours.
  EXPECT_GT(px(*g, 590, 10)[0], 200);
  EXPECT_LT(px(*g, 590, 10)[2], 60);
  EXPECT_GT(px(*g, 10, 790)[2], 200);
  EXPECT_GT(px(*g, 10, 10)[2], 200) << "top-left was bottom-left: blue";
  EXPECT_EQ(orientacionExif(grande), 1) << "stored upright, no mark carried over";

  auto m = leerImagen(leer(fotoArchivo(s, r->id, true)));
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(m->w, 180);
  EXPECT_EQ(m->h, 240);
  EXPECT_GT(px(*m, 175, 5)[0], 200);

  struct stat st {};
  ASSERT_EQ(stat(fotoArchivo(s, r->id, false).c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: the owner writes, everyone else
  // reads.
  EXPECT_EQ(st.st_mode & 0777, 0644);
  ASSERT_EQ(stat(fotosDir(s).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755);
}

TEST_F(Fotos, TransparentPngGetsWhiteInBothFiles) {
  // The clear pixels are black with alpha 0. JPEG has no alpha, so dropping the channel without
  // blending would turn the background black, which the white corner check would catch.
  Imagen src = prueba::lisa(300, 200, 0, 0, 0, 0);
  for (int y = 80; y < 120; ++y) {
    for (int x = 130; x < 170; ++x) {
      uint8_t* p = src.px.data() + (size_t(y) * 300 + x) * 4;
      p[1] = 255, p[3] = 255;  // an opaque green square in the middle
    }
  }
  auto r = guardarFotoNueva(s, prueba::png(src));
  ASSERT_TRUE(r.ok()) << r.error();
  for (bool mini : {false, true}) {
    auto img = leerImagen(leer(fotoArchivo(s, r->id, mini)));
    ASSERT_TRUE(img.ok());
    EXPECT_EQ(img->w, mini ? 240 : 300);
    for (int c = 0; c < 3; ++c) EXPECT_GT(px(*img, 2, 2)[c], 250) << "corner is white";
    // The 40-pixel square is centred, and in the thumbnail, scaled by 0.8, it still spans x 104 to
    // 136 around the middle at 120. Low red tells green from the white background.
    EXPECT_LT(px(*img, img->w / 2, img->h / 2)[0], 30) << "centre stays green";
  }
}

TEST_F(Fotos, SamePictureTwiceWritesNothingTheSecondTime) {
  const std::string jpg = prueba::jpeg(prueba::degrade(50, 40));
  auto a = guardarFotoNueva(s, jpg);
  ASSERT_TRUE(a.ok()) << a.error();
  EXPECT_TRUE(a->nueva);
  struct stat antes {};
  ASSERT_EQ(stat(fotoArchivo(s, a->id, false).c_str(), &antes), 0);
  const std::string bytes = leer(fotoArchivo(s, a->id, false));

  auto b = guardarFotoNueva(s, jpg);
  ASSERT_TRUE(b.ok()) << b.error();
  EXPECT_EQ(b->id, a->id);
  EXPECT_FALSE(b->nueva);
  struct stat despues {};
  ASSERT_EQ(stat(fotoArchivo(s, a->id, false).c_str(), &despues), 0);
  // Replacing the file by a rename would give a new inode even with equal bytes, so the inode is
  // compared as well as the content. The file time is left out, since a repeated store renews the
  // photo's age.
  EXPECT_EQ(antes.st_ino, despues.st_ino) << "the file is never rewritten";
  EXPECT_EQ(leer(fotoArchivo(s, a->id, false)), bytes);
  EXPECT_EQ(archivos().size(), 2u);

  // With only the thumbnail gone, this call writes it: new again.
  fs::remove(fotoArchivo(s, a->id, true));
  auto c = guardarFotoNueva(s, jpg);
  ASSERT_TRUE(c.ok());
  EXPECT_TRUE(c->nueva);
  EXPECT_TRUE(hayFoto(a->id));
}

TEST_F(Fotos, RefusalsLeaveNothingBehind) {
  const std::string jpg = prueba::jpeg(prueba::degrade(64, 64));
  std::string justo = jpg;
  justo.resize(kFotoMaxima, '\0');  // bytes after the end of the picture are ignored
  const struct {
    const char* nombre;
    std::string bytes;
    const char* error;
  } casos[] = {
      {"over 15 MiB", justo + '\0', kFotoPesada},
      {"not a picture", "hola", kImagenIlegible},
      {"cut JPEG", jpg.substr(0, jpg.size() / 2), kImagenIlegible},
      {"too small", prueba::png(prueba::lisa(7, 100, 1, 1, 1)), kImagenChica},
  };
  for (const auto& c : casos) {
    auto r = guardarFotoNueva(s, c.bytes);
    ASSERT_FALSE(r.ok()) << c.nombre;
    EXPECT_EQ(r.error(), c.error) << c.nombre;
    EXPECT_TRUE(archivos().empty()) << c.nombre;
  }
  // Kept after the loop because it does store files, and the cases above need an empty folder.
  auto ok = guardarFotoNueva(s, justo);
  ASSERT_TRUE(ok.ok()) << "exactly 15 MiB passes: " << ok.error();
}

TEST_F(Fotos, FailedWriteLeavesNoFileAndNoTemporary) {
  const std::string jpg = prueba::jpeg(prueba::degrade(64, 48));
  const struct {
    const char* nombre;
    platform::PasoArchivo paso;
    bool enMiniatura;
  } casos[] = {
      {"large file cannot be written", platform::PasoArchivo::escribir, false},
      {"thumbnail cannot be written", platform::PasoArchivo::escribir, true},
      {"thumbnail cannot be flushed", platform::PasoArchivo::sincronizar, true},
      {"large file rename fails", platform::PasoArchivo::renombrar, false},
  };
  for (const auto& c : casos) {
    {
      // The hook returns the errno to fail with, or 0 to let the step go on. The thumbnail is
      // recognised by "-m.jpg" anywhere in the path, not just at the end, because a temporary
      // carries a suffix after the final name.
      platform::ScopedFallaArchivos falla([&](platform::PasoArchivo p, const std::string& path) {
        const bool mini = path.find("-m.jpg") != std::string::npos;
        return p == c.paso && mini == c.enMiniatura ? ENOSPC : 0;
      });
      auto r = guardarFotoNueva(s, jpg);
      ASSERT_FALSE(r.ok()) << c.nombre;
      EXPECT_NE(r.error().find("el disco está lleno"), std::string::npos) << r.error();
      // Only one file of the pair fails in each case, so the other, written or not, must not stay
      // behind either.
      EXPECT_TRUE(archivos().empty()) << c.nombre << ": " << ::testing::PrintToString(archivos());
    }
    // The hook ended with the block above, so this store meets no planned failure.
    auto r = guardarFotoNueva(s, jpg);  // and the next try stores it whole
    ASSERT_TRUE(r.ok()) << c.nombre;
    EXPECT_TRUE(r->nueva);
    EXPECT_EQ(archivos().size(), 2u);
    // Empties the folder for the next case; with the photo still there, the next store would have
    // nothing to write and its planned failure would not occur.
    borrarFoto(s, r->id);
  }
}

TEST_F(Fotos, ConcurrentStoresOfTheSamePictureAllSucceed) {
  const std::string jpg = prueba::jpeg(prueba::degrade(120, 90));
  auto esperado = procesarFoto(jpg);
  ASSERT_TRUE(esperado.ok());
  constexpr int kHilos = 8;
  // Each slot starts as a failure, so one that was not filled shows up below. Each thread writes
  // only its own element and the vector is not resized, so no lock is needed.
  std::vector<Result<FotoGuardada>> res(kHilos, Result<FotoGuardada>::Fail("sin correr"));
  std::vector<std::thread> hilos;
  for (int i = 0; i < kHilos; ++i) {
    hilos.emplace_back([&, i] { res[i] = guardarFotoNueva(s, jpg); });
  }
  // All threads are joined before the first ASSERT that could return, since destroying a joinable
  // thread ends the program.
  for (auto& h : hilos) h.join();
  int nuevas = 0;
  for (const auto& r : res) {
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->id, esperado->id);
    nuevas += r->nueva;
  }
  // A call is new when it placed at least one of the two files. One thread may place the large
  // file and another the thumbnail, so two calls can both say so.
  EXPECT_GE(nuevas, 1);
  EXPECT_LE(nuevas, 2) << "each file is placed by one call only";
  EXPECT_EQ(archivos(), (std::set<std::string>{esperado->id + ".jpg", esperado->id + "-m.jpg"}));
  EXPECT_EQ(leer(fotoArchivo(s, esperado->id, false)), esperado->grande);
  EXPECT_EQ(leer(fotoArchivo(s, esperado->id, true)), esperado->miniatura);
}

TEST_F(Fotos, ReadsAndAddresses) {
  fs::create_directories(fotosDir(s));
  std::ofstream(fotoArchivo(s, kId1, false)) << "grande";
  std::ofstream(fotoArchivo(s, kId1, true)) << "mini";
  EXPECT_EQ(fotoBytes(s, kId1, false), "grande");
  EXPECT_EQ(fotoBytes(s, kId1, true), "mini");
  std::string mayus = kId1;
  for (char& c : mayus) c = char(toupper(c));
  EXPECT_EQ(fotoBytes(s, mayus, true), "mini") << "either case names the same photo";
  EXPECT_TRUE(fotoExiste(s, mayus));
  EXPECT_FALSE(fotoExiste(s, kId2));
  // In turn: one digit short, one too many, a letter beyond f, a path, and nothing. A malformed id
  // gives no bytes and an empty address instead of an error.
  for (std::string malo :
       std::vector<std::string>{kId1.substr(0, 19), kId1 + "0", "0123456789abcdef012g",
                                std::string("../../datos.jso"), std::string("")}) {
    EXPECT_FALSE(fotoIdValido(malo)) << malo;
    EXPECT_EQ(fotoBytes(s, malo, false), std::nullopt) << malo;
    EXPECT_EQ(fotoURL(malo, true), "") << malo;
  }
  EXPECT_EQ(fotoBytes(s, kId2, false), std::nullopt) << "valid id, no file";

  EXPECT_EQ(fotoURL(kId1, false), "/foto/" + kId1);
  EXPECT_EQ(fotoURL(kId1, true), "/foto/" + kId1 + "?m=1");
  // The data URI carries the thumbnail, not the large file.
  EXPECT_EQ(fotoDataURI(s, kId1), "data:image/jpeg;base64," + platform::base64Encode("mini"));
  EXPECT_EQ(fotoDataURI(s, kId2), "");

  const Row prod{{"nombre", "Remera"}, {"_foto", kId2}};
  const Row sinFoto{{"nombre", "Pantalón"}};
  // The variant's own id wins if well formed, then the product's, then empty text. Only the form
  // counts: kId2 is returned although it has no file in this test.
  EXPECT_EQ(fotoDeVariante(Row{{"_foto", kId1}}, &prod), kId1);
  EXPECT_EQ(fotoDeVariante(Row{}, &prod), kId2) << "its product's photo";
  EXPECT_EQ(fotoDeVariante(Row{{"_foto", "roto"}}, &prod), kId2) << "invalid own id";
  EXPECT_EQ(fotoDeVariante(Row{}, &sinFoto), "");
  EXPECT_EQ(fotoDeVariante(Row{}, nullptr), "");
}

TEST_F(Fotos, BorrarFotoRemovesBothFilesOnly) {
  ponerFoto(kId1, 0);
  ponerFoto(kId2, 0);
  borrarFoto(s, kId1);
  EXPECT_EQ(archivos(), (std::set<std::string>{kId2 + ".jpg", kId2 + "-m.jpg"}));
  borrarFoto(s, kId1);  // already gone: nothing happens
  // This path is 9 + 11 = 20 characters, the length of an id, so a check on length alone would let
  // it through.
  borrarFoto(s, "../fotos/" + kId2.substr(0, 11));
  borrarFoto(s, "");
  EXPECT_TRUE(hayFoto(kId2));
}

// A photo goes only if it is a candidate, has outlived the grace period, is not in the pending
// list and is not named by a product or variant. Each spared id here fails just one of these, so a
// test dropped from borrarFotosSinUso shows up as its own missing photo.
TEST_F(Fotos, CleanUpSparesEveryPhotoSomeoneHolds) {
  const std::string enProducto = "1000000000000000000a", enVariante = "2000000000000000000b",
                    pendiente = "3000000000000000000c", reciente = "4000000000000000000d",
                    suelta = "5000000000000000000e", noCandidata = "6000000000000000000f";
  const int viejo = kGraciaFotoSegundos + 60;
  for (const auto& id : {enProducto, enVariante, pendiente, suelta, noCandidata})
    ponerFoto(id, viejo);
  ponerFoto(reciente, kGraciaFotoSegundos - 60);  // the same picture stored again meanwhile
  std::string enVarianteMayus = enVariante;
  // The stored id has a capital B while the file and the candidate have a small one, so the search
  // for uses must ignore case.
  enVarianteMayus[19] = 'B';
  s.D.rowsMut("productos").push_back(Row{{"nombre", "Remera"}, {"_foto", enProducto}});
  s.D.rowsMut("variantes").push_back(Row{{"producto", "Remera"}, {"_foto", enVarianteMayus}});
  s.D.rowsMut("ventas").push_back(
      Row{{"producto", "Remera"}, {"_foto", suelta}});  // not a photo key

  std::vector<std::string> borradas;
  {
    // The guard on s.mu is taken by the caller and held for the whole call, during which the rows
    // of s.D must not change.
    LecturaGuard g(s.mu);
    // noCandidata is left out on purpose: old and unused, it still stays. "roto" is not an id and
    // must not appear among the deleted ones.
    borradas = borrarFotosSinUso(s, {enProducto, enVariante, pendiente, reciente, suelta, "roto"},
                                 {pendiente});
  }
  EXPECT_EQ(borradas, std::vector<std::string>{suelta});
  for (const auto& id : {enProducto, enVariante, pendiente, reciente, noCandidata}) {
    EXPECT_TRUE(hayFoto(id)) << id;
  }
  // Each file is checked alone, since hayFoto would already be false with one of them left.
  EXPECT_FALSE(fs::exists(fotoArchivo(s, suelta, false)));
  EXPECT_FALSE(fs::exists(fotoArchivo(s, suelta, true)));
}

TEST_F(Fotos, StoringAgainRestartsTheGracePeriod) {
  const std::string jpg = prueba::jpeg(prueba::degrade(40, 40));
  const auto t0 = platform::now();
  std::string id;
  {
    // The first store must be older than kGraciaFotoSegundos by t0, or the photo would be spared
    // even without the second store renewing it.
    platform::ScopedClock reloj(t0 - std::chrono::hours(3));
    auto r = guardarFotoNueva(s, jpg);
    ASSERT_TRUE(r.ok());
    id = r->id;
  }
  {
    platform::ScopedClock reloj(t0);
    auto r = guardarFotoNueva(s, jpg);  // another form takes the same picture now
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r->nueva);
    LecturaGuard g(s.mu);
    EXPECT_TRUE(borrarFotosSinUso(s, {id}, {}).empty());
    EXPECT_TRUE(hayFoto(id));
  }
  // Exactly the grace period after the second store, the photo may go: the limit itself counts as
  // expired.
  platform::ScopedClock despues(t0 + std::chrono::seconds(kGraciaFotoSegundos));
  {
    LecturaGuard g(s.mu);
    EXPECT_EQ(borrarFotosSinUso(s, {id}, {}), std::vector<std::string>{id});
  }
  EXPECT_FALSE(hayFoto(id));
}

TEST_F(Fotos, TemporariesOfACutWriteAreSwept) {
  ponerFoto(kId1, 0);
  const std::string viejo = fotoArchivo(s, kId2, false) + ".77-1.tmp";
  const std::string nuevo = fotoArchivo(s, kId2, true) + ".77-2.tmp";
  std::ofstream(viejo) << "x";
  std::ofstream(nuevo) << "x";
  const auto hace2h = std::chrono::duration_cast<std::chrono::seconds>(
      (platform::now() - std::chrono::hours(2)).time_since_epoch());
  struct timespec ts[2] = {{hace2h.count(), 0}, {hace2h.count(), 0}};
  // Only this temporary is made two hours old; the other keeps its creation time, so age alone
  // tells them apart.
  ASSERT_EQ(utimensat(AT_FDCWD, viejo.c_str(), ts, 0), 0);
  limpiarTemporalesFotos(s);
  EXPECT_FALSE(fs::exists(viejo));
  EXPECT_TRUE(fs::exists(nuevo)) << "a write in progress";
  EXPECT_TRUE(hayFoto(kId1));
}

TEST_F(Fotos, PhotoRouteAnswers) {
  ponerFoto(kId1, 0);
  // Overwrites the equal text ponerFoto put in both files, so the body shows which one was served.
  std::ofstream(fotoArchivo(s, kId1, false)) << "grande";
  std::ofstream(fotoArchivo(s, kId1, true)) << "mini";
  const struct {
    std::string id, m;
    int status;
    std::string cuerpo;
  } casos[] = {
      {kId1, "", 200, "grande"},
      {kId1, "1", 200, "mini"},
      {kId1, "0", 200, "grande"},
      {kId1, "true", 200, "grande"},
      {kId1.substr(0, 19), "", 404, kNoEncontrada},
      {kId1 + "0", "1", 404, kNoEncontrada},
      {"0123456789abcdef012z", "", 404, kNoEncontrada},
      {kId2, "", 404, kNoEncontrada},
  };
  for (const auto& c : casos) {
    // Only "1" asks for the thumbnail; "0" and "true" give the large file. A malformed id and a
    // good one without a file get the same 404 and body.
    auto r = fotoRespuesta(s, c.id, c.m);
    EXPECT_EQ(r.status, c.status) << c.id << " m=" << c.m;
    EXPECT_EQ(r.cuerpo, c.cuerpo) << c.id << " m=" << c.m;
  }
}

}  // namespace
}  // namespace tarvelo
