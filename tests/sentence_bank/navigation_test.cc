// Catalogue navigation: folder pictures on expand and collapse, the selection
// going back to the current node, node clicks, and the focus on mouse moves.
#include "tests/sentence_bank/support/fixture.h"

namespace sbtest {
namespace {

using sentence_bank::state;

// A node's normal picture and the one it shows while selected, compared as a pair because
// navigation changes both.
struct Pictures {
  int image, selected;
  bool operator==(const Pictures& o) const { return image == o.image && selected == o.selected; }
};
// GoogleTest finds this through the argument's namespace and prints a failed pair as 8/9 instead
// of raw bytes.
void PrintTo(const Pictures& p, std::ostream* os) { *os << p.image << "/" << p.selected; }

Pictures Of(ui::Node& node) { return {node.Image(), node.SelectedImage()}; }

TEST_F(WindowTest, ExpandAndCollapseSwitchTheFolderPictures) {
  MakeDatabase(StandardDb());
  sentence_bank::FrmMain& w = Open();
  struct Step {
    const char16_t* key;
    bool expand;
    Pictures after;
  };
  // The steps run in order on one window, each from the state the last one left. Ordinary folders
  // go to 1 when open and 2 when closed, the own catalogue's to 9 and 8, and both pictures of the
  // pair change together.
  const Step steps[] = {
      {u"A000002", true, {1, 1}},   {u"A000002", false, {2, 2}},  // a closed folder
      {u"A000009", true, {9, 9}},   {u"A000009", false, {8, 8}},  // the own catalogue, from 8/9
      {u"A000009", true, {9, 9}},   {u"A000010", true, {9, 9}},
      {u"A000010", false, {8, 8}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(tv::ToUtf8(step.key) + (step.expand ? " expand" : " collapse"));
    ui::Node& node = w.TreeView1.Item(step.key);
    node.SetExpanded(step.expand);
    Pump();
    EXPECT_EQ(Of(node), step.after);
  }
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
}

TEST_F(WindowTest, ExpandAndCollapseChangeNothingWhileTheStartUpRuns) {
  MakeDatabase(StandardDb());
  sentence_bank::FrmMain& w = Open();
  // Set by hand after the start-up has finished, to bring back the state in which the expand and
  // collapse handlers must leave the pictures alone.
  state().is_loading = 1;
  for (const char16_t* key : {u"A000002", u"A000009"}) {
    ui::Node& node = w.TreeView1.Item(key);
    Pictures before = Of(node);
    node.SetExpanded(true);
    node.SetExpanded(false);
    EXPECT_EQ(Of(node), before) << tv::ToUtf8(key);
  }
}

TEST_F(WindowTest, ExpandingPutsTheSelectionBackOnTheCurrentNode) {
  MakeDatabase(StandardDb());
  sentence_bank::FrmMain& w = Open();
  // Selecting from code moves only the highlight and cur_node stays A000001, so expanding a
  // different node has something to put right.
  w.TreeView1.Item(u"A000002").SetSelected(true);  // moved away, no click
  w.Label2.SetCaption(u"标记");
  w.TreeView1.Item(u"A000009").SetExpanded(true);
  Pump();
  ASSERT_NE(w.TreeView1.SelectedItem(), nullptr);
  EXPECT_EQ(w.TreeView1.SelectedItem()->Key(), u"A000001");
  EXPECT_EQ(state().cur_node, u"A000001");
  EXPECT_EQ(w.Label2.Caption(), u"标记") << "the list is not refreshed";
}

// Moving to another node makes its first sentence current, or the placeholder 0000000 when it has
// none. The steps build on each other, since a click also affects the node being left.
TEST_F(WindowTest, ANodeClickMakesTheNodeCurrentAndRefreshesListAndView) {
  MakeDatabase(StandardDb());
  sentence_bank::FrmMain& w = Open();
  struct Step {
    const char16_t* key;
    int32_t level;
    const char16_t* cur_desc;
    size_t items;
    Pictures after;  // the clicked node's pictures
  };
  // A folder's selected picture becomes its picture; a node that holds
  // sentences keeps its pair.
  const Step steps[] = {
      {u"A000009", 1, u"0000000", 0, {8, 8}},
      {u"A000002", 1, u"0000000", 0, {2, 2}},
      {u"A000003", 2, u"S000004", 1, {6, 5}},
      {u"A000011", 3, u"S000011", 1, {10, 11}},
      {u"A000001", 1, u"S000001", 3, {6, 5}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(tv::ToUtf8(step.key));
    // Opens every ancestor so that the node is visible for the click. The walk starts at the
    // parent, so the clicked node is not expanded here.
    for (ui::Node* p = w.TreeView1.Item(step.key).Parent(); p; p = p->Parent()) p->SetExpanded(true);
    Pump();
    ClickNode(w, step.key);
    EXPECT_EQ(state().cur_node, step.key);
    EXPECT_EQ(state().cur_level, step.level);
    EXPECT_EQ(state().cur_desc, step.cur_desc);
    EXPECT_EQ(ListTexts(w).size(), step.items);
    EXPECT_EQ(Of(w.TreeView1.Item(step.key)), step.after);
  }
  // The folder that was current before a click: selected picture = picture.
  EXPECT_EQ(Of(w.TreeView1.Item(u"A000009")), (Pictures{9, 9})) << "expanded, then left";
  EXPECT_EQ(w.Text1[1].Text(), u"对不起，我们迟到了。");
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
}

// The click rebuilds the list, but unlike a move to another node it does not go back to the first
// sentence: S000003 stays current and selected.
TEST_F(WindowTest, ClickingTheCurrentNodeAgainKeepsTheCurrentSentence) {
  MakeDatabase(StandardDb());
  sentence_bank::FrmMain& w = Open();
  ClickItem(w, 2);
  ASSERT_EQ(state().cur_desc, u"S000003");
  w.Label2.SetCaption(u"标记");
  ClickNode(w, u"A000001");
  EXPECT_NE(w.Label2.Caption(), u"标记") << "the list was rebuilt";
  EXPECT_EQ(state().cur_desc, u"S000003");
  ASSERT_NE(w.ListView1.SelectedItem(), nullptr);
  EXPECT_EQ(w.ListView1.SelectedItem()->Key(), u"S000003");
  EXPECT_EQ(w.Text1[1].Text(), u"非常抱歉。");
}

// The six nested nodes have the keys A000002 to A000007, because A000001 is the start node. The
// level follows the depth up to 4, so depths 5 and 6 also report 4.
TEST_F(WindowTest, DeepNodesHaveLevelFour) {
  Db db;
  std::string father = "A000000";
  for (int level = 1; level <= 6; ++level) {
    std::string key = "A00000" + std::to_string(level + 1);
    db.cats.push_back({key, father, 1, 1, 0, "第" + std::to_string(level) + "层"});
    father = key;
  }
  db.cats.push_back({"A000001", "A000000", 0, 1, 1, "开始"});
  db.cats.push_back({"A000009", "A000000", 9, 1, 0, "9.自编"});
  MakeDatabase(db);
  sentence_bank::FrmMain& w = Open();
  for (int level = 1; level <= 6; ++level) {
    std::u16string key = U16("A00000" + std::to_string(level + 1));
    // Opening one parent per round is enough, since earlier rounds opened the ancestors above it.
    // A top-level node has no parent and is skipped.
    if (ui::Node* parent = w.TreeView1.Item(key).Parent()) parent->SetExpanded(true);
    Pump();
    ClickNode(w, key);
    EXPECT_EQ(state().cur_level, std::min(level, 4)) << "level " << level;
  }
}

TEST_F(WindowTest, MouseMovesGiveTheTreeAndTheListTheFocus) {
  MakeDatabase(StandardDb());
  sentence_bank::FrmMain& w = Open();
  // The tree comes twice so that the focus is also seen to return from the list, as the tree might
  // already have it at the first step.
  for (HWND control : {w.TreeView1.hwnd(), w.ListView1.hwnd(), w.TreeView1.hwnd()}) {
    PostMessageW(control, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    Pump();
    EXPECT_EQ(GetFocus(), control);
  }
}

}  // namespace
}  // namespace sbtest
