// Splits a statement's text into tokens for the parser. The lexer never
// raises: malformed input (an unterminated literal or name, a character the
// language has no use for) becomes an Invalid token, and the parser reports it
// with the error number of the clause it stands in.
#pragma once

#include <string>
#include <string_view>

namespace jet::sql {

struct Token {
  enum class Kind {
    End,
    Invalid,
    Word,     // a name or keyword written bare: letters, digits, '_', non-ASCII
    Bracket,  // a [bracketed] name; text holds the name without brackets
    Number,   // text holds the digits as written
    String,   // a 'quoted' or "quoted" literal; text holds its value
    Symbol,   // text holds one of * , ( ) ; = <> < > <= >= - +
  };
  Kind kind = Kind::End;
  std::u16string text;
  size_t offset = 0;  // where the token starts in the statement

  bool Is(Kind k, std::u16string_view t) const { return kind == k && text == t; }
  bool IsSymbol(std::u16string_view t) const { return Is(Kind::Symbol, t); }
  // A bare word that equals the keyword (given in upper case) without regard to case.
  bool IsKeyword(std::u16string_view upper) const;
};

class Lexer {
 public:
  explicit Lexer(std::u16string_view text) : text_(text) {}
  Token Next();

 private:
  std::u16string_view text_;
  size_t pos_ = 0;
};

// True for the words that cannot name a table or column unless bracketed: the
// keywords of the statements understood here and the other reserved words of
// Jet SQL that would change a statement's meaning.
bool IsReservedWord(std::u16string_view word);

}  // namespace jet::sql
