#include "KwSoundPlayer.h"

#include <mmsystem.h>

CKwSoundPlayer::CKwSoundPlayer() {}

CKwSoundPlayer::~CKwSoundPlayer() {}

void CKwSoundPlayer::PlayAsync(CString path) { PlaySoundW(path, NULL, SND_FILENAME | SND_ASYNC); }

void CKwSoundPlayer::Play(CString path) { PlaySoundW(path, NULL, SND_FILENAME); }
