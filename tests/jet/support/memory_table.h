// Tables held in memory for the engine's tests: a storage::Table with rows, a
// cursor over them and a storage::File that serves them, so the SQL and DAO
// layers run without a file on disk.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "jet/storage.h"
#include "jet/value.h"
#include "platform/error/error.h"

namespace jet::testing {

using storage::ColumnType;

// The length is given in characters but stored in bytes, two to a character: Text with 7 gives a
// max_length of 14. Any other type gets 0, even when a length is passed.
inline storage::Column Col(std::u16string name, ColumnType type, uint16_t chars = 0) {
  storage::Column c;
  c.name = std::move(name);
  c.type = type;
  c.max_length = static_cast<uint16_t>(type == ColumnType::Text ? chars * 2 : 0);
  return c;
}

inline Value T(std::u16string s) { return Value::Text(std::move(s)); }
inline Value L(int64_t v) { return Value::Integer(Value::Type::Long, v); }
inline Value I(int64_t v) { return Value::Integer(Value::Type::Integer, v); }
inline Value N() { return Value::Null(); }

// The address of the table member serves as the table's identity in MemoryFile::Of, so a copy of
// it does not lead back to these rows.
struct MemoryTable {
  storage::Table table;
  std::vector<std::vector<Value>> rows;
};

// The cursor refers to the rows without copying them, so they must outlive it. The size is read
// again on each call, so a row inserted during a scan is still delivered.
class VectorCursor : public storage::RowCursor {
 public:
  explicit VectorCursor(const std::vector<std::vector<Value>>& rows) : rows_(rows) {}
  bool Next(std::vector<Value>& row) override {
    if (next_ >= rows_.size()) return false;
    row = rows_[next_++];
    return true;
  }

 private:
  const std::vector<std::vector<Value>>& rows_;
  size_t next_ = 0;
};

class MemoryFile : public storage::File {
 public:
  // Growing this vector may move its elements, which would leave pointers from FindTable and open
  // cursors dangling, so add the tables before handing either out.
  std::vector<MemoryTable> tables;
  bool is_read_only = false;

  int jet_version() const override { return 4; }
  bool read_only() const override { return is_read_only; }
  std::vector<std::u16string> TableNames() const override {
    std::vector<std::u16string> names;
    for (const auto& t : tables) names.push_back(t.table.name);
    return names;
  }
  // Letters A to Z match in either case and the first match wins; an unknown name gives null, not
  // an error.
  const storage::Table* FindTable(std::u16string_view name) const override {
    for (const auto& t : tables) {
      if (Fold(t.table.name) == Fold(std::u16string(name))) return &t.table;
    }
    return nullptr;
  }
  std::unique_ptr<storage::RowCursor> Scan(const storage::Table& table) const override {
    return std::make_unique<VectorCursor>(Of(table).rows);
  }
  // The read-only check comes first, so a refused insert leaves the rows as they were. The values
  // are appended without being compared with the columns. The const_cast only undoes the const
  // that Of adds, since this method is not const itself.
  void InsertRow(const storage::Table& table, const std::vector<Value>& values) override {
    if (is_read_only) tv::Raise(tv::err::kCannotUpdate);
    const_cast<MemoryTable&>(Of(table)).rows.push_back(values);
  }

 private:
  static std::u16string Fold(std::u16string s) {
    for (auto& c : s) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    }
    return s;
  }
  // Compares addresses, not names: the argument must be a reference obtained from this file, and
  // an equal table built elsewhere raises kNoSuchTable.
  const MemoryTable& Of(const storage::Table& table) const {
    for (const auto& t : tables) {
      if (&t.table == &table) return t;
    }
    tv::Raise(tv::err::kNoSuchTable);
  }
};

// The sentence table's columns, as the sentence bank's data file has them.
inline storage::Table SentenceTable() {
  storage::Table t;
  t.name = u"sentence";
  t.columns = {Col(u"ser_no", ColumnType::Text, 7),   Col(u"father1", ColumnType::Text, 7),
               Col(u"sort_id", ColumnType::Long),     Col(u"rec_type", ColumnType::Integer),
               Col(u"dir_tag", ColumnType::Integer),  Col(u"desc_tx", ColumnType::Text, 255),
               Col(u"view_level", ColumnType::Integer), Col(u"sente_chn", ColumnType::Memo),
               Col(u"sente_eng", ColumnType::Memo),   Col(u"sente_deu", ColumnType::Memo)};
  return t;
}

inline storage::Table SystemParaTable() {
  storage::Table t;
  t.name = u"system_para";
  t.columns = {Col(u"id", ColumnType::Long),           Col(u"pass_no", ColumnType::Text, 50),
               Col(u"current_ser", ColumnType::Long),  Col(u"current_node", ColumnType::Text, 7),
               Col(u"current_desc", ColumnType::Text, 7), Col(u"current_page", ColumnType::Integer),
               Col(u"curr_lang", ColumnType::Integer)};
  return t;
}

}  // namespace jet::testing
