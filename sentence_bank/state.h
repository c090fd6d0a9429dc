// The sentence bank's browser state: module-level, one set per apartment
// (per thread that uses the component), shared by every instance of the class
// and by its windows. Numbers read 0 and texts "" before the first start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "jet/dao.h"

namespace sentence_bank {

struct State {
  std::unique_ptr<jet::Database> main_db;  // "sentence.dat", open from start-up to unload
  std::u16string data_dir;                 // ends in "\" or is empty
  std::u16string help_dir;                 // ends in "\" or is empty
  std::u16string cur_node;                 // key of the current catalogue node
  std::u16string cur_desc;                 // key of the current sentence, "0000000" for none
  int32_t cur_page = 0;                    // visible page of TabStrip1, 1..4
  int16_t cur_lang = 0;                    // list language: 1 Chinese, 2 English
  int32_t cur_level = 0;                   // depth of the current node, 1..4
  int16_t load_status = 0;                 // 0 ready, -1 unusable set-up, -2 other failure
  int32_t is_loading = 0;                  // 1 while the window's start-up runs
  int32_t search_mode = 0;                 // always 0
};

// This apartment's state.
State& state();
// This apartment's engine object, created on first use.
jet::DBEngine& engine();

// Fixed keys and captions of the sentence bank.
inline constexpr char16_t kRootKey[] = u"A000000";
inline constexpr char16_t kStartKey[] = u"A000001";
inline constexpr char16_t kOwnCatalogueKey[] = u"A000009";
inline constexpr char16_t kNoEntryKey[] = u"0000000";
inline constexpr size_t kKeyLength = 7;

// Text as a literal of a Jet SQL statement: between single quotes, with a
// single quote inside doubled, so that no value can change what a statement
// does.
std::u16string SqlText(std::u16string_view text);
// A key taken from the state as a statement literal: its first 7 characters
// (the whole key when shorter), quoted as SqlText does.
std::u16string SqlKey(std::u16string_view key);

}  // namespace sentence_bank
