/*
 * Checks which folders are proposed for backup copies, which of the typed and the chosen folder
 * wins, and whether a folder can be written to. The fixture builds a small system tree in a
 * temporary directory, and ScopedRaizSistema makes the folder search read that tree instead of the
 * real machine. The override lasts for its scope, so a test creates it before asking for
 * proposals. Expected paths go through p(), which puts the temporary directory in front.
 */
#include "store/carpetas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "platform/drives.h"
#include "tests/carpeta_temporal.h"
#include "tests/status_asserts.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using prueba::escribirArchivo;

// A fake computer: its mount table, block devices and home folders.
class CarpetasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table mixes places to offer with places to leave out: the root, /boot/efi, /run and the
    // snap mount get no proposal, even though /boot/efi is vfat like PEN.
    escribirArchivo(r / "proc/mounts",
                    "/dev/sda2 / ext4 rw 0 0\n"
                    "/dev/sda1 /boot/efi vfat rw 0 0\n"
                    "tmpfs /run tmpfs rw 0 0\n"
                    "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
                    "/dev/sdb1 /media/juan/PEN vfat rw 0 0\n"
                    "/dev/sdd1 /media/juan/LECTOR vfat rw 0 0\n"
                    "google-drive-ocamlfuse /media/juan/NUBE fuse.google-drive-ocamlfuse rw 0 0\n"
                    "/dev/sdc1 /mnt/datos ext4 rw 0 0\n"
                    "//server/compartido /mnt/red cifs rw 0 0\n");
    // The removable flag belongs to the whole disk, while the mount table names a partition, so
    // each disk also gets its partition as a subfolder. Flag 1 on sdb gives PEN the pendrive
    // label; flag 0 on sdc makes datos "Otro disco".
    escribirArchivo(r / "sys/block/sdb/removable", "1\n");
    fs::create_directories(r / "sys/block/sdb/sdb1");
    escribirArchivo(r / "sys/block/sdc/removable", "0\n");
    fs::create_directories(r / "sys/block/sdc/sdc1");
    escribirArchivo(r / "sys/block/sdd/removable", "1\n");
    fs::create_directories(r / "sys/block/sdd/sdd1");
    // LECTOR: a card reader without its card (its folder is gone).
    for (auto d : {"media/juan/PEN", "media/juan/NUBE/Mi unidad", "mnt/datos", "mnt/red",
                   "home/juan/Documentos", "home/juan/Dropbox", "home/ana/Documents",
                   "home/ana/OneDrive", "home/ana/Google Drive", "home/Public/Documents",
                   "home/Default/Documents", "home/lost+found/Documents", "root/Documents"})
      fs::create_directories(r / d);
    // A plain file under a cloud folder's name: ana must get no Dropbox proposal, while juan, who
    // has a real folder, does.
    escribirArchivo(r / "home/ana/Dropbox", "un archivo, no una carpeta");
  }
  std::string p(const std::string& rel) { return (r / rel).string(); }

  prueba::CarpetaTemporal carpeta{"tarvelo-carpetas-"};
  // Initialized from carpeta, so it must stay declared after it.
  fs::path r = carpeta.dir;
};

TEST_F(CarpetasTest, ProposalsInOrder) {
  platform::ScopedRaizSistema root(r.string());
  // Drives come first, in path order and not in mount table order, then the home folders user by
  // user. NUBE yields two entries, its top folder and "Mi unidad" inside it. Public, Default and
  // lost+found are not taken for users.
  std::vector<CarpetaCopia> want = {
      {p("media/juan/NUBE/Copias Tarvelo"), "Otro disco (NUBE)"},
      {p("media/juan/NUBE/Mi unidad/Copias Tarvelo"), "Google Drive (NUBE)"},
      {p("media/juan/PEN/Copias Tarvelo"), "Pendrive o tarjeta (PEN)"},
      {p("mnt/datos/Copias Tarvelo"), "Otro disco (datos)"},
      {p("mnt/red/Copias Tarvelo"), "Carpeta de red (red)"},
      {p("home/ana/Documents/Copias Tarvelo"), "Documentos de ana"},
      {p("home/ana/Google Drive/Copias Tarvelo"), "Google Drive de ana"},
      {p("home/ana/OneDrive/Copias Tarvelo"), "OneDrive de ana"},
      {p("home/juan/Documentos/Copias Tarvelo"), "Documentos de juan"},
      {p("home/juan/Dropbox/Copias Tarvelo"), "Dropbox de juan"},
      {p("root/Documents/Copias Tarvelo"), "Documentos de root"},
  };
  EXPECT_EQ(unidadesCopia(), want);
}

TEST_F(CarpetasTest, FolderInUseComesFirstAndOnce) {
  platform::ScopedRaizSistema root(r.string());
  // Written with a trailing separator, a doubled one and other capitals.
  std::string usada = "  " + p("media/juan//pen/Copias Tarvelo/") + " ";
  auto cs = carpetasCopia(usada);
  ASSERT_FALSE(cs.empty());
  // Only the outer spaces are trimmed; the path is shown as it was written.
  EXPECT_EQ(cs[0], (CarpetaCopia{p("media/juan//pen/Copias Tarvelo/"), "La que usás ahora"}));
  for (size_t i = 1; i < cs.size(); ++i)
    EXPECT_NE(cs[i].Nombre, "Pendrive o tarjeta (PEN)") << "listed twice";
  // The entry in use replaces the PEN proposal, so the count stays the same.
  EXPECT_EQ(cs.size(), unidadesCopia().size());

  EXPECT_EQ(carpetasCopia("   ").size(), unidadesCopia().size());  // nothing in use
}

TEST_F(CarpetasTest, NothingFoundIsAnEmptyList) {
  platform::ScopedRaizSistema root((r / "no-existe").string());
  EXPECT_TRUE(unidadesCopia().empty());
}

TEST(CarpetaElegida, TypedTextWinsUnlessBlank) {
  struct Caso {
    const char *escrita, *elegida, *want;
  } casos[] = {
      {" /media/x ", "/home/a", "/media/x"},
      {"   ", " /home/a ", "/home/a"},
      {"", "", ""},
  };
  for (auto& c : casos) EXPECT_EQ(carpetaElegida(c.escrita, c.elegida), c.want) << c.escrita;
}

TEST_F(CarpetasTest, EsDir) {
  EXPECT_TRUE(esDir(p("home/ana")));
  EXPECT_FALSE(esDir(p("home/ana/Dropbox")));  // a file
  EXPECT_FALSE(esDir(p("home/nadie")));
  EXPECT_FALSE(esDir(""));
}

TEST_F(CarpetasTest, ProbarCarpeta) {
  platform::ScopedRaizSistema root(r.string());
  // The probe file takes its name from the time: 14:05:09 gives .prueba-140509, the name occupied
  // further down.
  platform::ScopedClock clock(platform::fromLocal(2024, 6, 1, 14, 5, 9));
  const std::string incompleta = "esa dirección no está completa: elegí una de la lista";
  const std::string noCrea =
      "no se pudo crear la carpeta: revisá que el pendrive o el disco estén conectados";
  const std::string noEscribe =
      "no se puede escribir ahí: puede estar lleno o protegido contra escritura";

  // A relative path would resolve against the working directory, so the test moves into the
  // temporary tree, where a folder made by mistake would be noticed and removed.
  fs::path antes = fs::current_path();
  fs::current_path(r);
  EXPECT_EQ(probarCarpeta("copias").message(), incompleta);
  EXPECT_FALSE(fs::exists(r / "copias"));
  fs::current_path(antes);
  EXPECT_EQ(probarCarpeta("").message(), incompleta);

  // An unplugged drive: its place is not made on the system disk.
  EXPECT_EQ(probarCarpeta(p("media/juan/OTRO/Copias Tarvelo")).message(), noCrea);
  EXPECT_FALSE(fs::exists(r / "media/juan/OTRO"));
  EXPECT_EQ(probarCarpeta(p("home/ana/Dropbox/Copias Tarvelo")).message(),
            noCrea);  // a file in the way

  // The probe's name is taken: the write fails, the folder made stays.
  fs::create_directories(r / "mnt/datos/Copias Tarvelo/.prueba-140509");
  EXPECT_EQ(probarCarpeta(p("mnt/datos/Copias Tarvelo")).message(), noEscribe);

  // Both "Copias Tarvelo" and "sub" are missing here and get created, because the drive's own
  // folder exists.
  std::string buena = p("media/juan/PEN/Copias Tarvelo/sub");
  EXPECT_OK(probarCarpeta(buena));
  EXPECT_TRUE(esDir(buena));
  EXPECT_TRUE(fs::is_empty(buena));  // the probe file is gone
}

}  // namespace
}  // namespace tarvelo
