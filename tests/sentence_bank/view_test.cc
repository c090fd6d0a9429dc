// The sentence view: the three texts and their quote buttons, and inside the
// own catalogue the edit tabs and the captions of the two edit pages.
#include "tests/sentence_bank/support/fixture.h"

namespace sbtest {
namespace {

using sentence_bank::state;

struct TextsCase {
  const char* name;
  std::optional<std::string> chn, eng, deu;
};

class TextsTest : public WindowTest, public ::testing::WithParamInterface<TextsCase> {};

TEST_P(TextsTest, ShowsEachTextAndEnablesItsButtonUnlessNull) {
  const TextsCase& c = GetParam();
  Db db = StandardDb();
  db.sens = {{"S000001", "A000001", 1, c.chn, c.eng, c.deu}};
  MakeDatabase(db);
  sentence_bank::FrmMain& w = Open();
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
  const std::optional<std::string>* texts[] = {&c.chn, &c.eng, &c.deu};
  ui::CommandButton* buttons[] = {&w.Command1, &w.Command2, &w.Command3};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(w.Text1[i + 1].Text(), *texts[i] ? U16(**texts[i]) : u"");
    EXPECT_EQ(buttons[i]->Enabled(), texts[i]->has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextsTest,
    ::testing::Values(TextsCase{"AllThree", "中文。", "English.", "Deutsch."},
                      TextsCase{"GermanNull", "中文。", "English.", std::nullopt},
                      TextsCase{"EmptyEnglishIsNoNull", "中文。", "", std::nullopt},
                      TextsCase{"AllNull", std::nullopt, std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<TextsCase>& info) { return std::string(info.param.name); });

TEST_F(WindowTest, NoCurrentSentenceEmptiesTheViewAndDisablesTheButtons) {
  Db db = StandardDb();
  db.sens.erase(db.sens.begin(), db.sens.begin() + 3);  // the start node holds none
  MakeDatabase(db);
  sentence_bank::FrmMain& w = Open();
  EXPECT_EQ(state().cur_desc, u"0000000");
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(w.Text1[i].Text(), u"") << i;
  EXPECT_FALSE(w.Command1.Enabled());
  EXPECT_FALSE(w.Command2.Enabled());
  EXPECT_FALSE(w.Command3.Enabled());
}

// The own catalogue, four and five levels deep.
//   A000009 "9.自编目录" > A000010 " B " > A000011 "C" > A000012 "D" > A000013 "E"
Db OwnCatalogue() {
  Db db = StandardDb();
  db.cats.resize(4);  // A000001, A000002, A000003, A000009
  db.cats.push_back({"A000010", "A000009", 1, 1, 0, " B "});
  db.cats.push_back({"A000011", "A000010", 1, 1, 0, "C"});
  db.cats.push_back({"A000012", "A000011", 1, 1, 0, "D"});
  db.cats.push_back({"A000013", "A000012", 1, 1, 1, "E"});
  db.sens.push_back({"S000012", "A000012", 1, "第四层的句子", "level four", std::nullopt});
  return db;
}

void ShowNode(sentence_bank::FrmMain& w, const std::u16string& key) {
  for (ui::Node* p = w.TreeView1.Item(key).Parent(); p; p = p->Parent()) p->SetExpanded(true);
  Pump();
  ClickNode(w, key);
}

// Parameters in the order of the levels: the own catalogue's root, then one
// level deeper each.
struct OwnCase {
  const char16_t* key;
  bool inside;
  const char16_t* label5;
  const char16_t* text3[3];
  const char16_t* label4_0;
  const char16_t* label4_1;
};

class OwnCatalogueTest : public WindowTest, public ::testing::WithParamInterface<OwnCase> {};

TEST_P(OwnCatalogueTest, FillsTheEditPagesInsideTheOwnCatalogue) {
  const OwnCase& c = GetParam();
  MakeDatabase(OwnCatalogue());
  sentence_bank::FrmMain& w = Open();
  // Outside the own catalogue the edit tabs are disabled and the pages keep
  // their design captions.
  EXPECT_FALSE(w.TabStrip1.Tabs(3).Enabled());
  EXPECT_FALSE(w.TabStrip1.Tabs(4).Enabled());
  EXPECT_EQ(w.Label5[0].Caption(), u"1级目录：");

  ShowNode(w, c.key);
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
  EXPECT_EQ(w.TabStrip1.Tabs(3).Enabled(), c.inside);
  EXPECT_EQ(w.TabStrip1.Tabs(4).Enabled(), c.inside);
  EXPECT_EQ(w.Label5[0].Caption(), c.label5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w.Text3[i].Text(), c.text3[i]) << i;
  EXPECT_EQ(w.Label4[0].Caption(), c.label4_0);
  EXPECT_EQ(w.Label4[1].Caption(), c.label4_1);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, OwnCatalogueTest,
    ::testing::Values(
        OwnCase{u"A000009", true, u"1级目录：  9.自编目录", {u"", u"", u""}, u"当前目录：9.自编目录 | ",
                u"当前句条：(未选择句条)"},
        OwnCase{u"A000010", true, u"1级目录：  9.自编目录", {u" B ", u"", u""}, u"当前目录：9.自编目录 | B | ",
                u"当前句条：(未选择句条)"},
        OwnCase{u"A000011", true, u"1级目录：  9.自编目录", {u" B ", u"C", u""}, u"当前目录：9.自编目录 | B | C | ",
                u"当前句条：我的句子。"},
        OwnCase{u"A000012", true, u"1级目录：  9.自编目录", {u" B ", u"C", u"D"},
                u"当前目录：9.自编目录 | B | C | D | ", u"当前句条：第四层的句子"},
        // Five levels deep the depth reads 4: the node three levels up is
        // " B ", not "A000009", so the edit pages are left alone.
        OwnCase{u"A000013", false, u"1级目录：", {u"", u"", u""}, u"当前目录：", u"当前句条："}),
    [](const ::testing::TestParamInfo<OwnCase>& info) { return "Level" + std::to_string(info.index + 1); });

TEST_F(WindowTest, LeavingTheOwnCatalogueDisablesTheTabsAndKeepsTheCaptions) {
  MakeDatabase(OwnCatalogue());
  sentence_bank::FrmMain& w = Open();
  ShowNode(w, u"A000011");
  ClickNode(w, u"A000001");
  EXPECT_EQ(state().cur_node, u"A000001");
  EXPECT_FALSE(w.TabStrip1.Tabs(3).Enabled());
  EXPECT_FALSE(w.TabStrip1.Tabs(4).Enabled());
  EXPECT_EQ(w.Text3[1].Text(), u"C");
  EXPECT_EQ(w.Label4[0].Caption(), u"当前目录：9.自编目录 | B | C | ");
  EXPECT_EQ(w.Text1[1].Text(), u"对不起，我们迟到了。");
}

TEST_F(WindowTest, TheSentenceCaptionWithoutASelectedItem) {
  MakeDatabase(OwnCatalogue());
  sentence_bank::FrmMain& w = Open();
  ShowNode(w, u"A000012");
  w.ListView1.SelectedItem()->SetSelected(false);
  EXPECT_EQ(w.Refresh_ModelBox(), 0);
  EXPECT_EQ(w.Label4[1].Caption(), u"当前句条：");
}

TEST_F(WindowTest, OnlyTheFirstSevenCharactersOfTheKeySelectTheSentence) {
  MakeDatabase(StandardDb());
  sentence_bank::FrmMain& w = Open();
  state().cur_desc = u"S000002XYZ";
  EXPECT_EQ(w.Refresh_ModelBox(), 0);
  EXPECT_EQ(w.Text1[1].Text(), u"请原谅。");
}

TEST_F(WindowTest, TwoRowsWithOneKeyShowTheFirst) {
  Db db = StandardDb();
  db.sens.push_back({"S000020", "A000002", 1, "第一行", "first", std::nullopt});
  db.sens.push_back({"S000020", "A000003", 2, "第二行", "second", std::nullopt});
  MakeDatabase(db);
  sentence_bank::FrmMain& w = Open();
  state().cur_desc = u"S000020";
  EXPECT_EQ(w.Refresh_ModelBox(), 0);
  EXPECT_EQ(w.Text1[1].Text(), u"第一行");
}

TEST_F(WindowTest, FailuresOfTheViewAreReportedInTwoBoxes) {
  MakeDatabase(OwnCatalogue());
  sentence_bank::FrmMain& w = Open();
  ShowNode(w, u"A000011");
  ASSERT_TRUE(w.TabStrip1.Tabs(3).Enabled());

  // A current node that the tree does not hold: the tabs are already
  // disabled when the lookup fails.
  state().cur_node = u"A999999";
  EXPECT_EQ(w.Refresh_ModelBox(), -2);
  EXPECT_EQ(boxes->Take(), ErrorBoxes(tv::err::kElementNotFound, true));
  EXPECT_FALSE(w.TabStrip1.Tabs(3).Enabled());

  // A depth outside 1..4: the texts are still shown, then the test of the
  // own catalogue fails.
  state().cur_node = u"A000001";
  state().cur_desc = u"S000002";
  state().cur_level = 0;
  EXPECT_EQ(w.Refresh_ModelBox(), -2);
  EXPECT_EQ(boxes->Take(), ErrorBoxes(tv::err::kObjectNotSet, true));
  EXPECT_EQ(w.Text1[1].Text(), u"请原谅。");
}

// A window whose start-up does nothing, so that its page tabs are those of
// the design (tabs 0 and 1 only).
class BareWindow : public sentence_bank::FrmMain {
 protected:
  void OnLoad() override {}
};

TEST_F(WindowTest, AMissingEditTabShowsTheDisplayPage) {
  MakeDatabase(StandardDb());
  BareWindow w;
  w.Load();
  sentence_bank::State& s = state();
  s.main_db = sentence_bank::engine().OpenDatabase(U16(dir.path() + L"sentence.dat"), false, false,
                                                  u";pwd=" + U16(std::string(kPassword)));
  s.is_loading = 1;
  s.cur_node = u"A000001";
  s.cur_desc = u"0000000";
  s.cur_lang = 1;
  ASSERT_EQ(w.Refresh_TreeView(), 0);
  ASSERT_EQ(w.Refresh_DescBox(), 0);
  s.is_loading = 0;
  s.cur_page = 2;
  w.Frame1[2].SetVisible(true);

  EXPECT_EQ(w.Refresh_ModelBox(), 0);
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
  EXPECT_EQ(s.cur_page, 1);
  EXPECT_EQ(w.TabStrip1.Value(), 1);
  for (int page = 1; page <= 4; ++page) EXPECT_EQ(w.Frame1[page].Visible(), page == 1) << page;
  EXPECT_EQ(w.Text1[1].Text(), u"对不起，我们迟到了。");
  w.Unload();
}

}  // namespace
}  // namespace sbtest
