// The base of every control (window creation, names, Enabled and Visible,
// focus, the message hook), the routing of a container's messages to its
// controls, and the simple controls: labels, text boxes, command buttons,
// check boxes, frames and image lists.
#include <algorithm>

#include "platform/ui/internal.h"

namespace ui {
namespace detail {
namespace {

// Links a window back to its C++ object. HookProc and RouteToControl find the control through this
// property, so a window without it gets default handling.
const wchar_t kControlProp[] = L"tv.Control";
// Must stay the same text that NameOf reads in basics.cc, or names would be set but not found.
const wchar_t kNameProp[] = L"Name";

// Sees every message of a control's window before the window class does. OnOwnMessage may claim a
// message and supply its result; whatever it declines continues to the standard procedure.
LRESULT CALLBACK HookProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
  if (msg == WM_NCDESTROY) {
    // WM_NCDESTROY is the last message a window gets, so the object lets go of the handle here.
    // This covers windows destroyed from outside, for example along with their parent.
    if (Control* c = ControlOf(hwnd)) c->Detach();
    RemoveWindowSubclass(hwnd, HookProc, id);
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  LRESULT result = 0;
  if (Control* c = ControlOf(hwnd)) {
    if (c->OnOwnMessage(msg, wp, lp, &result)) return result;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

Control* ControlOf(HWND hwnd) { return hwnd ? static_cast<Control*>(GetPropW(hwnd, kControlProp)) : nullptr; }

void SetControlOf(HWND hwnd, Control* control) {
  if (control)
    SetPropW(hwnd, kControlProp, control);
  else
    RemovePropW(hwnd, kControlProp);
}

// The hook gets no pointer to the control; it looks the object up by property each time. The id 1
// must match the one in Unsubclass, since procedure and id together identify a subclass.
void Subclass(HWND hwnd, Control* control) { SetWindowSubclass(hwnd, HookProc, 1, 0); }
void Unsubclass(HWND hwnd) { RemoveWindowSubclass(hwnd, HookProc, 1); }
LRESULT CallDefault(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefSubclassProc(hwnd, msg, wp, lp); }

// Standard controls report to their parent window, so the parent's procedure calls this to pass
// the message back to the control it came from. False means that the parent should handle it as
// usual.
bool RouteToControl(HWND container, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  HWND from = nullptr;
  switch (msg) {
    case WM_COMMAND:
      // Menu and accelerator commands carry a null handle here, so no control is found and the
      // message stays with the container.
      from = reinterpret_cast<HWND>(lp);
      break;
    case WM_NOTIFY:
      from = reinterpret_cast<NMHDR*>(lp)->hwndFrom;
      break;
    case WM_DRAWITEM:
      // For a menu item hwndItem holds a menu handle instead of a window, so it must not be looked
      // up as a control.
      if (reinterpret_cast<DRAWITEMSTRUCT*>(lp)->CtlType != ODT_MENU) {
        from = reinterpret_cast<DRAWITEMSTRUCT*>(lp)->hwndItem;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
      from = reinterpret_cast<HWND>(lp);
      break;
    default:
      return false;
  }
  Control* c = ControlOf(from);
  return c && c->OnReflected(msg, wp, lp, result);
}

}  // namespace detail

using detail::W;

// --- Control ---------------------------------------------------------------

Control::~Control() {
  // The derived parts are already gone here, so the hook is removed before anything else. The
  // window itself is not destroyed; it lives on as a plain window that no longer refers to this
  // object.
  if (hwnd_) {
    HWND h = hwnd_;
    detail::Unsubclass(h);
    Detach();
    (void)h;
  }
}

// Runs from the hook, the destructor or a repeated CreateChild, whichever comes first; the null
// handle makes later calls do nothing. Global atoms are counted and outlive their window, so the
// name's atom has to be given back explicitly.
void Control::Detach() {
  if (!hwnd_) return;
  if (ATOM atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd_, detail::kNameProp)))) {
    RemovePropW(hwnd_, detail::kNameProp);
    GlobalDeleteAtom(atom);
  }
  detail::SetControlOf(hwnd_, nullptr);
  if (container_) container_->Release(this);
  hwnd_ = nullptr;
}

HWND Control::CreateChild(Container& parent, const wchar_t* window_class, DWORD style, DWORD ex_style,
                          const Rect& place, const std::u16string& text) {
  detail::InitControls();
  // A second Create replaces the old window. The links are cut while its handle is still known,
  // and only then is it destroyed, so its closing messages no longer reach this object.
  if (hwnd_) {
    HWND old = hwnd_;
    detail::Unsubclass(old);
    Detach();
    DestroyWindow(old);
  }
  // Each control gets an identifier of its own among its container's
  // children (owner-drawn controls and dialog-style navigation use it).
  static UINT_PTR next_id = 1000;
  UINT_PTR id = next_id++;
  // Identifiers run from 1000 to 32767 and then start over, which keeps them within the 16 bits
  // that WM_COMMAND has for them.
  if (next_id > 0x7FFF) next_id = 1000;
  HWND h = CreateWindowExW(ex_style, window_class, W(text), style | WS_CHILD | WS_CLIPSIBLINGS,
                           TwipsToPixelsX(place.left), TwipsToPixelsY(place.top), TwipsToPixelsX(place.width),
                           TwipsToPixelsY(place.height), parent.container_hwnd(), reinterpret_cast<HMENU>(id),
                           detail::Module(), nullptr);
  if (!h) tv::Raise(tv::err::kOutOfMemory);
  hwnd_ = h;
  container_ = &parent;
  // A newly created control starts out enabled, even if its previous window was disabled. The
  // ApplyEnabled call below then disables the window if the container is disabled.
  enabled_ = true;
  // The property and hook are set only once the window exists, so OnOwnMessage does not see the
  // messages sent during creation.
  detail::SetControlOf(h, this);
  detail::Subclass(h, this);
  parent.Adopt(this);
  ApplyEnabled();
  return h;
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  ApplyEnabled();
}

void Control::ApplyEnabled() {
  if (!hwnd_) return;
  // The window is usable only if both the control and its container allow it. enabled_ is left
  // untouched, so a control with true on a disabled frame comes back when the frame does, and one
  // with false stays disabled.
  bool on = enabled_ && (!container_ || container_->ContentEnabled());
  if ((IsWindowEnabled(hwnd_) != FALSE) != on) EnableWindow(hwnd_, on);
}

// Reads the style bit because IsWindowVisible would also report false when only a parent is
// hidden.
bool Control::Visible() const { return hwnd_ && (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }

void Control::SetVisible(bool visible) {
  // SW_SHOWNA shows the window without activating it, so the focus stays where it is.
  if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

void Control::SetFocus() {
  if (hwnd_ && IsWindowVisible(hwnd_) && IsWindowEnabled(hwnd_)) ::SetFocus(hwnd_);
}

Rect Control::Place() const {
  Rect r;
  if (!hwnd_) return r;
  RECT w;
  GetWindowRect(hwnd_, &w);
  // Turns the two screen corners into the parent's client coordinates. Because of pixel rounding
  // the result can differ by a few twips from the place given at creation.
  MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&w), 2);
  r.left = PixelsToTwipsX(w.left);
  r.top = PixelsToTwipsY(w.top);
  r.width = PixelsToTwipsX(w.right - w.left);
  r.height = PixelsToTwipsY(w.bottom - w.top);
  return r;
}

void Control::SetName(const std::u16string& name) {
  if (!hwnd_) return;
  // The old atom is released before its handle is overwritten; otherwise each renaming would leave
  // one behind in the system-wide table.
  if (ATOM old = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd_, detail::kNameProp)))) {
    GlobalDeleteAtom(old);
  }
  ATOM atom = GlobalAddAtomW(W(name));
  SetPropW(hwnd_, detail::kNameProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom)));
}

std::u16string Control::Name() const { return hwnd_ ? NameOf(hwnd_) : u""; }

void Control::BringToFront() {
  if (hwnd_) SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool Control::OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  // The Tab key moves the focus in the window's tab order, also when the
  // host's message loop knows nothing of dialog navigation.
  if (msg == WM_KEYDOWN && wp == VK_TAB && !(GetKeyState(VK_CONTROL) & 0x8000)) {
    HWND root = GetAncestor(hwnd_, GA_ROOT);
    if (Form* form = static_cast<Form*>(GetPropW(root, L"tv.Form"))) {
      if (form->MoveFocus(hwnd_, (GetKeyState(VK_SHIFT) & 0x8000) != 0)) {
        *result = 0;
        return true;
      }
    }
  }
  // The key press also produces a separate tab character, which a multi-line text box would insert
  // into its text.
  if (msg == WM_CHAR && wp == L'\t') {
    *result = 0;
    return true;
  }
  return false;
}

// --- Label -----------------------------------------------------------------

void Label::Create(Container& parent, const Rect& place, const std::u16string& caption, const Font& font) {
  font_ = font;
  fore_color_ = CLR_INVALID;
  transparent_ = false;
  // SS_NOTIFY is what makes a static control report clicks, so Click depends on it. SS_NOPREFIX
  // shows an ampersand as it is instead of underlining the next letter.
  CreateChild(parent, L"STATIC", WS_VISIBLE | SS_LEFT | SS_NOTIFY | SS_NOPREFIX, 0, place, caption);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(detail::GetFont(font_)), FALSE);
}

std::u16string Label::Caption() const { return hwnd_ ? detail::WindowText(hwnd_) : u""; }

void Label::SetCaption(const std::u16string& caption) {
  if (!hwnd_) return;
  SetWindowTextW(hwnd_, W(caption));
  if (transparent_) {
    // What lies behind shows through: repaint it under the old text.
    RECT r;
    GetWindowRect(hwnd_, &r);
    HWND parent = GetParent(hwnd_);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    RedrawWindow(parent, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
}

void Label::SetFontUnderline(bool underline) {
  font_.underline = underline;
  // The previous font is not deleted, as it belongs to the cache in GetFont and other controls may
  // be using it.
  if (hwnd_) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(detail::GetFont(font_)), TRUE);
}

void Label::SetForeColor(COLORREF color) {
  fore_color_ = color;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void Label::SetTransparent(bool transparent) {
  transparent_ = transparent;
  if (!hwnd_) return;
  LONG ex = GetWindowLongW(hwnd_, GWL_EXSTYLE);
  // With WS_EX_TRANSPARENT the siblings beneath are painted before the label, so its text ends up
  // on top of them.
  SetWindowLongW(hwnd_, GWL_EXSTYLE, transparent ? (ex | WS_EX_TRANSPARENT) : (ex & ~WS_EX_TRANSPARENT));
  InvalidateRect(hwnd_, nullptr, TRUE);
}

bool Label::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_CTLCOLORSTATIC) {
    HDC dc = reinterpret_cast<HDC>(wp);
    bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    // Grey for a disabled label wins over a colour set by SetForeColor, and CLR_INVALID stands for
    // no colour set.
    SetTextColor(dc, !enabled                        ? GetSysColor(COLOR_GRAYTEXT)
                     : fore_color_ != CLR_INVALID ? fore_color_
                                                  : GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    *result = reinterpret_cast<LRESULT>(transparent_ ? GetStockObject(NULL_BRUSH) : GetSysColorBrush(COLOR_BTNFACE));
    return true;
  }
  if (msg == WM_COMMAND && HIWORD(wp) == STN_CLICKED) {
    if (Click) detail::Fire([&] { Click(); });
    *result = 0;
    return true;
  }
  return false;
}

bool Label::OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  // The event is raised without claiming the message, so the normal handling still follows.
  if (msg == WM_MOUSEMOVE && MouseMove) detail::Fire([&] { MouseMove(); });
  // Reports the background as erased without painting it. Together with the null brush in
  // OnReflected this leaves the picture behind the label intact.
  if (msg == WM_ERASEBKGND && transparent_) {
    *result = 1;
    return true;
  }
  return Control::OnOwnMessage(msg, wp, lp, result);
}

// --- TextBox ---------------------------------------------------------------

void TextBox::Create(Container& parent, const Rect& place, const Style& style, const Font& font) {
  style_ = style;
  // ES_NOHIDESEL keeps the selection visible while another control has the focus. In a multi-line
  // box ES_WANTRETURN makes Enter start a new line; vertical_scroll has no effect on a single-line
  // box.
  DWORD s = WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_NOHIDESEL;
  if (style.multiline) {
    s |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    if (style.vertical_scroll) s |= WS_VSCROLL;
  } else {
    s |= ES_AUTOHSCROLL;
  }
  if (style.locked) s |= ES_READONLY;
  CreateChild(parent, L"EDIT", s, WS_EX_CLIENTEDGE, place, u"");
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(detail::GetFont(font)), FALSE);
  // Zero asks the edit control for its own maximum, and negative values are treated the same way.
  // The limit applies to what the user enters, not to text put in by SetText.
  SendMessageW(hwnd_, EM_SETLIMITTEXT, style.max_length > 0 ? style.max_length : 0, 0);
}

std::u16string TextBox::Text() const { return hwnd_ ? detail::WindowText(hwnd_) : u""; }

void TextBox::SetText(const std::u16string& text) {
  if (hwnd_) SetWindowTextW(hwnd_, W(text));
}

bool TextBox::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  // A locked box looks like an ordinary one (white), not like a label; only
  // a disabled box is grey.
  if (msg == WM_CTLCOLORSTATIC && IsWindowEnabled(hwnd_)) {
    // Read-only and disabled edit controls both ask for their colours with this message, hence the
    // test for enabled. The text background and the returned brush must match, or the text would
    // stand on patches of another colour.
    HDC dc = reinterpret_cast<HDC>(wp);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    *result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    return true;
  }
  return false;
}

bool TextBox::OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  return Control::OnOwnMessage(msg, wp, lp, result);
}

// --- CommandButton ---------------------------------------------------------

void CommandButton::Create(Container& parent, const Rect& place, const std::u16string& caption, const Font& font,
                           HANDLE picture, UINT picture_type) {
  // The handle is kept, not copied, and is used at each repaint, so the picture must outlive the
  // button. The caller remains its owner and frees it.
  picture_ = picture;
  picture_type_ = picture_type;
  DWORD s = WS_VISIBLE | WS_TABSTOP | (picture ? BS_OWNERDRAW : BS_PUSHBUTTON);
  CreateChild(parent, L"BUTTON", s, 0, place, caption);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(detail::GetFont(font)), FALSE);
}

std::u16string CommandButton::Caption() const { return hwnd_ ? detail::WindowText(hwnd_) : u""; }

void CommandButton::SetCaption(const std::u16string& caption) {
  if (hwnd_) SetWindowTextW(hwnd_, W(caption));
}

namespace {

// Gives the size in pixels, or 0 by 0 when the handle cannot be read.
SIZE PictureSize(HANDLE picture, UINT type) {
  SIZE size{0, 0};
  if (type == IMAGE_BITMAP) {
    BITMAP bm;
    if (GetObjectW(picture, sizeof bm, &bm)) size = {bm.bmWidth, bm.bmHeight};
    return size;
  }
  ICONINFO info;
  if (GetIconInfo(static_cast<HICON>(picture), &info)) {
    BITMAP bm;
    // An icon without a colour bitmap stores two masks stacked in one bitmap, so only half its
    // height counts: 32 by 64 means a 32 by 32 icon. GetIconInfo makes new bitmaps, which have to
    // be deleted here.
    if (GetObjectW(info.hbmMask, sizeof bm, &bm)) size = {bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  return size;
}

}  // namespace

bool CommandButton::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    if (Click) detail::Fire([&] { Click(); });
    *result = 0;
    return true;
  }
  // Arrives only for buttons created with a picture, since only those are owner-drawn; the others
  // are painted by Windows. Everything has to be drawn here: edge, picture, caption and focus
  // mark.
  if (msg == WM_DRAWITEM) {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    HDC dc = d->hDC;
    RECT r = d->rcItem;
    bool pushed = (d->itemState & ODS_SELECTED) != 0;
    bool enabled = (d->itemState & ODS_DISABLED) == 0;
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    RECT inner = r;
    InflateRect(&inner, -3, -3);
    // Moving the contents by one pixel makes them follow the pressed edge.
    if (pushed) OffsetRect(&inner, 1, 1);
    std::u16string caption = detail::WindowText(hwnd_);
    SIZE ps = PictureSize(picture_, picture_type_);
    // Without a caption the picture is centred: an 80-pixel button leaves 74 inside, so a 16-pixel
    // icon starts 29 pixels in. With a caption it sits at the left and the text is centred in the
    // room that remains.
    int px = caption.empty() ? inner.left + (inner.right - inner.left - ps.cx) / 2 : inner.left + 4;
    int py = inner.top + (inner.bottom - inner.top - ps.cy) / 2;
    UINT kind = picture_type_ == IMAGE_BITMAP ? DST_BITMAP : DST_ICON;
    if (enabled && kind == DST_ICON) {
      DrawIconEx(dc, px, py, static_cast<HICON>(picture_), ps.cx, ps.cy, 0, nullptr, DI_NORMAL);
    } else {
      DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(picture_), 0, px, py, ps.cx, ps.cy,
                 kind | (enabled ? 0 : DSS_DISABLED));
    }
    if (!caption.empty()) {
      // The drawing context does not come with the button's font, so it is fetched and selected
      // here, and the old one is put back afterwards.
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
      RECT text = inner;
      text.left = px + ps.cx + 2;
      detail::DrawCaption(dc, caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, enabled);
      SelectObject(dc, old);
    }
    if (d->itemState & ODS_FOCUS) {
      RECT f = r;
      InflateRect(&f, -4, -4);
      DrawFocusRect(dc, &f);
    }
    *result = TRUE;
    return true;
  }
  return false;
}

// --- CheckBox --------------------------------------------------------------

void CheckBox::Create(Container& parent, const Rect& place, const std::u16string& caption, const Font& font) {
  CreateChild(parent, L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, place, caption);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(detail::GetFont(font)), FALSE);
}

std::u16string CheckBox::Caption() const { return hwnd_ ? detail::WindowText(hwnd_) : u""; }

int CheckBox::Value() const {
  return hwnd_ && SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void CheckBox::SetValue(int value) {
  // Only 0 and 1 are accepted, so even -1 for true raises an error. Setting the mark from code
  // sends no click notice, so Click is not raised.
  if (value != 0 && value != 1) tv::Raise(tv::err::kInvalidPropertyValue);
  if (hwnd_) SendMessageW(hwnd_, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CheckBox::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  // An automatic check box has already changed its mark when this arrives, so a Click handler
  // reads the new state from Value.
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    if (Click) detail::Fire([&] { Click(); });
    *result = 0;
    return true;
  }
  return false;
}

// --- Frame -----------------------------------------------------------------

namespace {
const wchar_t kFrameClass[] = L"TvFrame";

void RegisterFrameClass(WNDPROC proc) {
  WNDCLASSEXW wc{};
  if (GetClassInfoExW(detail::Module(), kFrameClass, &wc)) return;
  wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = detail::Module();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // Windows takes a system colour as a class background in the form of its index plus one, and no
  // brush has to be created or freed.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kFrameClass;
  RegisterClassExW(&wc);
}
}  // namespace

// Controls that outlive the frame lose their link to it, so their own Detach will not call Release
// on a destroyed object.
Frame::~Frame() {
  for (Control* c : children_) c->container_ = nullptr;
}

void Frame::Create(Container& parent, const Rect& place) {
  RegisterFrameClass(&Frame::WndProc);
  children_.clear();
  // WS_CLIPCHILDREN keeps the frame from painting over its controls, and WS_EX_CONTROLPARENT lets
  // dialog-style navigation step into them.
  CreateChild(parent, kFrameClass, WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, place, u"");
}

void Frame::SetEnabled(bool enabled) {
  enabled_ = enabled;
  ApplyEnabled();
}

// Asks upwards through the containers, so one disabled frame anywhere above is enough to disable
// the content.
bool Frame::ContentEnabled() const { return enabled_ && (!container_ || container_->ContentEnabled()); }

void Frame::Adopt(Control* control) {
  if (std::find(children_.begin(), children_.end(), control) == children_.end()) children_.push_back(control);
}

void Frame::Release(Control* control) {
  children_.erase(std::remove(children_.begin(), children_.end(), control), children_.end());
}

void Frame::ApplyEnabled() {
  // The frame's own window comes first, then each control works out its state again through
  // ContentEnabled. A nested frame runs this same method and so passes the change further down.
  Control::ApplyEnabled();
  // Everything on the frame follows: greyed while the frame is disabled, its
  // own Enabled property again once the frame is enabled.
  for (Control* c : children_) c->ApplyEnabled();
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT CALLBACK Frame::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  // Messages from controls are offered to them before the frame treats anything as its own.
  if (detail::RouteToControl(hwnd, msg, wp, lp, &result)) return result;
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// --- ImageList -------------------------------------------------------------

ImageList::~ImageList() {
  if (list_) ImageList_Destroy(list_);
}

void ImageList::Create(int width, int height) {
  detail::InitControls();
  // Creating again discards all pictures, so numbers returned earlier by Add no longer refer to
  // anything. The new list has room for 16 pictures and grows by 8 at a time.
  if (list_) ImageList_Destroy(list_);
  list_ = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 16, 8);
  if (!list_) tv::Raise(tv::err::kOutOfMemory);
}

int ImageList::Add(HBITMAP picture, COLORREF mask) {
  // Without a prior Create the first Add makes a list of 16 by 16 pictures.
  if (!list_) Create(16, 16);
  int index = ImageList_AddMasked(list_, picture, mask);
  if (index < 0) tv::Raise(tv::err::kOutOfMemory);
  // The system counts from 0, so its index 0 becomes number 1 and 0 is never a picture's number. A
  // bitmap several pictures wide adds them all and returns the number of the first.
  return index + 1;
}

int ImageList::Count() const { return list_ ? ImageList_GetImageCount(list_) : 0; }

}  // namespace ui
