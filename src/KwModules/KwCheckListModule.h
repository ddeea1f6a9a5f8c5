#pragma once
// CKwCheckListModule: one user's check list: the numbered step pictures of the user's folder,
// each with its sound and caption, worked through one at a time. In tap mode the step shows
// in the upper two thirds of the screen and the done picture (Klart.jpg) in the lower third;
// a tap on the step replays its sound, a tap on the done picture plays the done sound and
// moves on; after the last step the screen is green and the next tap ends the list. In key
// mode the steps fill the screen and Enter moves on, round and round.
#include <afxtempl.h>
#include <afxwin.h>

#include "KwDirectDrawGraphics.h"
#include "KwImageList.h"
#include "KwSoundPlayer.h"

class CKwCheckListModule {
 public:
  enum Mode { ModeTap = 1, ModeKey = 2 };
  enum State { StateNotStarted = 0, StateRunning = 1, StateFinished = 2 };

  // Loads the pictures of folder (which ends in a backslash) for mode on display; parent
  // receives WM_REDRAWVIEW whenever the step changes. The step order is random when shuffle
  // is true, else the file order. Tap mode starts at once with the first step's sound. A
  // folder without step pictures gives a list that is finished from the start.
  CKwCheckListModule(CWnd* parent, CKwScreenSurface* display, CString folder, bool shuffle,
                     int mode);
  // Deletes the pictures; a sound that is playing goes on.
  ~CKwCheckListModule();
  CKwCheckListModule(const CKwCheckListModule&) = delete;
  CKwCheckListModule& operator=(const CKwCheckListModule&) = delete;

  // A tap at point, in view coordinates; nFlags is not used. False only when the list had
  // finished before this tap: the caller then ends the list.
  bool OnTap(UINT nFlags, CPoint point);
  // A key event: in key mode Enter down moves on to the next step (after the last, the
  // first again) and asks for a repaint. Always 0.
  int OnKey(UINT vk, BOOL down);
  // Paints the current state into the back buffer and presents it; dc is not used.
  void Draw(CDC* dc);

  // Not owned.
  CWnd* m_pParent;
  // Not owned.
  CKwScreenSurface* m_pDisplay;
  // ModeTap or ModeKey; any other mode loads nothing.
  int m_nMode;
  // Plays the step sounds and the done sound.
  CKwSoundPlayer m_SoundPlayer;
  // The user's folder, ending in a backslash.
  CString m_strFolder;
  // Owned: the step pictures in file-number order.
  CKwImageList* m_pSteps;
  // Owned: the done picture, or nothing (no Klart.jpg, or key mode).
  CKwImageList* m_pDone;
  // StateNotStarted, StateRunning or StateFinished.
  int m_nState;
  // The number of step pictures that loaded.
  int m_nStepCount;
  // The place in m_aOrder of the step shown.
  int m_nCurrentStep;
  // Green: what shows where no picture lies, and the whole end screen.
  COLORREF m_crBackground;
  // Entry k: the position in m_pSteps of the k-th step shown; each step once.
  CArray<int, int> m_aOrder;

 private:
  // Seeds a generator from the clock and fills m_aOrder: random, or 0, 1, 2, ... unless
  // shuffle is true (the draws are made either way).
  void MakeOrder(bool shuffle);
  // Starts the sound of the k-th step shown.
  void PlayStep(int k);
  // Posts WM_REDRAWVIEW to the parent: the step shown has changed.
  void RequestRedraw();
};
