// The control layer on a test form: keyed collections and their error
// numbers, moving tree nodes, which changes raise which events (the user's
// clicks against the program's selections), the tab strips' hidden and
// disabled tabs, frames that disable what is on them, twips, message boxes.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/ui/controls.h"
#include "platform/ui/pictures.h"
#include "tests/ui/ui_test_support.h"

namespace {

using ui_test::ClickCentre;
using ui_test::Pump;

// A form with the controls under test as public members. They are created in CreateControls(), so
// a test may use their windows only between Load() and Unload().
class TestForm : public ui::Form {
 public:
  ui::ImageList images;
  ui::TreeView tree;
  ui::ListView list;
  ui::FormsTabStrip pages;
  ui::TabStrip side;
  ui::Frame frame;
  ui::CommandButton on_frame;
  ui::TextBox text_on_frame;
  ui::Label label;
  ui::TextBox locked;
  ui::CheckBox check;
  ui::StatusBar status;
  int unloads = 0;

 protected:
  // Sizes are in twips and mean the client area: 9000 by 7200 is 600 by 480 pixels at 96 dpi.
  Style FormStyle() const override {
    Style s;
    s.caption = u"controls";
    s.client_width = 9000;
    s.client_height = 7200;
    return s;
  }
  void CreateControls() override {
    // The pictures are loaded first because the tree and the list are handed the image list.
    // Adding them in order makes catalogue bitmap n picture n, counted from one.
    images.Create(16, 16);
    for (int n = 1; n <= ui::pictures::kCatalogueCount; ++n) {
      HBITMAP b = ui::pictures::CatalogueBitmap(n);
      images.Add(b, ui::pictures::kMaskColor);
      DeleteObject(b);
    }
    tree.Create(*this, {120, 120, 3000, 3000}, &images);
    list.Create(*this, {3240, 120, 3000, 3000}, &images);
    pages.Create(*this, {120, 3240, 6000, 1500});
    side.Create(*this, {6360, 120, 2400, 3000});
    frame.Create(*this, {120, 4860, 6000, 1200});
    // The frame is the parent here, so these places count from the frame's corner and the frame's
    // state reaches both controls.
    on_frame.Create(frame, {120, 120, 1200, 400}, u"按钮");
    text_on_frame.Create(frame, {1440, 120, 2400, 400}, {});
    label.Create(*this, {6360, 3240, 2400, 600}, u"标签");
    ui::TextBox::Style style;
    style.multiline = true;
    style.vertical_scroll = true;
    style.locked = true;
    style.max_length = 5000;
    locked.Create(*this, {6360, 3960, 2400, 1000}, style);
    check.Create(*this, {6360, 5040, 2400, 375}, u"底层目录");
    status.Create(*this, u"状态");
  }
  void OnUnload() override { ++unloads; }
};

// Gives each test a freshly loaded and shown form. The messages are pumped after showing and after
// unloading, so that none is left over for the test's own clicks or for the next test.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Load();
    form.Show();
    Pump();
  }
  void TearDown() override {
    form.Unload();
    Pump();
  }
  TestForm form;
};

// Returns the number of the tv::Error that f throws, or 0 when it throws nothing. Other exceptions
// pass through and fail the test.
long ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const tv::Error& e) {
    return e.number();
  }
  return 0;
}

TEST(Twips, ConvertByTheScreensDpi) {
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(nullptr, dc);
  // An inch is 1440 twips, so the result must equal the dpi whatever the screen.
  EXPECT_EQ(ui::TwipsToPixelsX(1440), dpi);
  EXPECT_EQ(ui::TwipsToPixelsY(1440), dpi);
  EXPECT_EQ(ui::PixelsToTwipsX(dpi), 1440);
  // At 96 dpi a pixel is 15 twips: 10680 / 15 = 712 and 7755 / 15 = 517. At another dpi these
  // numbers don't hold.
  if (dpi == 96) {
    EXPECT_EQ(ui::TwipsToPixelsX(15), 1);
    EXPECT_EQ(ui::TwipsToPixelsX(10680), 712);
    EXPECT_EQ(ui::TwipsToPixelsY(7755), 517);
  }
}

TEST_F(ControlsTest, ControlsStandWhereTheirTwipsSay) {
  struct Case {
    ui::Control* control;
    ui::Rect place;
  } cases[] = {{&form.tree, {120, 120, 3000, 3000}},
               {&form.pages, {120, 3240, 6000, 1500}},
               {&form.on_frame, {120, 120, 1200, 400}}};
  for (const Case& c : cases) {
    RECT r;
    GetWindowRect(c.control->hwnd(), &r);
    // GetWindowRect answers in screen coordinates, while the places are relative to the parent.
    // The RECT is mapped as two points, its corners; for the button the parent is the frame.
    MapWindowPoints(nullptr, GetParent(c.control->hwnd()), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, ui::TwipsToPixelsX(c.place.left));
    EXPECT_EQ(r.top, ui::TwipsToPixelsY(c.place.top));
    EXPECT_EQ(r.right - r.left, ui::TwipsToPixelsX(c.place.width));
    EXPECT_EQ(r.bottom - r.top, ui::TwipsToPixelsY(c.place.height));
  }
  RECT client;
  GetClientRect(form.hwnd(), &client);
  // The size asked for is that of the client area, without title bar and borders.
  EXPECT_EQ(client.right, ui::TwipsToPixelsX(9000));
  EXPECT_EQ(client.bottom, ui::TwipsToPixelsY(7200));
}

TEST_F(ControlsTest, NamesFindTheirWindows) {
  form.tree.SetName(u"TreeView1");
  form.on_frame.SetName(u"Command1(1)");
  EXPECT_EQ(ui::FindByName(form.hwnd(), u"TreeView1"), form.tree.hwnd());
  // The button sits on the frame and not directly on the form, so the search has to go below the
  // form's direct children.
  EXPECT_EQ(ui::FindByName(form.hwnd(), u"Command1(1)"), form.on_frame.hwnd());
  EXPECT_EQ(ui::NameOf(form.on_frame.hwnd()), u"Command1(1)");
  EXPECT_EQ(ui::FindByName(form.hwnd(), u"nothing"), nullptr);
}

// --- tree view ---

TEST_F(ControlsTest, TreeNodesByKey) {
  ui::TreeView& t = form.tree;
  ui::Node& a = t.Add(u"A000001", u"1.一", 2, 2);
  t.Add(u"A000002", u"2.二", 6, 5);
  // The address must still be the one Add() returned, although another node has been added since:
  // callers hold references to nodes.
  EXPECT_EQ(&t.Item(u"A000001"), &a);
  EXPECT_EQ(t.Item(u"A000002").Text(), u"2.二");
  EXPECT_EQ(t.Item(u"A000002").Image(), 6);
  EXPECT_EQ(t.Item(u"A000002").SelectedImage(), 5);
  EXPECT_EQ(t.Count(), 2);
  // The numbers tell the causes apart: 35601 for an unknown key, 35602 for a key already in use,
  // 35600 for a picture number out of range. A refused Add() must leave no half-made node, hence
  // the count afterwards.
  EXPECT_EQ(ErrorOf([&] { t.Item(u"A000009"); }), 35601);
  EXPECT_EQ(ErrorOf([&] { t.Add(u"A000001", u"again", 2, 2); }), 35602);
  EXPECT_EQ(ErrorOf([&] { t.Add(u"A000003", u"bad picture", 12, 2); }), 35600);
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(t.Root(), &a);
  EXPECT_EQ(a.Next(), &t.Item(u"A000002"));
  EXPECT_EQ(a.Parent(), nullptr);
  t.Clear();
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(ErrorOf([&] { t.Item(u"A000001"); }), 35601);
  // Asks the window itself, since the key table could be empty while the items still stand in the
  // control.
  EXPECT_EQ(SendMessageW(t.hwnd(), TVM_GETCOUNT, 0, 0), 0);
}

// Writes the tree as one string: the last character of each key, siblings in order, children in
// brackets. "12(4(5))3" means the roots 1, 2 and 3, with 4 under 2 and 5 under 4. Keys must not be
// empty, or substr() throws.
std::u16string Shape(ui::TreeView& t) {
  std::function<std::u16string(ui::Node*)> walk = [&](ui::Node* n) {
    std::u16string s;
    for (; n; n = n->Next()) {
      s += n->Key().substr(n->Key().size() - 1);
      if (n->Child()) s += u"(" + walk(n->Child()) + u")";
    }
    return s;
  };
  return walk(t.Root());
}

TEST_F(ControlsTest, ParentMovesTheSubtreeWithKeysTextsPicturesAndOpenBranches) {
  ui::TreeView& t = form.tree;
  for (char16_t c : std::u16string(u"12345")) t.Add(std::u16string(u"A00000") + c, std::u16string(u"node ") + c, 2, 1);
  // Node 5 goes under 4 first, so that moving 4 has a subtree to carry. Pictures and the open
  // branch are also set before the move, to show that they survive it.
  t.Item(u"A000005").SetParent(t.Item(u"A000004"));
  t.Item(u"A000004").SetImage(8);
  t.Item(u"A000004").SetSelectedImage(9);
  t.Item(u"A000004").SetExpanded(true);
  t.Item(u"A000004").SetParent(t.Item(u"A000002"));
  EXPECT_EQ(Shape(t), u"12(4(5))3");
  ui::Node& four = t.Item(u"A000004");
  EXPECT_EQ(four.Parent(), &t.Item(u"A000002"));
  EXPECT_EQ(four.Text(), u"node 4");
  EXPECT_EQ(four.Image(), 8);
  EXPECT_EQ(four.SelectedImage(), 9);
  EXPECT_TRUE(four.Expanded());
  EXPECT_EQ(four.Child(), &t.Item(u"A000005"));
  EXPECT_EQ(t.Item(u"A000005").Parent()->Parent()->Key(), u"A000002");
  // The control's own item carries the moved node's picture.
  TVITEMW it{};
  it.mask = TVIF_IMAGE | TVIF_HANDLE;
  it.hItem = four.handle();
  SendMessageW(t.hwnd(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
  // Picture numbers count from one in Node and from zero in the control, so picture 8 is image 7.
  EXPECT_EQ(it.iImage, 7);
  // A moved node goes first among its new siblings.
  t.Item(u"A000003").SetParent(t.Item(u"A000002"));
  EXPECT_EQ(Shape(t), u"12(34(5))");
  // Five items as before: the moves left no copy of an item behind.
  EXPECT_EQ(SendMessageW(t.hwnd(), TVM_GETCOUNT, 0, 0), 5);
}

TEST_F(ControlsTest, ParentRefusesAMoveBelowItselfAndLeavesTheTree) {
  ui::TreeView& t = form.tree;
  for (char16_t c : std::u16string(u"123")) t.Add(std::u16string(u"A00000") + c, u"n", 2, 2);
  t.Item(u"A000003").SetParent(t.Item(u"A000002"));
  t.Item(u"A000002").SetParent(t.Item(u"A000001"));
  ASSERT_EQ(Shape(t), u"1(2(3))");
  // Putting 1 under 3 would close a ring, since 3 already hangs below 2 and 2 below 1. The next
  // line tries the shortest ring, a node under itself. The test asks only for some error, not for
  // a certain number.
  EXPECT_NE(ErrorOf([&] { t.Item(u"A000001").SetParent(t.Item(u"A000003")); }), 0);
  EXPECT_NE(ErrorOf([&] { t.Item(u"A000002").SetParent(t.Item(u"A000002")); }), 0);
  EXPECT_EQ(Shape(t), u"1(2(3))");
  // A move that inserted items before it noticed the ring would show here as more than 3.
  EXPECT_EQ(SendMessageW(t.hwnd(), TVM_GETCOUNT, 0, 0), 3);
}

// The Win32 tree view has no message that gives an item a new parent, so the selection does not
// follow a moved node by itself.
TEST_F(ControlsTest, ParentKeepsTheSelection) {
  ui::TreeView& t = form.tree;
  t.Add(u"A000001", u"a", 2, 2);
  t.Add(u"A000002", u"b", 2, 2);
  t.Item(u"A000002").SetSelected(true);
  t.Item(u"A000002").SetParent(t.Item(u"A000001"));
  EXPECT_EQ(t.SelectedItem(), &t.Item(u"A000002"));
  EXPECT_TRUE(t.Item(u"A000002").Selected());
}

// Logs the three events in the order they come, as "expand A1", so that a test can compare both
// kind and order at once.
struct TreeEvents {
  std::vector<std::u16string> log;
  void Attach(ui::TreeView& t) {
    t.Expand = [this](ui::Node& n) { log.push_back(u"expand " + n.Key()); };
    t.Collapse = [this](ui::Node& n) { log.push_back(u"collapse " + n.Key()); };
    t.NodeClick = [this](ui::Node& n) { log.push_back(u"click " + n.Key()); };
  }
};

TEST_F(ControlsTest, ExpandedSetByTheProgramRaisesExpandAndCollapse) {
  ui::TreeView& t = form.tree;
  TreeEvents ev;
  ev.Attach(t);
  t.Add(u"A1", u"a", 2, 2);
  t.Add(u"A2", u"b", 2, 2);
  t.Add(u"A3", u"leaf", 2, 2);
  t.Item(u"A2").SetParent(t.Item(u"A1"));
  // Building the tree and moving a node raise nothing.
  EXPECT_TRUE(ev.log.empty());
  t.Item(u"A1").SetExpanded(true);
  t.Item(u"A1").SetExpanded(true);  // no change, no event
  t.Item(u"A1").SetExpanded(false);
  t.Item(u"A3").SetExpanded(false);  // a leaf already closed
  EXPECT_EQ(ev.log, (std::vector<std::u16string>{u"expand A1", u"collapse A1"}));
  EXPECT_FALSE(t.Item(u"A1").Expanded());
  // Selecting a node in a closed branch opens it, which is an Expand.
  ev.log.clear();
  // A2 lies in the closed branch of A1, and a selected node has to be visible. Only the expand is
  // logged: a selection by the program is no click.
  t.Item(u"A2").SetSelected(true);
  EXPECT_EQ(ev.log, (std::vector<std::u16string>{u"expand A1"}));
  EXPECT_TRUE(t.Item(u"A1").Expanded());
}

TEST_F(ControlsTest, NodeClickOnlyForTheUsersClicks) {
  ui::TreeView& t = form.tree;
  TreeEvents ev;
  ev.Attach(t);
  t.Add(u"A1", u"first", 2, 2);
  t.Add(u"A2", u"second", 2, 2);
  t.Item(u"A1").SetSelected(true);
  // The program's selection moves SelectedItem() without raising NodeClick.
  EXPECT_TRUE(ev.log.empty());
  EXPECT_EQ(t.SelectedItem(), &t.Item(u"A1"));

  ClickCentre(t.hwnd(), ui_test::TreeItemRect(t.hwnd(), t.Item(u"A2").handle()));
  EXPECT_EQ(ev.log, (std::vector<std::u16string>{u"click A2"}));
  EXPECT_EQ(t.SelectedItem(), &t.Item(u"A2"));

  // The node already selected: a click all the same.
  ev.log.clear();
  // The selection does not change here, so a NodeClick derived from selection changes alone would
  // miss this one.
  ClickCentre(t.hwnd(), ui_test::TreeItemRect(t.hwnd(), t.Item(u"A2").handle()));
  EXPECT_EQ(ev.log, (std::vector<std::u16string>{u"click A2"}));

  // The keyboard moves the selection: a click too.
  ev.log.clear();
  // Keys go to the control with the focus. The selection stands on A2, so the up key takes it to
  // A1.
  SetFocus(t.hwnd());
  ui_test::PressKey(t.hwnd(), VK_UP);
  EXPECT_EQ(ev.log, (std::vector<std::u16string>{u"click A1"}));

  // Below the last node: nothing.
  ev.log.clear();
  RECT client;
  GetClientRect(t.hwnd(), &client);
  // Two nodes fill only the top of the control, so a point 5 pixels above its lower edge hits no
  // item.
  ui_test::ClickAt(t.hwnd(), 5, client.bottom - 5);
  EXPECT_TRUE(ev.log.empty());
}

TEST_F(ControlsTest, UserOpeningABranchRaisesExpand) {
  ui::TreeView& t = form.tree;
  TreeEvents ev;
  ev.Attach(t);
  t.Add(u"A1", u"parent", 2, 2);
  t.Add(u"A2", u"child", 2, 2);
  t.Item(u"A2").SetParent(t.Item(u"A1"));
  // The arrow keys act on the selected node, so the parent is selected first and the log is
  // cleared of whatever that raised.
  t.Item(u"A1").SetSelected(true);
  ev.log.clear();
  SetFocus(t.hwnd());
  // On a closed parent the right key opens the branch; the left key then closes it without moving
  // the selection.
  ui_test::PressKey(t.hwnd(), VK_RIGHT);
  ui_test::PressKey(t.hwnd(), VK_LEFT);
  EXPECT_EQ(ev.log, (std::vector<std::u16string>{u"expand A1", u"collapse A1"}));
}

// --- list view ---

TEST_F(ControlsTest, ListItemsByKeyAndTheUsersClicks) {
  ui::ListView& l = form.list;
  std::vector<std::u16string> clicks;
  l.ItemClick = [&](ui::ListItem& i) { clicks.push_back(i.Key()); };
  l.Add(u"S1", u"第一句", 7, 7);
  l.Add(u"S2", u"第二句", 7, 7);
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Item(u"S2").Text(), u"第二句");
  // Index() counts from one, while the rows asked for by ListItemRect() count from zero: S2 is
  // index 2 and row 1.
  EXPECT_EQ(l.Item(u"S2").Index(), 2);
  EXPECT_EQ(ErrorOf([&] { l.Item(u"S3"); }), 35601);
  EXPECT_EQ(ErrorOf([&] { l.Add(u"S1", u"again", 7, 7); }), 35602);
  // Adding items selects none of them.
  EXPECT_EQ(l.SelectedItem(), nullptr);

  l.Item(u"S2").SetSelected(true);
  EXPECT_TRUE(l.Item(u"S2").Selected());
  EXPECT_EQ(l.SelectedItem(), &l.Item(u"S2"));
  l.Item(u"S1").SetSelected(true);
  // One item at most is selected: choosing S1 takes the selection from S2.
  EXPECT_FALSE(l.Item(u"S2").Selected());
  EXPECT_TRUE(clicks.empty());

  ClickCentre(l.hwnd(), ui_test::ListItemRect(l.hwnd(), 1));
  EXPECT_EQ(clicks, (std::vector<std::u16string>{u"S2"}));
  EXPECT_EQ(l.SelectedItem(), &l.Item(u"S2"));
  // A click on the row already selected is reported again.
  ClickCentre(l.hwnd(), ui_test::ListItemRect(l.hwnd(), 1));
  EXPECT_EQ(clicks.size(), 2u);

  l.Clear();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(ErrorOf([&] { l.Item(u"S1"); }), 35601);
  EXPECT_EQ(SendMessageW(l.hwnd(), LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ControlsTest, ListColumnWidthInTwips) {
  for (int twips : {8000, 8400, 20000}) {
    form.list.SetColumnWidth(twips);
    // The width must come back in the twips that were set, not recomputed from pixels: at 96 dpi
    // 8000 twips are 533 pixels, and these would give 7995.
    EXPECT_EQ(form.list.ColumnWidth(), twips);
    EXPECT_EQ(SendMessageW(form.list.hwnd(), LVM_GETCOLUMNWIDTH, 0, 0), ui::TwipsToPixelsX(twips));
  }
}

// --- Forms tab strip ---

class PagesTest : public ControlsTest {
 protected:
  // Builds four tabs, 0 to 3, and hides tab 0. The control then shows tabs 1, 2 and 3 at its
  // positions 0, 1 and 2, and the tests below depend on that shift.
  void SetUp() override {
    ControlsTest::SetUp();
    ui::FormsTabStrip& p = form.pages;
    p.AddTab(u"Tab1", u"Tab1", 0);
    p.AddTab(u"Tab2", u"Tab2", 1);
    p.Tabs(0).SetVisible(false);
    p.Tabs(1).SetCaption(u"  显示  ");
    p.AddTab(u"", u"  搜索  ", 2);
    p.AddTab(u"", u"  目录扩展  ", 3);
    p.Tabs(3).SetControlTipText(u"增加、编辑或删除目录");
    p.Click = [this](int i) { clicks.push_back(i); };
  }
  // Counts the items of the window, where a hidden tab is absent, unlike TabCount(), which
  // includes it.
  int Shown() { return static_cast<int>(SendMessageW(form.pages.hwnd(), TCM_GETITEMCOUNT, 0, 0)); }
  std::vector<int> clicks;
};

TEST_F(PagesTest, TabsByIndexAndAHiddenTabTakesNoRoom) {
  ui::FormsTabStrip& p = form.pages;
  EXPECT_EQ(p.TabCount(), 4);
  EXPECT_EQ(Shown(), 3);
  EXPECT_EQ(p.Tabs(1).Caption(), u"  显示  ");
  EXPECT_EQ(p.Tabs(3).ControlTipText(), u"增加、编辑或删除目录");
  EXPECT_FALSE(p.Tabs(0).Visible());
  // With four tabs the valid indexes are 0 to 3. A new tab may not leave a gap, so index 6 is
  // refused too.
  EXPECT_EQ(ErrorOf([&] { p.Tabs(4); }), 35600);
  EXPECT_EQ(ErrorOf([&] { p.Tabs(-1); }), 35600);
  EXPECT_EQ(ErrorOf([&] { p.AddTab(u"", u"x", 6); }), 35600);
  // The first shown tab is tab 1: it starts where tab 0 would have been.
  RECT first = ui_test::TabRect(p.hwnd(), 0);
  p.Tabs(0).SetVisible(true);
  EXPECT_EQ(Shown(), 4);
  RECT second = ui_test::TabRect(p.hwnd(), 1);
  // Once shown, tab 0 takes the very place tab 1 had and pushes it to the right.
  EXPECT_EQ(first.left, ui_test::TabRect(p.hwnd(), 0).left);
  EXPECT_GT(second.left, first.left);
  // Adding a tab in the middle moves the later ones up.
  p.AddTab(u"", u"middle", 2);
  // The search tab was at index 2; the new tab takes that index, and the search tab becomes 3 and
  // must report so itself.
  EXPECT_EQ(p.Tabs(3).Caption(), u"  搜索  ");
  EXPECT_EQ(p.Tabs(3).Index(), 3);
}

TEST_F(PagesTest, ValueFromTheProgramSelectsWithoutClick) {
  ui::FormsTabStrip& p = form.pages;
  p.SetValue(1);
  EXPECT_EQ(p.Value(), 1);
  EXPECT_EQ(p.SelectedItem()->Index(), 1);
  EXPECT_EQ(SendMessageW(p.hwnd(), TCM_GETCURSEL, 0, 0), 0);  // shown first
  p.SetValue(3);
  // Tab 3 is at position 2, because the hidden tab 0 takes no position. Value() stays in tab
  // indexes throughout.
  EXPECT_EQ(SendMessageW(p.hwnd(), TCM_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(PagesTest, TheUsersClickChoosesAnEnabledTabOnly) {
  ui::FormsTabStrip& p = form.pages;
  p.SetValue(1);
  p.Tabs(3).SetEnabled(false);
  ClickCentre(p.hwnd(), ui_test::TabRect(p.hwnd(), 2));  // tab 3, disabled
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(p.Value(), 1);
  // The window must agree with Value(): a Win32 tab control selects what is clicked unless it is
  // stopped, and then tab 3 would look chosen.
  EXPECT_EQ(SendMessageW(p.hwnd(), TCM_GETCURSEL, 0, 0), 0);

  ClickCentre(p.hwnd(), ui_test::TabRect(p.hwnd(), 1));  // tab 2
  EXPECT_EQ(clicks, (std::vector<int>{2}));
  EXPECT_EQ(p.Value(), 2);
  EXPECT_EQ(p.SelectedItem()->Index(), 2);

  // Clicking the selected tab changes no selection but must still raise Click.
  ClickCentre(p.hwnd(), ui_test::TabRect(p.hwnd(), 1));  // the selected tab again
  EXPECT_EQ(clicks, (std::vector<int>{2, 2}));

  p.Tabs(3).SetEnabled(true);
  ClickCentre(p.hwnd(), ui_test::TabRect(p.hwnd(), 2));
  EXPECT_EQ(clicks, (std::vector<int>{2, 2, 3}));
  EXPECT_EQ(p.Value(), 3);
}

TEST_F(PagesTest, ArrowKeysSkipDisabledTabs) {
  ui::FormsTabStrip& p = form.pages;
  p.SetValue(1);
  p.Tabs(2).SetEnabled(false);
  SetFocus(p.hwnd());
  // From tab 1 the key passes over the disabled tab 2 and lands on 3, with a single Click for
  // where it ends.
  ui_test::PressKey(p.hwnd(), VK_RIGHT);
  EXPECT_EQ(p.Value(), 3);
  EXPECT_EQ(clicks, (std::vector<int>{3}));
}

// Pixels of a control drawn into a memory bitmap as it paints itself.
struct Snapshot {
  // The bitmap is made from the screen's DC: one made from the new memory DC would be monochrome
  // and lose the colours to be counted. The button face is filled in first, for controls that
  // leave their background to the parent.
  explicit Snapshot(HWND hwnd) {
    GetClientRect(hwnd, &rect);
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, rect.right, rect.bottom);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  }
  ~Snapshot() {
    // A bitmap can't be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // Counts exact matches only. The right and bottom edges are outside the range, as in Win32
  // rectangles.
  int Count(const RECT& r, COLORREF colour) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) n += GetPixel(dc, x, y) == colour ? 1 : 0;
    }
    return n;
  }
  RECT rect;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

// Shrinks the rectangle on each side, which keeps borders and edges out of the count.
RECT Inner(RECT r, int by) {
  InflateRect(&r, -by, -by);
  return r;
}

TEST_F(PagesTest, TabsDrawTheirCaptionsAndADisabledOneGreyed) {
  form.pages.Tabs(3).SetEnabled(false);
  Snapshot shot(form.pages.hwnd());
  // Positions 0 and 2 are tabs 1 and 3, since tab 0 is hidden. The enabled tab must hold text in
  // the button text colour, the disabled one none of it but some in grey.
  RECT enabled = Inner(ui_test::TabRect(form.pages.hwnd(), 0), 3);
  RECT disabled = Inner(ui_test::TabRect(form.pages.hwnd(), 2), 3);
  EXPECT_GT(shot.Count(enabled, GetSysColor(COLOR_BTNTEXT)), 10);
  EXPECT_EQ(shot.Count(disabled, GetSysColor(COLOR_BTNTEXT)), 0);
  EXPECT_GT(shot.Count(disabled, GetSysColor(COLOR_GRAYTEXT)), 10);
}

// The tool tips of a tab strip: one tool per shown tab that has a text.
std::vector<std::u16string> TipsOf(HWND strip) {
  // The callback gets this struct through its LPARAM. Tool tips are top-level windows of the
  // thread and not children of the strip, so they are found by enumerating the thread's windows.
  struct Find {
    HWND strip;
    std::vector<std::u16string> texts;
    static BOOL CALLBACK Each(HWND h, LPARAM p) {
      auto* self = reinterpret_cast<Find*>(p);
      wchar_t cls[64];
      // Returning TRUE goes on to the next window; FALSE would end the enumeration.
      if (!GetClassNameW(h, cls, 64) || _wcsicmp(cls, TOOLTIPS_CLASSW) != 0) return TRUE;
      int n = static_cast<int>(SendMessageW(h, TTM_GETTOOLCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) {
        wchar_t text[256] = L"";
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        ti.lpszText = text;
        // A tool tip window may serve other controls as well, so tools of another window are
        // passed over.
        if (!SendMessageW(h, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&ti)) || ti.hwnd != self->strip) continue;
        self->texts.push_back(reinterpret_cast<const char16_t*>(text));
      }
      return TRUE;
    }
  } find{strip, {}};
  EnumThreadWindows(GetCurrentThreadId(), &Find::Each, reinterpret_cast<LPARAM>(&find));
  return find.texts;
}

TEST_F(PagesTest, ToolTipsFollowTheShownTabs) {
  form.pages.Tabs(1).SetControlTipText(u"显示句条");
  // Tab 2 has no tip text and so no tool; the others come in tab order.
  EXPECT_EQ(TipsOf(form.pages.hwnd()), (std::vector<std::u16string>{u"显示句条", u"增加、编辑或删除目录"}));
  form.pages.Tabs(1).SetVisible(false);
  EXPECT_EQ(TipsOf(form.pages.hwnd()), (std::vector<std::u16string>{u"增加、编辑或删除目录"}));
}

TEST_F(ControlsTest, PictureButtonDrawsItsPicture) {
  form.on_frame.SetName(u"plain");
  ui::CommandButton help;
  // The button has no caption, so what is drawn inside its border comes from the icon.
  help.Create(form, {6360, 5520, 855, 375}, u"", {}, ui::pictures::HelpIcon(), IMAGE_ICON);
  Snapshot shot(help.hwnd());
  // The question mark's blue disc in the middle of the button.
  EXPECT_GT(shot.Count(Inner(shot.rect, 4), RGB(0x30, 0x68, 0xD8)), 20);
}

// --- common-controls tab strip ---

TEST_F(ControlsTest, SideTabsFromOne) {
  ui::TabStrip& s = form.side;
  int clicks = 0;
  s.Click = [&] { ++clicks; };
  s.AddTab(u"中文", u"显示句条中文");
  s.AddTab(u"英文", u"显示句条英文");
  // This strip counts from one, unlike the Forms strip: with two tabs both 0 and 3 are out of
  // range.
  EXPECT_EQ(ErrorOf([&] { s.Tabs(0); }), 35600);
  EXPECT_EQ(ErrorOf([&] { s.Tabs(3); }), 35600);
  EXPECT_TRUE(GetWindowLongW(s.hwnd(), GWL_STYLE) & TCS_VERTICAL);
  s.Tabs(2).SetSelected(true);
  EXPECT_EQ(s.SelectedItem()->Index(), 2);
  EXPECT_TRUE(s.Tabs(2).Selected());
  EXPECT_EQ(clicks, 0);
  // Position 0 of the window is tab 1. Only this click is counted, not the selection made by the
  // program above.
  ClickCentre(s.hwnd(), ui_test::TabRect(s.hwnd(), 0));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(s.SelectedItem()->Index(), 1);
}

// --- frames, buttons, boxes ---

TEST_F(ControlsTest, DisabledFrameDisablesWhatIsOnItAndGivesBackTheirOwnStates) {
  // The box is disabled on its own before the frame is, so that its state differs from the
  // button's when the frame is enabled again.
  form.text_on_frame.SetEnabled(false);
  form.frame.SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(form.frame.hwnd()));
  EXPECT_FALSE(IsWindowEnabled(form.on_frame.hwnd()));
  EXPECT_FALSE(IsWindowEnabled(form.text_on_frame.hwnd()));
  EXPECT_TRUE(form.on_frame.Enabled());  // its own property is unchanged
  // Enabling a control on a disabled frame leaves it greyed until the frame is enabled.
  form.text_on_frame.SetEnabled(true);
  EXPECT_FALSE(IsWindowEnabled(form.text_on_frame.hwnd()));
  // A change made while the frame is disabled is only remembered. Once the frame is enabled, the
  // button comes back and this box stays greyed.
  form.text_on_frame.SetEnabled(false);
  form.frame.SetEnabled(true);
  EXPECT_TRUE(IsWindowEnabled(form.on_frame.hwnd()));
  EXPECT_FALSE(IsWindowEnabled(form.text_on_frame.hwnd()));
}

TEST_F(ControlsTest, VisibleIsTheControlsOwnProperty) {
  form.frame.SetVisible(false);
  EXPECT_FALSE(form.frame.Visible());
  EXPECT_TRUE(form.on_frame.Visible());
  // IsWindowVisible also looks at the parents, so it is false for a button on a hidden frame
  // although the button's own property stays true.
  EXPECT_FALSE(IsWindowVisible(form.on_frame.hwnd()));
  form.frame.SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(form.on_frame.hwnd()));
}

TEST_F(ControlsTest, ButtonsCheckBoxesAndLockedText) {
  int clicks = 0;
  form.on_frame.Click = [&] { ++clicks; };
  SendMessageW(form.on_frame.hwnd(), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(clicks, 1);
  form.check.SetValue(1);
  EXPECT_EQ(form.check.Value(), 1);
  // 2 is the third state of a Win32 check box; here it is refused with 380.
  EXPECT_EQ(ErrorOf([&] { form.check.SetValue(2); }), 380);
  // These follow from the style set in CreateControls(): max_length, locked and vertical_scroll.
  EXPECT_EQ(SendMessageW(form.locked.hwnd(), EM_GETLIMITTEXT, 0, 0), 5000);
  EXPECT_TRUE(GetWindowLongW(form.locked.hwnd(), GWL_STYLE) & ES_READONLY);
  EXPECT_TRUE(GetWindowLongW(form.locked.hwnd(), GWL_STYLE) & WS_VSCROLL);
  // Locked keeps the user from typing, not the program from setting the text. The line break must
  // come back unchanged.
  form.locked.SetText(u"一\r\n二");
  EXPECT_EQ(form.locked.Text(), u"一\r\n二");
  form.label.SetCaption(u"句条：");
  EXPECT_EQ(form.label.Caption(), u"句条：");
}

TEST_F(ControlsTest, StatusBarShowsTextDateAndTime) {
  EXPECT_EQ(form.status.PanelText(1), u"状态");
  // Date and time differ from run to run, so the test asks only that the panels hold something.
  // Panels count from one, and 4 is out of range.
  EXPECT_FALSE(form.status.PanelText(2).empty());
  EXPECT_FALSE(form.status.PanelText(3).empty());
  int parts[3];
  ASSERT_EQ(SendMessageW(form.status.hwnd(), SB_GETPARTS, 3, reinterpret_cast<LPARAM>(parts)), 3);
  // SB_GETPARTS gives the right edge of each panel, so the difference is the width of the second:
  // at least 1440 twips, an inch.
  EXPECT_GE(parts[1] - parts[0], ui::TwipsToPixelsX(1440));
  EXPECT_EQ(ErrorOf([&] { form.status.PanelText(4); }), 35600);
}

TEST_F(ControlsTest, CloseBoxUnloadsThroughOnUnload) {
  // WM_CLOSE is sent and not posted, so the form is already unloaded when the next line looks.
  SendMessageW(form.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(form.unloads, 1);
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(form.tree.hwnd(), nullptr);
  // Loading again builds every control afresh.
  form.Load();
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_NE(form.tree.hwnd(), nullptr);
  EXPECT_EQ(form.tree.Count(), 0);
}

// The smallest form there can be, with no controls, to be shown modally over the test form.
class Modal : public ui::Form {
 protected:
  Style FormStyle() const override {
    Style s;
    s.caption = u"modal";
    s.client_width = 3000;
    s.client_height = 1500;
    return s;
  }
  void CreateControls() override {}
};

// ShowModal() returns only when the box is unloaded, so both the watching and the closing need a
// second thread.
TEST_F(ControlsTest, ShowModalDisablesTheOtherWindowsUntilUnloaded) {
  Modal box;
  box.Load();
  HWND box_window = box.hwnd();
  std::atomic<bool> disabled_while_shown{false};
  // Another thread watches the test form and then closes the box with its
  // close box, as the user would.
  std::thread closer([&] {
    // Looks every 5 ms, for about two seconds at most. The close is posted even if the form was
    // never seen disabled, so a failure ends the test instead of hanging it.
    for (int i = 0; i < 400 && !disabled_while_shown; ++i) {
      if (!IsWindowEnabled(form.hwnd())) disabled_while_shown = true;
      Sleep(5);
    }
    PostMessageW(box_window, WM_CLOSE, 0, 0);
  });
  box.ShowModal();
  // The thread uses locals of this test by reference, so it must end before they do.
  closer.join();
  EXPECT_TRUE(disabled_while_shown);
  EXPECT_FALSE(box.IsLoaded());
  EXPECT_TRUE(IsWindowEnabled(form.hwnd()));
}

// --- message boxes ---

TEST(MessageBoxes, TitlesTextsAndTheErrorBoxes) {
  // The watcher must be there before the first box, to have the titles and texts in order.
  ui_test::BoxWatcher watcher;
  ui::MsgBox(u"DEMO系统未正确安装或未初始化！");
  // An empty title that is given stays empty; only a box without a title takes the application's.
  ui::MsgBox(u"空标题", u"");
  ui::MsgBox(u"数据库为空，请选择文件导入功能", u"错误");
  // Only boxes shown from here on carry the new title. It is put back two lines below, since the
  // title outlives this test.
  ui::SetApplicationTitle(u"tv_model_dll_quilp");
  ui::MsgBox(u"其他");
  ui::SetApplicationTitle(u"tv_sente_quilp_dll");
  ui::ErrorBox(tv::Error(3031));
  ui::ErrorBox2(tv::Error(35601));
  auto boxes = watcher.boxes();
  // Six calls make seven boxes: ErrorBox2 shows the description first and then a second box with
  // the bare number.
  ASSERT_EQ(boxes.size(), 7u);
  EXPECT_EQ(boxes[0].title, u"tv_sente_quilp_dll");
  EXPECT_EQ(boxes[0].text, u"DEMO系统未正确安装或未初始化！");
  EXPECT_EQ(boxes[1].title, u"");
  EXPECT_EQ(boxes[2].title, u"错误");
  EXPECT_EQ(boxes[3].title, u"tv_model_dll_quilp");
  EXPECT_EQ(boxes[4].title, u"错误");
  EXPECT_EQ(boxes[4].text, u"出现错误：" + tv::StandardDescription(3031));
  EXPECT_EQ(boxes[5].text, u"出现错误：" + tv::StandardDescription(35601));
  EXPECT_EQ(boxes[6].title, u"错误");
  EXPECT_EQ(boxes[6].text, u"35601");
}

}  // namespace
