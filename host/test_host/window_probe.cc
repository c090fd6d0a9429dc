// Finding, reading and clicking windows and controls for the test host,
// through window messages only.
#include "host/test_host/test_host.h"

namespace test_host {

namespace {

struct FoundWindows {
  DWORD process = 0;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectTopLevel(HWND w, LPARAM p) {
  auto* f = reinterpret_cast<FoundWindows*>(p);
  DWORD process = 0;
  GetWindowThreadProcessId(w, &process);
  if (process == f->process) f->windows.push_back(w);
  // TRUE keeps the enumeration going; FALSE would end it at this window.
  return TRUE;
}

using NamedList = std::vector<std::pair<std::u16string, HWND>>;

BOOL CALLBACK CollectNamed(HWND w, LPARAM p) {
  std::u16string name = ControlName(w);
  if (!name.empty()) reinterpret_cast<NamedList*>(p)->emplace_back(name, w);
  return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD process_id) {
  FoundWindows found;
  found.process = process_id;
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&found));
  return found.windows;
}

HWND FindTopLevel(const std::function<bool(HWND)>& match) {
  // The handles are collected first, so `match` runs outside the enumeration and may send messages
  // or open windows. The first match in EnumWindows order wins.
  for (HWND w : TopLevelWindows())
    if (match(w)) return w;
  return nullptr;
}

HWND FindTopLevelByCaption(const std::u16string& caption) {
  // Visibility is tested first, so hidden windows are not sent the text messages.
  return FindTopLevel([&](HWND w) { return IsWindowVisible(w) && Text(w) == caption; });
}

std::u16string ControlName(HWND control) {
  // The control layer keeps the name as a global atom in the property.
  const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(control, L"Name")));
  // GetPropW returns null for a window without the property, which gives atom 0 and so an empty
  // name.
  if (!atom) return {};
  wchar_t name[256] = {};
  UINT n = GlobalGetAtomNameW(atom, name, 256);
  return com::FromWide({name, n});
}

std::vector<std::pair<std::u16string, HWND>> NamedControls(HWND window) {
  NamedList found;
  // EnumChildWindows also visits the children of children, so a control inside a frame is found
  // from the form's window.
  EnumChildWindows(window, CollectNamed, reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND FindControl(HWND window, const std::u16string& name) {
  // When two descendants share a name, the first in enumeration order is returned.
  for (const auto& [n, w] : NamedControls(window))
    if (n == name) return w;
  return nullptr;
}

std::u16string Text(HWND window) {
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  // WM_GETTEXTLENGTH leaves out the terminating zero but WM_GETTEXT's size includes it. For "Open"
  // the length is 4, the buffer 5 and n 4 again. The reported length may also be larger than the
  // text, so the string is cut to what was really copied.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const auto n = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
  text.resize(static_cast<size_t>(n));
  return com::FromWide(text);
}

std::u16string ClassName(HWND window) {
  wchar_t name[256] = {};
  int n = GetClassNameW(window, name, 256);
  // GetClassNameW returns 0 on failure, which becomes an empty string.
  return com::FromWide({name, static_cast<size_t>(n > 0 ? n : 0)});
}

bool Enabled(HWND window) { return IsWindowEnabled(window) != FALSE; }
bool Visible(HWND window) { return IsWindowVisible(window) != FALSE; }

void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

void PressKey(HWND window, UINT vk) {
  PostMessageW(window, WM_KEYDOWN, vk, 1);
  // For a key-up, bits 30 and 31 say that the key was down before and is now released; the low 1
  // is the repeat count.
  PostMessageW(window, WM_KEYUP, vk, 0xC0000001);
  DispatchQueued();
}

void UserClick(HWND control, POINT point) {
  // The x goes in the low word and y in the high word: (10, 20) becomes 0x0014000A.
  const LPARAM at = MAKELPARAM(point.x, point.y);
  // Both posted before either is handled: controls that track the mouse
  // after a button-down wait for the button-up in their own loop.
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(control, WM_LBUTTONUP, 0, at);
  // Done when neither is left in the queue and the dispatch that took the
  // last of them has returned.
  PumpUntil(
      [&] {
        MSG m;
        // PM_NOREMOVE only looks, leaving the messages for the pump to dispatch. The filter runs
        // from the button-down to the button-up message, whose numbers are adjacent.
        return !PeekMessageW(&m, control, WM_LBUTTONDOWN, WM_LBUTTONUP, PM_NOREMOVE);
      },
      2000);
  // Gives messages that the click's handlers posted a chance to be dispatched before the caller
  // checks the result.
  PumpFor(10);
}

// ---- tree view ----

namespace {

TreeNode ReadNode(HWND tree, HTREEITEM item, int depth) {
  TreeNode node;
  node.item = item;
  node.depth = depth;
  wchar_t text[1024] = {};
  // Zeroed first, so if the control refuses the item the text is empty and both image indexes are
  // 0, not the -1 that a fresh TreeNode has.
  TVITEMW tv = {};
  tv.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_HANDLE;
  tv.hItem = item;
  tv.pszText = text;
  // The size includes the terminating zero, so a longer label is cut at 1023 characters.
  tv.cchTextMax = 1024;
  tv.stateMask = TVIS_EXPANDED | TVIS_SELECTED;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  node.text = com::FromWide(text);
  node.image = tv.iImage;
  node.selected_image = tv.iSelectedImage;
  node.expanded = (tv.state & TVIS_EXPANDED) != 0;
  node.selected = (tv.state & TVIS_SELECTED) != 0;
  return node;
}

void Walk(HWND tree, HTREEITEM item, int depth, std::vector<TreeNode>* out) {
  // The loop goes along the siblings and the recursion goes down, with each node stored before its
  // children. A with child B, followed by C, gives A at depth 0, B at 1 and C at 0. A null item,
  // from an empty tree or a leaf, ends the walk at once.
  for (; item; item = TreeView_GetNextSibling(tree, item)) {
    out->push_back(ReadNode(tree, item, depth));
    Walk(tree, TreeView_GetChild(tree, item), depth + 1, out);
  }
}

}  // namespace

std::vector<TreeNode> TreeNodes(HWND tree) {
  std::vector<TreeNode> nodes;
  Walk(tree, TreeView_GetRoot(tree), 0, &nodes);
  return nodes;
}

std::optional<TreeNode> TreeSelection(HWND tree) {
  HTREEITEM item = TreeView_GetSelection(tree);
  if (!item) return std::nullopt;
  int depth = 0;
  // The depth is the number of ancestors, to agree with what Walk counts from the root: a
  // grandchild of a top-level node gets 2.
  for (HTREEITEM p = TreeView_GetParent(tree, item); p; p = TreeView_GetParent(tree, p)) ++depth;
  return ReadNode(tree, item, depth);
}

HTREEITEM TreeFind(HWND tree, const std::u16string& text) {
  for (const TreeNode& n : TreeNodes(tree))
    if (n.text == text) return n.item;
  return nullptr;
}

std::optional<RECT> TreeItemRect(HWND tree, HTREEITEM item) {
  RECT r = {};
  // TRUE asks for the label's rectangle alone instead of the whole line, so that its middle lies
  // on the text.
  if (!TreeView_GetItemRect(tree, item, &r, TRUE)) return std::nullopt;
  return r;
}

void ClickTreeNode(HWND tree, HTREEITEM item) {
  // Expands collapsed parents and scrolls as needed; the rectangle must be read after this, since
  // both move the node.
  TreeView_EnsureVisible(tree, item);
  const RECT r = TreeItemRect(tree, item).value_or(RECT{});
  // The middle of the label: left 20 and right 60 give x 40. Without a rectangle the point is (0,
  // 0).
  UserClick(tree, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// ---- list view ----

std::vector<std::u16string> ListItems(HWND list) {
  std::vector<std::u16string> items;
  const int count = ListView_GetItemCount(list);
  for (int i = 0; i < count; ++i) {
    wchar_t text[4096] = {};
    LVITEMW lv = {};
    lv.iSubItem = 0;
    lv.pszText = text;
    lv.cchTextMax = 4096;
    // The item's index travels in wParam; the structure carries only the column and the buffer.
    SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&lv));
    items.push_back(com::FromWide(text));
  }
  return items;
}

// The search starts after the given index, so -1 includes item 0. With several items selected, the
// first is returned.
int ListSelection(HWND list) { return ListView_GetNextItem(list, -1, LVNI_SELECTED); }

std::optional<RECT> ListItemRect(HWND list, int index) {
  RECT r = {};
  if (!ListView_GetItemRect(list, index, &r, LVIR_LABEL)) return std::nullopt;
  return r;
}

void ClickListItem(HWND list, int index) {
  // FALSE does not accept a partly visible item, so the list scrolls until the whole item shows.
  // This has to precede reading the rectangle.
  ListView_EnsureVisible(list, index, FALSE);
  const RECT r = ListItemRect(list, index).value_or(RECT{});
  UserClick(list, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// ---- tab control ----

std::vector<std::u16string> TabCaptions(HWND tabs) {
  std::vector<std::u16string> captions;
  const int count = TabCtrl_GetItemCount(tabs);
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    TCITEMW item = {};
    // Only the text is requested, so the other fields of the item stay zero.
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
    captions.push_back(com::FromWide(text));
  }
  return captions;
}

int TabSelection(HWND tabs) { return TabCtrl_GetCurSel(tabs); }

std::optional<RECT> TabRect(HWND tabs, int index) {
  RECT r = {};
  if (!TabCtrl_GetItemRect(tabs, index, &r)) return std::nullopt;
  return r;
}

void ClickTab(HWND tabs, int index) {
  // The rectangle is read just before the click; unlike the tree and list clicks, nothing is
  // scrolled first.
  const RECT r = TabRect(tabs, index).value_or(RECT{});
  UserClick(tabs, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

}  // namespace test_host
