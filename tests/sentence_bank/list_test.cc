// The sentence list: which sentences it shows and in what order, the path
// caption, the column width, the item click and the language tabs.
#include "tests/sentence_bank/support/fixture.h"

namespace sbtest {
namespace {

using sentence_bank::state;

// A chain of nodes from the top level down to the start node "A000001",
// which holds `count` sentences, and the own catalogue.
Db Chain(const std::vector<std::string>& names, int count) {
  // The names must not be empty, because the last one always becomes the start node. Three names
  // give A000002 under A000000, A000003 under A000002, and A000001 under A000003.
  Db db;
  std::string father = "A000000";
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    // One digit is appended, and A000009 is taken by the own catalogue, so a chain can have at
    // most eight names.
    std::string key = "A00000" + std::to_string(i + 2);
    db.cats.push_back({key, father, 1, 1, 0, names[i]});
    father = key;
  }
  db.cats.push_back({"A000001", father, 1, 1, 1, names.back()});
  db.cats.push_back({"A000009", "A000000", 9, 1, 0, "9.自编"});
  for (int i = 1; i <= count; ++i) {
    // Exactly the letter, six digits and the terminating zero.
    char key[8];
    std::snprintf(key, sizeof key, "S%06d", i);
    db.sens.push_back({key, "A000001", i, "句" + std::to_string(i), "s" + std::to_string(i), std::nullopt});
  }
  return db;
}

struct CaptionCase {
  const char* name;
  std::vector<std::string> names;  // top level first
  int count;
  const char16_t* caption;
};

class CaptionTest : public WindowTest, public ::testing::WithParamInterface<CaptionCase> {};

// The sentence count appears both in the caption and in the list. Without sentences the current
// sentence is the placeholder key 0000000, otherwise the first one.
TEST_P(CaptionTest, NamesThePathAndTheCount) {
  const CaptionCase& c = GetParam();
  MakeDatabase(Chain(c.names, c.count));
  sentence_bank::FrmMain& w = Open();
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
  EXPECT_EQ(w.Label2.Caption(), c.caption);
  EXPECT_EQ(w.ListView1.Count(), c.count);
  EXPECT_EQ(state().cur_desc, c.count > 0 ? u"S000001" : u"0000000");
}

// Each name loses everything up to and including its first dot, so "2.1.Offers" keeps "1.Offers"
// and a name ending in its only dot becomes empty, with its separator still shown. A name without
// a dot stays whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionTest,
    ::testing::Values(
        CaptionCase{"ThreeLevels", {"1.Letters", "3.Apologies", "12.Late delivery"}, 12,
                    u"句条：Letters|Apologies|Late delivery|( 12句)"},
        CaptionCase{"TopLevelWithoutDot", {"Misc"}, 0, u"句条：Misc|( 0句)"},
        CaptionCase{"OnlyTheFirstDotCut", {"2.1.Offers"}, 1, u"句条：1.Offers|( 1句)"},
        CaptionCase{"DotAtTheEnd", {"结尾.", "1.致歉"}, 2, u"句条：|致歉|( 2句)"}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ListsTheSentencesOfTheNodeInSortOrder) {
  Db db = StandardDb();
  // The rows are stored out of order on purpose. S000009 belongs to another node and S000005
  // carries a trailing 5 that keeps it out, so three of five remain, ordered by 10, 20 and 30.
  db.sens = {{"S000003", "A000001", 30, "三", "three", std::nullopt},
             {"S000001", "A000001", 10, "一", "one", std::nullopt},
             {"S000009", "A000002", 5, "别的节点", "other node", std::nullopt},
             {"S000005", "A000001", 15, "不是句子", "no sentence", std::nullopt, 5},
             {"S000002", "A000001", 20, std::nullopt, "two", std::nullopt}};
  MakeDatabase(db);
  sentence_bank::FrmMain& w = Open();
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
  // A Null text shows as an empty item.
  EXPECT_EQ(ListTexts(w), (std::vector<std::u16string>{u"一", u"", u"三"}));
  EXPECT_EQ(state().cur_desc, u"S000001");
  ASSERT_NE(w.ListView1.SelectedItem(), nullptr);
  EXPECT_EQ(w.ListView1.SelectedItem()->Key(), u"S000001");
  EXPECT_EQ(w.Label2.Caption(), u"句条：致歉|( 3句)");
}

// Column 1: 200 twips per byte of the longest text (two bytes a character),
// at least 8000, in the list language.
struct WidthCase {
  // The two text vectors run in parallel, one entry per sentence, so they need the same length:
  // the test indexes the English texts by the Chinese count.
  const char* name;
  std::vector<std::optional<std::string>> chinese;
  std::vector<std::optional<std::string>> english;
  int chinese_width;
  int english_width;
};

class WidthTest : public WindowTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(WidthTest, FollowsTheLongestTextOfTheListLanguage) {
  const WidthCase& c = GetParam();
  Db db = StandardDb();
  // The standard sentences have to go, or their lengths would take part in the width.
  db.sens.clear();
  for (size_t i = 0; i < c.chinese.size(); ++i) {
    db.sens.push_back({"S00000" + std::to_string(i + 1), "A000001", static_cast<int>(i), c.chinese[i], c.english[i],
                       std::nullopt});
  }
  MakeDatabase(db);
  sentence_bank::FrmMain& w = Open();
  EXPECT_EQ(w.ListView1.ColumnWidth(), c.chinese_width);
  // The width is checked on the same window after the switch, so it must be worked out again for
  // the English texts and may shrink as well as grow.
  ClickLanguageTab(w, 2);
  EXPECT_EQ(state().cur_lang, 2);
  EXPECT_EQ(w.ListView1.ColumnWidth(), c.english_width);
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
}

// Repeats whole characters, so n is the character count the width depends on, whatever number of
// UTF-8 bytes each one takes.
std::string Chars(int n, const char* c = "字") {
  std::string s;
  for (int i = 0; i < n; ++i) s += c;
  return s;
}

// Twenty characters make 40 bytes and exactly the minimum of 8000; 21 make 42 bytes and 8400, also
// for plain Latin letters. Fifty give 20000, and a Null beside 30 characters leaves 12000.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidthTest,
    ::testing::Values(WidthCase{"Empty", {}, {}, 8000, 8000},
                      WidthCase{"TwentyAndTwentyOne", {Chars(20)}, {Chars(21, "a")}, 8000, 8400},
                      WidthCase{"Fifty", {Chars(3), Chars(50)}, {Chars(2, "a"), Chars(1, "a")}, 20000, 8000},
                      WidthCase{"NullCountsAsNothing", {std::nullopt, Chars(30)}, {Chars(45, "a"), std::nullopt},
                                12000, 18000}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

TEST_F(WindowTest, AnItemClickMakesTheSentenceCurrentAndRefreshesOnlyTheView) {
  MakeDatabase(StandardDb());
  sentence_bank::FrmMain& w = Open();
  // Rebuilding the list writes this caption anew, so a marker that survives the click proves that
  // the list was left alone.
  w.Label2.SetCaption(u"标记");
  // Items are counted from zero, so this is the second sentence, S000002.
  ClickItem(w, 1);
  EXPECT_EQ(state().cur_desc, u"S000002");
  EXPECT_EQ(w.Text1[1].Text(), u"请原谅。");
  EXPECT_EQ(w.Text1[3].Text(), u"Bitte verzeihen Sie uns.");
  EXPECT_EQ(w.Label2.Caption(), u"标记") << "the list is not rebuilt";
  EXPECT_EQ(ListTexts(w).size(), 3u);
}

TEST_F(WindowTest, TheLanguageTabsSwitchTheListAndKeepTheCurrentSentence) {
  MakeDatabase(StandardDb());
  sentence_bank::FrmMain& w = Open();
  ClickItem(w, 1);
  ASSERT_EQ(state().cur_desc, u"S000002");

  struct Step {
    int tab;
    int16_t lang_after;
    bool refreshed;
  };
  // From Chinese: tab 1 changes nothing, tab 2 switches; from English: tab 2
  // changes nothing, tab 1 switches back.
  const Step steps[] = {{1, 1, false}, {2, 2, true}, {2, 2, false}, {1, 1, true}};
  // The steps share one window and each starts from the language the previous one left, so their
  // order matters.
  for (const Step& step : steps) {
    SCOPED_TRACE("tab " + std::to_string(step.tab) + " to language " + std::to_string(step.lang_after));
    w.Label2.SetCaption(u"标记");
    // The focus is put on the tree first, so that finding it on the list afterwards shows that the
    // switch moved it.
    SetFocus(w.TreeView1.hwnd());
    ClickLanguageTab(w, step.tab);
    EXPECT_EQ(state().cur_lang, step.lang_after);
    EXPECT_EQ(w.Label2.Caption() != u"标记", step.refreshed);
    if (step.refreshed) {
      EXPECT_EQ(GetFocus(), w.ListView1.hwnd());
      EXPECT_EQ(state().cur_desc, u"S000002");
      ASSERT_NE(w.ListView1.SelectedItem(), nullptr);
      EXPECT_EQ(w.ListView1.SelectedItem()->Key(), u"S000002");
      // The same row is read in both languages: the order stays and only the text changes.
      EXPECT_EQ(ListTexts(w)[1], step.lang_after == 2 ? u"Please forgive us." : u"请原谅。");
    }
  }
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
}

TEST_F(WindowTest, TwoSentencesWithOneKeyFailTheList) {
  Db db = StandardDb();
  // S000001 is already among the standard sentences of this node, and list items need unique keys.
  // The clash ends the start-up with an error box, status -2 and a window that is not shown.
  db.sens.push_back({"S000001", "A000001", 9, "重复", "again", std::nullopt});
  MakeDatabase(db);
  sentence_bank::FrmMain& w = Open();
  EXPECT_EQ(boxes->Take(), ErrorBoxes(tv::err::kKeyNotUnique, true));
  EXPECT_EQ(state().load_status, -2);
  EXPECT_FALSE(IsWindowVisible(w.hwnd()));
}

// An apostrophe in a key must count as part of the key in both lookups: the one for the node's
// sentences and the one for the current sentence's texts.
TEST_F(WindowTest, KeysWithAQuoteSelectTheirOwnRows) {
  Db db = StandardDb();
  db.cats.push_back({"A'00005", "A000000", 5, 1, 1, "5.引号"});
  db.sens.push_back({"S'00001", "A'00005", 1, "引号句子", "quoted", std::nullopt});
  MakeDatabase(db);
  sentence_bank::FrmMain& w = Open();
  ClickNode(w, u"A'00005");
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
  EXPECT_EQ(ListTexts(w), std::vector<std::u16string>{u"引号句子"});
  EXPECT_EQ(state().cur_desc, u"S'00001");
  EXPECT_EQ(w.Text1[1].Text(), u"引号句子");
}

}  // namespace
}  // namespace sbtest
