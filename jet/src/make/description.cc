// Reads jetmake's JSON description into tables, columns, indexes and rows.
#include "make/description.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "jet/calendar.h"
#include "make/json.h"
#include "make/row_codec.h"
#include "make/sort_key.h"
#include "platform/error/error.h"

namespace jet::make {

using storage::Column;
using storage::ColumnType;

namespace {

[[noreturn]] void Fail(const std::string& what) { throw DescriptionError(what); }

std::string Utf8(const std::u16string& s) { return tv::ToUtf8(s); }

// Refuses a password anywhere in the description: it comes only from the
// environment, so it never lands in a file or in the repository.
void RefusePassword(const Json& j) {
  for (const auto& m : j.members) {
    std::string lower = m.first;
    for (auto& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (lower == "password" || lower == "pwd")
      Fail("the description must not hold a password; pass it with --password-env");
    RefusePassword(m.second);
  }
  for (const auto& i : j.items) RefusePassword(i);
}

const Json& Need(const Json& obj, const char* name, Json::Kind kind, const std::string& where) {
  const Json* j = obj.Find(name);
  if (!j) Fail(where + ": missing \"" + name + "\"");
  if (j->kind != kind) Fail(where + ": \"" + name + "\" has the wrong kind of value");
  return *j;
}

long Integer(const Json& j, const std::string& where, long lo, long hi) {
  if (j.kind != Json::Kind::Number) Fail(where + ": expected a number");
  char* end = nullptr;
  long v = std::strtol(j.text.c_str(), &end, 10);
  if (*end != '\0' || v < lo || v > hi) Fail(where + ": expected a whole number from " + std::to_string(lo) +
                                             " to " + std::to_string(hi));
  return v;
}

struct TypeName {
  const char* name;
  ColumnType type;
};
const TypeName kTypes[] = {
    {"boolean", ColumnType::Boolean}, {"byte", ColumnType::Byte},         {"integer", ColumnType::Integer},
    {"long", ColumnType::Long},       {"autonumber", ColumnType::Long},   {"currency", ColumnType::Currency},
    {"single", ColumnType::Single},   {"double", ColumnType::Double},     {"datetime", ColumnType::DateTime},
    {"text", ColumnType::Text},       {"memo", ColumnType::Memo},         {"binary", ColumnType::Binary},
    {"ole", ColumnType::Ole},         {"guid", ColumnType::Guid},         {"numeric", ColumnType::Numeric},
};

bool HexBytes(const std::string& s, std::vector<uint8_t>& out) {
  std::string h;
  for (char c : s)
    if (c != ' ') h += c;
  if (h.size() >= 2 && h[0] == '0' && (h[1] == 'x' || h[1] == 'X')) h = h.substr(2);
  if (h.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < h.size(); i += 2) {
    unsigned v;
    if (std::sscanf(h.substr(i, 2).c_str(), "%2x", &v) != 1 || !std::isxdigit(static_cast<unsigned char>(h[i])) ||
        !std::isxdigit(static_cast<unsigned char>(h[i + 1])))
      return false;
    out.push_back(static_cast<uint8_t>(v));
  }
  return true;
}

Value CellValue(const Column& c, const Json& j, const std::string& where) {
  if (j.is_null()) return Value::Null();
  Value raw;
  switch (c.type) {
    case ColumnType::Boolean:
      if (j.kind == Json::Kind::Boolean) raw = Value::Boolean(j.boolean);
      else if (j.kind == Json::Kind::Number) raw = Value::Decimal(tv::FromUtf8(j.text));
      else Fail(where + ": expected true or false");
      break;
    case ColumnType::DateTime: {
      double d = 0;
      if (j.kind == Json::Kind::String && ParseDateTime(j.text, d)) raw = Value::Real(Value::Type::DateTime, d);
      else Fail(where + ": expected a date \"YYYY-MM-DD\" or \"YYYY-MM-DD HH:MM:SS\"");
      break;
    }
    case ColumnType::Binary:
    case ColumnType::Ole: {
      std::vector<uint8_t> b;
      if (j.kind != Json::Kind::String || !HexBytes(j.text, b)) Fail(where + ": expected a hex string");
      raw = Value::Binary(Value::Type::Binary, std::move(b));
      break;
    }
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Guid:
      if (j.kind == Json::Kind::String) raw = Value::Text(tv::FromUtf8(j.text));
      else if (j.kind == Json::Kind::Number && c.type != ColumnType::Guid) raw = Value::Text(tv::FromUtf8(j.text));
      else Fail(where + ": expected a string");
      break;
    default:
      if (j.kind == Json::Kind::Number || j.kind == Json::Kind::String) raw = Value::Decimal(tv::FromUtf8(j.text));
      else if (j.kind == Json::Kind::Boolean) raw = Value::Boolean(j.boolean);
      else Fail(where + ": expected a number");
  }
  try {
    return CoerceValue(c, raw);
  } catch (const tv::Error& e) {
    Fail(where + ": " + tv::ToUtf8(e.description()));
  }
}

bool SameName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return false;
  }
  return true;
}

void CheckName(const std::u16string& name, const std::string& where) {
  if (name.empty() || name.size() > 64) Fail(where + ": a name has 1 to 64 characters");
  for (char16_t c : name)
    if (c < 0x20 || c == u'.' || c == u'!' || c == u'`' || c == u'[' || c == u']')
      Fail(where + ": the name \"" + Utf8(name) + "\" holds a character Jet refuses in names");
}

TableDescription ParseTable(const Json& t, size_t number) {
  std::string where = "table " + std::to_string(number + 1);
  if (t.kind != Json::Kind::Object) Fail(where + ": expected an object");
  TableDescription table;
  table.name = tv::FromUtf8(Need(t, "name", Json::Kind::String, where).text);
  CheckName(table.name, where);
  where = "table \"" + Utf8(table.name) + "\"";
  if (table.name.size() >= 4 && SameName(table.name.substr(0, 4), u"MSys"))
    Fail(where + ": names starting with MSys belong to the system tables");
  const Json& cols = Need(t, "columns", Json::Kind::Array, where);
  if (cols.items.empty() || cols.items.size() > 255) Fail(where + ": a table has 1 to 255 columns");
  for (const Json& cj : cols.items) {
    std::string cw = where + ", column " + std::to_string(table.columns.size() + 1);
    if (cj.kind != Json::Kind::Object) Fail(cw + ": expected an object");
    Column c;
    c.name = tv::FromUtf8(Need(cj, "name", Json::Kind::String, cw).text);
    CheckName(c.name, cw);
    cw = where + ", column \"" + Utf8(c.name) + "\"";
    for (const Column& other : table.columns)
      if (SameName(other.name, c.name)) Fail(cw + ": a column of that name is already there");
    const std::string& type = Need(cj, "type", Json::Kind::String, cw).text;
    bool known = false;
    for (const TypeName& tn : kTypes)
      if (type == tn.name) {
        c.type = tn.type;
        known = true;
      }
    if (!known) Fail(cw + ": unknown type \"" + type + "\"");
    c.autonumber = type == "autonumber";
    const Json* size = cj.Find("size");
    if (c.type == ColumnType::Text) {
      c.max_length = static_cast<uint16_t>(2 * (size ? Integer(*size, cw + " size", 1, 255) : 50));
    } else if (c.type == ColumnType::Binary) {
      c.max_length = static_cast<uint16_t>(size ? Integer(*size, cw + " size", 1, 255) : 255);
    } else if (size) {
      Fail(cw + ": only text and binary columns have a size");
    }
    if (c.type == ColumnType::Numeric) {
      const Json* p = cj.Find("precision");
      const Json* s = cj.Find("scale");
      c.precision = static_cast<uint8_t>(p ? Integer(*p, cw + " precision", 1, 28) : 18);
      c.scale = static_cast<uint8_t>(s ? Integer(*s, cw + " scale", 0, c.precision) : 0);
    }
    if (c.type != ColumnType::Boolean && c.type != ColumnType::Text && c.type != ColumnType::Binary &&
        c.type != ColumnType::Memo && c.type != ColumnType::Ole)
      c.max_length = static_cast<uint16_t>(FixedSize(c.type));
    if (c.type == ColumnType::Boolean) c.max_length = 1;
    table.columns.push_back(std::move(c));
  }

  auto column_of = [&](const std::string& name, const std::string& w) -> size_t {
    std::u16string n = tv::FromUtf8(name);
    for (size_t i = 0; i < table.columns.size(); ++i)
      if (SameName(table.columns[i].name, n)) return i;
    Fail(w + ": no column \"" + name + "\"");
  };

  if (const Json* idx = t.Find("indexes")) {
    if (idx->kind != Json::Kind::Array) Fail(where + ": \"indexes\" must be an array");
    for (const Json& ij : idx->items) {
      std::string iw = where + ", index " + std::to_string(table.indexes.size() + 1);
      if (ij.kind != Json::Kind::Object) Fail(iw + ": expected an object");
      IndexDescription is;
      is.name = tv::FromUtf8(Need(ij, "name", Json::Kind::String, iw).text);
      CheckName(is.name, iw);
      iw = where + ", index \"" + Utf8(is.name) + "\"";
      for (const IndexDescription& other : table.indexes)
        if (SameName(other.name, is.name)) Fail(iw + ": an index of that name is already there");
      const Json& ic = Need(ij, "columns", Json::Kind::Array, iw);
      if (ic.items.empty() || ic.items.size() > 10) Fail(iw + ": an index has 1 to 10 columns");
      for (const Json& cn : ic.items) {
        if (cn.kind != Json::Kind::String) Fail(iw + ": column names are strings");
        size_t col = column_of(cn.text, iw);
        if (!CanIndex(table.columns[col].type))
          Fail(iw + ": columns of type " + cn.text + " cannot be indexed here (integer, number, date and text keys only)");
        is.columns.push_back(col);
      }
      if (const Json* p = ij.Find("primary")) is.primary = p->kind == Json::Kind::Boolean && p->boolean;
      if (const Json* u = ij.Find("unique")) is.unique = u->kind == Json::Kind::Boolean && u->boolean;
      if (is.primary) {
        is.unique = true;
        for (const IndexDescription& other : table.indexes)
          if (other.primary) Fail(iw + ": the table has a primary key already");
      }
      table.indexes.push_back(std::move(is));
    }
  }
  if (table.indexes.size() > 32) Fail(where + ": at most 32 indexes");

  if (const Json* rows = t.Find("rows")) {
    if (rows->kind != Json::Kind::Array) Fail(where + ": \"rows\" must be an array");
    for (const Json& rj : rows->items) {
      std::string rw = where + ", row " + std::to_string(table.rows.size() + 1);
      std::vector<Value> row(table.columns.size());
      if (rj.kind == Json::Kind::Array) {
        if (rj.items.size() > table.columns.size()) Fail(rw + ": more values than columns");
        for (size_t i = 0; i < rj.items.size(); ++i)
          row[i] = CellValue(table.columns[i], rj.items[i], rw + ", column \"" + Utf8(table.columns[i].name) + "\"");
      } else if (rj.kind == Json::Kind::Object) {
        for (const auto& m : rj.members) {
          size_t i = column_of(m.first, rw);
          row[i] = CellValue(table.columns[i], m.second, rw + ", column \"" + m.first + "\"");
        }
      } else {
        Fail(rw + ": expected an array or an object");
      }
      table.rows.push_back(std::move(row));
    }
  }
  return table;
}

}  // namespace

bool ParseDateTime(std::string_view text, double& days) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  std::string t(text);
  int n = std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
  if (!(n == 3 && t.size() == 10) && n != 6) return false;
  if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
    return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return false;
  int64_t whole = DayOfDate(y, mo, d);
  double frac = (h * 3600 + mi * 60 + s) / 86400.0;
  // Before 1899-12-30 the time of day still counts away from zero.
  days = whole >= 0 ? whole + frac : whole - frac;
  return true;
}

Description ParseDescription(std::string_view source) {
  Json doc;
  try {
    doc = ParseJson(source);
  } catch (const JsonError& e) {
    Fail(e.what());
  }
  if (doc.kind != Json::Kind::Object) Fail("the description is a JSON object");
  RefusePassword(doc);
  Description d;
  for (const auto& m : doc.members)
    if (m.first != "code_page" && m.first != "tables") Fail("unknown member \"" + m.first + "\"");
  if (const Json* cp = doc.Find("code_page")) d.code_page = static_cast<uint16_t>(Integer(*cp, "code_page", 1, 65535));
  const Json& tables = Need(doc, "tables", Json::Kind::Array, "description");
  for (const Json& t : tables.items) {
    TableDescription table = ParseTable(t, d.tables.size());
    for (const TableDescription& other : d.tables)
      if (SameName(other.name, table.name)) Fail("table \"" + Utf8(table.name) + "\" is given twice");
    d.tables.push_back(std::move(table));
  }
  return d;
}

}  // namespace jet::make
