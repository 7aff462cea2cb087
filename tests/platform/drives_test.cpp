/*
 * Checks how drives, users and unplugged drives are worked out from a Linux system's files. Each
 * test builds a small imitation of the root folder, with its own proc/mounts and, where needed,
 * sys/block, home or media, and passes that root to the function under test. The results therefore
 * don't depend on the disks or accounts of the machine running them.
 */
#include "platform/drives.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/carpeta_temporal.h"

namespace tarvelo::platform {
namespace {

namespace fs = std::filesystem;
using prueba::escribirArchivo;

class DrivesTest : public ::testing::Test {
 protected:
  void mounts(const std::string& s) { escribirArchivo(r / "proc/mounts", s); }
  prueba::CarpetaTemporal carpeta{"tarvelo-drives-"};
  fs::path r = carpeta.dir;
};

TEST_F(DrivesTest, MountTableEscapes) {
  // The mount table writes a space as \040 and a backslash as \134, in octal. "basura" lacks the
  // fields of a mount and is dropped, so three lines give two mounts.
  mounts(
      "/dev/sdb1 /media/juan/MI\\040PEN vfat rw 0 0\nbasura\n//srv/a\\134b /mnt/x cifs rw 0 0\n");
  auto ms = montajes(r.string());
  ASSERT_EQ(ms.size(), 2u);
  EXPECT_EQ(ms[0].punto, "/media/juan/MI PEN");
  EXPECT_EQ(ms[0].tipo, "vfat");
  EXPECT_EQ(ms[1].origen, "//srv/a\\b");
}

TEST_F(DrivesTest, KindsAndWhatIsLeftOut) {
  // The first seven rows must yield nothing: system mounts, a squashfs image, a tmpfs and the gvfs
  // bridge. Of the other six, the pen drive is hidden by the share, which leaves five.
  mounts(
      "/dev/sda2 / ext4 rw 0 0\n"
      "/dev/sda3 /home ext4 rw 0 0\n"
      "/dev/sda1 /boot/efi vfat rw 0 0\n"
      "/dev/sde1 /var/lib/docker ext4 rw 0 0\n"
      "/dev/loop0 /media/snap squashfs ro 0 0\n"
      "tmpfs /mnt/ram tmpfs rw 0 0\n"
      "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
      "/dev/mmcblk0p1 /run/media/ana/TARJETA exfat rw 0 0\n"
      "/dev/sdc1 /datos ext4 rw 0 0\n"
      "srv:/export /mnt/nfs nfs4 rw 0 0\n"
      "ana@host:/x /mnt/ssh fuse.sshfs rw 0 0\n"
      "/dev/sdb1 /mnt/usb vfat rw 0 0\n"
      "//srv/share /mnt/usb cifs rw 0 0\n");  // mounted over the pen drive: hides it
  escribirArchivo(r / "sys/block/mmcblk0/removable", "1");
  // The removable flag belongs to the whole disk, while the mount table names the partition. This
  // folder is what ties mmcblk0p1 to mmcblk0 and its flag of 1.
  fs::create_directories(r / "sys/block/mmcblk0/mmcblk0p1");
  escribirArchivo(r / "sys/block/sdb/removable", "1");
  fs::create_directories(r / "sys/block/sdb/sdb1");
  escribirArchivo(r / "sys/block/sdc/removable", "0");

  auto us = unidades(r.string());
  std::vector<std::tuple<std::string, TipoUnidad, std::string>> got;
  for (auto& u : us) got.emplace_back(u.raiz, u.tipo, u.nombre);
  using T = TipoUnidad;
  // The order is by path, not by table row: TARJETA comes before datos in the table but last here.
  std::vector<std::tuple<std::string, TipoUnidad, std::string>> want = {
      {(r / "datos").string(), T::Fija, "datos"},
      {(r / "mnt/nfs").string(), T::Red, "nfs"},
      {(r / "mnt/ssh").string(), T::Red, "ssh"},
      {(r / "mnt/usb").string(), T::Red, "usb"},
      {(r / "run/media/ana/TARJETA").string(), T::Extraible, "TARJETA"},
  };
  EXPECT_EQ(got, want);
}

TEST_F(DrivesTest, Users) {
  // Hidden folders and lost+found are not users, nor is the plain file added below. root comes
  // from /root, outside home, yet is sorted by name among the others.
  for (auto d : {"home/zoe", "home/ana", "home/.ecryptfs", "home/lost+found", "root"})
    fs::create_directories(r / d);
  escribirArchivo(r / "home/notas.txt", "x");
  auto us = usuarios(r.string());
  std::vector<std::string> got;
  for (auto& u : us) got.push_back(u.nombre + "=" + u.home);
  EXPECT_EQ(got, (std::vector<std::string>{"ana=" + (r / "home/ana").string(),
                                           "root=" + (r / "root").string(),
                                           "zoe=" + (r / "home/zoe").string()}));
}

TEST_F(DrivesTest, UnpluggedDrive) {
  mounts(
      "/dev/sda2 / ext4 rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "/dev/sdb1 /media/juan/PEN vfat rw 0 0\n");
  fs::create_directories(r / "media/juan/PEN");
  fs::create_directories(r / "media/juan/VACIO");  // a mount point left behind, nothing mounted
  fs::create_directories(r / "mnt/copias");
  struct Caso {
    const char* rel;
    // True when the path lies in a place for drives but no drive is mounted there.
    bool want;
  } casos[] = {
      {"media/juan/PEN/Copias Tarvelo", false},   // mounted: may be created
      {"media/juan/OTRO/Copias Tarvelo", true},   // gone
      {"media/juan/VACIO/Copias Tarvelo", true},  // the empty mount point is on the system disk
      {"media/juan/VACIO", true},
      {"media/juan/PEN/../OTRO/x", true},  // resolved before looking
      {"run/media/juan/PEN/Copias", true},
      {"mnt/usb/Copias", true},
      {"mnt/copias", false},        // an existing plain folder
      {"home/juan/Copias", false},  // not a drive's place
  };
  // mnt/usb and home/juan are both missing from the tree, yet only the first counts as unplugged,
  // because home is not where drives are mounted.
  for (auto& c : casos)
    EXPECT_EQ(unidadDesconectada((r / c.rel).string(), r.string()), c.want) << c.rel;
  EXPECT_FALSE(unidadDesconectada("/otra/parte", r.string()));  // outside the root
}

}  // namespace
}  // namespace tarvelo::platform
