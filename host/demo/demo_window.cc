/*
 * Runs a small letter editor whose two buttons open COM browsers and whose edit box receives the
 * texts they quote. The constructor makes both Component objects with the same callback to Insert;
 * Create then registers the class and makes the window, during which WM_CREATE builds the controls
 * and checks which components are registered. A button press goes through Handle to Open, which
 * connects on demand and shows the error if that fails. Destroying the window releases both
 * components and ends the message loop.
 */
#include "host/demo/demo_window.h"

#include <commctrl.h>

namespace demo {
namespace {

constexpr wchar_t kClassName[] = L"TavrelDemoWriter";
constexpr wchar_t kTitle[] = L"Tavrel 写字板（演示）";
constexpr int kSentenceButton = 101;
constexpr int kModelButton = 102;
constexpr int kEdit = 103;

constexpr wchar_t kSentenceProgId[] = L"tv_sente_quilp_dll.tv_sente_quilp";
constexpr wchar_t kSentenceMethod[] = L"SenteEdit_quilp";
constexpr wchar_t kModelProgId[] = L"tv_model_dll_quilp.tv_model_cls_quilp";
constexpr wchar_t kModelMethod[] = L"ModelEdit_quilp";
constexpr wchar_t kTextEvent[] = L"ReferExternal";

constexpr wchar_t kStartText[] =
    L"尊敬的王先生：\r\n\r\n"
    L"（按“句库”打开句库，选中句子后按“中文引用”或“英文引用”，句子即插入到光标处。）\r\n\r\n";

// An edit box breaks lines with CR LF; a quoted text may carry bare LFs.
std::wstring WithCrLf(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only an LF without a CR before it gets one: "a\nb" becomes "a\r\nb", while "a\r\nb" passes
    // unchanged.
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) out += L'\r';
    out += text[i];
  }
  return out;
}

}  // namespace

DemoWindow::DemoWindow() {
  auto insert = [this](const std::wstring& text) { Insert(text); };
  sentence_bank_ = std::make_unique<Component>(kSentenceProgId, kSentenceMethod, kTextEvent, insert);
  model_letters_ = std::make_unique<Component>(kModelProgId, kModelMethod, kTextEvent, insert);
}

DemoWindow::~DemoWindow() {
  // The sinks call back into this object, so they are disconnected before the rest of it goes
  // away.
  sentence_bank_.reset();
  model_letters_.reset();
  if (font_) DeleteObject(font_);
}

bool DemoWindow::Create(HINSTANCE instance, int show) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));      // IDI_APPLICATION
  // Windows expects a system colour used as a class brush to be given as its index plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  if (!RegisterClassExW(&wc)) return false;
  // The last argument carries this object to Proc, which receives it with WM_NCCREATE.
  hwnd_ = CreateWindowExW(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 760, 560, nullptr,
                          nullptr, instance, this);
  if (!hwnd_) return false;
  ShowWindow(hwnd_, show);
  UpdateWindow(hwnd_);
  return true;
}

LRESULT CALLBACK DemoWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  DemoWindow* self = nullptr;
  if (msg == WM_NCCREATE) {
    self = static_cast<DemoWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    // Set here because WM_CREATE arrives before CreateWindowExW returns, and OnCreate already
    // needs hwnd_ as the parent of its controls.
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<DemoWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  // Messages that come before WM_NCCREATE find no object yet and get the default handling.
  return self ? self->Handle(msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT DemoWindow::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_SETFOCUS:
      // Focus given to the main window is passed on, so typing goes to the letter.
      SetFocus(edit_);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wp) == kSentenceButton && HIWORD(wp) == BN_CLICKED) OpenSentenceBank();
      if (LOWORD(wp) == kModelButton && HIWORD(wp) == BN_CLICKED) OpenModelLetters();
      return 0;
    case WM_DESTROY:
      // Let go of the components; a browser window that is still open closes
      // with the process.
      sentence_bank_->Release();
      model_letters_->Release();
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

void DemoWindow::OnCreate() {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE));
  // A negative height asks for the character height, here 16 units, rather than the cell height.
  font_ = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
  // The controls are created with no size; Layout places them on WM_SIZE.
  sentence_button_ = CreateWindowExW(0, L"BUTTON", L"句库", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                                     0, 0, 0, hwnd_, reinterpret_cast<HMENU>(kSentenceButton), instance, nullptr);
  model_button_ = CreateWindowExW(0, L"BUTTON", L"范文", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0,
                                  0, 0, hwnd_, reinterpret_cast<HMENU>(kModelButton), instance, nullptr);
  edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", kStartText,
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                              ES_WANTRETURN | ES_NOHIDESEL,
                          0, 0, 0, 0, hwnd_, reinterpret_cast<HMENU>(kEdit), instance, nullptr);
  for (HWND w : {sentence_button_, model_button_, edit_}) SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  // Zero asks for the largest text the control allows in place of its default limit.
  SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
  // The caret starts at the end of the letter, where the next sentence goes.
  int end = GetWindowTextLengthW(edit_);
  SendMessageW(edit_, EM_SETSEL, end, end);

  tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance,
                          nullptr);
  // A class that is not registered cannot be opened: its button is disabled
  // and its tool tip says why.
  bool sentence_ok = sentence_bank_->Registered();
  bool model_ok = model_letters_->Registered();
  EnableWindow(sentence_button_, sentence_ok);
  EnableWindow(model_button_, model_ok);
  AddTip(sentence_button_, sentence_ok ? L"打开句库：选中的句子插入到光标处"
                                       : L"句库组件未注册（tv_sente_quilp.dll 未安装）");
  AddTip(model_button_, model_ok ? L"打开范文库：选中的范文插入到光标处"
                                 : L"范文组件未注册（tv_model_dll_quilp.dll 未安装）");
}

// The tool is registered on the main window over the button's area, so the
// tip also shows while the button is disabled (a disabled window gets no
// mouse messages of its own).
void DemoWindow::AddTip(HWND button, const wchar_t* text) {
  TOOLINFOW ti = {};
  ti.cbSize = sizeof ti;
  // The tool tip control subclasses the main window to see its mouse messages. The tool's
  // rectangle is empty until Layout sets it.
  ti.uFlags = TTF_SUBCLASS;
  ti.hwnd = hwnd_;
  ti.uId = reinterpret_cast<UINT_PTR>(button);
  ti.lpszText = const_cast<wchar_t*>(text);
  SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void DemoWindow::Layout() {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  const int pad = 8, bw = 96, bh = 32;
  MoveWindow(sentence_button_, pad, pad, bw, bh, TRUE);
  MoveWindow(model_button_, pad * 2 + bw, pad, bw, bh, TRUE);
  // The edit box takes the space below the buttons. A client area of 700 by 500 gives it position
  // (8, 48) and size 684 by 444.
  MoveWindow(edit_, pad, pad * 2 + bh, rc.right - 2 * pad, rc.bottom - 3 * pad - bh, TRUE);
  // Keep each tool's area on its button.
  for (HWND button : {sentence_button_, model_button_}) {
    if (!tips_) break;
    TOOLINFOW ti = {};
    ti.cbSize = sizeof ti;
    ti.hwnd = hwnd_;
    // The pair of hwnd and uId identifies the tool, so both must match what AddTip registered.
    ti.uId = reinterpret_cast<UINT_PTR>(button);
    GetWindowRect(button, &ti.rect);
    // GetWindowRect gives screen coordinates, but the tool's area is relative to the main window;
    // the rectangle is converted as two points.
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&ti.rect), 2);
    SendMessageW(tips_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

void DemoWindow::Insert(const std::wstring& text) {
  std::wstring t = WithCrLf(text);
  // Replaces the selection, or inserts at the caret when nothing is selected; TRUE lets the user
  // undo it.
  SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(t.c_str()));
  SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
}

void DemoWindow::Open(Component& component) {
  std::wstring error;
  if (!component.Open(&error)) MessageBoxW(hwnd_, error.c_str(), kTitle, MB_OK | MB_ICONWARNING);
}

void DemoWindow::OpenSentenceBank() {
  // The button's state is tested because this can also be called without a click, when the
  // component may not be registered.
  if (IsWindowEnabled(sentence_button_)) Open(*sentence_bank_);
}

void DemoWindow::OpenModelLetters() {
  if (IsWindowEnabled(model_button_)) Open(*model_letters_);
}

}  // namespace demo
