// The one error type of the system: a number and its standard description.
//
// The Jet engine, the control layer and the windows all raise tv::Error, so a
// window's trap can show "出现错误：" + description and then the bare number,
// and recover by number (3024, 35601, ...) wherever it does. Portable: no
// Windows headers, so the engine that uses it also builds natively.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tv {

class Error : public std::runtime_error {
 public:
  // An error with its standard description (StandardDescription(number)).
  explicit Error(long number);
  // An error with a description of its own, e.g. one that names a file.
  Error(long number, std::u16string description);

  long number() const noexcept { return number_; }
  const std::u16string& description() const noexcept { return description_; }

 private:
  long number_;
  std::u16string description_;
};

// The standard description of an error number, as a Chinese system words it.
// Unknown numbers get "应用程序定义的错误或对象定义的错误" (the generic one).
std::u16string StandardDescription(long number);

[[noreturn]] void Raise(long number);
[[noreturn]] void Raise(long number, std::u16string description);

// UTF-8 <-> UTF-16 for messages, file names and tests. Invalid input is
// replaced by U+FFFD, never rejected.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// Error numbers the system handles or raises by number.
namespace err {
inline constexpr long kInvalidProcedureCall = 5;
inline constexpr long kOverflow = 6;
inline constexpr long kOutOfMemory = 7;
inline constexpr long kSubscriptOutOfRange = 9;
inline constexpr long kTypeMismatch = 13;
inline constexpr long kObjectNotSet = 91;
inline constexpr long kInvalidUseOfNull = 94;
inline constexpr long kInvalidPropertyValue = 380;
inline constexpr long kNoCurrentRecord = 3021;
inline constexpr long kDuplicateKey = 3022;
inline constexpr long kFileNotFound = 3024;
inline constexpr long kDiskFull = 3026;
inline constexpr long kCannotUpdate = 3027;
inline constexpr long kNotValidPassword = 3031;
inline constexpr long kPathNotValid = 3044;
inline constexpr long kFileInUse = 3045;
inline constexpr long kCannotOpenFile = 3051;
inline constexpr long kTooFewParameters = 3061;
inline constexpr long kCannotExecuteSelect = 3065;
inline constexpr long kSyntaxErrorInExpression = 3075;
inline constexpr long kNoSuchTable = 3078;
inline constexpr long kUnknownInsertField = 3127;
inline constexpr long kInvalidSqlStatement = 3129;
inline constexpr long kSyntaxErrorInFrom = 3131;
inline constexpr long kSyntaxErrorInInsert = 3134;
inline constexpr long kSyntaxErrorInOrderBy = 3138;
inline constexpr long kSyntaxErrorInSelect = 3141;
inline constexpr long kCharactersAfterEnd = 3142;
inline constexpr long kFieldTooSmall = 3163;
inline constexpr long kInvalidOperation = 3219;
inline constexpr long kOperationNotSupported = 3251;
inline constexpr long kNoSuchField = 3265;
inline constexpr long kObjectClosed = 3420;
inline constexpr long kUnrecognizedFormat = 3343;
inline constexpr long kValueCountMismatch = 3346;
inline constexpr long kNumericFieldOverflow = 3349;
inline constexpr long kQueryTooComplex = 3360;
inline constexpr long kTypeMismatchInCriteria = 3464;
inline constexpr long kIndexOutOfBounds = 35600;
inline constexpr long kElementNotFound = 35601;
inline constexpr long kKeyNotUnique = 35602;
inline constexpr long kInvalidKey = 35603;
}  // namespace err

}  // namespace tv
