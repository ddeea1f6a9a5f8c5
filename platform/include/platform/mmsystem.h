#pragma once
// Sound: PlaySoundW plays a .wav file on the device's one voice.
#include "wintypes.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_NOSTOP 0x0010
#define SND_PURGE 0x0040
#define SND_FILENAME 0x00020000

// A NULL name (or SND_PURGE) stops the sound that plays. Otherwise the file is played,
// cutting the sound that plays (unless SND_NOSTOP, which then fails); a file that is
// missing or cannot be decoded plays the default sound, a tone of 150 ms, unless
// SND_NODEFAULT. Without SND_ASYNC the call returns when the sound has ended. FALSE when
// nothing was played.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
#define PlaySound PlaySoundW
