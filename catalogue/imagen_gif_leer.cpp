// GIF decoding with giflib: the first frame only, read record by record (an
// animation's later frames are never decoded). giflib reports errors by
// return value, so no jumps here.
#include <gif_lib.h>

#include <cstring>
#include <new>

#include "catalogue/imagen_formatos.h"

namespace tarvelo::imagen_detalle {
namespace {

// Feeds giflib from memory and turns the first frame's palette indexes into RGBA. leerGIF opens
// the stream, walks records up to the first image descriptor while remembering the transparent
// index, reads the rows into idx and then looks up each colour. Fuente is the read position that
// leerDatos advances, and Cerrar closes the giflib handle on every way out.
struct Fuente {
  const unsigned char* datos;
  size_t n, pos;
};

// Near the end it hands over fewer bytes than asked, then 0; giflib takes a short read as an
// error, which is how truncated files are caught.
int leerDatos(GifFileType* g, GifByteType* out, int pedido) {
  auto* f = static_cast<Fuente*>(g->UserData);
  if (pedido <= 0) return 0;
  size_t k = std::min(static_cast<size_t>(pedido), f->n - f->pos);
  std::memcpy(out, f->datos + f->pos, k);
  f->pos += k;
  return static_cast<int>(k);
}

struct Cerrar {
  GifFileType* g;
  ~Cerrar() {
    int err = 0;
    if (g) DGifCloseFile(g, &err);
  }
};

// Rows of an interlaced frame arrive in four passes.
constexpr int kInicio[] = {0, 4, 2, 1};
// With 10 rows the passes bring 0 8, then 4, then 2 6, then 1 3 5 7 9.
constexpr int kPaso[] = {8, 8, 4, 2};

}  // namespace

Result<Imagen> leerGIF(std::string_view bytes) {
  using R = Result<Imagen>;
  Fuente f{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
  int err = 0;
  // Declared after f, so it is destroyed first and the handle never outlives the source it points
  // to.
  Cerrar c{DGifOpen(&f, leerDatos, &err)};
  GifFileType* g = c.g;
  if (!g) return R::Fail(kImagenIlegible);
  if (!dentroDeLimites(g->SWidth, g->SHeight)) return R::Fail(kImagenGrande);

  int transparente = -1;  // from the graphic control block before the frame
  for (;;) {
    GifRecordType tipo;
    if (DGifGetRecordType(g, &tipo) == GIF_ERROR) return R::Fail(kImagenIlegible);
    if (tipo == TERMINATE_RECORD_TYPE) return R::Fail(kImagenIlegible);  // no frame at all
    if (tipo == EXTENSION_RECORD_TYPE) {
      int codigo = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(g, &codigo, &ext) == GIF_ERROR) return R::Fail(kImagenIlegible);
      // ext[0] is the block's length and the data follows it; a control block needs four bytes.
      if (codigo == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) {
          transparente = gcb.TransparentColor;
        }
      }
      // The remaining sub-blocks must be read through before the next record can be; ext turns
      // null at the end of the extension.
      while (ext) {
        if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) return R::Fail(kImagenIlegible);
      }
      continue;
    }
    if (tipo != IMAGE_DESC_RECORD_TYPE) return R::Fail(kImagenIlegible);
    if (DGifGetImageDesc(g) == GIF_ERROR) return R::Fail(kImagenIlegible);
    break;
  }

  const GifImageDesc& d = g->Image;
  // The frame must lie within the screen, whose size passed the limits.
  if (d.Left < 0 || d.Top < 0 || d.Width < 0 || d.Height < 0 ||
      int64_t{d.Left} + d.Width > g->SWidth || int64_t{d.Top} + d.Height > g->SHeight) {
    return R::Fail(kImagenIlegible);
  }
  // The frame's own palette takes precedence over the screen's.
  const ColorMapObject* paleta = d.ColorMap ? d.ColorMap : g->SColorMap;
  if (!paleta || !paleta->Colors || paleta->ColorCount <= 0) return R::Fail(kImagenIlegible);

  // The picture takes the frame's size, not the screen's; the frame's offset is dropped.
  const int w = d.Width, h = d.Height;
  std::vector<GifPixelType> idx;
  Imagen img;
  try {
    idx.resize(static_cast<size_t>(w) * h);
    img.px.resize(static_cast<size_t>(w) * h * 4);
  } catch (const std::bad_alloc&) {
    return R::Fail(kImagenGrande);
  }
  img.w = w;
  img.h = h;
  // Rows come in file order, and y says where each belongs, so interlaced frames end up in order
  // in idx.
  auto fila = [&](int y) { return DGifGetLine(g, idx.data() + static_cast<size_t>(y) * w, w); };
  if (w > 0) {
    if (d.Interlace) {
      for (int p = 0; p < 4; ++p) {
        for (int y = kInicio[p]; y < h; y += kPaso[p]) {
          if (fila(y) == GIF_ERROR) return R::Fail(kImagenIlegible);
        }
      }
    } else {
      for (int y = 0; y < h; ++y) {
        if (fila(y) == GIF_ERROR) return R::Fail(kImagenIlegible);
      }
    }
  }

  uint8_t* out = img.px.data();
  for (GifPixelType i : idx) {
    // Checked before the lookup, as an index may exceed a short palette: with 4 colours, 4 is
    // already refused.
    if (i >= paleta->ColorCount) return R::Fail(kImagenIlegible);  // no such colour
    const GifColorType& col = paleta->Colors[i];
    *out++ = col.Red;
    *out++ = col.Green;
    *out++ = col.Blue;
    *out++ = i == transparente ? 0 : 255;
  }
  return img;
}

}  // namespace tarvelo::imagen_detalle
