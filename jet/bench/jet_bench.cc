// jet_bench: how fast and how lean the engine reads a sentence database of
// the size a full sentence bank reaches.
//
//   jet_bench [--sentences N] [--catalogue N] [--runs N] [--keep DIR]
//
// Makes "sentence.dat" with jetmake's writer (catalogue rows, sentences with
// Chinese and English texts, a primary key on ser_no) in a temporary folder,
// at full size and at a quarter of it, and then measures, each in a child
// process of its own (so that the peak memory is that of the one
// measurement): a plain sequential read of the file and `cat`; the export of
// the table by the engine and by mdb-export; and the browser's queries
// through the DAO-shaped API. Prints the best time of --runs runs, the peak
// resident memory and the ratios the engine is held to.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "csv_export.h"
#include "jet_file.h"
#include "table_cursor.h"
#include "jet/dao.h"
#include "jet/storage.h"
#include "make/description.h"
#include "make/writer.h"
#include "platform/error/error.h"

extern char** environ;

namespace {

const char16_t kPassword[] = u"Bench#Pass2026";  // this program's own
// Also the base of the smallest sentence count Main accepts. The label of the list query in Print
// states the number as text, so the two have to change together.
constexpr int kListNodeSentences = 500;

// The steady clock does not jump when the system time is set. Its start is arbitrary, so only
// differences between two calls mean anything.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// --- the database -----------------------------------------------------------

struct Shape {
  long sentences = 300000;
  long catalogue = 3000;
};

// A letter and six digits: Key(u'A', 42) is "A000042". The zero padding makes text order equal
// number order up to 999999. The seven characters take 14 bytes in UTF-16, the max_length given to
// the key columns.
std::u16string Key(char16_t letter, long n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06ld", n);
  std::u16string k(1, letter);
  for (const char* p = buf; *p; ++p) k += static_cast<char16_t>(*p);
  return k;
}

// A small deterministic generator, so that every run measures the same file.
struct Lcg {
  uint64_t s = 88172645463325252ull;
  uint32_t Next() {
    // The product wraps modulo 2^64 by design. The shift keeps the upper 31 bits, because the low
    // bits of such a generator repeat with short periods.
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(s >> 33);
  }
  // n must not be 0.
  uint32_t Below(uint32_t n) { return Next() % n; }
};

std::u16string ChineseText(Lcg& r) {
  static const char16_t kChars[] = u"的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六共权收证改清己美再采转更单风切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科张信马节话米整空元况今集温传土许步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非验连断深难近矿千周委素技备半办青省列习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标写存候毛亲快效斯院查江型眼王按格养易置派层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严";
  // One less than the array size, so that the terminating zero is never picked.
  constexpr size_t n = sizeof kChars / sizeof kChars[0] - 1;
  std::u16string t;
  // Below(19) gives 0 to 18, so a text has 12 to 30 characters before its full stop.
  size_t len = 12 + r.Below(19);
  for (size_t i = 0; i < len; ++i) t += kChars[r.Below(n)];
  t += u'。';
  return t;
}

std::u16string EnglishText(Lcg& r) {
  static const char* const kWords[] = {"we",      "thank", "you",    "for",     "your",   "kind",   "letter",
                                       "please",  "accept", "our",   "apology", "delay",  "order",  "shipment",
                                       "invoice", "meeting", "regards", "sincerely", "offer", "price", "quality"};
  constexpr size_t n = sizeof kWords / sizeof kWords[0];
  std::string s;
  // 6 to 13 words, since Below(8) gives 0 to 7.
  size_t words = 6 + r.Below(8);
  for (size_t i = 0; i < words; ++i) {
    if (i) s += ' ';
    s += kWords[r.Below(n)];
  }
  // Lower and upper case letters are 32 apart in ASCII: 'w' (119) becomes 'W' (87). This relies on
  // every word in the list starting with a lower case letter.
  s[0] = static_cast<char>(s[0] - 32);
  s += '.';
  // Widening byte by byte is enough because the words are plain ASCII.
  return std::u16string(s.begin(), s.end());
}

jet::storage::Column Col(const char16_t* name, jet::storage::ColumnType type, uint16_t max_length) {
  jet::storage::Column c;
  c.name = name;
  c.type = type;
  c.max_length = max_length;
  return c;
}

// The catalogue: a tenth at the top, then children of those, then the
// sentence-holding nodes at level 3; the first level-3 node holds
// kListNodeSentences sentences, the others share the rest.
void MakeDatabase(const std::string& path, const Shape& shape) {
  using jet::Value;
  using CT = jet::storage::ColumnType;
  jet::make::Description d;
  d.code_page = 936;
  jet::make::TableDescription t;
  t.name = u"sentence";
  // This order is a contract: every row below lists its values in it, the primary key names column
  // 0, and the walk-key measurement decodes column 1.
  t.columns = {Col(u"ser_no", CT::Text, 14),    Col(u"father1", CT::Text, 14), Col(u"sort_id", CT::Long, 4),
               Col(u"rec_type", CT::Integer, 2), Col(u"dir_tag", CT::Integer, 2), Col(u"desc_tx", CT::Text, 510),
               Col(u"view_level", CT::Integer, 2), Col(u"sente_chn", CT::Memo, 0), Col(u"sente_eng", CT::Memo, 0),
               Col(u"sente_deu", CT::Memo, 0)};
  jet::make::IndexDescription pk;
  pk.name = u"PrimaryKey";
  pk.columns = {0};
  pk.primary = pk.unique = true;
  t.indexes = {pk};

  auto I = [](int64_t v) { return Value::Integer(Value::Type::Integer, v); };
  auto L = [](int64_t v) { return Value::Integer(Value::Type::Long, v); };
  // With 3000 catalogue rows, 30 are at level 1, 270 at level 2 and 2700 at level 3. Main repeats
  // this arithmetic to find the list node's key, so both places must change together.
  long top = std::max(1L, shape.catalogue / 100);
  long mid = std::max(1L, shape.catalogue / 10 - top);
  std::vector<std::u16string> leaves;
  long key = 1;
  for (long i = 0; i < shape.catalogue; ++i, ++key) {
    int level = i < top ? 1 : (i < top + mid ? 2 : 3);
    // Level 1 hangs under A000000, a key no row has because keys start at 1. The deeper levels are
    // dealt out in turn over the level above: with the default sizes the first level-3 row (i =
    // 300) gets father A000031, the first level-2 node.
    std::u16string father = level == 1 ? u"A000000" : (level == 2 ? Key(u'A', 1 + (i - top) % top)
                                                                    : Key(u'A', 1 + top + (i - top - mid) % mid));
    std::u16string name = tv::FromUtf8(std::to_string(i + 1) + ".目录" + std::to_string(i + 1));
    t.rows.push_back({Value::Text(Key(u'A', key)), Value::Text(father), L(i + 1), I(level == 2 ? 2 : 1),
                      I(level == 3 ? 1 : 0), Value::Text(name), I(level), Value(), Value(), Value()});
    // Collected in key order, so leaves[0] is the node whose key Main computes.
    if (level == 3) leaves.push_back(Key(u'A', key));
  }
  // One generator serves all rows in sequence. The braces below evaluate from left to right, so
  // the Chinese text is drawn before the English one on every compiler; another order of calls
  // would change the file.
  Lcg r;
  std::vector<long> next_sort(leaves.size(), 0);
  for (long s = 0; s < shape.sentences; ++s) {
    // The first 2 * kListNodeSentences rows alternate between the list node
    // and the other leaves; then round robin over the other leaves.
    size_t leaf;
    if (s < 2L * kListNodeSentences) {
      // Even rows go to leaf 0, which gives it 500 of the first 1000; s = 1 goes to leaf 1, s = 3
      // to leaf 2. At least two leaves are needed or the remainder divides by zero; 100 catalogue
      // rows, the least Main accepts, give 90.
      leaf = (s % 2 == 0) ? 0 : 1 + static_cast<size_t>(s / 2) % (leaves.size() - 1);
    } else {
      leaf = 1 + static_cast<size_t>(s) % (leaves.size() - 1);
    }
    long sort = ++next_sort[leaf];
    // Scatters the sort numbers: 1 gives 7919, 2 gives 15838 and 13 gives 2944. Rows are thus
    // stored out of order and "order by sort_id" has real sorting to do. The two constants share
    // no factor, so the first 100003 numbers within a node are all different.
    t.rows.push_back({Value::Text(Key(u'S', s + 1)), Value::Text(leaves[leaf]), L((sort * 7919) % 100003), I(9),
                      Value(), Value(), Value(), Value::Text(ChineseText(r)), Value::Text(EnglishText(r)), Value()});
  }
  // Moved, because a copy would hold all the generated rows in memory twice.
  d.tables.push_back(std::move(t));

  jet::make::TableDescription para;
  para.name = u"system_para";
  para.columns = {Col(u"id", CT::Long, 4), Col(u"pass_no", CT::Text, 40), Col(u"current_ser", CT::Long, 4),
                  Col(u"current_node", CT::Text, 14), Col(u"current_desc", CT::Text, 14),
                  Col(u"current_page", CT::Integer, 2), Col(u"curr_lang", CT::Integer, 2)};
  // The id is 2 because the "settings" query asks for that row.
  para.rows = {{L(2), Value::Text(u""), L(89999), Value::Text(u"A000001"), Value::Text(u"0000000"), I(1), I(1)}};
  d.tables.push_back(std::move(para));

  jet::make::MakeOptions options;
  options.password = kPassword;
  jet::make::WriteDatabase(d, options, path, true);
}

// --- the measurements (each runs in a child process) --------------------------

class StdoutSink : public jet::tools::CsvOutput {
 public:
  void Write(const char* data, size_t size) override { std::fwrite(data, 1, size, stdout); }
};

long WalkAll(jet::Database& db, const std::u16string& sql) {
  auto rs = db.OpenRecordset(sql);
  long n = 0;
  size_t chars = 0;
  // In DAO, MoveFirst on an empty recordset is an error, so the count is tested first.
  if (rs->RecordCount() > 0) {
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      for (size_t i = 0; i < rs->FieldCount(); ++i) {
        const jet::Value& v = rs->FieldAt(i);
        // Looking at every field makes the time include fetching the values, not just stepping
        // over rows. The sum lets the check below notice a walk that delivered no text.
        if (v.type() == jet::Value::Type::Text) chars += v.text().size();
      }
      ++n;
    }
  }
  if (chars == 0 && n > 0) std::fprintf(stderr, "no text read\n");
  return n;
}

std::u16string QueryText(const std::string& name, const std::u16string& list_node) {
  // Sentences have rec_type 9, so this condition returns the catalogue rows alone.
  if (name == "tree") return u"select * from sentence where (rec_type=1 or rec_type=2) order by father1,sort_id";
  if (name == "children") return u"select * from sentence where father1 = 'A000001' and (rec_type=1 or rec_type=2)";
  if (name == "list") return u"select * from sentence where father1 = '" + list_node + u"' and rec_type = 9 order by sort_id";
  // Present in every database Main makes, because it insists on at least 2000 sentences.
  if (name == "single") return u"select * from sentence where ser_no = 'S000777'";
  if (name == "settings") return u"select * from system_para where id = 2";
  return u"";
}

// Runs one measurement; prints "TIME seconds ROWS n" on stderr.
int Measure(const std::string& what, const std::string& path, const std::string& arg) {
  // Taken before the file is opened, so opening counts towards the time but starting the process
  // does not.
  double t0 = Now();
  long rows = 0;
  try {
    if (what == "read") {
      int fd = open(path.c_str(), O_RDONLY);
      if (fd < 0) return 1;
      // Blocks of 1 MiB. In this branch `rows` counts bytes, which the report then prints in its
      // rows column.
      std::vector<char> buf(1 << 20);
      ssize_t n;
      while ((n = read(fd, buf.data(), buf.size())) > 0) rows += n;
      close(fd);
    } else if (what == "walk" || what == "walk-key") {
      // Diagnostics below the SQL layer: the storage layer's row walk alone,
      // and with the one key column decoded that the list query tests.
      jet::storage::OpenOptions o;
      o.read_only = true;
      o.password = kPassword;
      auto file = jet::storage::File::Open(tv::FromUtf8(path), o);
      // An unchecked cast: it holds only as long as File::Open returns a JetFile. The cursor is
      // built from its channel, table definition and code page.
      auto& jf = static_cast<jet::storage::JetFile&>(*file);
      const jet::storage::Table* table = file->FindTable(u"sentence");
      jet::storage::TableCursor cursor(jf.channel(), jf.Definition(*table), jf.header().code_page());
      size_t chars = 0;
      while (cursor.NextRow()) {
        ++rows;
        if (what == "walk-key") chars += cursor.ColumnValue(1).text().size();
      }
      // Fails the measurement if no key text came back, so that a time without decoding cannot
      // pass as a result.
      if (what == "walk-key" && chars == 0) return 1;
    } else if (what == "export") {
      jet::storage::OpenOptions o;
      o.read_only = true;
      o.password = kPassword;
      auto file = jet::storage::File::Open(tv::FromUtf8(path), o);
      StdoutSink sink;
      rows = static_cast<long>(jet::tools::ExportCsv(*file, *file->FindTable(u"sentence"), sink));
      // Flushed before the clock is read, so that the last buffered part of the CSV is included in
      // the time.
      std::fflush(stdout);
    } else {
      jet::DBEngine engine;
      // The arguments follow DAO's OpenDatabase: not exclusive, read-only, then the connect
      // string.
      auto db = engine.OpenDatabase(tv::FromUtf8(path), false, true, std::u16string(u";pwd=") + kPassword);
      rows = WalkAll(*db, QueryText(what, tv::FromUtf8(arg)));
      db->Close();
    }
  } catch (const tv::Error& e) {
    std::fprintf(stderr, "ERROR %ld %s\n", e.number(), e.what());
    return 1;
  }
  // Goes to stderr because the export's CSV occupies stdout. Spawn parses this exact format, so a
  // change here needs the same change there.
  std::fprintf(stderr, "TIME %.6f ROWS %ld\n", Now() - t0, rows);
  return 0;
}

// --- the parent: spawning and reporting ------------------------------------------

struct Sample {
  bool ok = false;
  double wall = 0;      // the child process from start to end
  double inner = 0;     // what the child timed itself (0 for foreign programs)
  long max_rss_kb = 0;
  long rows = 0;
};

Sample Spawn(const std::vector<std::string>& argv) {
  Sample s;
  int err_pipe[2];
  if (pipe(err_pipe) != 0) return s;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child's stdout is discarded, so the CSV costs no disk or terminal time, and its stderr
  // comes back through the pipe.
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, err_pipe[1], 2);
  posix_spawn_file_actions_addclose(&fa, err_pipe[0]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  double t0 = Now();
  pid_t pid;
  // Returns an error number instead of setting errno; pid is valid only when that is 0.
  int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent's write end must be closed, or the read loop below would never see the end of the
  // pipe.
  close(err_pipe[1]);
  if (rc != 0) {
    close(err_pipe[0]);
    return s;
  }
  std::string err;
  char buf[4096];
  // The pipe is read to its end before waiting. In the other order, a child with more output than
  // the pipe holds would block while the parent waits for it.
  ssize_t n;
  while ((n = read(err_pipe[0], buf, sizeof buf)) > 0) err.append(buf, static_cast<size_t>(n));
  close(err_pipe[0]);
  int status = 0;
  struct rusage ru {};
  // wait4 reports the usage of this one child; RUSAGE_CHILDREN would give the largest peak of all
  // children so far.
  wait4(pid, &status, 0, &ru);
  s.wall = Now() - t0;
  // Linux reports this in kilobytes.
  s.max_rss_kb = ru.ru_maxrss;
  // A child ended by a signal is not ok either, even if it printed its time first.
  s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  size_t at = err.find("TIME ");
  // Programs such as cat print no TIME line, so inner and rows stay 0 for them.
  if (at != std::string::npos) std::sscanf(err.c_str() + at, "TIME %lf ROWS %ld", &s.inner, &s.rows);
  if (!s.ok) std::fprintf(stderr, "  %s failed: %s\n", argv[0].c_str(), err.substr(0, 300).c_str());
  return s;
}

Sample Best(const std::vector<std::string>& argv, int runs) {
  Sample best;
  for (int i = 0; i < runs; ++i) {
    Sample s = Spawn(argv);
    // One failed run fails the whole measurement; the earlier good runs are dropped.
    if (!s.ok) return s;
    if (!best.ok || s.wall < best.wall) {
      // Time comes from the fastest run but memory from the hungriest: 120 ms with 40 MB and 100
      // ms with 38 MB report 100 ms and 40 MB. The peak is saved before the assignment below
      // overwrites it. The inner time belongs to the run with the best wall time and need not be
      // the smallest.
      long rss = std::max(best.max_rss_kb, s.max_rss_kb);
      best = s;
      best.max_rss_kb = rss;
    } else {
      best.max_rss_kb = std::max(best.max_rss_kb, s.max_rss_kb);
    }
  }
  return best;
}

void Row(const char* name, const Sample& s, bool inner) {
  if (!s.ok) {
    std::printf("  %-34s failed\n", name);
    return;
  }
  // The child's own time leaves out process start and exit. Foreign programs have none, so
  // anything compared with them has to use wall time.
  double t = inner ? s.inner : s.wall;
  std::printf("  %-34s %9.1f ms %8.1f MB peak  %8ld rows\n", name, t * 1000, s.max_rss_kb / 1024.0, s.rows);
}

bool HaveProgram(const char* name) {
  std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

struct Figures {
  long file_kb = 0;
  Sample read, cat, ours, mdb, walk, walk_key, tree, children, list, single;
};

Figures RunAll(const std::string& self, const std::string& path, int runs, const std::u16string& list_node) {
  Figures f;
  struct stat st {};
  stat(path.c_str(), &st);
  f.file_kb = static_cast<long>(st.st_size / 1024);
  Spawn({"cat", path});  // into the page cache before anything is timed
  f.read = Best({self, "--measure", "read", path}, runs);
  f.cat = Best({"cat", path}, runs);
  f.ours = Best({self, "--measure", "export", path}, runs);
  // Without the program the sample keeps ok = false, so its row says "failed" and Print leaves the
  // ratio out.
  if (HaveProgram("mdb-export")) f.mdb = Best({"mdb-export", path, "sentence"}, runs);
  std::string node = tv::ToUtf8(list_node);
  f.walk = Best({self, "--measure", "walk", path}, runs);
  f.walk_key = Best({self, "--measure", "walk-key", path}, runs);
  f.tree = Best({self, "--measure", "tree", path, node}, runs);
  f.children = Best({self, "--measure", "children", path, node}, runs);
  f.list = Best({self, "--measure", "list", path, node}, runs);
  f.single = Best({self, "--measure", "single", path, node}, runs);
  return f;
}

void Print(const char* title, const Figures& f) {
  std::printf("\n%s: file %.1f MB\n", title, f.file_kb / 1024.0);
  Row("sequential read (1 MB blocks)", f.read, true);
  Row("cat > /dev/null", f.cat, false);
  Row("engine export (CSV, process)", f.ours, false);
  Row("mdb-export (CSV, process)", f.mdb, false);
  Row("storage: row walk, nothing decoded", f.walk, true);
  Row("storage: row walk, father1 decoded", f.walk_key, true);
  Row("DAO: tree query", f.tree, true);
  Row("DAO: children query", f.children, true);
  Row("DAO: list query (500 sentences)", f.list, true);
  Row("DAO: single-key query", f.single, true);
  // Above 1 means the engine is faster: 1.5 s against 0.5 s prints 3.00x. Both are whole-process
  // times.
  if (f.ours.ok && f.mdb.ok) std::printf("  mdb-export / engine export: %.2fx (target >= 3)\n", f.mdb.wall / f.ours.wall);
  // The last test guards the division below, since a sample may be ok and still have an inner time
  // of 0.
  if (f.list.ok && f.read.ok && f.read.inner > 0)
    std::printf("  list query / sequential read: %.2fx (target <= 2)\n", f.list.inner / f.read.inner);
  if (f.walk.ok && f.read.ok && f.read.inner > 0)
    std::printf("  storage row walk / sequential read: %.2fx\n", f.walk.inner / f.read.inner);
  if (f.ours.ok && f.cat.ok) std::printf("  engine export / cat: %.2fx\n", f.ours.wall / f.cat.wall);
}

int Main(int argc, char** argv) {
  std::string self = "/proc/self/exe";
  char real[4096];
  ssize_t len = readlink("/proc/self/exe", real, sizeof real - 1);
  // readlink writes no terminating zero, so the returned length decides what is copied. If it
  // fails, the link's own path is used.
  if (len > 0) self.assign(real, static_cast<size_t>(len));

  // The children are this same program, so their modes are recognised before the user's options
  // are parsed.
  if (argc >= 4 && std::strcmp(argv[1], "--measure") == 0) return Measure(argv[2], argv[3], argc > 4 ? argv[4] : "");
  if (argc >= 5 && std::strcmp(argv[1], "--make") == 0) {
    Shape shape;
    shape.sentences = std::atol(argv[3]);
    shape.catalogue = std::atol(argv[4]);
    double t0 = Now();
    // Building runs in a child as well, so the memory for all the rows is gone before anything is
    // measured.
    MakeDatabase(argv[2], shape);
    std::fprintf(stderr, "TIME %.6f ROWS %ld\n", Now() - t0, shape.sentences + shape.catalogue);
    return 0;
  }

  Shape shape;
  int runs = 7;
  std::string keep;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option given last, without its value, fails the bound test and ends in the usage message.
    // Text that is not a number becomes 0, which the minimums below reject.
    if (a == "--sentences" && i + 1 < argc) shape.sentences = std::atol(argv[++i]);
    else if (a == "--catalogue" && i + 1 < argc) shape.catalogue = std::atol(argv[++i]);
    else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--keep" && i + 1 < argc) keep = argv[++i];
    else {
      std::fprintf(stderr, "usage: jet_bench [--sentences N] [--catalogue N] [--runs N] [--keep DIR]\n");
      return 2;
    }
  }
  // 2000 sentences cover the 1000 alternating rows that give the list node its full 500, and the
  // quarter-size file has the same lower limit.
  if (shape.catalogue < 100 || shape.sentences < 4 * kListNodeSentences) {
    std::fprintf(stderr, "jet_bench: at least 100 catalogue rows and %d sentences\n", 4 * kListNodeSentences);
    return 2;
  }
  std::string dir = keep;
  if (dir.empty()) {
    char tmpl[] = "/tmp/jet_bench_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    dir = tmpl;
  } else {
    // The result is not looked at because the folder may already exist; if it cannot be created,
    // making the database fails and ends the run.
    mkdir(dir.c_str(), 0700);
  }
  // The first level-3 node is the one with 500 sentences.
  long top = std::max(1L, shape.catalogue / 100);
  long mid = std::max(1L, shape.catalogue / 10 - top);
  // With 3000 catalogue rows this is 30 + 270 + 1, so A000301.
  std::u16string list_node = Key(u'A', top + mid + 1);

  std::printf("jet_bench: %ld catalogue rows, %ld sentences (and a quarter of that), best of %d runs\n",
              shape.catalogue, shape.sentences, runs);
  std::string big = dir + "/sentence.dat", small = dir + "/sentence_quarter.dat";
  Shape quarter = shape;
  // 300000 becomes 75000. Near the minimum the limit applies: with 2000 sentences both files have
  // the same size.
  quarter.sentences = std::max(4L * kListNodeSentences, shape.sentences / 4);
  Sample made = Spawn({self, "--make", big, std::to_string(shape.sentences), std::to_string(shape.catalogue)});
  Sample made_small = Spawn({self, "--make", small, std::to_string(quarter.sentences), std::to_string(shape.catalogue)});
  if (!made.ok || !made_small.ok) return 1;
  std::printf("made in %.1f s and %.1f s (jetmake's writer)\n", made.inner, made_small.inner);

  Figures full = RunAll(self, big, runs, list_node);
  // The catalogue is not scaled down, so the same node holds 500 sentences in both files.
  // Differences in the list query therefore come from the size of the table, not of the result.
  Figures part = RunAll(self, small, runs, list_node);
  Print("full size", full);
  Print("quarter size", part);
  // Similar figures for both sizes show that memory does not grow with the table.
  std::printf("\npeak memory, quarter -> full: export %.1f -> %.1f MB, list query %.1f -> %.1f MB (target < 64 MB, flat)\n",
              part.ours.max_rss_kb / 1024.0, full.ours.max_rss_kb / 1024.0, part.list.max_rss_kb / 1024.0,
              full.list.max_rss_kb / 1024.0);
  // A folder named with --keep is left with both databases; the temporary one is emptied first
  // because rmdir removes only empty folders.
  if (keep.empty()) {
    unlink(big.c_str());
    unlink(small.c_str());
    rmdir(dir.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return Main(argc, argv); }
