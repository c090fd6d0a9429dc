// Recursive-descent parser over the lexer's tokens, one function per rule of
// the grammar in parser.h. Each rule raises its clause's error number.
#include "sql/parser.h"

#include <cstdlib>
#include <string>

#include "platform/error/error.h"
#include "sql/lexer.h"

namespace jet::sql {
namespace {

using Kind = Token::Kind;

// Limits that keep a hostile statement from exhausting the stack.
constexpr int kMaxNesting = 64;      // parentheses and NOTs inside each other
// Long AND or OR chains build a tree that is deep on the left without any nesting, so the node
// total is bounded too. Of name-to-literal comparisons joined by AND, 500 take 500 * 3 + 499 =
// 1999 nodes and pass, while 501 take 2003 and raise.
constexpr int kMaxConditionNodes = 2000;

// tok_ is the single token of lookahead. A rule is entered with tok_ on its first token and, on
// success, leaves it on the first token it did not use, which the caller then judges.
class Parser {
 public:
  explicit Parser(std::u16string_view text) : lexer_(text) { Advance(); }

  Statement ParseStatement() {
    Statement s;
    if (tok_.IsKeyword(u"SELECT")) {
      s.kind = Statement::Kind::Select;
      ParseSelect(s.select);
    } else if (tok_.IsKeyword(u"INSERT")) {
      s.kind = Statement::Kind::Insert;
      ParseInsert(s.insert);
    } else {
      tv::Raise(tv::err::kInvalidSqlStatement);
    }
    return s;
  }

 private:
  void Advance() { tok_ = lexer_.Next(); }

  bool AtEndOfStatement() const { return tok_.kind == Kind::End || tok_.IsSymbol(u";"); }

  // After the last clause: an optional ';' and nothing after it.
  void FinishStatement() {
    // Callers have already checked AtEndOfStatement, so without a semicolon tok_ is End here. A
    // second semicolon raises as well.
    if (tok_.IsSymbol(u";")) {
      Advance();
      if (tok_.kind != Kind::End) tv::Raise(tv::err::kCharactersAfterEnd);
    }
  }

  // A table or column name: a bare word that is not reserved, or a [name].
  bool TakeName(std::u16string* out) {
    // On false neither tok_ nor *out has changed, so the caller can try something else or raise
    // its own clause's error.
    if (tok_.kind == Kind::Bracket || (tok_.kind == Kind::Word && !IsReservedWord(tok_.text))) {
      *out = tok_.text;
      Advance();
      return true;
    }
    return false;
  }

  void ParseSelect(SelectStatement& s) {
    Advance();  // SELECT
    if (tok_.IsSymbol(u"*")) {
      s.all_columns = true;
      Advance();
    } else {
      for (;;) {
        std::u16string name;
        if (!TakeName(&name)) tv::Raise(tv::err::kSyntaxErrorInSelect);
        s.columns.push_back(std::move(name));
        if (!tok_.IsSymbol(u",")) break;
        Advance();
      }
    }
    if (!tok_.IsKeyword(u"FROM")) {
      // "select a b from t" is a list item with a missing operator.
      bool clause_word = tok_.kind == Kind::Word && IsReservedWord(tok_.text);
      // "select a" and "select a where b" raise the SELECT error: the list itself is complete, but
      // FROM is missing.
      tv::Raise(AtEndOfStatement() || clause_word ? tv::err::kSyntaxErrorInSelect : tv::err::kSyntaxErrorInExpression);
    }
    Advance();
    if (!TakeName(&s.table)) tv::Raise(tv::err::kSyntaxErrorInFrom);

    if (tok_.IsKeyword(u"WHERE")) {
      Advance();
      s.where = ParseCondition();
      // ParseCondition stops at the first token it cannot use, so leftovers show up here, such as
      // the second = in a = 1 = 2.
      if (!AtEndOfStatement() && !tok_.IsKeyword(u"ORDER")) tv::Raise(tv::err::kSyntaxErrorInExpression);
    } else if (!AtEndOfStatement() && !tok_.IsKeyword(u"ORDER")) {
      tv::Raise(tv::err::kSyntaxErrorInFrom);
    }

    if (tok_.IsKeyword(u"ORDER")) {
      Advance();
      if (!tok_.IsKeyword(u"BY")) tv::Raise(tv::err::kSyntaxErrorInOrderBy);
      Advance();
      for (;;) {
        OrderItem item;
        if (!TakeName(&item.column)) tv::Raise(tv::err::kSyntaxErrorInOrderBy);
        if (tok_.IsKeyword(u"ASC")) {
          Advance();
        } else if (tok_.IsKeyword(u"DESC")) {
          item.descending = true;
          Advance();
        }
        s.order_by.push_back(std::move(item));
        if (!tok_.IsSymbol(u",")) break;
        Advance();
      }
      if (!AtEndOfStatement()) tv::Raise(tv::err::kSyntaxErrorInOrderBy);
    }
    FinishStatement();
  }

  // The numbers of names and values are not compared here; BuildInsertRow does that.
  void ParseInsert(InsertStatement& s) {
    Advance();  // INSERT
    if (!tok_.IsKeyword(u"INTO")) tv::Raise(tv::err::kSyntaxErrorInInsert);
    Advance();
    if (!TakeName(&s.table)) tv::Raise(tv::err::kSyntaxErrorInInsert);
    Expect(u"(", tv::err::kSyntaxErrorInInsert);
    for (;;) {
      std::u16string name;
      if (!TakeName(&name)) tv::Raise(tv::err::kSyntaxErrorInInsert);
      s.columns.push_back(std::move(name));
      if (!tok_.IsSymbol(u",")) break;
      Advance();
    }
    Expect(u")", tv::err::kSyntaxErrorInInsert);
    if (!tok_.IsKeyword(u"VALUES")) tv::Raise(tv::err::kSyntaxErrorInInsert);
    Advance();
    Expect(u"(", tv::err::kSyntaxErrorInInsert);
    for (;;) {
      Value v;
      // Values are literals alone: in VALUES (1+1) the first 1 is taken, and the + then fails the
      // check for a closing parenthesis.
      if (!TakeLiteral(&v)) tv::Raise(tv::err::kSyntaxErrorInInsert);
      s.values.push_back(std::move(v));
      if (!tok_.IsSymbol(u",")) break;
      Advance();
    }
    Expect(u")", tv::err::kSyntaxErrorInInsert);
    if (!AtEndOfStatement()) tv::Raise(tv::err::kSyntaxErrorInInsert);
    FinishStatement();
  }

  void Expect(std::u16string_view symbol, long error) {
    if (!tok_.IsSymbol(symbol)) tv::Raise(error);
    Advance();
  }

  // A number (optionally signed), a text literal or NULL.
  bool TakeLiteral(Value* out) {
    if (tok_.kind == Kind::String) {
      *out = Value::Text(tok_.text);
      Advance();
      return true;
    }
    if (tok_.IsKeyword(u"NULL")) {
      *out = Value::Null();
      Advance();
      return true;
    }
    bool negative = false;
    if (tok_.IsSymbol(u"-") || tok_.IsSymbol(u"+")) {
      negative = tok_.IsSymbol(u"-");
      Advance();
      if (tok_.kind != Kind::Number) return false;
    }
    if (tok_.kind != Kind::Number) return false;
    *out = NumberValue(tok_.text, negative);
    Advance();
    return true;
  }

  // Whole numbers that fit 32 bits are Long, as Jet types them; others Double.
  static Value NumberValue(const std::u16string& digits, bool negative) {
    // The lexer lets just ASCII digits, a dot, e, E and an exponent sign into a number, so
    // narrowing loses nothing.
    std::string narrow(digits.begin(), digits.end());
    // At most ten characters keep strtoll far from overflow. The sign is applied before the range
    // test, so 2147483648 becomes a Double but -2147483648 a Long. Leading zeros count towards the
    // length: eleven zeros make a Double.
    if (narrow.find_first_of(".eE") == std::string::npos && narrow.size() <= 10) {
      long long v = std::strtoll(narrow.c_str(), nullptr, 10);
      if (negative) v = -v;
      if (v >= INT32_MIN && v <= INT32_MAX) return Value::Integer(Value::Type::Long, v);
    }
    double d = std::strtod(narrow.c_str(), nullptr);
    return Value::Real(Value::Type::Double, negative ? -d : d);
  }

  std::unique_ptr<Expr> NewNode(Expr::Kind kind) {
    if (++nodes_ > kMaxConditionNodes) tv::Raise(tv::err::kQueryTooComplex);
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    return e;
  }

  // OR binds loosest because its operands are whole AND chains: a OR b AND c becomes Or(a, And(b,
  // c)). Equal operators group to the left, so a OR b OR c is Or(Or(a, b), c).
  std::unique_ptr<Expr> ParseCondition() {
    auto left = ParseAnd();
    while (tok_.IsKeyword(u"OR")) {
      Advance();
      auto e = NewNode(Expr::Kind::Or);
      e->left = std::move(left);
      e->right = ParseAnd();
      left = std::move(e);
    }
    return left;
  }

  std::unique_ptr<Expr> ParseAnd() {
    auto left = ParseNot();
    while (tok_.IsKeyword(u"AND")) {
      Advance();
      auto e = NewNode(Expr::Kind::And);
      e->left = std::move(left);
      e->right = ParseNot();
      left = std::move(e);
    }
    return left;
  }

  // NOT sits between AND and the comparisons, so NOT a = 1 negates the comparison. Nest guards the
  // recursion: a 65th NOT in a row raises. The node's right side stays empty.
  std::unique_ptr<Expr> ParseNot() {
    if (tok_.IsKeyword(u"NOT")) {
      Advance();
      Nest nest(this);
      auto e = NewNode(Expr::Kind::Not);
      e->left = ParseNot();
      return e;
    }
    return ParseComparison();
  }

  // Takes at most one comparison. An operand with no operator after it is returned as it is, which
  // is how a bare name becomes a condition.
  std::unique_ptr<Expr> ParseComparison() {
    auto left = ParseOperand();
    static const struct {
      const char16_t* text;
      CompareOp op;
    } kOps[] = {{u"=", CompareOp::Eq}, {u"<>", CompareOp::Ne}, {u"<", CompareOp::Lt},
                {u">", CompareOp::Gt}, {u"<=", CompareOp::Le}, {u">=", CompareOp::Ge}};
    for (const auto& o : kOps) {
      if (tok_.IsSymbol(o.text)) {
        Advance();
        auto e = NewNode(Expr::Kind::Compare);
        e->op = o.op;
        e->left = std::move(left);
        e->right = ParseOperand();
        return e;
      }
    }
    return left;
  }

  std::unique_ptr<Expr> ParseOperand() {
    if (tok_.IsSymbol(u"(")) {
      Advance();
      // Held until the parenthesised condition is complete and released by its destructor on the
      // way out, so (a) AND (b) reaches depth 1, not 2.
      Nest nest(this);
      auto e = ParseCondition();
      if (!tok_.IsSymbol(u")")) tv::Raise(tv::err::kSyntaxErrorInExpression);
      Advance();
      return e;
    }
    Value literal;
    if (TakeLiteral(&literal)) {
      auto e = NewNode(Expr::Kind::Literal);
      e->literal = std::move(literal);
      return e;
    }
    std::u16string name;
    if (TakeName(&name)) {
      auto e = NewNode(Expr::Kind::Column);
      e->column = std::move(name);
      return e;
    }
    tv::Raise(tv::err::kSyntaxErrorInExpression);
  }

  // Counts how deep parentheses and NOTs are nested while one is parsed.
  struct Nest {
    explicit Nest(Parser* p) : p(p) {
      if (++p->depth_ > kMaxNesting) tv::Raise(tv::err::kQueryTooComplex);
    }
    ~Nest() { --p->depth_; }
    Parser* p;
  };

  Lexer lexer_;
  Token tok_;
  int depth_ = 0;
  int nodes_ = 0;
};

}  // namespace

// The parser keeps a view of sql, so the text must last through this call; token texts are copied
// into strings.
Statement Parse(std::u16string_view sql) { return Parser(sql).ParseStatement(); }

}  // namespace jet::sql
