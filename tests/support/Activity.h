#pragma once
// Fixture activities: a user's folder of step pictures with their sounds and captions and
// the done picture, written into a temporary folder. Tests that use it link
// vandrel_jpeg_writer.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/WavWriter.h"
#include "support/jpeg/JpegWriter.h"

namespace testing_support {

inline constexpr int kStepSoundMs = 2000;
inline constexpr int kDoneSoundMs = 700;
inline constexpr int kClickSoundMs = 300;

// A sound of the given length.
inline std::string Wav(int milliseconds) {
  return MakeWav(WavEncoding::Pcm16, 11025, 1, milliseconds);
}

// One picture of an activity: its colour (0x00RRGGBB) and the bytes of its caption file
// (none when empty).
struct Picture {
  uint32_t colour;
  std::string caption;
};

// Writes steps as B00001.jpg, B00002.jpg, ... into the folder relative ("/"-separated, ending
// in "/"), each of width x height with a sound of kStepSoundMs, and done (when given) as
// Klart.jpg with a sound of kDoneSoundMs.
inline void WriteActivity(const TempFolder& folder, const std::string& relative,
                          const std::vector<Picture>& steps, const Picture* done,
                          int width = 48, int height = 32) {
  const auto write = [&](const std::string& stem, const Picture& picture, int soundMs) {
    folder.Write(relative + stem + ".jpg", FlatJpeg(width, height, picture.colour));
    folder.Write(relative + stem + ".wav", Wav(soundMs));
    if (!picture.caption.empty()) folder.Write(relative + stem + ".txt", picture.caption);
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    char stem[32];
    std::snprintf(stem, sizeof(stem), "B%05zu", i + 1);
    write(stem, steps[i], kStepSoundMs);
  }
  if (done != nullptr) write("Klart", *done, kDoneSoundMs);
}

// The first step and the done picture that the check list's reference pictures show
// (checklist-step, checklist-finished), into the folder relative (as above), without sounds:
// B00001.jpg photographed in two halves and captioned in Windows-1252 ("Borsta" and
// "tänderna" on two lines), and a white Klart.jpg captioned "Klart!".
inline void WriteReferenceStepAndDone(const TempFolder& folder, const std::string& relative) {
  folder.Write(relative + "B00001.jpg", EncodeJpeg(640, 480, [](int x, int) {
                 return x < 320 ? 0xF0E0C0u : 0xA0C0E0u;
               }));
  folder.Write(relative + "B00001.txt", "Borsta\r\nt\xE4nderna");
  folder.Write(relative + "Klart.jpg", FlatJpeg(320, 160, 0xFFFFFF));
  folder.Write(relative + "Klart.txt", "Klart!");
}

}  // namespace testing_support
