/*
 * Turns an errno into a Spanish cause and a Status code, which errorArchivo joins into one Status
 * after logging the full detail. The two switches are independent, so an errno added to one needs
 * a look at the other: without a case it ends as kIo in codigoArchivo and as a bare number in
 * causaArchivo.
 */
#include "platform/error_archivo.h"

#include <cerrno>
#include <cstring>

#include "platform/bitacora.h"

namespace tarvelo::platform {
namespace {

// Copies the text into a string before returning, because m may point into buf, which ends with
// the call.
std::string textoSistema(int err) {
  char buf[256];
  // GNU strerror_r gives a pointer that may or may not be buf.
  const char* m = strerror_r(err, buf, sizeof buf);
  return m ? std::string(m) : std::string("error ") + std::to_string(err);
}

std::string nombreMostrado(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
  // "datos.json.tmp" shows as "datos.json"; the size test keeps a file called just ".tmp" from
  // losing its whole name.
  if (n.size() > 4 && n.ends_with(".tmp")) n.resize(n.size() - 4);
  // A path that ends in a slash has no last element, so it is shown whole.
  return n.empty() ? path : n;
}

}  // namespace

std::string causaArchivo(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return "el disco está lleno";
    case EROFS:
      return "el disco es de solo lectura";
    case EACCES:
    case EPERM:
      return "no hay permiso para usar ese archivo o carpeta";
    case ENOENT:
    case ENOTDIR:
      return "no existe el archivo o su carpeta";
    case EISDIR:
      return "en su lugar hay una carpeta";
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
      return "otro programa lo está usando";
    case EIO:
      return "el disco falló al leer o escribir";
    case EFBIG:
      return "el archivo es demasiado grande para ese disco";
    case EMFILE:
    case ENFILE:
      return "hay demasiados archivos abiertos";
    case ENAMETOOLONG:
      return "el nombre es demasiado largo";
    case EEXIST:
      return "ya existe";
    case ENODEV:
    case ENXIO:
      return "el disco no está conectado";
    default:
      return "error del sistema " + std::to_string(err);
  }
}

Status::Code codigoArchivo(int err) {
  switch (err) {
    case EROFS:
    case EACCES:
    case EPERM:
      return Status::Code::kDenied;
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
      return Status::Code::kNotFound;
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
      return Status::Code::kBusy;
    case EEXIST:
      return Status::Code::kConflict;
    case ENAMETOOLONG:
      return Status::Code::kInvalid;
    // Full disk, quota, hardware fault, oversized file and too many open files all land here: the
    // text tells them apart, the code does not.
    default:
      return Status::Code::kIo;
  }
}

Status errorArchivo(std::string_view accion, const std::string& path, int err, bool registrar) {
  if (registrar)
    logLinea(std::string(accion) + " " + path + ": " + textoSistema(err) + " (errno " +
             std::to_string(err) + ")");
  std::string msg = std::string(accion) + " " + nombreMostrado(path) + ": " + causaArchivo(err);
  // A code that codigoArchivo starts to give needs its own case here too, or it comes out as Io.
  switch (codigoArchivo(err)) {
    case Status::Code::kDenied:
      return Status::Denied(std::move(msg));
    case Status::Code::kNotFound:
      return Status::NotFound(std::move(msg));
    case Status::Code::kBusy:
      return Status::Busy(std::move(msg));
    case Status::Code::kConflict:
      return Status::Conflict(std::move(msg));
    case Status::Code::kInvalid:
      return Status::Invalid(std::move(msg));
    default:
      return Status::Io(std::move(msg));
  }
}

}  // namespace tarvelo::platform
