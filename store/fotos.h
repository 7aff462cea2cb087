// The photo store: product and variant photos as content-addressed pairs of
// JPEG files in the folder "fotos" beside datos.json.
//
// A photo id is 20 lower-case hex digits, the first 10 bytes of the SHA-256 of
// the large file's bytes; rows name it in `_foto`. Each id has two files:
// id + ".jpg" (within 800 x 800, quality 84) and id + "-m.jpg" (the thumbnail,
// within 240 x 240, quality 80). Files are written whole under a name unique
// to the write, then linked into place, and never rewritten: two requests
// storing the same picture at once both succeed, and readers never see a cut
// file. The large file is placed before the thumbnail, so a thumbnail that
// exists means a complete photo.
//
// Locks: guardarFotoNueva and borrarFoto run without the store lock (they read
// only the folder, fixed for the store's life). fotoBytes runs under the read
// lock in the photo route, as any reader may. borrarFotosSinUso reads the
// document: its caller holds the store's read lock for the whole call, so no
// save can take a photo up while its files go; a save that attaches an id it
// did not store itself (a draft's foto_id) checks fotoExiste under its write
// lock for the same reason.
//
// The pictures themselves are made by the image pipeline, which lives in
// catalogue/, above the table pages that store photos too: the catalogue
// installs its pipeline here (instalarProcesadorFoto) when its routes are
// bound, before the server takes a request.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/data.h"
#include "store/foto_procesada.h"
#include "store/row.h"
#include "store/store.h"

namespace tarvelo {

// How long a stored photo that no row names stays safe from the clean-up:
// the life of a pending photo.
inline constexpr int kGraciaFotoSegundos = 7200;

// Exactly 20 hexadecimal digits (either case).
bool fotoIdValido(std::string_view id);

// The photo folder: the data folder + "/fotos".
std::string fotosDir(const Store& s);
// The id in lower case, as files are named.
std::string fotoClave(std::string_view id);
// The path of one of the photo's files (no check of the id).
std::string fotoArchivo(const Store& s, std::string_view id, bool miniatura);

// The pipeline that turns an upload into the two pictures and their id, or
// its refusal. Installed once at start-up (tests install it in their set-up);
// guardarFotoNueva without one is a broken build and throws std::logic_error.
using ProcesadorFoto = Result<FotoProcesada> (*)(std::string_view bytes);
void instalarProcesadorFoto(ProcesadorFoto p);

struct FotoGuardada {
  std::string id;
  bool nueva = false;  // this call wrote at least one of the two files
};
// Stores an upload: the installed pipeline refuses more than 15 MiB
// (kFotoPesada) or a picture it cannot read (its message), else gives both
// pictures named by content; this writes each file that is not there yet; an identical picture
// already stored gives its id with nueva false and counts as freshly stored
// for borrarFotosSinUso. Write errors come back as the system's text; a refusal
// or a failure leaves no file of this call behind.
Result<FotoGuardada> guardarFotoNueva(const Store& s, std::string_view bytes);

// The bytes of the thumbnail (miniatura) or of the large file; none when the
// id is not valid or the file cannot be read.
std::optional<std::string> fotoBytes(const Store& s, std::string_view id, bool miniatura);
// The id is valid and its thumbnail is stored (a complete photo).
bool fotoExiste(const Store& s, std::string_view id);

// Deletes the photo's two files, ignoring errors; nothing for an invalid id.
void borrarFoto(const Store& s, std::string_view id);

// A photo as the change log shows it: "foto " + the id's first 6 characters,
// "" for a shorter text (no photo).
std::string fotoCorta(std::string_view id);

// "/foto/" + id, with "?m=1" for the thumbnail; "" for an invalid id.
std::string fotoURL(std::string_view id, bool miniatura);
// "data:image/jpeg;base64," + the thumbnail's bytes; "" when there are none.
std::string fotoDataURI(const Store& s, std::string_view id);
// The variant's `_foto` when it is a valid id, else the product's `_foto` as
// stored ("" without a product).
std::string fotoDeVariante(const Row& variante, const Row* producto);

// Every `_foto` that a `productos` or `variantes` row names (fotoClave of it).
std::set<std::string, std::less<>> fotosEnUso(const Data& d);

// The clean-up of pending photos: deletes the files of each candidate that no
// row of s.D names (fotosEnUso), that is not in pendientes (photos still
// pending, or held by a live form draft) and that was not stored or stored
// again within the last kGraciaFotoSegundos. The caller holds the store's read
// lock (see above) and not the application mutex. Gives the deleted ids.
std::vector<std::string> borrarFotosSinUso(const Store& s,
                                           const std::vector<std::string>& candidatas,
                                           const std::set<std::string, std::less<>>& pendientes);

// Removes the temporary files that a write cut by a crash left in the photo
// folder (names ending in ".tmp" older than an hour). For start-up; no lock.
void limpiarTemporalesFotos(const Store& s);

// The answer of GET /foto/{id} (m = the query's `m`; "1" asks for the
// thumbnail): 200 with the JPEG, or 404 with kNoEncontrada for an invalid id
// or a missing file, never saying which.
struct RespuestaFoto {
  int status = 404;
  std::string cuerpo;
};
inline constexpr const char* kFotoTipo = "image/jpeg";
inline constexpr const char* kFotoCache = "private, max-age=31536000, immutable";
inline constexpr const char* kNoEncontrada = "404 page not found";
RespuestaFoto fotoRespuesta(const Store& s, std::string_view id, std::string_view m);

}  // namespace tarvelo
