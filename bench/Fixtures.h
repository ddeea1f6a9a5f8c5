#pragma once
// What the benchmarks read: photograph-like JPEG pictures and activity folders, made once in
// the fixture folder before the rounds and read by every case, measured and anchor alike.
#include <filesystem>
#include <string>

namespace bench {

// The fixture folder of this run: VANDREL_BENCH_FIXTURES when it is set (then kept, so that
// later runs find their pictures made), otherwise a fresh temporary folder that this object
// makes, hands on to the cases' processes and removes.
class FixtureFolder {
 public:
  FixtureFolder();
  ~FixtureFolder();
  FixtureFolder(const FixtureFolder&) = delete;
  FixtureFolder& operator=(const FixtureFolder&) = delete;

 private:
  std::filesystem::path m_made;  // empty when the folder was given
};

// The fixture folder of this run, in every process of it; empty before FixtureFolder is made.
std::filesystem::path FixturePath();

// A photograph of width x height as a camera saves it (quality 85, colour at half
// resolution): soft shapes of colour under sensor noise, fine texture in patches, and hard
// edges, so that it decodes as slowly as a real photo does (smooth gradients decode much
// faster). seed picks the photograph. Made on the first call, found afterwards.
std::filesystem::path Photo(int width, int height, int seed);

// A user's folder named name: steps step pictures B00001.jpg ... and the done picture
// Klart.jpg, all photographs of width x height; each step with a sound of kStepSoundMs and a
// short caption, the done picture with a sound of doneSoundMs (0: a sound of no length).
constexpr int kStepSoundMs = 2000;
std::filesystem::path Activity(const std::string& name, int steps, int width, int height,
                               int doneSoundMs);

// The step picture step (from 1) of the activity folder made by Activity, and its done picture.
std::filesystem::path StepPicture(const std::filesystem::path& activity, int step);
std::filesystem::path DonePicture(const std::filesystem::path& activity);

// The application folder of the start menu: setup.txt naming one user, and ding.wav.
std::filesystem::path AppFolder();

// A host path in the device's form (backslashes), as the program is given paths; folders end
// in a backslash.
std::u16string DevicePath(const std::filesystem::path& path);

}  // namespace bench
