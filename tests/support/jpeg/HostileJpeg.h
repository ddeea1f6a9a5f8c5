#pragma once
// JPEG files of the kinds that phones, cameras, editors and broken copies make, for the
// imaging tests and the fuzz seeds.
#include <cstddef>
#include <string>

namespace testing_support {

// A flat picture (1, 3 or 4 components: grey, YCbCr or CMYK; no subsampling; mid-grey for 1
// and 3) of any size at the least cost: Huffman tables of one 1-bit code each, so every 8 x 8
// block takes 2 bits. dataBytes, when given, replaces the length of the entropy-coded data
// (zero bytes) that the blocks need.
std::string MinimalJpeg(int width, int height, int components = 1,
                     size_t dataBytes = std::string::npos);

// A flat grey progressive picture in the fewest scans there are: one of the DC coefficients
// and one of all the others, each at 1 bit a block.
std::string TwoScanProgressiveJpeg(int width, int height);

// The same picture, losslessly made progressive with libjpeg's own progression (10 scans for
// colour, 6 for grey).
std::string MakeProgressive(const std::string& jpeg);

// The same picture, losslessly written again with arithmetic coding in place of Huffman
// coding (flat pictures take next to nothing).
std::string MakeArithmetic(const std::string& jpeg);

// The file with its last scan repeated `times` more times.
std::string RepeatLastScan(const std::string& jpeg, int times);

// The file with the size in its frame header (baseline, extended or progressive) changed, the
// data left as it is.
std::string WithFrameDimensions(std::string jpeg, int width, int height);

// The file with an EXIF block (orientation: turned a quarter) after its start marker, as phones
// write it.
std::string WithExif(const std::string& jpeg);

// A flat CMYK picture with its Adobe marker, as print software saves it.
std::string CmykJpeg(int width, int height);

// The first bytes of a PNG file: a picture of another format under a .jpg name.
std::string PngSignature();

}  // namespace testing_support
