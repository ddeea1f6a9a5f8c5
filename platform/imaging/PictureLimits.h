#pragma once
// Bounds on the memory and the decode work of one picture, so that no file, however large or
// crafted, can exhaust memory or hold the GUI thread for long. Work is counted, never timed:
// a file that cannot be decoded within these bounds fails like a broken file.
#include <cstddef>
#include <cstdint>

namespace platform {

// 16 megapixels decoded: 64 MiB of 32-bit pixels (4000 x 3000 photographs fit).
constexpr uint64_t kMaxPicturePixels = 16ull * 1024 * 1024;
// A larger JPEG decodes at the largest of libjpeg's scales 1, 1/2, 1/4 and 1/8 that brings it
// within kMaxPicturePixels (a 48-megapixel photograph at half its width and height), so that
// it still shows; over the limit even at 1/8 (above 1 gigapixel), it fails.
constexpr unsigned int kJpegScales[] = {1, 2, 4, 8};
// What decoded pictures may hold in memory together, at 4 bytes a pixel of each picture's own
// size: a third of the memory the machine has for the program, the smaller of its physical
// memory and the process's address-space limit (RLIMIT_AS). The rest is for what loading a
// picture takes meanwhile (its file, its decoded bitmap, the program's copy: up to three
// times the largest picture), the blocks the layer keeps for the next picture, and the code
// and the screen. PictureMemory.h keeps the account.
constexpr uint64_t kPictureMemoryShareOfMachine = 3;
// Far above any JPEG of kMaxPicturePixels.
constexpr size_t kMaxPictureFileBytes = 64u * 1024 * 1024;

// Scans of a progressive JPEG: libjpeg's own progression takes 10 (6 for grey), as cameras'
// and editors' do; a file of more fails. Each scan costs a pass over the blocks it covers.
constexpr int kMaxJpegScans = 100;
// 8 x 8 blocks decoded over all the scans of a JPEG together, each block of a component
// counted once for every scan that covers it: 8 Mi. A 48-megapixel photograph takes 1.1 Mi
// in its one scan, or 6 Mi when it is progressive (4:2:0 colour, 10 scans). A picture of
// more blocks than this fails when it is opened, and so does a sequential one whose data is
// shorter than its blocks take (2 bits each at the least): a header that promises a huge
// picture without its data costs nothing.
constexpr uint64_t kMaxJpegBlocksDecoded = 8ull * 1024 * 1024;
// Memory that libjpeg may take for its own work, beside the decoded pixels: 256 MiB. A
// progressive JPEG keeps the coefficients of its whole picture, 128 bytes a block (a
// 48-megapixel one 144 MiB); a file that needs more fails.
constexpr long kMaxJpegWorkingMemory = 256l * 1024 * 1024;

}  // namespace platform
