// A field value as the engine hands it out: Null, a number, a date, text
// (UTF-16) or bytes. Null is distinct from the empty text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

class Value {
 public:
  enum class Type : uint8_t {
    Null,
    Boolean,
    Byte,
    Integer,   // 16-bit
    Long,      // 32-bit (also autonumbers)
    Currency,  // 64-bit, scaled by 10000
    Single,
    Double,
    DateTime,  // days since 1899-12-30, fraction = time of day
    Text,      // Text and Memo columns
    Binary,    // Binary and OLE columns
    Guid,      // 16 bytes
    Decimal,   // exact decimal, kept as its text ("-123.4500")
  };

  Value() = default;  // Null
  static Value Null() { return Value(); }
  static Value Boolean(bool b);
  static Value Integer(Type type, int64_t v);  // Byte, Integer, Long, Currency (raw, scaled)
  static Value Real(Type type, double v);      // Single, Double, DateTime
  static Value Text(std::u16string text);
  static Value Binary(Type type, std::vector<uint8_t> bytes);  // Binary, Guid
  static Value Decimal(std::u16string text);

  Type type() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  bool IsNumeric() const;  // Boolean .. DateTime and Decimal

  // Raw accessors; each expects the matching type.
  int64_t integer() const { return int_; }   // Boolean (0/-1), Byte, Integer, Long, Currency (scaled)
  double real() const { return real_; }      // Single, Double, DateTime
  const std::u16string& text() const { return text_; }  // Text, Decimal
  const std::vector<uint8_t>& bytes() const { return bytes_; }  // Binary, Guid

  // Conversions as a Basic client sees them. AsNumber raises 13 (type
  // mismatch) for text that is no number and 94 (invalid use of Null) for Null.
  double AsNumber() const;
  // CStr-like text; Null raises 94. Booleans give "True"/"False", dates
  // "yyyy-mm-dd hh:mm:ss", Binary and Guid their bytes as UTF-16 / "{...}".
  std::u16string AsText() const;

  bool operator==(const Value& o) const;
  bool operator!=(const Value& o) const { return !(*this == o); }

 private:
  Type type_ = Type::Null;
  int64_t int_ = 0;
  double real_ = 0;
  std::u16string text_;
  std::vector<uint8_t> bytes_;
};

}  // namespace jet
