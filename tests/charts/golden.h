// Golden pictures: a rectangle of the page compared pixel for pixel (palette indices) with a
// PNG kept in tests/charts/golden/. On a difference, or when the picture is missing, the actual
// picture and a difference picture (differing pixels in light red over the expected picture
// dimmed to dark grey) are written into <build>/golden-failures/ and the test fails.
//
// Accepting new pictures is an explicit step: run the tests with KORANDEL_ACCEPT_GOLDEN=1 and
// the pictures of the tests that ran are written over the expected ones; review and commit.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graph.h"

namespace golden {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // palette indices, row by row
};

inline Picture FromPage(int x0, int y0, int width, int height) {
  Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.pixels[static_cast<size_t>(y) * width + x] =
          static_cast<uint8_t>(platform::GetPixel(x0 + x, y0 + y));
    }
  }
  return picture;
}

inline bool WritePng(const std::string& path, const Picture& picture) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int c = 0; c < 16; ++c) {
    const uint32_t rgb = platform::PaletteRgb(c);
    palette[c] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                  static_cast<png_byte>(rgb)};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    png_write_row(png, picture.pixels.data() + static_cast<size_t>(y) * picture.width);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

// Reads an 8-bit palette PNG as written above; false when it is missing or of another kind.
inline bool ReadPng(const std::string& path, Picture& picture) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    return false;
  }
  png_init_io(png, in);
  png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
  const bool indexed =
      png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8;
  if (indexed) {
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < picture.height; ++y) {
      std::copy(rows[y], rows[y] + picture.width,
                picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(in);
  return indexed;
}

inline std::string ExpectedPath(const std::string& name) {
  return std::string(KORANDEL_SOURCE_DIR) + "/tests/charts/golden/" + name + ".png";
}

// Compares the rectangle of the page with the golden picture `name`.
inline void ExpectPageMatches(const std::string& name, int x0, int y0, int width, int height) {
  const Picture actual = FromPage(x0, y0, width, height);
  const std::string expectedPath = ExpectedPath(name);
  const char* accept = std::getenv("KORANDEL_ACCEPT_GOLDEN");
  if (accept != nullptr && std::string(accept) == "1") {
    ASSERT_TRUE(WritePng(expectedPath, actual)) << expectedPath;
    std::printf("accepted golden picture %s\n", expectedPath.c_str());
    return;
  }
  Picture expected;
  const bool found = ReadPng(expectedPath, expected);
  long differing = 0;
  Picture difference = actual;
  if (found && expected.width == actual.width && expected.height == actual.height) {
    for (size_t i = 0; i < actual.pixels.size(); ++i) {
      const bool same = actual.pixels[i] == expected.pixels[i];
      if (!same) ++differing;
      difference.pixels[i] = same ? (expected.pixels[i] == 0 ? 0 : 8) : 12;
    }
    if (differing == 0) return;
  }
  const std::string dir = std::string(KORANDEL_BINARY_DIR) + "/golden-failures";
  mkdir(dir.c_str(), 0755);
  const std::string actualPath = dir + "/" + name + ".actual.png";
  const std::string differencePath = dir + "/" + name + ".difference.png";
  WritePng(actualPath, actual);
  if (found && differing > 0) WritePng(differencePath, difference);
  if (!found) {
    ADD_FAILURE() << "no golden picture " << expectedPath << "; the actual one is " << actualPath
                  << " (accept with KORANDEL_ACCEPT_GOLDEN=1)";
  } else if (differing == 0) {
    ADD_FAILURE() << name << ": the golden picture is " << expected.width << "x" << expected.height
                  << ", the page gives " << actual.width << "x" << actual.height
                  << "; the actual one is " << actualPath;
  } else {
    ADD_FAILURE() << name << ": " << differing << " pixels differ; actual " << actualPath
                  << ", difference " << differencePath;
  }
}

}  // namespace golden
