#pragma once
// Decoding ahead of a numbered series. Opening a list decodes its pictures one after another
// on the GUI thread (B00001.jpg, B00002.jpg, ...); while it does, the other cores decode the
// next ones of the series, so that the program's own serial calls find them decoded. The
// program's calls and their order stay as they are: a picture decoded ahead is only handed
// out when it is asked for and its file is unchanged (its size and modification time);
// otherwise it is decoded again as it would have been.
//
// Bounds: at most kMaxDecodeAhead pictures ahead of the one asked for, and no more than the
// cores less one decode at a time; pictures decoded ahead and not yet asked for hold at most
// kMaxDecodedAheadBytes, and each takes its pixels from the account of PictureMemory.h only
// while room for one more picture of kMaxPicturePixels stays in it, so that the program's own
// decode always fits. A decode ahead that nobody asks for goes when the series ends (a file
// of no series or of another one is asked for), at the first ask kUnaskedMs or more after
// the ask that started it, when a picture after it is asked for, or when decoding ahead stops
// (COM's last use on a thread). The memory status does not count them as in use.
// A number whose file is missing when its decode ahead would start is where the series
// ends: nothing at or past it is decoded ahead until the program asks for it or another
// series starts.
// When a series ends, the memory that the layer keeps for the next picture goes back too, and
// when a picture of no series follows it, the decoding threads end and nothing freed is kept
// for speed (KeepFreedMemory in LargeBlocks.h) until the next series.
#include <cstdint>
#include <string>

#include "core/Clock.h"
#include "imaging/JpegDecoder.h"
#include "imaging/PictureFile.h"

namespace platform {

class BitmapImage;

constexpr int kMaxDecodeAhead = 7;
constexpr uint64_t kMaxDecodedAheadBytes = 256ull * 1024 * 1024;
constexpr Millis kUnaskedMs = 2000;

// A picture decoded ahead: the file's bytes, its header and its decoded bitmap (the taker
// owns the reference).
struct DecodedAhead {
  PictureBytes bytes;
  JpegHeader header;
  BitmapImage* bitmap = nullptr;
};

// The program asks for the picture at devicePath: hands over its decode ahead when there is
// one of the file as it is now (true), and starts decoding the next pictures of its series
// when it is one. Pictures decoded ahead of another series, or of this one but behind it or
// too old, go.
bool AskForPicture(const std::u16string& devicePath, DecodedAhead* decoded);

// Stops decoding ahead: waits for the decodes that run, and lets go of every picture
// decoded ahead. Decoding ahead starts again with the next ask.
void StopDecodingAhead();

// How many pictures are decoded ahead of the one asked for: the cores this process may use
// less one, at most kMaxDecodeAhead.
int DecodersAhead();
// Waits until no decode ahead is waiting or running.
void WaitForDecodesAhead();
// The bytes that decodes ahead which are done hold from the account of PictureMemory.h.
uint64_t BytesDecodedAhead();
// How many pictures decoded ahead are held, not yet asked for.
int PicturesDecodedAhead();
// How many pictures decoded ahead have been handed out since the process started.
uint64_t PicturesHandedOut();

}  // namespace platform
