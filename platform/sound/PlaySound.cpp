// PlaySoundW: one sound at a time on the device's voice; the synchronous form waits on the
// clock for the sound's length, or less when another call cuts it or the program quits.
#include <mutex>
#include <string>

#include "core/Clock.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "device/Backends.h"
#include "device/Device.h"
#include "device/Quit.h"
#include "mmsystem.h"
#include "sound/DefaultSound.h"
#include "sound/WavLoader.h"

namespace {

struct Playback {
  std::mutex mutex;
  platform::WaitQueue cut;
  uint64_t generation = 0;  // counts every start and stop, so that a waiter sees its cut
  platform::Millis playingUntil = 0;
};

Playback& State() {
  static Playback playback;
  return playback;
}

// The sound converted last, kept while its file is unchanged, so that a long recording
// replayed at each tap is read and converted once. One sound, which the loader bounds at
// kMaxSoundSamples (57.6 MB).
struct KeptSound {
  std::mutex mutex;
  std::u16string name;  // as the caller named it, which the clip carries
  platform::FileStamp stamp;
  std::shared_ptr<const platform::AudioClip> clip;
};

std::shared_ptr<const platform::AudioClip> LoadKept(const std::u16string& sound) {
  static KeptSound kept;
  platform::FileStamp stamp;
  if (!platform::StampRegularFile(platform::MapPath(sound), &stamp)) {
    return platform::LoadWavFile(sound);
  }
  {
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.clip && kept.name == sound && kept.stamp == stamp) return kept.clip;
  }
  std::shared_ptr<const platform::AudioClip> clip = platform::LoadWavFile(sound);
  // Stamped before it was read: a change meanwhile gives the next play a new stamp.
  if (clip) {
    std::lock_guard<std::mutex> lock(kept.mutex);
    kept.name = sound;
    kept.stamp = stamp;
    kept.clip = clip;
  }
  return clip;
}

void StopLocked(Playback& playback) {
  platform::GetDevice().Voice().Stop();
  ++playback.generation;
  playback.playingUntil = 0;
  platform::Notify(playback.cut);
}

// A quit wakes the synchronous waiters, so that a program told to end does not first wait out
// a long sound; the sound itself goes on until the device closes.
void WakeWaitersOnQuit() {
  static std::once_flag s_added;
  std::call_once(s_added, [] {
    platform::AddQuitWaker([] {
      Playback& playback = State();
      std::lock_guard<std::mutex> lock(playback.mutex);
      platform::Notify(playback.cut);
    });
  });
}

}  // namespace

BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags) {
  (void)module;
  Playback& playback = State();
  std::unique_lock<std::mutex> lock(playback.mutex);
  if (sound == nullptr || (flags & SND_PURGE) != 0) {
    StopLocked(playback);
    return TRUE;
  }
  if ((flags & SND_NOSTOP) != 0 && platform::Now() < playback.playingUntil) return FALSE;

  // Decoding happens outside the lock: another thread may stop or replace the sound meanwhile.
  lock.unlock();
  std::shared_ptr<const platform::AudioClip> clip = LoadKept(sound);
  lock.lock();
  if (!clip) {
    if ((flags & SND_NODEFAULT) != 0) {
      StopLocked(playback);
      return FALSE;
    }
    clip = platform::DefaultSound();
  }

  platform::GetDevice().Voice().Play(clip);
  const uint64_t mine = ++playback.generation;
  const platform::Millis end = platform::Now() + clip->Duration();
  playback.playingUntil = end;
  platform::Notify(playback.cut);
  if ((flags & SND_ASYNC) == 0) {
    WakeWaitersOnQuit();
    platform::WaitUntil(lock, playback.cut, end,
                        [&] { return playback.generation != mine || platform::Quitting(); });
  }
  return TRUE;
}
