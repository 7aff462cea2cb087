/*
 * Checks how a failed file operation is told to two readers. The returned Status carries a code
 * and a short Spanish sentence for the user, while the log gets the full path and the system's own
 * text. The first test goes through the error numbers one by one; the second opens a real log and
 * compares both sides of a single failure.
 */
#include "platform/error_archivo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/bitacora.h"
#include "tests/carpeta_temporal.h"

namespace tarvelo::platform {
namespace {

TEST(ErrorArchivo, CommonCausesSpeakSpanishWithTheirCode) {
  struct {
    int err;
    Status::Code code;
    const char* texto;
  } casos[] = {
      {.err = ENOSPC, .code = Status::Code::kIo, .texto = "el disco está lleno"},
      {.err = EDQUOT, .code = Status::Code::kIo, .texto = "el disco está lleno"},
      {.err = EROFS, .code = Status::Code::kDenied, .texto = "el disco es de solo lectura"},
      {.err = EACCES,
       .code = Status::Code::kDenied,
       .texto = "no hay permiso para usar ese archivo o carpeta"},
      {.err = EPERM,
       .code = Status::Code::kDenied,
       .texto = "no hay permiso para usar ese archivo o carpeta"},
      {.err = ENOENT,
       .code = Status::Code::kNotFound,
       .texto = "no existe el archivo o su carpeta"},
      {.err = ENOTDIR,
       .code = Status::Code::kNotFound,
       .texto = "no existe el archivo o su carpeta"},
      {.err = EBUSY, .code = Status::Code::kBusy, .texto = "otro programa lo está usando"},
      {.err = EIO, .code = Status::Code::kIo, .texto = "el disco falló al leer o escribir"},
      {.err = 4242, .code = Status::Code::kIo, .texto = "error del sistema 4242"},
  };
  for (const auto& c : casos) {
    // The path has a folder and a .tmp ending, but the message must name just datos.json, the file
    // the user knows. An error number without a sentence of its own, such as 4242, is shown as the
    // number.
    Status s = errorArchivo("no se pudo escribir", "/var/lib/tarvelo/datos.json.tmp", c.err);
    EXPECT_EQ(s.code(), c.code) << c.err;
    EXPECT_EQ(s.message(), std::string("no se pudo escribir datos.json: ") + c.texto) << c.err;
  }
}

TEST(ErrorArchivo, TheSystemsTextAndThePathGoToTheLogOnly) {
  prueba::CarpetaTemporal carpeta("tarvelo-errarch-");
  const std::string log = (carpeta / "programa.log").string();
  ASSERT_TRUE(abrirBitacora(log));
  Status s = errorArchivo("no se pudo crear", "/srv/datos/fotos/ab.jpg.tmp", ENOSPC);
  // Closed before the file is read back, so the check sees the finished log.
  cerrarBitacora();
  const std::string escrito = prueba::contenido(log);
  EXPECT_NE(escrito.find("no se pudo crear /srv/datos/fotos/ab.jpg.tmp: " +
                         std::string(std::strerror(ENOSPC))),
            std::string::npos)
      << escrito;
  // The other half of the split: neither the system's wording nor any part of the folder may reach
  // the message.
  EXPECT_EQ(s.message().find(std::strerror(ENOSPC)), std::string::npos);
  EXPECT_EQ(s.message().find("/srv"), std::string::npos);
}

}  // namespace
}  // namespace tarvelo::platform
