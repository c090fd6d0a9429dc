// Wine's script host as an automation client of its own: CreateObject by
// ProgID and calls by name (it cannot bind events).
#include "tests/com/fixture.h"

namespace {

TEST_F(ComTest, ScriptHostCreatesTheClassAndCallsItByName) {
  const test_host::ScriptRun run = test_host::RunVbScript(
      "Set o = CreateObject(\"tv_com_test_dll.tv_com_test\")\r\n"
      "WScript.Echo \"echo=\" & o.Echo(\"from script\")\r\n"
      "o.Quote \"nobody listens\"\r\n"
      "On Error Resume Next\r\n"
      "o.Fail 3024\r\n"
      "WScript.Echo \"error=\" & Err.Number & \" source=\" & Err.Source\r\n"
      "WScript.Quit 7\r\n");
  EXPECT_EQ(run.exit_code, 7u) << run.output;
  EXPECT_NE(run.output.find("echo=from script"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("error=3024 source=tv_com_test_dll.tv_com_test"), std::string::npos) << run.output;
}

}  // namespace
