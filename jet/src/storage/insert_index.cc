// Index entry insert (see insert_index.h).
#include "insert_index.h"

#include <algorithm>
#include <cstring>

#include "platform/error/error.h"

namespace jet::storage {

namespace {

// Adds one key to an index tree by decoding pages into full entries, changing the list and
// encoding the page anew. InsertIndexEntry builds the entry, and Inserter::Run walks from the root
// to a leaf, recording the steps taken. Store writes the leaf and climbs that path for as long as
// a parent's entry has to change or a page splits. Entries must stay sorted by their bytes within
// a page, because both the descent and the prefix compression depend on it.
constexpr size_t kPrev = 12, kNext = 16, kTail = 20, kPrefix = 24, kMask = 27, kEntries = 0x1E0;
constexpr uint8_t kNode = 0x03, kLeaf = 0x04;

using Bytes = std::vector<uint8_t>;

[[noreturn]] void CannotUpdate() {
  tv::Raise(tv::err::kOperationNotSupported,
            u"\u7d22\u5f15\u7684\u9875\u9762\u7ed3\u6784\u65e0\u6cd5\u66f4\u65b0\u3002");  // 索引的页面结构无法更新。
}

uint32_t BigEndian32(const uint8_t* b) {
  return (static_cast<uint32_t>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
}
void AppendBigEndian32(Bytes& b, uint32_t v) {
  for (int k = 3; k >= 0; --k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

struct IndexPage {
  uint8_t type = kLeaf;
  uint32_t prev = 0, next = 0, tail = 0;
  std::vector<Bytes> entries;  // with the shared prefix put back
  bool leaf() const { return type == kLeaf; }
  // Bytes an entry sorts by: leaf entries whole, node entries without the child.
  static Bytes SortPart(const Bytes& e, bool leaf) { return leaf ? e : Bytes(e.begin(), e.end() - 4); }
  uint32_t Child(size_t i) const { return BigEndian32(entries[i].data() + entries[i].size() - 4); }
};

IndexPage Parse(const PageBuffer& p) {
  IndexPage ip;
  ip.type = p[0];
  if (ip.type != kNode && ip.type != kLeaf) tv::Raise(tv::err::kUnrecognizedFormat);
  ip.prev = U32(p, kPrev);
  ip.next = U32(p, kNext);
  ip.tail = U32(p, kTail);
  const size_t prefix_len = U16(p, kPrefix);
  // The shortest entry is one key byte plus the 4-byte row pointer, and in a node 4 more bytes for
  // the child. Encode and Child subtract these tails without a check of their own.
  const size_t min_entry = ip.leaf() ? 5 : 9;
  Bytes prefix;
  size_t start = 0;
  for (size_t bit = 1; bit < (kEntries - kMask) * 8 && kEntries + bit <= p.size(); ++bit) {
    // Bit n set means that an entry ends n bytes past kEntries. With bits 9 and 15 set and a
    // prefix length of 3, the first entry is bytes 0 to 8 and the second is the 3 prefix bytes
    // plus bytes 9 to 14, again 9 in all.
    if (!(p[kMask + bit / 8] >> (bit % 8) & 1)) continue;
    Bytes e;
    if (ip.entries.empty()) {
      e.assign(p.begin() + kEntries, p.begin() + kEntries + bit);
      if (prefix_len > e.size()) tv::Raise(tv::err::kUnrecognizedFormat);
      prefix.assign(e.begin(), e.begin() + prefix_len);
    } else {
      e = prefix;
      e.insert(e.end(), p.begin() + kEntries + start, p.begin() + kEntries + bit);
    }
    if (e.size() < min_entry) tv::Raise(tv::err::kUnrecognizedFormat);
    ip.entries.push_back(std::move(e));
    start = bit;
  }
  return ip;
}

// Writes `ip` into `out`; false when its entries do not fit one page.
bool Encode(const IndexPage& ip, uint32_t owner, PageBuffer& out) {
  Bytes prefix;
  if (!ip.entries.empty()) {
    // Shared prefix: what the first and the last key have in common.
    const size_t tail_len = ip.leaf() ? 4 : 8;
    const Bytes& a = ip.entries.front();
    const Bytes& b = ip.entries.back();
    // Row and child pointers stay out of the prefix. As the entries are sorted, what the first and
    // last key share is shared by those between.
    size_t n = 0, max = std::min(a.size(), b.size()) - tail_len;
    while (n < max && a[n] == b[n]) ++n;
    prefix.assign(a.begin(), a.begin() + n);
  }
  // The first entry is stored whole, so the prefix counts once: three 9-byte entries sharing 3
  // bytes take 3 + 3 * 6 = 21 bytes.
  size_t used = prefix.size();
  for (const Bytes& e : ip.entries) used += e.size() - prefix.size();
  if (used > out.size() - kEntries) return false;
  // End bits are set by OR below, so leftovers in the buffer would mark false entry ends.
  std::fill(out.begin(), out.end(), 0);
  out[0] = ip.type;
  out[1] = 0x01;
  Put16(out, 2, static_cast<uint32_t>(out.size() - kEntries - used));
  Put32(out, 4, owner);
  Put32(out, kPrev, ip.prev);
  Put32(out, kNext, ip.next);
  Put32(out, kTail, ip.tail);
  Put16(out, kPrefix, static_cast<uint32_t>(prefix.size()));
  size_t at = 0;
  for (size_t i = 0; i < ip.entries.size(); ++i) {
    const Bytes& e = ip.entries[i];
    size_t skip = i == 0 ? 0 : prefix.size();
    std::memcpy(out.data() + kEntries + at, e.data() + skip, e.size() - skip);
    at += e.size() - skip;
    out[kMask + at / 8] = static_cast<uint8_t>(out[kMask + at / 8] | (1u << (at % 8)));
  }
  return true;
}

// The entry a parent keeps for `child`: the child's last entry (without its
// own child pointer) followed by the child's page number.
Bytes ParentEntry(const IndexPage& child, uint32_t child_page) {
  Bytes e = IndexPage::SortPart(child.entries.back(), child.leaf());
  AppendBigEndian32(e, child_page);
  return e;
}

struct Step {
  uint32_t page;
  size_t index;  // entry followed; npos: the node's tail page
};
constexpr size_t kTailStep = static_cast<size_t>(-1);

class Inserter {
 public:
  Inserter(PagePlan& plan, const IndexTarget& t) : plan_(plan), t_(t), root_(t.root) {}

  uint32_t Run(const Bytes& entry, size_t key_len) {
    std::vector<Step> path;
    uint32_t pg = t_.root;
    IndexPage page = Parse(plan_.Get(pg));
    size_t guard = 0;
    while (!page.leaf()) {
      // A node without entries would make the last index below wrap around, and the step limit
      // ends a walk through child pointers that form a loop.
      if (++guard > 64 || page.entries.empty()) tv::Raise(tv::err::kUnrecognizedFormat);
      size_t i = 0;
      while (i < page.entries.size() && IndexPage::SortPart(page.entries[i], false) < entry) ++i;
      if (i == page.entries.size()) {
        if (page.tail) {
          path.push_back({pg, kTailStep});
          pg = page.tail;
          page = Parse(plan_.Get(pg));
          continue;
        }
        // Beyond the last entry and with no tail page, the new entry goes into the last child, and
        // Store then raises the parent's entry to match.
        i = page.entries.size() - 1;
      }
      path.push_back({pg, i});
      pg = page.Child(i);
      page = Parse(plan_.Get(pg));
    }
    auto pos = std::lower_bound(page.entries.begin(), page.entries.end(), entry);
    size_t at = static_cast<size_t>(pos - page.entries.begin());
    if (t_.unique) CheckUnique(page, at, entry, key_len);
    page.entries.insert(page.entries.begin() + at, entry);
    Store(pg, page, path, at + 1 == page.entries.size());
    return root_;
  }

 private:
  // Ignores the 4-byte row pointer. The equal size keeps a longer key that begins with the same
  // bytes from counting as a duplicate.
  static bool SameKey(const Bytes& a, const Bytes& b, size_t key_len) {
    return a.size() >= key_len && b.size() >= key_len && std::equal(a.begin(), a.begin() + key_len, b.begin()) &&
           a.size() == b.size();
  }

  void CheckUnique(const IndexPage& leaf, size_t at, const Bytes& entry, size_t key_len) {
    auto dup = [&](const Bytes& other) { return SameKey(other, entry, key_len); };
    if (at > 0 && dup(leaf.entries[at - 1])) Duplicate();
    if (at < leaf.entries.size() && dup(leaf.entries[at])) Duplicate();
    // At a page boundary the neighbour may sit on the next or previous leaf.
    if (at == 0 && leaf.prev) {
      IndexPage p = Parse(plan_.Get(leaf.prev));
      if (!p.entries.empty() && dup(p.entries.back())) Duplicate();
    }
    if (at == leaf.entries.size() && leaf.next) {
      IndexPage n = Parse(plan_.Get(leaf.next));
      if (!n.entries.empty() && dup(n.entries.front())) Duplicate();
    }
  }

  [[noreturn]] static void Duplicate() { tv::Raise(tv::err::kDuplicateKey); }

  // Writes `page` back (splitting it when full) and brings its parent's entry
  // up to date when the page's last entry changed.
  void Store(uint32_t pg, IndexPage& page, std::vector<Step> path, bool last_changed) {
    PageBuffer buffer(plan_.channel().page_size(), 0);
    if (Encode(page, t_.owner, buffer)) {
      plan_.Edit(pg) = buffer;
      if (last_changed && !path.empty()) {
        Step up = path.back();
        path.pop_back();
        if (up.index == kTailStep) return;  // a tail page has no parent entry
        IndexPage parent = Parse(plan_.Get(up.page));
        // The new entry may be longer than the old one, so the parent can itself overflow and
        // split in the nested call.
        parent.entries[up.index] = ParentEntry(page, pg);
        Store(up.page, parent, path, up.index + 1 == parent.entries.size());
      }
      return;
    }
    if (!path.empty() && path.back().index == kTailStep) CannotUpdate();
    if (page.entries.size() < 2) CannotUpdate();
    // Split: the upper half moves to a new page after this one.
    IndexPage right;
    right.type = page.type;
    // With 5 entries, 2 stay and 3 move. The split goes by count, not bytes, so a half may still
    // not fit, which is checked below.
    size_t half = page.entries.size() / 2;
    right.entries.assign(page.entries.begin() + half, page.entries.end());
    page.entries.resize(half);
    uint32_t rp = plan_.Append();
    SetUsageBit(plan_, t_.usage_map, rp, true);
    right.prev = pg;
    right.next = page.next;
    // The tail page is where the descent goes for entries past the last one, so it belongs with
    // the upper half.
    right.tail = page.tail;
    page.tail = 0;
    if (page.next) {
      PageBuffer& n = plan_.Edit(page.next);
      Put32(n, kPrev, rp);
    }
    page.next = rp;
    PageBuffer lb(plan_.channel().page_size(), 0), rb(plan_.channel().page_size(), 0);
    if (!Encode(page, t_.owner, lb) || !Encode(right, t_.owner, rb)) CannotUpdate();
    plan_.Edit(pg) = lb;
    plan_.Edit(rp) = rb;
    if (path.empty()) {
      // The root split: a new root node over the two halves.
      IndexPage root;
      root.type = kNode;
      // The old root page stays in use as the left half, and the tree is reached through the new
      // number that Run returns.
      root.entries = {ParentEntry(page, pg), ParentEntry(right, rp)};
      uint32_t np = plan_.Append();
      SetUsageBit(plan_, t_.usage_map, np, true);
      PageBuffer nb(plan_.channel().page_size(), 0);
      if (!Encode(root, t_.owner, nb)) CannotUpdate();
      plan_.Edit(np) = nb;
      root_ = np;
      return;
    }
    Step up = path.back();
    path.pop_back();
    IndexPage parent = Parse(plan_.Get(up.page));
    // up.index is a real entry here, because a tail step was turned away above. The left half's
    // entry drops to its new last key, and the right half's goes directly after it to keep the
    // order.
    parent.entries[up.index] = ParentEntry(page, pg);
    parent.entries.insert(parent.entries.begin() + up.index + 1, ParentEntry(right, rp));
    Store(up.page, parent, path, up.index + 2 == parent.entries.size());
  }

  PagePlan& plan_;
  const IndexTarget& t_;
  uint32_t root_;
};

}  // namespace

uint32_t InsertIndexEntry(PagePlan& plan, const IndexTarget& index, const std::vector<uint8_t>& key, RowPointer row) {
  // Key 7F 80 for page 0x000123, row 5 becomes 7F 80 00 01 23 05. Big-endian bytes make equal keys
  // sort by page and then row; only the low 24 bits of the page are stored.
  Bytes entry = key;
  entry.push_back(static_cast<uint8_t>(row.page >> 16));
  entry.push_back(static_cast<uint8_t>(row.page >> 8));
  entry.push_back(static_cast<uint8_t>(row.page));
  entry.push_back(row.row);
  return Inserter(plan, index).Run(entry, key.size());
}

}  // namespace jet::storage
