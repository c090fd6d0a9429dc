// Tokens of Jet SQL: bare words, [bracketed] names, numbers, 'text' and
// "text" literals (a doubled quote inside stands for one), and the symbols of
// the statements understood here. Whitespace is blank, tab, CR, LF, VT, FF.
#include "sql/lexer.h"

namespace jet::sql {
namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Code units from 0x80 up count as letters, surrogate halves included, so names in other scripts
// need no brackets. A byte order mark, 0xFEFF, is left out and becomes an Invalid token.
bool IsWordStart(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= 0x80 && c != 0xFEFF);
}
bool IsWordChar(char16_t c) { return IsWordStart(c) || IsDigit(c); }

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// Folds just the first argument, and just a to z; the second must already be in upper case, or its
// letters match nothing.
bool EqualsUpper(std::u16string_view word, std::u16string_view upper) {
  if (word.size() != upper.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (Upper(word[i]) != upper[i]) return false;
  }
  return true;
}

}  // namespace

bool Token::IsKeyword(std::u16string_view upper) const { return kind == Kind::Word && EqualsUpper(text, upper); }

bool IsReservedWord(std::u16string_view word) {
  static const char16_t* const kWords[] = {
      u"SELECT", u"FROM",  u"WHERE", u"ORDER",  u"BY",       u"ASC",      u"DESC",   u"AND",    u"OR",
      u"NOT",    u"INSERT", u"INTO", u"VALUES", u"NULL",     u"DISTINCT", u"DISTINCTROW", u"TOP", u"GROUP",
      u"HAVING", u"UNION", u"JOIN",  u"INNER",  u"LEFT",     u"RIGHT",    u"ON",     u"AS",     u"LIKE",
      u"IN",     u"IS",    u"BETWEEN", u"XOR",  u"EQV",      u"IMP",      u"MOD",    u"UPDATE", u"DELETE",
      u"SET",    u"TRANSFORM", u"PIVOT", u"PARAMETERS", u"ALL", u"EXISTS",
  };
  for (const char16_t* w : kWords) {
    if (EqualsUpper(word, w)) return true;
  }
  return false;
}

// Whatever it returns other than End has moved pos_ forward, so a caller that loops until End
// finishes. Once the text is used up, further calls keep returning End.
Token Lexer::Next() {
  while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
  Token t;
  t.offset = pos_;
  if (pos_ >= text_.size()) return t;  // End
  char16_t c = text_[pos_];

  if (c == u'\'' || c == u'"') {
    // A literal ends at the first lone quote of its kind; a doubled one is a quote.
    char16_t q = c;
    ++pos_;
    for (;;) {
      if (pos_ >= text_.size()) {
        t.kind = Token::Kind::Invalid;
        return t;
      }
      char16_t d = text_[pos_++];
      if (d == q) {
        // Looking one unit ahead tells a doubled quote from the closing one: 'it''s' gives it's,
        // and '''' gives a single quote. The other kind of quote is ordinary text here.
        if (pos_ < text_.size() && text_[pos_] == q) {
          t.text += q;
          ++pos_;
          continue;
        }
        t.kind = Token::Kind::String;
        return t;
      }
      t.text += d;
    }
  }

  if (c == u'[') {
    size_t close = text_.find(u']', pos_ + 1);
    // An unclosed name or an empty [] gives up on the rest of the text, so the token after it is
    // End.
    if (close == std::u16string_view::npos || close == pos_ + 1) {
      t.kind = Token::Kind::Invalid;
      pos_ = text_.size();
      return t;
    }
    t.kind = Token::Kind::Bracket;
    t.text = std::u16string(text_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    // The first ] closes the name, so a name cannot hold one. [a[b] is scanned as a[b and then
    // refused for its inner bracket, with the scan going on after the ].
    if (t.text.find(u'[') != std::u16string::npos) t.kind = Token::Kind::Invalid;
    return t;
  }

  // .5 starts a number, whereas a dot without a digit after it falls through to the final switch
  // and becomes Invalid.
  if (IsDigit(c) || (c == u'.' && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1]))) {
    size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == u'.') {
      ++pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == u'e' || text_[pos_] == u'E')) {
      size_t e = pos_ + 1;
      if (e < text_.size() && (text_[e] == u'+' || text_[e] == u'-')) ++e;
      // The exponent is taken only if a digit follows. For 1e5 the scan runs to the end; for 1e or
      // 1e+ pos_ stays on the e, which the check below turns into an Invalid token.
      if (e < text_.size() && IsDigit(text_[e])) {
        pos_ = e;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
      }
    }
    t.text = std::u16string(text_.substr(start, pos_ - start));
    // "12abc" is neither a number nor a name.
    t.kind = (pos_ < text_.size() && (IsWordChar(text_[pos_]) || text_[pos_] == u'.')) ? Token::Kind::Invalid
                                                                                       : Token::Kind::Number;
    return t;
  }

  if (IsWordStart(c)) {
    size_t start = pos_;
    while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
    t.kind = Token::Kind::Word;
    t.text = std::u16string(text_.substr(start, pos_ - start));
    return t;
  }

  t.kind = Token::Kind::Symbol;
  switch (c) {
    case u'*':
    case u',':
    case u'(':
    case u')':
    case u';':
    case u'=':
    case u'-':
    case u'+':
      t.text = std::u16string(1, c);
      ++pos_;
      return t;
    case u'<':
      // The longer symbol is tried first, so <= is one token; with a blank between them, < and =
      // come out as two.
      if (pos_ + 1 < text_.size() && (text_[pos_ + 1] == u'>' || text_[pos_ + 1] == u'=')) {
        t.text = std::u16string(text_.substr(pos_, 2));
        pos_ += 2;
      } else {
        t.text = u"<";
        ++pos_;
      }
      return t;
    case u'>':
      if (pos_ + 1 < text_.size() && text_[pos_ + 1] == u'=') {
        t.text = u">=";
        pos_ += 2;
      } else {
        t.text = u">";
        ++pos_;
      }
      return t;
    default:
      t.kind = Token::Kind::Invalid;
      t.text = std::u16string(1, c);
      ++pos_;
      return t;
  }
}

}  // namespace jet::sql
