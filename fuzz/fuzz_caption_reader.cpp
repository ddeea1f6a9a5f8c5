// Feeds arbitrary bytes to the picture items' caption reader as the contents of a caption
// file, read through the same file path the program uses, and draws the caption onto a box
// as the start menu and the check list do. Checks that the caption is at most 100 characters
// without a zero among them, and that drawing it leaves no device context or object behind.
#include <afxwin.h>
#include <aygshell.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>

#include "FuzzFile.h"
#include "KwDirectDrawGraphics.h"
#include "KwImageButton.h"
#include "core/Trace.h"
#include "gdi/GdiAccounting.h"
#include "support/HeadlessScreen.h"

namespace {

using fuzzing::Check;

constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 640;
// The check list's step area on this screen, at the item lists' default caption height.
constexpr int kBoxWidth = 480;
constexpr int kBoxHeight = 426;
constexpr int kFontHeight = 82;
constexpr int kCaptionCharacters = 100;

const fuzzing::FuzzFile* s_file = nullptr;
CString s_devicePath;
CKwImageButton* s_box = nullptr;
int64_t s_liveObjects = 0;

// Pens, brushes, fonts and memory DCs alive now.
int64_t LiveObjects() {
  const platform::GdiCounts counts = platform::GetGdiCounts();
  return counts.pens.Alive() + counts.brushes.Alive() + counts.fonts.Alive() + counts.dcs.Alive();
}

// A full-screen frame with its view, and the screen surface over the view: the state in which
// the program draws captions.
void OpenScreen() {
  testing_support::UseHeadlessScreen(kScreenWidth, kScreenHeight);

  WNDCLASSW windowClass;
  std::memset(&windowClass, 0, sizeof(windowClass));
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = u"FuzzWindow";
  RegisterClassW(&windowClass);
  HWND frame = CreateWindowExW(0, u"FuzzWindow", u"Frame", WS_POPUP | WS_VISIBLE, 0, 0,
                               kScreenWidth, kScreenHeight, NULL, NULL, NULL, NULL);
  SHFullScreen(frame, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON);
  HWND view = CreateWindowExW(0, u"FuzzWindow", u"View", WS_CHILD | WS_VISIBLE, 0, 0,
                              kScreenWidth, kScreenHeight, frame, NULL, NULL, NULL);
  if (frame == NULL || view == NULL) abort();
  static CWnd s_view;
  s_view.Attach(view);
  bool ok = false;
  static CKwScreenSurface s_screen(KindPrimaryBlit, CSize(kScreenWidth, kScreenHeight), &s_view,
                                   &ok);
  if (!ok) abort();
  static CKwImageButton s_item(kBoxWidth, kBoxHeight, kFontHeight, &ok);
  if (!ok) abort();
  s_box = &s_item;
  // The item keeps the pen, brush and font of its last drawing: one caption drawn first sets
  // the level every later one must come back to.
  CKwCaption first;
  first.m_strText = u"Klart";
  s_box->DrawCaption(first);
  s_liveObjects = LiveObjects();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetTraceSink([](const platform::TraceRecord&) {});
  static const fuzzing::FuzzFile file("B00001.txt");
  s_file = &file;
  s_devicePath = CString(file.DevicePath().c_str());
  OpenScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  s_file->Write(data, size);
  CKwCaption caption = s_box->ReadCaption(s_devicePath);
  const CString& text = caption.m_strText;
  Check(text.GetLength() <= kCaptionCharacters);
  for (int i = 0; i < text.GetLength(); i++) Check(text.GetAt(i) != 0);
  s_box->DrawCaption(caption);

  Check(s_box->m_hDC == NULL);
  Check(LiveObjects() == s_liveObjects);
  return 0;
}
