/*
 * Turns error numbers into Chinese descriptions, throws them as exceptions, and converts text
 * between UTF-16 and UTF-8. Raise builds an Error, which looks up its description in a fixed table
 * unless the caller supplies one, and also keeps a UTF-8 copy for what(). Both converters work in
 * one pass and put U+FFFD in place of what they cannot decode.
 */
#include "error.h"

#include <cstdint>

namespace tv {
namespace {

struct Entry {
  long number;
  const char16_t* text;
};

// Worded by us, in the style a Chinese Windows shows these errors.
constexpr Entry kDescriptions[] = {
    {err::kInvalidProcedureCall, u"无效的过程调用或参数"},
    {err::kOverflow, u"溢出"},
    {err::kOutOfMemory, u"内存不足"},
    {err::kSubscriptOutOfRange, u"下标越界"},
    {err::kTypeMismatch, u"类型不匹配"},
    {err::kObjectNotSet, u"对象变量或 With 块变量未设置"},
    {err::kInvalidUseOfNull, u"无效使用 Null"},
    {err::kInvalidPropertyValue, u"无效属性值"},
    {err::kNoCurrentRecord, u"无当前记录。"},
    {err::kDuplicateKey, u"由于将在索引、主关键字或关系中创建重复的值，请求对表的改变没有成功。"},
    {err::kFileNotFound, u"找不到数据库文件。"},
    {err::kDiskFull, u"磁盘空间不足。"},
    {err::kCannotUpdate, u"不能更新。数据库或对象为只读。"},
    {err::kNotValidPassword, u"不是有效的密码。"},
    {err::kPathNotValid, u"不是一个有效的路径。"},
    {err::kFileInUse, u"文件已在使用中。"},
    {err::kCannotOpenFile, u"数据库引擎打不开文件。它已经被别的用户以独占方式打开，或没有查看数据的权限。"},
    {err::kTooFewParameters, u"参数不足。"},
    {err::kCannotExecuteSelect, u"不能执行选择查询。"},
    {err::kSyntaxErrorInExpression, u"查询表达式中有语法错误。"},
    {err::kNoSuchTable, u"数据库引擎找不到输入表或查询。"},
    {err::kUnknownInsertField, u"INSERT INTO 语句包含未知字段名。"},
    {err::kInvalidSqlStatement, u"无效的 SQL 语句；期待 'DELETE'、'INSERT'、'PROCEDURE'、'SELECT' 或 'UPDATE'。"},
    {err::kSyntaxErrorInFrom, u"FROM 子句语法错误。"},
    {err::kSyntaxErrorInInsert, u"INSERT INTO 语句的语法错误。"},
    {err::kSyntaxErrorInOrderBy, u"ORDER BY 子句语法错误。"},
    {err::kSyntaxErrorInSelect, u"SELECT 语句中包含一个保留字、拼写错误或丢失的参数名，或标点符号不正确。"},
    {err::kCharactersAfterEnd, u"在 SQL 语句结尾之后找到字符。"},
    {err::kFieldTooSmall, u"字段太小而不能接受所要添加的数据的数量。试着插入或粘贴较少的数据。"},
    {err::kInvalidOperation, u"无效的操作。"},
    {err::kOperationNotSupported, u"对于该类型的对象，不支持该操作。"},
    {err::kNoSuchField, u"在此集合中找不到项目。"},
    {err::kObjectClosed, u"对象无效或不再被设置。"},
    {err::kUnrecognizedFormat, u"不可识别的数据库格式。"},
    {err::kValueCountMismatch, u"查询值的数目和目标字段中的数目不同。"},
    {err::kNumericFieldOverflow, u"数值字段溢出。"},
    {err::kQueryTooComplex, u"查询过于复杂。"},
    {err::kTypeMismatchInCriteria, u"标准表达式中数据类型不匹配。"},
    {err::kIndexOutOfBounds, u"索引越界"},
    {err::kElementNotFound, u"元素未找到"},
    {err::kKeyNotUnique, u"在集合中关键字不唯一"},
    {err::kInvalidKey, u"无效的关键字"},
};

// The base exception carries narrow text, so number and description are joined in UTF-8: error 6
// gives "6: 溢出".
std::string NarrowForWhat(long number, const std::u16string& description) {
  return std::to_string(number) + ": " + ToUtf8(description);
}

}  // namespace

Error::Error(long number) : Error(number, StandardDescription(number)) {}

// The base class is initialized before the members, so the description is read for what() before
// it is moved from. Moving it any earlier would leave what() without its text.
Error::Error(long number, std::u16string description)
    : std::runtime_error(NarrowForWhat(number, description)),
      number_(number),
      description_(std::move(description)) {}

// A linear search in which the first matching entry wins; a number without an entry falls through
// to the generic text.
std::u16string StandardDescription(long number) {
  for (const Entry& e : kDescriptions) {
    if (e.number == number) return e.text;
  }
  return u"应用程序定义的错误或对象定义的错误";
}

void Raise(long number) { throw Error(number); }
void Raise(long number, std::u16string description) { throw Error(number, std::move(description)); }

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  // One UTF-16 unit needs at most 3 bytes, and a surrogate pair needs 4 for its two units, so the
  // buffer does not have to grow.
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Each half of the pair carries ten bits: D83D DE00 gives 10000 + F400 + 200 = 1F600 (hex).
      // The extra increment then skips the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner has no UTF-8 form, so it is written as the three bytes of
      // U+FFFD.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // For example, 溢 (U+6EA2) splits into 6, 3A and 22 and becomes E6 BA A2.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  // No sequence yields more UTF-16 units than it has bytes; four bytes make two units.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    uint32_t c;
    size_t len;
    // The lead byte gives the length and the top bits of the character. A stray continuation byte
    // or an impossible lead byte costs one U+FFFD and one byte.
    if (b < 0x80) { c = b; len = 1; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
    else { out += u'\xFFFD'; ++i; continue; }
    // A sequence cut off by the end of the text gives a single U+FFFD and ends the loop; this
    // check also keeps the reads below within the text.
    if (i + len > text.size()) { out += u'\xFFFD'; break; }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cb = static_cast<unsigned char>(text[i + k]);
      if ((cb & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (cb & 0x3F);
    }
    // Only the lead byte is skipped, so decoding resumes at the very next byte: E6 41 42 gives
    // U+FFFD, then A and B.
    if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) { out += u'\xFFFD'; ++i; continue; }
    i += len;
    if (c >= 0x10000) {
      // The reverse of the pairing in ToUtf8: 1F600 less 10000 is F600, whose upper bits 3D and
      // lower ten bits 200 give D83D DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

}  // namespace tv
