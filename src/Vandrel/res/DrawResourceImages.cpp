// Draws the application's icons and its toolbar bitmap into the files the resource script
// names: Vandrel.ico (a white check mark on a green tile, 48, 32 and 16 pixels at 4, 8 and
// 24 bits per pixel), VandrelSteps.ico (three white steps on a blue disc, 32 and 16 pixels at
// 4 bits) and Toolbar.bmp (cut, copy, paste and about, 16 pixels each).
//   DrawResourceImages <folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Colour {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Colour&) const = default;
};

constexpr Colour kGreen{0x2E, 0x9B, 0x3A};
constexpr Colour kBlue{0x1F, 0x5F, 0xB4};
constexpr Colour kWhite{0xFF, 0xFF, 0xFF};
constexpr Colour kBlack{0x00, 0x00, 0x00};
constexpr Colour kSilver{0xC0, 0xC0, 0xC0};
constexpr Colour kOlive{0x80, 0x80, 0x00};
constexpr Colour kNavy{0x00, 0x00, 0x80};

// An image being drawn: colours and whether each pixel is opaque.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;
  std::vector<bool> opaque;
  Image(int w, int h, Colour background, bool filled)
      : width(w),
        height(h),
        pixels(size_t(width) * h, background),
        opaque(size_t(width) * h, filled) {}
};

// A shape in unit coordinates (0..1 across the image or the cell): inside or not.
using Shape = std::function<bool(double x, double y)>;

Shape Disc(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ring(double cx, double cy, double r, double width) {
  return [=](double x, double y) {
    const double d = std::hypot(x - cx, y - cy);
    return d <= r && d >= r - width;
  };
}

// A stroke of that width from (x0, y0) to (x1, y1), with round ends.
Shape Stroke(double x0, double y0, double x1, double y1, double width) {
  return [=](double x, double y) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2;
  };
}

Shape Box(double left, double top, double right, double bottom) {
  return [=](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

Shape RoundedBox(double left, double top, double right, double bottom, double radius) {
  return [=](double x, double y) {
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    return x >= left && x <= right && y >= top && y <= bottom &&
           std::hypot(x - cx, y - cy) <= radius;
  };
}

// Paints the shape over the cell [cellX, cellX + cell) of the image, at pixel centres.
void Paint(Image& image, const Shape& shape, Colour colour, int cellX = 0, int cell = 0) {
  const int width = cell ? cell : image.width;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < width; ++x)
      if (shape((x + 0.5) / width, (y + 0.5) / image.height)) {
        const size_t at = size_t(y) * image.width + cellX + x;
        image.pixels[at] = colour;
        image.opaque[at] = true;
      }
}

Image CheckIcon(int size) {
  Image image(size, size, kBlack, false);
  Paint(image, RoundedBox(0.04, 0.04, 0.96, 0.96, 0.2), kGreen);
  const double width = std::max(0.13, 2.5 / size);
  Paint(image, Stroke(0.24, 0.52, 0.43, 0.72, width), kWhite);
  Paint(image, Stroke(0.43, 0.72, 0.77, 0.3, width), kWhite);
  return image;
}

Image StepsIcon(int size) {
  Image image(size, size, kBlack, false);
  Paint(image, Disc(0.5, 0.5, 0.47), kBlue);
  Paint(image, Box(0.24, 0.62, 0.76, 0.72), kWhite);
  Paint(image, Box(0.36, 0.46, 0.76, 0.56), kWhite);
  Paint(image, Box(0.48, 0.30, 0.76, 0.40), kWhite);
  return image;
}

Image Toolbar() {
  constexpr int kCell = 16;
  Image image(4 * kCell, kCell, kSilver, true);
  // Cut: the blades crossing above two finger rings.
  Paint(image, Stroke(0.3, 0.1, 0.62, 0.62, 0.12), kBlack, 0, kCell);
  Paint(image, Stroke(0.7, 0.1, 0.38, 0.62, 0.12), kBlack, 0, kCell);
  Paint(image, Ring(0.3, 0.78, 0.17, 0.09), kNavy, 0, kCell);
  Paint(image, Ring(0.7, 0.78, 0.17, 0.09), kNavy, 0, kCell);
  // Copy: two pages, one over the other.
  Paint(image, Box(0.08, 0.06, 0.6, 0.66), kBlack, kCell, kCell);
  Paint(image, Box(0.15, 0.13, 0.53, 0.59), kWhite, kCell, kCell);
  Paint(image, Box(0.4, 0.34, 0.92, 0.94), kBlack, kCell, kCell);
  Paint(image, Box(0.47, 0.41, 0.85, 0.87), kWhite, kCell, kCell);
  // Paste: a page on a clipboard.
  Paint(image, Box(0.12, 0.12, 0.76, 0.94), kOlive, 2 * kCell, kCell);
  Paint(image, Box(0.32, 0.04, 0.56, 0.2), kBlack, 2 * kCell, kCell);
  Paint(image, Box(0.42, 0.4, 0.94, 0.98), kBlack, 2 * kCell, kCell);
  Paint(image, Box(0.48, 0.46, 0.88, 0.92), kWhite, 2 * kCell, kCell);
  // About: an i on a blue disc.
  Paint(image, Disc(0.5, 0.5, 0.46), kBlue, 3 * kCell, kCell);
  Paint(image, Disc(0.5, 0.28, 0.08), kWhite, 3 * kCell, kCell);
  Paint(image, Box(0.43, 0.42, 0.57, 0.78), kWhite, 3 * kCell, kCell);
  return image;
}

// The 16 colours of 4-bit images and a 6 x 6 x 6 cube with 40 greys for 8-bit ones.
std::vector<Colour> Palette(int bits) {
  if (bits == 4)
    return {{0, 0, 0},          {0x80, 0, 0},    {0, 0x80, 0},    {0x80, 0x80, 0},
            {0, 0, 0x80},       {0x80, 0, 0x80}, {0, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
            {0x80, 0x80, 0x80}, {0xFF, 0, 0},    {0, 0xFF, 0},    {0xFF, 0xFF, 0},
            {0, 0, 0xFF},       {0xFF, 0, 0xFF}, {0, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}};
  std::vector<Colour> palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette.push_back(Colour{uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)});
  for (int i = 0; i < 40; ++i) {
    const uint8_t v = static_cast<uint8_t>(8 + i * 6);
    palette.push_back(Colour{v, v, v});
  }
  return palette;
}

int Nearest(const std::vector<Colour>& palette, Colour c) {
  int best = 0, bestDistance = 1 << 30;
  for (size_t i = 0; i < palette.size(); ++i) {
    const int dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) best = static_cast<int>(i), bestDistance = distance;
  }
  return best;
}

class Writer {
 public:
  void Byte(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
  void Word(uint32_t v) { Byte(v), Byte(v >> 8); }
  void Dword(uint32_t v) { Word(v & 0xFFFF), Word(v >> 16); }
  std::vector<uint8_t> bytes;
};

// A device-independent bitmap: its header, palette and rows (bottom first, each padded to a
// double word); an icon's header counts the mask's rows too, and the mask follows (a set bit
// lets the background show).
std::vector<uint8_t> Dib(const Image& image, int bits, bool withMask) {
  const std::vector<Colour> palette = bits <= 8 ? Palette(bits) : std::vector<Colour>{};
  const int rowBytes = (image.width * bits + 31) / 32 * 4;
  const int maskBytes = (image.width + 31) / 32 * 4;
  Writer out;
  out.Dword(40);
  out.Dword(image.width);
  out.Dword(withMask ? 2 * image.height : image.height);
  out.Word(1);
  out.Word(bits);
  out.Dword(0);
  out.Dword((rowBytes + (withMask ? maskBytes : 0)) * image.height);
  out.Dword(0), out.Dword(0), out.Dword(0), out.Dword(0);
  for (const Colour& c : palette) out.Byte(c.b), out.Byte(c.g), out.Byte(c.r), out.Byte(0);
  for (int y = image.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < image.width; ++x) {
      const size_t at = size_t(y) * image.width + x;
      const Colour c = image.opaque[at] ? image.pixels[at] : kBlack;
      if (bits == 24) {
        row[x * 3] = c.b, row[x * 3 + 1] = c.g, row[x * 3 + 2] = c.r;
      } else if (bits == 8) {
        row[x] = static_cast<uint8_t>(Nearest(palette, c));
      } else {
        row[x / 2] |= static_cast<uint8_t>(Nearest(palette, c) << (x % 2 ? 0 : 4));
      }
    }
    out.bytes.insert(out.bytes.end(), row.begin(), row.end());
  }
  if (!withMask) return out.bytes;
  for (int y = image.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskBytes, 0);
    for (int x = 0; x < image.width; ++x)
      if (!image.opaque[size_t(y) * image.width + x])
        row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    out.bytes.insert(out.bytes.end(), row.begin(), row.end());
  }
  return out.bytes;
}

struct IconImage {
  Image image;
  int bits;
};

std::vector<uint8_t> IconFile(const std::vector<IconImage>& images) {
  Writer out;
  out.Word(0), out.Word(1), out.Word(static_cast<uint32_t>(images.size()));
  std::vector<std::vector<uint8_t>> dibs;
  for (const IconImage& icon : images) dibs.push_back(Dib(icon.image, icon.bits, true));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = images[i].image.width;
    out.Byte(size), out.Byte(size), out.Byte(images[i].bits == 4 ? 16 : 0), out.Byte(0);
    out.Word(1), out.Word(images[i].bits);
    out.Dword(static_cast<uint32_t>(dibs[i].size())), out.Dword(offset);
    offset += static_cast<uint32_t>(dibs[i].size());
  }
  for (const std::vector<uint8_t>& dib : dibs)
    out.bytes.insert(out.bytes.end(), dib.begin(), dib.end());
  return out.bytes;
}

std::vector<uint8_t> BitmapFile(const Image& image, int bits) {
  const std::vector<uint8_t> dib = Dib(image, bits, false);
  const uint32_t paletteBytes = bits <= 8 ? (4u << bits) : 0;
  Writer out;
  out.Byte('B'), out.Byte('M');
  out.Dword(14 + static_cast<uint32_t>(dib.size()));
  out.Dword(0);
  out.Dword(14 + 40 + paletteBytes);
  out.bytes.insert(out.bytes.end(), dib.begin(), dib.end());
  return out.bytes;
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  if (stream.flush()) return true;
  std::cerr << path << ": cannot be written\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: DrawResourceImages <folder>\n";
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<IconImage> check;
  for (int size : {48, 32, 16})
    for (int bits : {4, 8, 24}) check.push_back(IconImage{CheckIcon(size), bits});
  const std::vector<IconImage> steps{{StepsIcon(32), 4}, {StepsIcon(16), 4}};
  const bool saved = Save(folder + "/Vandrel.ico", IconFile(check)) &&
                     Save(folder + "/VandrelSteps.ico", IconFile(steps)) &&
                     Save(folder + "/Toolbar.bmp", BitmapFile(Toolbar(), 4));
  return saved ? 0 : 1;
}
