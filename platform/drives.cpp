#include "platform/drives.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace tarvelo::platform {
namespace {

namespace fs = std::filesystem;

std::mutex raizMu;
std::string& raizActual() {
  static std::string r = "/";
  return r;
}

bool esCarpeta(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool empiezaCon(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// s is p itself or lies below it.
bool dentroDe(std::string_view s, std::string_view p) {
  if (p == "/") return !s.empty() && s[0] == '/';
  return s == p || (empiezaCon(s, p) && s.size() > p.size() && s[p.size()] == '/');
}

// The mount table writes space, tab, newline and backslash as \ooo.
std::string sinEscapes(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    auto oct = [&](size_t j, char hi) { return s[j] >= '0' && s[j] <= hi; };
    if (s[i] == '\\' && i + 3 < s.size() && oct(i + 1, '3') && oct(i + 2, '7') && oct(i + 3, '7')) {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

fs::path enRaiz(const std::string& raiz, std::string_view absoluto) {
  std::string rel(absoluto);
  while (!rel.empty() && rel[0] == '/') rel.erase(0, 1);
  return fs::path(raiz.empty() ? "/" : raiz) / rel;
}

// Folders under which removable drives are mounted.
constexpr std::array<std::string_view, 3> kRaicesExtraibles = {"/media", "/run/media", "/mnt"};

bool bajoRaizExtraible(std::string_view punto) {
  for (auto r : kRaicesExtraibles)
    if (dentroDe(punto, r) && punto != r) return true;
  return false;
}

// Places of the system itself: never proposed as a drive.
bool lugarDelSistema(std::string_view punto) {
  if (punto == "/") return true;
  static constexpr std::array<std::string_view, 18> kSistema = {
      "/boot", "/efi",  "/usr", "/var", "/tmp", "/home", "/opt", "/srv",  "/root",
      "/snap", "/proc", "/sys", "/dev", "/run", "/etc",  "/bin", "/sbin", "/lib"};
  for (auto s : kSistema)
    if (dentroDe(punto, s)) return true;
  return empiezaCon(punto, "/lib");  // /lib32, /lib64
}

bool tipoDeRed(std::string_view t) {
  static constexpr std::array<std::string_view, 10> kRed = {
      "nfs",        "nfs4",  "cifs",  "smb3",        "smbfs",
      "fuse.sshfs", "sshfs", "davfs", "fuse.davfs2", "fuse.rclone"};
  return std::find(kRed.begin(), kRed.end(), t) != kRed.end();
}

std::string leerTexto(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// /sys/block/<disk>/removable for the device /dev/<dev>; a partition is a
// sub-folder of its disk there (/sys/block/sdb/sdb1).
bool extraible(const std::string& raiz, std::string_view origen) {
  std::string dev = fs::path(std::string(origen)).filename().string();
  fs::path block = enRaiz(raiz, "/sys/block");
  auto flag = [](const fs::path& disco) {
    std::string t = leerTexto(disco / "removable");
    return !t.empty() && t[0] == '1';
  };
  if (esCarpeta(block / dev)) return flag(block / dev);
  std::error_code ec;
  for (fs::directory_iterator it(block, ec), end; !ec && it != end; it.increment(ec)) {
    std::string disco = it->path().filename().string();
    if (!disco.empty() && empiezaCon(dev, disco) && esCarpeta(it->path() / dev))
      return flag(it->path());
  }
  return false;
}

// A block device of real storage (not a loop, RAM or swap device).
bool dispositivoReal(std::string_view origen) {
  if (!empiezaCon(origen, "/dev/")) return false;
  return !empiezaCon(origen, "/dev/loop") && !empiezaCon(origen, "/dev/ram") &&
         !empiezaCon(origen, "/dev/zram");
}

std::string ultimoElemento(std::string_view punto) {
  std::string s(punto);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  auto i = s.rfind('/');
  return i == std::string::npos ? s : s.substr(i + 1);
}

}  // namespace

std::string raizSistema() {
  std::lock_guard<std::mutex> g(raizMu);
  return raizActual();
}

ScopedRaizSistema::ScopedRaizSistema(std::string raiz) {
  std::lock_guard<std::mutex> g(raizMu);
  raizActual() = std::move(raiz);
}

ScopedRaizSistema::~ScopedRaizSistema() {
  std::lock_guard<std::mutex> g(raizMu);
  raizActual() = "/";
}

std::vector<Montaje> montajes(const std::string& raiz) {
  std::vector<Montaje> out;
  std::istringstream in(leerTexto(enRaiz(raiz, "/proc/mounts")));
  std::string linea;
  while (std::getline(in, linea)) {
    std::istringstream campos(linea);
    std::string origen, punto, tipo;
    if (!(campos >> origen >> punto >> tipo)) continue;
    out.push_back({sinEscapes(origen), sinEscapes(punto), sinEscapes(tipo)});
  }
  return out;
}

std::vector<Unidad> unidades(const std::string& raiz) {
  // A later mount on the same point hides the earlier one.
  std::map<std::string, Montaje> porPunto;
  for (auto& m : montajes(raiz)) {
    std::string punto = fs::path(m.punto).lexically_normal().string();
    while (punto.size() > 1 && punto.back() == '/') punto.pop_back();
    m.punto = punto;
    porPunto[punto] = m;
  }
  std::vector<Unidad> out;
  for (const auto& [punto, m] : porPunto) {
    if (!bajoRaizExtraible(punto) && lugarDelSistema(punto)) continue;
    Unidad u{TipoUnidad::Fija, enRaiz(raiz, punto).string(), ultimoElemento(punto)};
    if (tipoDeRed(m.tipo)) {
      u.tipo = TipoUnidad::Red;
    } else if (dispositivoReal(m.origen)) {
      u.tipo = extraible(raiz, m.origen) ? TipoUnidad::Extraible : TipoUnidad::Fija;
    } else if (empiezaCon(m.tipo, "fuse.") || m.tipo == "fuse") {
      u.tipo = TipoUnidad::Fija;  // a local-looking drive such as a cloud disk
    } else {
      continue;  // tmpfs, overlay and the like
    }
    out.push_back(std::move(u));
  }
  return out;
}

std::vector<Usuario> usuarios(const std::string& raiz) {
  std::vector<Usuario> out;
  fs::path home = enRaiz(raiz, "/home");
  std::error_code ec;
  for (fs::directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
    std::string n = it->path().filename().string();
    if (n.empty() || n[0] == '.' || n == "lost+found") continue;
    if (!esCarpeta(it->path())) continue;
    out.push_back({n, it->path().string()});
  }
  fs::path root = enRaiz(raiz, "/root");
  if (esCarpeta(root)) out.push_back({"root", root.string()});
  std::sort(out.begin(), out.end(),
            [](const Usuario& a, const Usuario& b) { return a.nombre < b.nombre; });
  return out;
}

bool unidadDesconectada(const std::string& carpeta, const std::string& raiz) {
  std::string r = fs::path(raiz.empty() ? "/" : raiz).lexically_normal().string();
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  std::string c = fs::path(carpeta).lexically_normal().string();
  while (c.size() > 1 && c.back() == '/') c.pop_back();
  if (!dentroDe(c, r)) return false;
  std::string rel = r == "/" ? c : c.substr(r.size());
  if (rel.empty()) rel = "/";
  if (!bajoRaizExtraible(rel)) return false;
  // The file system that holds rel: the longest mount point containing it.
  std::string mejor;
  for (const auto& m : montajes(raiz)) {
    std::string p = fs::path(m.punto).lexically_normal().string();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (dentroDe(rel, p) && p.size() > mejor.size()) mejor = p;
  }
  if (bajoRaizExtraible(mejor)) return false;  // a drive is mounted there
  // /media and /run/media hold only mount points, so an existing folder there
  // with nothing mounted is a drive's leftover place; under /mnt people also
  // keep plain folders, which are used as they are.
  if (!dentroDe(rel, "/mnt")) return true;
  return !esCarpeta(c);
}

bool unidadDesconectada(const std::string& carpeta) {
  return unidadDesconectada(carpeta, raizSistema());
}

}  // namespace tarvelo::platform
