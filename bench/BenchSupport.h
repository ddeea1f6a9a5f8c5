#pragma once
// What the benchmarks share: photograph-like JPEG files, a headless screen with a frame and
// its view, and a reporter that prints each benchmark's ratio to its anchor.
#include <afxwin.h>
#include <aygshell.h>
#include <benchmark/benchmark.h>
#include <objbase.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/Paths.h"
#include "core/Trace.h"
#include "device/Device.h"
#include "support/jpeg/JpegWriter.h"

namespace bench {

// Smooth gradients with some texture, compressed as cameras do.
inline std::string PhotoJpeg(int width, int height) {
  return testing_support::EncodeCameraJpeg(width, height, [width, height](int x, int y) {
    const double u = static_cast<double>(x) / width;
    const double v = static_cast<double>(y) / height;
    const double texture = 20.0 * std::sin(x * 0.37) * std::cos(y * 0.23);
    const auto channel = [](double value) {
      return static_cast<uint32_t>(std::clamp(value, 0.0, 255.0));
    };
    return (channel(255.0 * u + texture) << 16) | (channel(255.0 * v - texture) << 8) |
           channel(128.0 + 100.0 * std::sin(6 * u * v) + texture);
  });
}

// Writes a file into the benchmark's own temporary folder, which goes when the process ends,
// and returns its path in the device's form.
inline std::u16string TempFile(const std::string& name, const std::string& bytes) {
  struct Folder {
    Folder()
        : path(std::filesystem::temp_directory_path() /
               ("vandrel-bench-" + std::to_string(getpid()))) {
      std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
  };
  static Folder folder;
  const std::filesystem::path file = folder.path / name;
  std::ofstream(file, std::ios::binary) << bytes;
  return platform::DevicePathFromHost(file.string());
}

// A 480 x 640 headless screen whose frame and full-screen view are made, with COM on.
class Screen {
 public:
  Screen() {
    platform::SetTraceSink([](const platform::TraceRecord&) {});
    platform::DeviceSettings settings;
    settings.backend = "headless";
    platform::SetDeviceSettings(settings);
    platform::SetDevice(platform::CreateHeadlessDevice(settings));
    CoInitializeEx(NULL, COINIT_MULTITHREADED);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"BenchWindow";
    RegisterClassW(&windowClass);
    m_frameWindow = CreateWindowExW(0, u"BenchWindow", u"Frame", WS_POPUP | WS_VISIBLE, 0, 0,
                                    settings.width, settings.height, NULL, NULL, NULL, NULL);
    SHFullScreen(m_frameWindow, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON);
    const HWND view =
        CreateWindowExW(0, u"BenchWindow", u"View", WS_CHILD | WS_VISIBLE, 0, 0, settings.width,
                        settings.height, m_frameWindow, NULL, NULL, NULL);
    m_frame.Attach(m_frameWindow);
    m_view.Attach(view);
  }
  ~Screen() {
    m_view.Detach();
    m_frame.Detach();
    DestroyWindow(m_frameWindow);
    CoUninitialize();
    platform::SetDevice(nullptr);
  }
  CWnd* View() { return &m_view; }

 private:
  HWND m_frameWindow = NULL;
  CWnd m_frame;
  CWnd m_view;
};

// Prints the benchmarks as usual and then, for each pair, the time of the measured one
// over the time of its anchor, from this same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Pair {
    std::string label;
    std::string measured;
    std::string anchor;
    double goal;
  };
  explicit RatioReporter(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) m_seconds[PlainName(run)] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Pair& pair : m_pairs) {
      const auto measured = m_seconds.find(pair.measured);
      const auto anchor = m_seconds.find(pair.anchor);
      if (measured == m_seconds.end() || anchor == m_seconds.end() || anchor->second <= 0) continue;
      const double ratio = measured->second / anchor->second;
      std::printf("ratio %s: %.3fx (goal at most %.2fx)%s\n", pair.label.c_str(), ratio, pair.goal,
                  ratio <= pair.goal ? "" : "  ABOVE GOAL");
    }
  }

 private:
  // The name without the options that only steer the run ("/min_time:1.000").
  static std::string PlainName(const Run& run) {
    std::string name = run.benchmark_name();
    const size_t option = name.find("/min_time:");
    if (option != std::string::npos) {
      const size_t end = name.find('/', option + 1);
      name.erase(option, end == std::string::npos ? std::string::npos : end - option);
    }
    return name;
  }

  std::vector<Pair> m_pairs;
  std::map<std::string, double> m_seconds;
};

inline int RunWithRatios(int argc, char** argv, std::vector<RatioReporter::Pair> pairs) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
