// Storing a photo: the pipeline, the content id, and placing each file once.
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "catalogue/fotos.h"
#include "catalogue/imagen.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace tarvelo {
namespace {

std::string idDe(std::string_view jpeg) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(jpeg.data(), jpeg.size(), md, &n, EVP_sha256(), nullptr) != 1 || n < 10) {
    throw std::runtime_error("SHA-256 no disponible");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 10; ++i) {
    id += kHex[md[i] >> 4];
    id += kHex[md[i] & 15];
  }
  return id;
}

std::string motivo(const char* que, const std::string& path, int err) {
  return std::string(que) + " " + path + ": " + std::strerror(err);
}

bool existe(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The file's time becomes the program's now: the clean-up's grace period
// counts from the last time this picture was stored.
void sellar(const std::string& path) {
  const auto t = platform::now().time_since_epoch();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t).count();
  struct timespec ts[2];
  ts[0].tv_sec = ts[1].tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  ts[0].tv_nsec = ts[1].tv_nsec = static_cast<long>(ns % 1'000'000'000);
  ::utimensat(AT_FDCWD, path.c_str(), ts, 0);
}

void asentarCarpeta(const std::string& dir) {
  int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  ::fsync(d);
  ::close(d);
}

std::atomic<uint64_t> serie{0};

// Places bytes at path unless a file of that name exists. The durable write
// goes to a name of this write alone (ending in ".tmp", so a crash leaves
// only a temporary file), which is then linked to path: a link never replaces,
// so when another request placed the same picture first, its file stays and
// ours goes. *escrito tells whether this call's file is the one in place.
Error colocar(const std::string& dir, const std::string& path, std::string_view bytes,
              bool* escrito) {
  *escrito = false;
  if (existe(path)) {
    sellar(path);
    return std::nullopt;
  }
  const std::string propio =
      path + "." + std::to_string(::getpid()) + "-" + std::to_string(++serie) + ".tmp";
  if (auto e = platform::escribirDurable(propio, bytes, 0644)) return e;
  int err = ::link(propio.c_str(), path.c_str()) == 0 ? 0 : errno;
  ::unlink(propio.c_str());
  if (err == EEXIST) {
    sellar(path);
    return std::nullopt;
  }
  if (err != 0) return motivo("no se pudo guardar", path, err);
  asentarCarpeta(dir);
  sellar(path);
  *escrito = true;
  return std::nullopt;
}

Error crearCarpeta(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0755) == 0) {
    ::chmod(dir.c_str(), 0755);  // the exact bits, whatever the umask
    return std::nullopt;
  }
  struct stat st {};
  if (errno == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return std::nullopt;
  return motivo("no se pudo crear la carpeta", dir, errno == EEXIST ? ENOTDIR : errno);
}

}  // namespace

Result<FotoProcesada> procesarFoto(std::string_view bytes) {
  using R = Result<FotoProcesada>;
  if (bytes.size() > kFotoMaxima) return R::fail(kFotoPesada);
  Imagen grande;
  {
    auto leida = leerImagen(bytes);
    if (!leida) return R::fail(leida.error());
    grande = achicar(*leida, 800, 800);
  }  // the full-size picture goes before the rest is made
  grande = girarSegunExif(grande, orientacionExif(bytes));
  Imagen mini = achicar(grande, 240, 240);
  auto g = aJPEG(grande, 84);
  if (!g) return R::fail(g.error());
  auto m = aJPEG(mini, 80);
  if (!m) return R::fail(m.error());
  FotoProcesada f;
  f.id = idDe(*g);
  f.grande = std::move(*g);
  f.miniatura = std::move(*m);
  f.w = grande.w, f.h = grande.h, f.mw = mini.w, f.mh = mini.h;
  return f;
}

Result<FotoGuardada> guardarFotoNueva(const Store& s, std::string_view bytes) {
  using R = Result<FotoGuardada>;
  auto f = procesarFoto(bytes);
  if (!f) return R::fail(f.error());
  const std::string dir = fotosDir(s);
  if (auto e = crearCarpeta(dir)) return R::fail(*e);

  // The large file first: a thumbnail in place means a complete photo.
  const std::string grande = fotoArchivo(s, f->id, false);
  bool grandeNuevo = false, miniNueva = false;
  if (auto e = colocar(dir, grande, f->grande, &grandeNuevo)) return R::fail(*e);
  if (auto e = colocar(dir, fotoArchivo(s, f->id, true), f->miniatura, &miniNueva)) {
    if (grandeNuevo) ::unlink(grande.c_str());  // no one knows this id yet
    return R::fail(*e);
  }
  return FotoGuardada{f->id, grandeNuevo || miniNueva};
}

}  // namespace tarvelo
