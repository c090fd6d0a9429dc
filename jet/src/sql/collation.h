// How the engine compares and orders text: without regard to case, then by
// Unicode code point. Letters are folded to lower case for ASCII, Latin-1,
// Latin Extended-A, Greek, Cyrillic and the full-width Latin letters; every
// other character (Chinese among them) compares by its code point, so Chinese
// texts come out in code-point order, the same on every machine. Texts that
// differ only in case are equal (and keep their order in a stable sort).
// Folding never changes a text's length in UTF-16 units, so equal texts
// always have equal lengths.
#pragma once

#include <string_view>

namespace jet::sql {

char32_t FoldCase(char32_t c);

// <0, 0, >0 as a sorts before, equal to, after b.
int CompareText(std::u16string_view a, std::u16string_view b);

// CompareText(a, b) == 0, taking the short way for texts that differ early.
bool TextEqual(std::u16string_view a, std::u16string_view b);

}  // namespace jet::sql
