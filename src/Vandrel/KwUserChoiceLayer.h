#pragma once
// CKwUserChoiceLayer: the start menu: a title box across the top and six coloured user boxes
// in two rows of three, the first of them labelled with the user names of the setup file. A
// tap on a box plays the click sound and tells the caller which box it hit.
#include "KwDirectDrawGraphics.h"
#include "KwImageList.h"
#include "KwSetupFileParser.h"
#include "KwSoundPlayer.h"

class CKwUserChoiceLayer {
 public:
  // Builds the boxes for the screen's size on display and labels user box n with the n-th
  // user name of setup (the first six; later names are left out), whose click sound is
  // ding.wav in appFolder (which ends in a backslash).
  CKwUserChoiceLayer(CKwScreenSurface* display, CKwSetupFileParser* setup, CString appFolder);
  ~CKwUserChoiceLayer();
  CKwUserChoiceLayer(const CKwUserChoiceLayer&) = delete;
  CKwUserChoiceLayer& operator=(const CKwUserChoiceLayer&) = delete;

  // Paints the menu into the back buffer and presents it; dc is not used.
  void Draw(CDC* dc);
  // The box the tap at point hit: 0 the title, 1 to 6 a user box (whose click sound then
  // starts; a box without a name has an empty sound path), -1 none. nFlags is not used.
  int OnTap(UINT nFlags, CPoint point);

  // Not owned: the view reads the user names through it.
  CKwSetupFileParser* m_pSetup;
  // Not owned.
  CKwScreenSurface* m_pDisplay;
  // Owned: position 0 the title box, positions 1 to 6 the user boxes.
  CKwImageList* m_pButtons;
  // Plays the click sound.
  CKwSoundPlayer m_SoundPlayer;
};
