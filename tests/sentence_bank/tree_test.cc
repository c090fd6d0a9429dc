// The catalogue tree as the start-up builds it: shapes, pictures, the current
// node and its depth, and the failures that stop the build.
#include "tests/sentence_bank/support/fixture.h"

namespace sbtest {
namespace {

using sentence_bank::state;

struct NodeWant {
  const char* key;
  const char* parent;  // "" = top level
  int image;
  int selected_image;
};

struct TreeCase {
  const char* name;
  std::vector<Cat> cats;
  std::vector<NodeWant> nodes;  // every node of the tree
  const char16_t* cur_node;
  int32_t cur_level;  // 0 = not set by the build
  std::vector<Box> boxes;
  int16_t result;
};

class TreeTest : public WindowTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(TreeTest, BuildsTheCatalogue) {
  const TreeCase& c = GetParam();
  Db db;
  db.cats = c.cats;
  db.sens = {{"S000001", "A000001", 1, "一。", "One.", std::nullopt}};
  MakeDatabase(db);
  state().cur_level = 0;

  sentence_bank::FrmMain& w = Open();

  EXPECT_EQ(boxes->Take(), c.boxes);
  EXPECT_EQ(state().load_status, c.result);
  EXPECT_EQ(state().cur_node, c.cur_node);
  EXPECT_EQ(state().cur_level, c.cur_level);
  EXPECT_EQ(w.TreeView1.Count(), static_cast<int>(c.nodes.size()));
  for (const NodeWant& want : c.nodes) {
    ui::Node* node = w.TreeView1.Find(U16(std::string(want.key)));
    ASSERT_NE(node, nullptr) << want.key;
    std::string parent = node->Parent() ? tv::ToUtf8(node->Parent()->Key()) : "";
    EXPECT_EQ(parent, want.parent) << want.key;
    EXPECT_EQ(node->Image(), want.image) << want.key;
    EXPECT_EQ(node->SelectedImage(), want.selected_image) << want.key;
  }
  if (c.result == 0 && w.TreeView1.Count() > 0) {
    ASSERT_NE(w.TreeView1.SelectedItem(), nullptr);
    EXPECT_EQ(w.TreeView1.SelectedItem()->Key(), c.cur_node);
  }
}

// Catalogue rows: key, father1, sort_id, rec_type, dir_tag, desc_tx.
const Cat kStart{"A000001", "A000000", 1, 1, 1, "1.开始"};

INSTANTIATE_TEST_SUITE_P(
    Shapes, TreeTest,
    ::testing::Values(
        // The own catalogue: "A000009" and its folders 8/9, its bottom rows
        // 10/11 (collapsed 8/8 for kind 2), rows below a bottom row keep their
        // first pictures; outside it folders 2/2, sentence holders 6/5, kind 2
        // collapsed 2/2 whatever its dir_tag. A row of another kind is no node.
        TreeCase{"Pictures",
                 {kStart,
                  {"A000002", "A000000", 2, 1, 0, "2.文件夹"},
                  {"A000003", "A000002", 1, 2, 1, "2.1.第二类"},
                  {"A000004", "A000002", 2, 1, 1, "2.2.句子"},
                  {"A000009", "A000000", 9, 1, 0, "9.自编"},
                  {"A000010", "A000009", 1, 1, 0, "9.1.目录"},
                  {"A000011", "A000010", 1, 1, 1, "9.1.1.底层"},
                  {"A000012", "A000009", 2, 2, 1, "9.2.第二类底层"},
                  {"A000013", "A000009", 3, 2, 0, "9.3.第二类目录"},
                  {"A000014", "A000011", 1, 1, 0, "底层下的目录"},
                  {"A000015", "A000011", 2, 1, 1, "底层下的句子"},
                  {"A000020", "A000000", 5, 3, 0, "不是目录"}},
                 {{"A000001", "", 6, 5},
                  {"A000002", "", 2, 2},
                  {"A000003", "A000002", 2, 2},
                  {"A000004", "A000002", 6, 5},
                  {"A000009", "", 8, 9},
                  {"A000010", "A000009", 8, 9},
                  {"A000011", "A000010", 10, 11},
                  {"A000012", "A000009", 8, 8},
                  {"A000013", "A000009", 8, 8},
                  {"A000014", "A000011", 2, 2},
                  {"A000015", "A000011", 6, 5}},
                 u"A000001",
                 1,
                 {},
                 0},
        // No "A000009": no own-catalogue pictures, and the first row (the
        // lowest sort_id at the top level) becomes current.
        TreeCase{"NoOwnCatalogue",
                 {{"A000001", "A000000", 2, 1, 1, "2.开始"}, {"A000002", "A000000", 1, 1, 0, "1.第一"}},
                 {{"A000001", "", 6, 5}, {"A000002", "", 2, 2}},
                 u"A000002",
                 1,
                 {},
                 0},
        // "A000009" whatever its own dir_tag is a catalogue of catalogues.
        TreeCase{"OwnRootWithDirTag",
                 {kStart, {"A000009", "A000000", 9, 1, 1, "9.自编"}, {"A000010", "A000009", 1, 1, 1, "9.1.底层"}},
                 {{"A000001", "", 6, 5}, {"A000009", "", 8, 9}, {"A000010", "A000009", 10, 11}},
                 u"A000001",
                 1,
                 {},
                 0},
        TreeCase{"OwnRootOfKind2",
                 {kStart, {"A000009", "A000000", 9, 2, 0, "9.自编"}},
                 {{"A000001", "", 6, 5}, {"A000009", "", 8, 8}},
                 u"A000001",
                 1,
                 {},
                 0},
        // A start node that is no catalogue row: the first row's node.
        TreeCase{"StartNodeMissing",
                 {{"A000005", "A000000", 1, 1, 0, "5.五"},
                  {"A000006", "A000005", 1, 1, 1, "5.1.六"},
                  {"A000009", "A000000", 9, 1, 0, "9.自编"}},
                 {{"A000005", "", 2, 2}, {"A000006", "A000005", 6, 5}, {"A000009", "", 8, 9}},
                 u"A000005",
                 1,
                 {},
                 0},
        // A father1 that names no catalogue row (here a sentence's key): the
        // node stays at the top level and the first row's node is current.
        TreeCase{"UnknownFather",
                 {{"A000002", "A000000", 0, 1, 0, "0.第一"},
                  kStart,
                  {"A000003", "S000001", 1, 1, 1, "孤儿"},
                  {"A000009", "A000000", 9, 1, 0, "9.自编"}},
                 {{"A000001", "", 6, 5}, {"A000002", "", 2, 2}, {"A000003", "", 6, 5}, {"A000009", "", 8, 9}},
                 u"A000002",
                 1,
                 {},
                 0},
        // An empty father1 (Null or "") keeps the node at the top level and
        // changes nothing else.
        TreeCase{"EmptyFather",
                 {kStart,
                  {"A000002", std::nullopt, 2, 1, 0, "空"},
                  {"A000003", "", 3, 1, 0, "空串"},
                  {"A000009", "A000000", 9, 1, 0, "9.自编"}},
                 {{"A000001", "", 6, 5}, {"A000002", "", 2, 2}, {"A000003", "", 2, 2}, {"A000009", "", 8, 9}},
                 u"A000001",
                 1,
                 {},
                 0},
        // An empty dir_tag outside the own catalogue: 6/5, and 2/2 for kind 2.
        TreeCase{"EmptyDirTagOutside",
                 {kStart,
                  {"A000002", "A000000", 2, 1, std::nullopt, "无标记"},
                  {"A000003", "A000000", 3, 2, std::nullopt, "无标记二"},
                  {"A000009", "A000000", 9, 1, 0, "9.自编"}},
                 {{"A000001", "", 6, 5}, {"A000002", "", 6, 5}, {"A000003", "", 2, 2}, {"A000009", "", 8, 9}},
                 u"A000001",
                 1,
                 {},
                 0},
        // An empty dir_tag met by the own-catalogue walk stops the build.
        TreeCase{"EmptyDirTagInOwnCatalogue",
                 {kStart, {"A000009", "A000000", 9, 1, 0, "9.自编"}, {"A000010", "A000009", 1, 1, std::nullopt, "无"}},
                 {{"A000001", "", 6, 5}, {"A000009", "", 8, 9}, {"A000010", "A000009", 6, 5}},
                 u"A000001",
                 0,
                 ErrorBoxes(tv::err::kInvalidUseOfNull, false),
                 -2},
        // Two rows with one key: the nodes added before the second, all at
        // the top level.
        TreeCase{"DuplicateKey",
                 {kStart, {"A000002", "A000001", 2, 1, 0, "二"}, {"A000002", "A000001", 3, 1, 0, "又二"}},
                 {{"A000001", "", 6, 5}, {"A000002", "", 2, 2}},
                 u"A000001",
                 0,
                 ErrorBoxes(tv::err::kKeyNotUnique, false),
                 -2},
        // father1 links that form a loop: the tree refuses the move.
        TreeCase{"FatherLoop",
                 {kStart, {"A000002", "A000003", 2, 1, 0, "二"}, {"A000003", "A000002", 3, 1, 0, "三"}},
                 {{"A000001", "", 6, 5}, {"A000002", "A000003", 2, 2}, {"A000003", "", 2, 2}},
                 u"A000001",
                 0,
                 ErrorBoxes(tv::Error(35614, u"该操作会产生循环"), false),
                 -2}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// The depth of the start node, 4 for four levels and more.
class DepthTest : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(DepthTest, SetsTheLevelOfTheCurrentNode) {
  int depth = GetParam();
  Db db;
  // A chain A000002 > A000003 > ... with the start node at `depth`.
  std::string father = "A000000";
  for (int level = 1; level < depth; ++level) {
    std::string key = "A00000" + std::to_string(level + 1);
    db.cats.push_back({key, father, 1, 1, 0, "第" + std::to_string(level) + "层"});
    father = key;
  }
  db.cats.push_back({"A000001", father, 1, 1, 1, "开始"});
  db.cats.push_back({"A000009", "A000000", 9, 1, 0, "9.自编"});
  MakeDatabase(db);
  Open();
  EXPECT_EQ(state().cur_node, u"A000001");
  EXPECT_EQ(state().cur_level, std::min(depth, 4));
}

INSTANTIATE_TEST_SUITE_P(Depths, DepthTest, ::testing::Values(1, 2, 3, 4, 6));

// Siblings show in sort_id order, at the top level and below a node, whatever
// the order of their keys.
TEST_F(WindowTest, SiblingsFollowTheirSortOrder) {
  Db db;
  db.cats = {{"A000005", "A000000", 3, 1, 0, "3.三"},
             kStart,
             {"A000002", "A000000", 2, 1, 0, "2.二"},
             {"A000021", "A000002", 2, 1, 1, "2.2.乙"},
             {"A000022", "A000002", 3, 1, 1, "2.3.丙"},
             {"A000023", "A000002", 1, 1, 1, "2.1.甲"}};
  MakeDatabase(db);
  sentence_bank::FrmMain& w = Open();
  auto keys = [](ui::Node* n) {
    std::u16string out;
    for (; n; n = n->Next()) out += n->Key() + u" ";
    return out;
  };
  EXPECT_EQ(keys(w.TreeView1.Root()), u"A000001 A000002 A000005 ");
  EXPECT_EQ(keys(w.TreeView1.Item(u"A000002").Child()), u"A000023 A000021 A000022 ");
}

TEST_F(WindowTest, AnEmptyCatalogueIsReportedAndDisablesThePages) {
  Db db;
  db.sens = {{"S000001", "A000001", 1, "孤立的句子。", "Lonely.", std::nullopt}};
  MakeDatabase(db);
  state().cur_level = 77;
  sentence_bank::FrmMain& w = Open();
  EXPECT_EQ(boxes->Take(), (std::vector<Box>{{u"错误", u"数据库为空，请选择文件导入功能"}}));
  EXPECT_EQ(state().load_status, 0);
  EXPECT_EQ(state().cur_node, u"A000001");
  EXPECT_EQ(state().cur_level, 77);
  EXPECT_EQ(w.TreeView1.Count(), 0);
  for (int page = 1; page <= 4; ++page) EXPECT_FALSE(w.Frame1[page].Enabled()) << page;
  // The list and the view still ran: no node to walk, so no path and no
  // sentence listed or current.
  EXPECT_EQ(w.Label2.Caption(), u"句条：( 1句)");
  EXPECT_EQ(w.ListView1.Count(), 0);
  EXPECT_EQ(state().cur_desc, u"0000000");
  EXPECT_EQ(w.ListView1.ColumnWidth(), 8000);
  EXPECT_TRUE(IsWindowVisible(w.hwnd()));
}

TEST_F(WindowTest, AMissingSentenceTableEmptiesTheTreeAndFails) {
  Db db = StandardDb();
  db.sentence_table = false;
  MakeDatabase(db);
  sentence_bank::FrmMain& w = Open();
  EXPECT_EQ(boxes->Take(), ErrorBoxes(tv::err::kNoSuchTable, false));
  EXPECT_EQ(state().load_status, -2);
  EXPECT_EQ(w.TreeView1.Count(), 0);
}

TEST_F(WindowTest, KeysWithAQuoteAreLookedUpAsTheyAre) {
  // A key holding a single quote changes nothing in the own-catalogue walk.
  Db db;
  db.cats = {kStart,
             {"A000009", "A000000", 9, 1, 0, "9.自编"},
             {"A'00010", "A000009", 1, 1, 0, "引号"},
             {"A000011", "A'00010", 1, 1, 1, "引号下"}};
  MakeDatabase(db);
  sentence_bank::FrmMain& w = Open();
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
  EXPECT_EQ(w.TreeView1.Item(u"A'00010").Image(), 8);
  EXPECT_EQ(w.TreeView1.Item(u"A000011").Image(), 10);
}

}  // namespace
}  // namespace sbtest
