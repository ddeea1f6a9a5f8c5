// Writes the demo activity's pictures, captions and setup file:
//   demo-generator <demo folder> [<preview folder>]
// With a preview folder it also reads each written picture back and writes a PNG of the
// screen as the check list will show it, to look at.
#include "Activities.h"
#include "Caption.h"
#include "Cp1252.h"
#include "Draw.h"
#include "Image.h"
#include "JpegFile.h"
#include "Preview.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kJpegQuality = 85;
// The program reads at most this many bytes of a caption file.
constexpr std::size_t kCaptionBytes = 100;
// Room kept free at either side of a caption line, so that the frame never touches it.
constexpr int kCaptionMargin = 32;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Throws when the caption would be cut by the program or would not fit across the picture.
void CheckCaption(const std::string& caption, int width, int height) {
  if (demo::ToWindows1252(caption).size() > kCaptionBytes) {
    throw std::runtime_error("caption longer than 100 bytes: " + caption);
  }
  if (demo::LayOutCaption(caption, width, height).width > width - 2 * kCaptionMargin) {
    throw std::runtime_error("caption too wide for its picture: " + caption);
  }
}

demo::Surface Paint(const demo::Picture& picture, int width, int height) {
  CheckCaption(picture.caption, width, height);
  demo::Surface image = demo::NewImage(width, height);
  demo::Context cr = demo::NewContext(image.get());
  picture.draw(cr.get());
  return image;
}

// Writes base.jpg and base.txt.
void WritePicture(const demo::Picture& picture, int width, int height, const fs::path& base) {
  demo::WriteJpeg(Paint(picture, width, height).get(), base.string() + ".jpg", kJpegQuality);
  WriteFile(base.string() + ".txt", demo::ToWindows1252(picture.caption));
}

// Removes the pictures and captions of an earlier run, so that a shorter series leaves no
// old step behind; the sounds stay.
void RemoveOldPictures(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const fs::path extension = entry.path().extension();
    if (extension == ".jpg" || extension == ".txt") fs::remove(entry.path());
  }
}

std::string StepName(std::size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "B%05zu", number);
  return name;
}

void Generate(const fs::path& demoFolder, const fs::path& previewFolder) {
  std::string setup = "#USERCHOICES\n";
  for (const demo::Activity& activity : demo::Activities()) setup += activity.user + "\n";
  WriteFile(demoFolder / "setup.txt", demo::ToWindows1252(setup));

  if (!previewFolder.empty()) fs::create_directories(previewFolder);
  for (const demo::Activity& activity : demo::Activities()) {
    const fs::path folder = demoFolder / "UserData" / activity.user;
    fs::create_directories(folder);
    RemoveOldPictures(folder);
    WritePicture(activity.done, demo::kDoneWidth, demo::kDoneHeight, folder / "Klart");
    // The done picture as written, read back once for the previews of every step.
    const demo::Surface done =
        previewFolder.empty() ? demo::Surface() : demo::ReadJpeg(folder / "Klart.jpg");
    for (std::size_t i = 0; i < activity.steps.size(); ++i) {
      const std::string name = StepName(i + 1);
      WritePicture(activity.steps[i], demo::kStepWidth, demo::kStepHeight, folder / name);
      if (previewFolder.empty()) continue;
      demo::WriteScreenPreview(demo::ReadJpeg(folder / (name + ".jpg")).get(),
                               activity.steps[i].caption, done.get(), activity.done.caption,
                               previewFolder / (activity.user + "-" + name + ".png"));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <demo folder> [<preview folder>]\n", argv[0]);
    return 2;
  }
  try {
    Generate(argv[1], argc == 3 ? fs::path(argv[2]) : fs::path());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "demo-generator: %s\n", error.what());
    return 1;
  }
  return 0;
}
