#include "KwCheckListModule.h"

#include <cstdint>
#include <ctime>

#include "KwDeWindows.h"
#include "KwMessages.h"
#include "WM_KwRandomGenerators.h"

namespace {

const COLORREF kFrameColour = 0x5A5A5A;
const COLORREF kBackground = 0x0000FF00;
// Seeds of lists built a second apart lie this far apart.
const uint32_t kSeedsPerSecond = 10000;

}  // namespace

CKwCheckListModule::CKwCheckListModule(CWnd* parent, CKwScreenSurface* display, CString folder,
                                       bool shuffle, int mode)
    : m_pParent(parent),
      m_pDisplay(display),
      m_nMode(mode),
      m_strFolder(folder),
      m_pSteps(NULL),
      m_pDone(NULL),
      m_nState(StateNotStarted),
      m_nStepCount(0),
      m_nCurrentStep(0),
      m_crBackground(kBackground) {
  m_pSteps = new CKwImageList(display);
  m_pSteps->SetFrame(kFrameColour, true);
  m_pDone = new CKwImageList(display);
  m_pDone->SetFrame(kFrameColour, true);

  const int width = CKwDeWindows::GetScreenWidth();
  const int height = CKwDeWindows::GetScreenHeight();
  if (mode == ModeTap) {
    // The steps stay within the memory the device has for pictures and leave room for the
    // done picture, which is loaded after them: a list of large photographs must never cost
    // the person the way on.
    m_pSteps->SetMemoryReserve(CKwImageList::kMaxPictureBytes);
    const int stepHeight = 2 * height / 3;
    m_nStepCount = m_pSteps->AddNumberedPictures(m_strFolder + _T("B"), CPoint(0, 0),
                                                 CSize(width, stepHeight));
    // Without a done picture the lower third stays empty; the list is left by holding Enter.
    m_pDone->AddPicture(m_strFolder + _T("Klart.jpg"), CPoint(0, stepHeight),
                        CSize(width, height / 3), false);
  } else if (mode == ModeKey) {
    m_nStepCount =
        m_pSteps->AddNumberedPictures(m_strFolder + _T("B"), CPoint(0, 0), CSize(width, height));
  }

  MakeOrder(shuffle);

  if (m_nStepCount == 0) {
    // Nothing to show: the green end screen at once, so that the next tap leaves the list.
    m_nState = StateFinished;
  } else if (mode == ModeTap) {
    OnTap(0, CPoint(0, 0));
  }
}

CKwCheckListModule::~CKwCheckListModule() {
  delete m_pSteps;
  delete m_pDone;
}

void CKwCheckListModule::MakeOrder(bool shuffle) {
  CKwRandomGenerator generator;
  generator.SetSeed(static_cast<int>(static_cast<uint32_t>(time(NULL)) * kSeedsPerSecond));
  for (int k = 0; k < m_nStepCount; k++) {
    for (;;) {
      const int r = static_cast<int>(generator.Uniform() * m_nStepCount);
      bool drawn = false;
      for (INT_PTR i = 0; i < m_aOrder.GetSize() && !drawn; i++) drawn = m_aOrder[i] == r;
      if (!drawn) {
        m_aOrder.Add(r);
        break;
      }
    }
  }
  if (!shuffle)
    for (int k = 0; k < m_nStepCount; k++) m_aOrder[k] = k;
}

void CKwCheckListModule::PlayStep(int k) {
  m_SoundPlayer.PlayAsync(m_pSteps->GetSoundPath(m_aOrder[k]));
}

void CKwCheckListModule::RequestRedraw() { m_pParent->PostMessage(WM_REDRAWVIEW, 0, 0); }

bool CKwCheckListModule::OnTap(UINT nFlags, CPoint point) {
  (void)nFlags;
  const int step = m_pSteps->HitTest(point);
  const int done = m_pDone->HitTest(point);
  switch (m_nState) {
    case StateNotStarted:
      m_nState = StateRunning;
      m_nCurrentStep = 0;
      if (m_nMode == ModeTap) PlayStep(0);
      [[fallthrough]];
    case StateRunning:
      if (step == 0) PlayStep(m_nCurrentStep);
      if (done == 0) {
        // Heard to its end before the next step's sound starts.
        m_SoundPlayer.Play(m_pDone->GetSoundPath(0));
        m_nCurrentStep++;
        if (m_nCurrentStep > m_nStepCount - 1) {
          m_nState = StateFinished;
        } else {
          PlayStep(m_nCurrentStep);
        }
        RequestRedraw();
      }
      return true;
    case StateFinished:
      TRACE(_T("Stop!\n"));
      return false;
    default:
      return true;
  }
}

int CKwCheckListModule::OnKey(UINT vk, BOOL down) {
  // A list without steps stays on its end screen.
  if (!down || vk != VK_RETURN || m_nMode != ModeKey || m_nStepCount == 0) return 0;
  m_nCurrentStep++;
  if (m_nCurrentStep > m_nStepCount - 1) m_nCurrentStep = 0;
  m_nState = StateRunning;
  RequestRedraw();
  return 0;
}

void CKwCheckListModule::Draw(CDC* dc) {
  (void)dc;
  CKwSurface* back = m_pDisplay->GetBackSurface();
  ASSERT(back != NULL);
  if (back == NULL) return;
  if (back->BeginDraw()) {
    back->Clear(m_crBackground);
    back->EndDraw();
  }
  switch (m_nState) {
    case StateNotStarted:
      m_pSteps->Draw(m_aOrder[0], m_aOrder[0]);
      m_pDone->Draw(0, 0);
      break;
    case StateRunning: {
      const int shown = m_aOrder[m_nCurrentStep];
      m_pSteps->Draw(shown, shown);
      const int last = m_pDone->GetCount() - 1;
      m_pDone->Draw(last, last);
      break;
    }
    default:
      break;
  }
  m_pDisplay->Present();
}
