// The page as a PNG picture (a 16-colour palette image).
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "platform/graph.h"

namespace platform {

namespace {

// A PNG of rows of palette indices, in memory; empty on any failure.
std::vector<uint8_t> EncodeIndexedPng(int width, int height,
                                      const std::vector<const uint8_t*>& rows) {
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    // Either pointer may still be null here; libpng's destroy call skips null ones.
    png_destroy_write_struct(&png, &info);
    return {};
  }
  // libpng reports errors by jumping back to this point, so a failure in any libpng call below
  // ends in this branch, which frees both structs and returns no bytes. It has to be set before
  // those calls.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, png_size_t length) {
        // The pointer registered with this callback is `&bytes`. libpng hands over its output in
        // pieces, appended in order.
        auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        out->insert(out->end(), data, data + length);
      },
      nullptr);
  // A depth of 8 stores one byte per pixel, the layout of the page's rows, so they go to libpng
  // without packing, although 16 colours would fit in four bits.
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int c = 0; c < 16; ++c) {
    const uint32_t rgb = PaletteRgb(c);
    // The casts keep the low byte of each shift: 0xAA5500 gives red 0xAA, green 0x55 and blue 0.
    palette[c].red = static_cast<png_byte>(rgb >> 16);
    palette[c].green = static_cast<png_byte>(rgb >> 8);
    palette[c].blue = static_cast<png_byte>(rgb);
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  // The header has already promised `height` rows, so `rows` must hold exactly that many, each
  // with at least `width` readable bytes.
  for (const uint8_t* row : rows) png_write_row(png, row);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// Writes rows of palette indices; false on any failure (the partial file is removed).
bool WriteIndexedPng(const std::string& path, int width, int height,
                     const std::vector<const uint8_t*>& rows) {
  // Encoding is finished before the file is opened, because opening with "wb" empties an existing
  // file; a page that cannot be encoded leaves that file alone.
  const std::vector<uint8_t> bytes = EncodeIndexedPng(width, height, rows);
  if (bytes.empty()) return false;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // The close comes first in the condition so that it also happens after a short write. It flushes
  // buffered data, so a full disk may show only here.
  if (std::fclose(out) != 0 || !written) {
    std::remove(path.c_str());
    return false;
  }
  return true;
}

// The rows of an area of the page, or none when the area does not lie on it.
std::vector<const uint8_t*> AreaRows(int x, int y, int width, int height) {
  const uint8_t* page = PageData();
  const int pageWidth = PageWidth();
  if (page == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > pageWidth ||
      y + height > PageHeight()) {
    return {};
  }
  std::vector<const uint8_t*> rows(static_cast<size_t>(height));
  for (int r = 0; r < height; ++r) {
    // These point into the page itself, not to copies, so they must be used before the page
    // changes or goes away. On a page 640 wide, x = 8, y = 2 and r = 1 give offset 3 * 640 + 8 =
    // 1928.
    rows[static_cast<size_t>(r)] = page + static_cast<size_t>(y + r) * pageWidth + x;
  }
  return rows;
}

}  // namespace

bool WritePagePng(const std::string& path, bool withAspect) {
  const uint8_t* page = PageData();
  const int width = PageWidth();
  const int height = PageHeight();
  if (page == nullptr || width <= 0 || height <= 0) return false;
  // The width is kept and only the number of rows changes: at an aspect of 4/3, 640 columns give
  // 480 rows.
  const int outHeight =
      withAspect ? static_cast<int>(std::lround(width / DisplayAspect())) : height;
  std::vector<const uint8_t*> rows(static_cast<size_t>(outHeight));
  for (int r = 0; r < outHeight; ++r) {
    // For 350 page rows shown as 480, output rows 0 and 1 both take page row 0, row 2 takes row 1
    // and row 479 takes row 349, so the source stays below `height`.
    const long source = static_cast<long>(r) * height / outHeight;  // nearest row
    rows[static_cast<size_t>(r)] = page + static_cast<size_t>(source) * width;
  }
  return WriteIndexedPng(path, width, outHeight, rows);
}

bool WritePageAreaPng(const std::string& path, int x, int y, int width, int height) {
  const std::vector<const uint8_t*> rows = AreaRows(x, y, width, height);
  // An area that does not fit is refused, not clipped, and no file is opened for it.
  return !rows.empty() && WriteIndexedPng(path, width, height, rows);
}

std::vector<uint8_t> PageAreaPng(int x, int y, int width, int height) {
  const std::vector<const uint8_t*> rows = AreaRows(x, y, width, height);
  if (rows.empty()) return {};
  return EncodeIndexedPng(width, height, rows);
}

}  // namespace platform
