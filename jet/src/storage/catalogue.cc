// The catalogue (see catalogue.h).
#include "catalogue.h"

#include "table_cursor.h"

namespace jet::storage {
namespace {

// Builds the object list in one pass: the table definition on page 2 is read, the needed columns
// are located by name, and a TableCursor then walks the rows, each becoming one entry. Column
// lookup goes through SameName, which compares one folded UTF-16 unit at a time, so names of
// different length never match.
char16_t Fold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  // 0xD7 is the multiplication sign; adding 32 would make it equal to the division sign 0xF7.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);  // Latin-1
  if (c >= 0x391 && c <= 0x3A9) return static_cast<char16_t>(c + 32);            // Greek
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);            // Cyrillic
  if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c + 32);          // full-width
  return c;
}

int FindColumn(const TableDefinition& t, std::u16string_view name) {
  for (size_t i = 0; i < t.columns.size(); ++i)
    if (SameName(t.columns[i].column.name, name)) return static_cast<int>(i);
  return -1;
}

// Null and values of other types count as 0.
int64_t AsInteger(const Value& v) {
  switch (v.type()) {
    case Value::Type::Byte:
    case Value::Type::Integer:
    case Value::Type::Long:
      return v.integer();
    default:
      return 0;
  }
}

}  // namespace

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

Catalogue Catalogue::Read(PageChannel& channel, bool jet4, uint16_t code_page) {
  TableDefinition objects = TableDefinition::Read(channel, kDefinitionPage, jet4, code_page);
  const int id = FindColumn(objects, u"Id"), parent = FindColumn(objects, u"ParentId"),
            name = FindColumn(objects, u"Name"), type = FindColumn(objects, u"Type"),
            flags = FindColumn(objects, u"Flags");
  // ParentId may be absent, and parent_id then stays 0; the other four columns are required.
  if (id < 0 || name < 0 || type < 0 || flags < 0) Corrupt();
  Catalogue c;
  TableCursor cursor(channel, objects, code_page);
  while (cursor.NextRow()) {
    CatalogueEntry e;
    Value n = cursor.ColumnValue(static_cast<size_t>(name));
    // A row whose name is not text is kept, with an empty name.
    if (n.type() == Value::Type::Text) e.name = n.text();
    e.id = static_cast<int32_t>(AsInteger(cursor.ColumnValue(static_cast<size_t>(id))));
    if (parent >= 0) e.parent_id = static_cast<int32_t>(AsInteger(cursor.ColumnValue(static_cast<size_t>(parent))));
    e.type = static_cast<int16_t>(AsInteger(cursor.ColumnValue(static_cast<size_t>(type))));
    // The stored value is signed: -2147483646 becomes 0x80000002, the bits that kSystemFlags
    // tests.
    e.flags = static_cast<uint32_t>(AsInteger(cursor.ColumnValue(static_cast<size_t>(flags))));
    c.entries.push_back(std::move(e));
  }
  return c;
}

}  // namespace jet::storage
