// Pictures made in memory for the catalogue's tests: PNG and GIF written with
// libpng and giflib, JPEG through aJPEG, and an Exif block spliced into a JPEG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/imagen.h"

namespace tarvelo::prueba {

// A picture of one colour.
Imagen lisa(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
// Every pixel different: red = x, green = y, blue = x + y (mod 256).
Imagen degrade(int w, int h);

// PNG of the picture: RGBA, or RGB when conAlfa is false.
std::string png(const Imagen& img, bool conAlfa = true, bool entrelazado = false);
// GIF of w x h palette indices; transparente is a palette index or -1.
std::string gif(int w, int h, const std::vector<uint8_t>& idx,
                const std::vector<uint32_t>& paleta /*0xRRGGBB*/, int transparente = -1,
                bool entrelazado = false);
// JPEG of the picture at quality 90 (through aJPEG).
std::string jpeg(const Imagen& img);
// The JPEG with an APP1 Exif segment holding the orientation, right after SOI.
std::string conOrientacion(const std::string& jpeg, int orientacion, bool bigEndian = false);
// An APP1 Exif segment with the given TIFF block.
std::string segmentoExif(const std::string& tiff);
// A TIFF block with one directory holding the given entries (tag, 16-bit value).
std::string tiff(const std::vector<std::pair<uint16_t, uint16_t>>& entradas, bool bigEndian);

// The pixel at (x, y).
const uint8_t* px(const Imagen& img, int x, int y);

}  // namespace tarvelo::prueba
