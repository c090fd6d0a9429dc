#include <gtest/gtest.h>

#include "sentence_bank/frm_main.h"
#include "sentence_bank/state.h"
#include "tests/ui/ui_test_support.h"

namespace {

TEST(FrmMain, Loads) {
  sentence_bank::FrmMain f;
  f.Load();
  EXPECT_TRUE(f.IsLoaded());
  f.Unload();
}

}  // namespace
