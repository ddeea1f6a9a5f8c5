#pragma once
// CKwSoundPlayer: plays .wav files, named by their full path, through the platform's sound
// service, either returning at once or when the sound has finished.
#include <afx.h>

class CKwSoundPlayer {
 public:
  CKwSoundPlayer();
  ~CKwSoundPlayer();

  void PlayAsync(CString path);
  void Play(CString path);
};
