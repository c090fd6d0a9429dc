// tvdemo: a small writing application that embeds the reference browsers.
//
//   tvdemo [--open-sentence-bank]
//
// --open-sentence-bank presses "句库" once the window is up (for screenshots
// and for trying the sentence bank in one step).
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>

#include "host/demo/demo_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  bool open_sentence_bank = false;
  int argc = 0;
  if (wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc)) {
    for (int i = 1; i < argc; ++i) {
      if (std::wstring(argv[i]) == L"--open-sentence-bank") open_sentence_bank = true;
    }
    LocalFree(argv);
  }

  // The browsers are apartment-threaded: this thread is their apartment and
  // its message loop runs their windows.
  if (FAILED(OleInitialize(nullptr))) return 1;
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);

  int rc = 0;
  {
    demo::DemoWindow window;
    if (!window.Create(instance, show)) {
      rc = 1;
    } else {
      if (open_sentence_bank) window.OpenSentenceBank();
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      rc = static_cast<int>(msg.wParam);
    }
  }
  OleUninitialize();
  return rc;
}
