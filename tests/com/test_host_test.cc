// The test host's own tools, on plain Win32 windows: message boxes are
// recorded and answered; a user's click reaches tree, list and tab controls
// as the user's (the controls report it as a mouse action).
#include <gtest/gtest.h>

#include "host/test_host/test_host.h"

namespace {

// MessageBoxW blocks until someone answers, so the watcher has to exist before the first box
// opens. Getting IDOK back shows that the box was answered and not merely seen.
TEST(BoxWatcher, RecordsTitleAndTextAndAnswersWithOk) {
  test_host::BoxWatcher boxes;
  EXPECT_EQ(MessageBoxW(nullptr, L"出现错误：文件未找到", L"错误", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxW(nullptr, L"3024", L"", MB_OK), IDOK);
  const auto seen = boxes.boxes();
  // An assertion, not an expectation, because the lines below index both entries.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].title, u"错误");
  EXPECT_EQ(seen[0].text, u"出现错误：文件未找到");
  EXPECT_EQ(seen[1].title, u"");
  EXPECT_EQ(seen[1].text, u"3024");
}

// A window holding one control, recording the notifications it sends.
struct Host {
  // Controls report to their parent through WM_NOTIFY, so the parent's procedure is where the
  // notifications can be recorded. Each message still goes on to DefWindowProcW, so recording
  // changes nothing in how the control behaves.
  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NOTIFY) {
      auto* self = reinterpret_cast<Host*>(GetWindowLongPtrW(w, GWLP_USERDATA));
      auto* header = reinterpret_cast<NMHDR*>(lp);
      // Null while CreateWindowExW is still running, because the constructor stores the pointer
      // only after it returns.
      if (self) {
        self->codes.push_back(header->code);
        // NMTREEVIEWW begins with an NMHDR, so the wider cast is valid only once the code has
        // shown which structure was sent.
        if (header->code == TVN_SELCHANGEDW) self->tree_action = reinterpret_cast<NMTREEVIEWW*>(lp)->action;
      }
    }
    return DefWindowProcW(w, msg, wp, lp);
  }
  Host(const wchar_t* control_class, DWORD style) {
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"tv_test_host_probe";
    // Succeeds for the first Host in the process. Later ones find the name taken and use the class
    // already registered, which has the same procedure.
    RegisterClassW(&wc);
    window = CreateWindowExW(0, L"tv_test_host_probe", L"probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                             nullptr, nullptr, wc.hInstance, nullptr);
    // Set before the control is created, so that its earliest notifications are recorded too. The
    // window keeps this address, so a Host must stay where it was constructed.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // For a child window the menu argument is the control's identifier, here 1.
    control = CreateWindowExW(0, control_class, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 380, 260, window,
                              reinterpret_cast<HMENU>(1), wc.hInstance, nullptr);
  }
  // Destroys the child control as well. Notifications sent meanwhile still find valid members,
  // which are destroyed only after this body ends.
  ~Host() { DestroyWindow(window); }
  bool saw(UINT code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

  HWND window = nullptr, control = nullptr;
  std::vector<UINT> codes;
  UINT tree_action = 0;
};

TEST(UserClick, SelectsATreeNodeByMouse) {
  Host host(WC_TREEVIEWW, TVS_HASLINES | TVS_SHOWSELALWAYS);
  // The zeroed hParent puts both nodes at the root.
  TVINSERTSTRUCTW insert = {};
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  // Writable arrays, because pszText is not a pointer to const.
  wchar_t first[] = L"第一", second[] = L"第二";
  insert.item.pszText = first;
  SendMessageW(host.control, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
  insert.item.pszText = second;
  SendMessageW(host.control, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));

  test_host::ClickTreeNode(host.control, test_host::TreeFind(host.control, u"第二"));
  EXPECT_TRUE(host.saw(NM_CLICK));
  // The action tells a click from a selection made by message, which would not be reported as
  // TVC_BYMOUSE.
  EXPECT_EQ(host.tree_action, static_cast<UINT>(TVC_BYMOUSE));
  auto selected = test_host::TreeSelection(host.control);
  ASSERT_TRUE(selected);
  EXPECT_EQ(selected->text, u"第二");
  EXPECT_EQ(test_host::TreeNodes(host.control).size(), 2u);
}

TEST(UserClick, SelectsAListItemAndATab) {
  {
    Host host(WC_LISTVIEWW, LVS_LIST | LVS_SINGLESEL);
    for (const wchar_t* text : {L"甲", L"乙", L"丙"}) {
      LVITEMW item = {};
      item.mask = LVIF_TEXT;
      // The current count is the index after the last item: 0, 1, then 2, which keeps the order of
      // the list above.
      item.iItem = ListView_GetItemCount(host.control);
      item.pszText = const_cast<wchar_t*>(text);
      SendMessageW(host.control, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    test_host::ClickListItem(host.control, 1);
    EXPECT_TRUE(host.saw(NM_CLICK));
    EXPECT_EQ(test_host::ListSelection(host.control), 1);
    EXPECT_EQ(test_host::ListItems(host.control), (std::vector<std::u16string>{u"甲", u"乙", u"丙"}));
  }
  {
    Host host(WC_TABCONTROLW, 0);
    for (const wchar_t* text : {L"  显示  ", L"  检索  "}) {
      TCITEMW item = {};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<wchar_t*>(text);
      SendMessageW(host.control, TCM_INSERTITEMW, TabCtrl_GetItemCount(host.control), reinterpret_cast<LPARAM>(&item));
    }
    // The first tab inserted starts out selected, so clicking index 1 is a real change; a click on
    // index 0 would send no TCN_SELCHANGE.
    test_host::ClickTab(host.control, 1);
    EXPECT_TRUE(host.saw(TCN_SELCHANGE));
    EXPECT_EQ(test_host::TabSelection(host.control), 1);
    EXPECT_EQ(test_host::TabCaptions(host.control), (std::vector<std::u16string>{u"  显示  ", u"  检索  "}));
  }
}

}  // namespace
