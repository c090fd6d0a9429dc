// The demo's main window: a document (a multi-line edit box) and the buttons
// that open the sentence bank ("句库") and the model letters ("范文"). Each
// text that a browser quotes is inserted at the document's caret.
#pragma once

#include <windows.h>

#include <memory>

#include "host/demo/component.h"

namespace demo {

class DemoWindow {
 public:
  DemoWindow();
  ~DemoWindow();
  // Creates and shows the window; false when the window cannot be made.
  bool Create(HINSTANCE instance, int show);
  HWND hwnd() const { return hwnd_; }
  // What a press of "句库" does (also used by --open-sentence-bank).
  void OpenSentenceBank();
  void OpenModelLetters();

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void OnCreate();
  void Layout();
  void Insert(const std::wstring& text);
  void Open(Component& component);
  void AddTip(HWND button, const wchar_t* text);

  HWND hwnd_ = nullptr;
  HWND edit_ = nullptr;
  HWND sentence_button_ = nullptr;
  HWND model_button_ = nullptr;
  HWND tips_ = nullptr;
  HFONT font_ = nullptr;
  std::unique_ptr<Component> sentence_bank_;
  std::unique_ptr<Component> model_letters_;
};

}  // namespace demo
