// Drives and user folders of this computer, for proposing and checking the
// folder of the extra backup copy.
//
// What another system calls drive letters and drive types comes here from the
// mount table: removable media (a block device whose /sys/block/<disk>/removable
// is 1), other disks (any other block device mounted outside the system's own
// places), network folders (nfs, cifs, smb, sshfs, davfs). User folders are the
// entries of /home plus root's /root.
//
// Everything is read under a root folder, "/" in the program; tests point it at
// a fake tree (proc/mounts, sys/block, home, media...) made in a temp folder,
// either by passing it or with ScopedRaizSistema. Paths handed back are joined
// with that root, so they are the ones the program can open. Nothing here
// fails: what cannot be read is left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvelo::platform {

// The root the layer reads the system from: "/" unless a test replaced it.
// Thread-safe.
std::string raizSistema();

class ScopedRaizSistema {
 public:
  explicit ScopedRaizSistema(std::string raiz);
  ~ScopedRaizSistema();
  ScopedRaizSistema(const ScopedRaizSistema&) = delete;
  ScopedRaizSistema& operator=(const ScopedRaizSistema&) = delete;
};

// One line of the mount table. punto is as the table writes it (from the
// system's "/"), with its escapes (\040 for a space...) undone.
struct Montaje {
  std::string origen;  // device or share: /dev/sdb1, //server/share, host:/path
  std::string punto;   // mount point
  std::string tipo;    // file system type: vfat, ext4, nfs4, cifs, fuse.sshfs...
};

// The mount table <raiz>/proc/mounts, in its order; empty when unreadable.
std::vector<Montaje> montajes(const std::string& raiz);

enum class TipoUnidad { Extraible, Fija, Red };

struct Unidad {
  TipoUnidad tipo;
  std::string raiz;    // the drive's folder: the root joined with the mount point
  std::string nombre;  // the mount point's last element (the drive's name)
};

// Mounted drives a copy can go to, ordered by mount point (byte order). Left
// out: the system's own file systems (/, /boot, /usr, /var, /home, ...),
// virtual and loop devices, and a mount point hidden by a later mount on it.
std::vector<Unidad> unidades(const std::string& raiz);

struct Usuario {
  std::string nombre;  // folder name: juan, root
  std::string home;    // the root joined with home/juan or root
};

// The users' home folders: the folders in <raiz>/home plus <raiz>/root, in
// name order (byte order). Hidden entries and lost+found are not users.
std::vector<Usuario> usuarios(const std::string& raiz);

// True when carpeta lies under /media, /run/media or /mnt (below the root) and
// no file system is mounted there to hold it: the drive it was on is unplugged,
// and creating or writing the folder would put it on the system disk in the
// drive's place. Under /mnt, where people also keep plain folders, a folder
// that already exists is used as it is (false).
bool unidadDesconectada(const std::string& carpeta, const std::string& raiz);
bool unidadDesconectada(const std::string& carpeta);  // under raizSistema()

}  // namespace tarvelo::platform
