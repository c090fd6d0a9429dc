// Top-level windows: fixed single border, client area in twips, centred on
// the screen; Load / Show / ShowModal / Unload with the form's own Load and
// Unload handlers; the Tab key's focus order; routing of the controls'
// notifications.
#include <algorithm>

#include "platform/ui/internal.h"

namespace ui {

using detail::W;

namespace {
const wchar_t kFormClass[] = L"TvForm";
const wchar_t kFormProp[] = L"tv.Form";
}  // namespace

// The flag is set before anything else so that WndProc, while the window goes down, skips
// OnMessage and the event handlers: the derived part of the object is already gone. OnUnload does
// not run on this path.
Form::~Form() {
  destroying_ = true;
  if (hwnd_) {
    EndModal();
    DestroyWindow(hwnd_);
  }
}

void Form::Load() {
  if (hwnd_) return;
  detail::InitControls();
  WNDCLASSEXW wc{};
  // The class is registered by the first form loaded and found again by later ones.
  if (!GetClassInfoExW(detail::Module(), kFormClass, &wc)) {
    wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Form::WndProc;
    wc.hInstance = detail::Module();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
  }
  Style st = FormStyle();
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | (st.minimize_button ? WS_MINIMIZEBOX : 0);
  DWORD ex = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;
  RECT r{0, 0, TwipsToPixelsX(st.client_width), TwipsToPixelsY(st.client_height)};
  // Grows the client rectangle by border and caption. Left and top turn negative, so the outer
  // size is the difference of the edges.
  AdjustWindowRectEx(&r, style, FALSE, ex);
  int width = r.right - r.left, height = r.bottom - r.top;
  int x, y;
  if (st.centred) {
    RECT work;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
      work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    // On a work area 1920 wide, a form 800 wide gets the offset 560. A form wider than the area
    // gets 0, not a negative offset, so its left edge stays visible.
    x = work.left + std::max<int>(0, (work.right - work.left - width) / 2);
    y = work.top + std::max<int>(0, (work.bottom - work.top - height) / 2);
  } else {
    x = TwipsToPixelsX(st.left);
    y = TwipsToPixelsY(st.top);
  }
  // The result is not needed: WndProc stores the handle in hwnd_ at WM_NCCREATE, from the pointer
  // passed last here.
  CreateWindowExW(ex, kFormClass, W(st.caption), style, x, y, width, height, nullptr, nullptr, detail::Module(),
                  this);
  if (!hwnd_) tv::Raise(tv::err::kOutOfMemory);
  if (st.icon) {
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(st.icon));
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(st.icon));
  }
  // The controls must exist before OnLoad, which may use them.
  CreateControls();
  detail::Fire([&] { OnLoad(); });
}

void Form::Show() {
  Load();
  if (!hwnd_) return;
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
}

void Form::ShowModal() {
  Load();
  // OnLoad may have unloaded the form again.
  if (!hwnd_) return;
  // Like a modal form: every other window of the thread takes no input
  // until this one is unloaded.
  modal_ = true;
  disabled_by_modal_.clear();
  struct Other {
    static BOOL CALLBACK Disable(HWND h, LPARAM p) {
      auto* self = reinterpret_cast<Form*>(p);
      // Only windows that are enabled now are recorded, so one that an outer modal form has
      // disabled stays disabled when this form ends.
      if (h != self->hwnd_ && IsWindowVisible(h) && IsWindowEnabled(h)) {
        EnableWindow(h, FALSE);
        self->disabled_by_modal_.push_back(h);
      }
      return TRUE;
    }
  };
  EnumThreadWindows(GetCurrentThreadId(), &Other::Disable, reinterpret_cast<LPARAM>(this));
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  MSG msg;
  // WM_NCDESTROY clears hwnd_, which ends the loop.
  while (hwnd_) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
      break;
    }
    if (got < 0) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // Does nothing if Unload has already done it; needed when the loop was left early.
  EndModal();
}

void Form::EndModal() {
  if (!modal_) return;
  modal_ = false;
  for (HWND h : disabled_by_modal_) {
    // A recorded window may have been destroyed in the meantime.
    if (IsWindow(h)) EnableWindow(h, TRUE);
  }
  disabled_by_modal_.clear();
}

void Form::Unload() {
  if (!hwnd_) return;
  // Runs while the window and its controls still exist. An error in the handler is shown by Fire
  // and the unload goes on.
  if (!destroying_) detail::Fire([&] { OnUnload(); });
  if (!hwnd_) return;
  // Give the windows back their input before this one goes, so that the
  // system activates the window that showed it.
  EndModal();
  DestroyWindow(hwnd_);
}

void Form::Refresh() {
  if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

std::u16string Form::Caption() const { return hwnd_ ? detail::WindowText(hwnd_) : FormStyle().caption; }

void Form::SetCaption(const std::u16string& caption) {
  if (hwnd_) SetWindowTextW(hwnd_, W(caption));
}

// The pointers are not owned: each must be non-null and stay valid while MoveFocus can use it.
void Form::SetTabOrder(std::vector<Control*> order) { tab_order_ = std::move(order); }

bool Form::MoveFocus(HWND from, bool backwards) {
  if (!hwnd_) return false;
  auto can_focus = [](HWND h) { return h && IsWindowVisible(h) && IsWindowEnabled(h); };
  // Without an explicit order the system's own tab stop order applies.
  if (tab_order_.empty()) {
    HWND next = GetNextDlgTabItem(hwnd_, from, backwards);
    if (!next) return false;
    ::SetFocus(next);
    return true;
  }
  int n = static_cast<int>(tab_order_.size());
  int at = -1;
  for (int i = 0; i < n; ++i) {
    HWND h = tab_order_[i]->hwnd();
    // Focus may sit in an inner window of a control, so children count as the control.
    if (h && (h == from || IsChild(h, from))) at = i;
  }
  // When no control matches, the start is chosen so that the first step lands on the first
  // control, or on the last when going backwards.
  if (at < 0) at = backwards ? 0 : n - 1;
  for (int step = 1; step <= n; ++step) {
    // The remainder of a negative number is negative, hence the added n: with n = 4, at = 0 and
    // one step back, -1 becomes 3. The last step returns to the start itself.
    int j = ((at + (backwards ? -step : step)) % n + n) % n;
    HWND h = tab_order_[j]->hwnd();
    if (can_focus(h)) {
      ::SetFocus(h);
      // Controls that report selectable text, such as edit boxes, get all of it selected.
      if (SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(h, EM_SETSEL, 0, -1);
      return true;
    }
  }
  return false;
}

LRESULT CALLBACK Form::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    auto* self = static_cast<Form*>(cs->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    SetPropW(hwnd, kFormProp, self);
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY have no form.
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  LRESULT result = 0;
  // The form's own hook comes first and can keep a message from the controls and the cases below.
  if (!self->destroying_ && self->OnMessage(msg, wp, lp, &result)) return result;
  if (detail::RouteToControl(hwnd, msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_CLOSE:
      self->Unload();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd, focus)) self->saved_focus_ = focus;
      } else {
        HWND focus = self->saved_focus_;
        // The remembered control may have been destroyed, hidden or disabled since; then the first
        // usable one gets the focus.
        if (focus && IsWindow(focus) && IsChild(hwnd, focus) && IsWindowVisible(focus) && IsWindowEnabled(focus)) {
          ::SetFocus(focus);
        } else {
          self->MoveFocus(nullptr, false);
        }
        if (!self->destroying_) detail::Fire([&] { self->OnActivate(); });
      }
      // The default handling would move the focus to the form window itself.
      return 0;
    case WM_MOUSEMOVE:
      if (!self->destroying_) detail::Fire([&] { self->OnMouseMove(); });
      break;
    case WM_NCDESTROY:
      RemovePropW(hwnd, kFormProp);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      // With the handle cleared, Load can create the window anew and the destructor does not
      // destroy it twice.
      self->hwnd_ = nullptr;
      self->saved_focus_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace ui
