// The parser of the engine's SQL. Understood:
//
//   SELECT * | name {, name} FROM table [WHERE condition]
//          [ORDER BY name [ASC|DESC] {, name [ASC|DESC]}] [;]
//   INSERT INTO table (name {, name}) VALUES (literal {, literal}) [;]
//
// condition: comparisons (= <> < > <= >=) of names, numbers, 'text' or
// "text" literals and NULL, joined by AND, OR, NOT and parentheses; a bare
// name or number stands for itself as a truth value. Names and keywords are
// matched without regard to case; a [bracketed] name may be any name.
//
// Anything else raises tv::Error with Jet's number for the clause it stands in:
// 3129 not a statement understood here, 3141 the SELECT list, 3131 FROM,
// 3075 the WHERE condition, 3138 ORDER BY, 3134 INSERT, 3142 characters after
// the closing ';', 3360 a condition nested or joined beyond the engine's limit.
#pragma once

#include <string_view>

#include "sql/statement.h"

namespace jet::sql {

Statement Parse(std::u16string_view sql);

}  // namespace jet::sql
