// demo::Component against the COM plumbing's test class: the sink is found
// through IProvideClassInfo2 and gets every quoted text exactly; a released
// component hears nothing more; failures come back as messages, not crashes.
#include "host/demo/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/test_host/test_host.h"

namespace {

constexpr wchar_t kProgId[] = L"tv_com_test_dll.tv_com_test";

// Components are locals of the test bodies, so they are destroyed before the fixture's members:
// the apartment is still there when they release their objects, and texts_ while they can still
// call the handler.
class ComponentTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_HRESULT_SUCCEEDED(apartment_.result());
    ASSERT_HRESULT_SUCCEEDED(test_host::RegisterServer(test_host::WindowsPath(TV_COM_TEST_DLL)));
  }
  // The handler captures the fixture by pointer and must not be called after the fixture is gone.
  demo::Component::TextHandler Record() {
    return [this](const std::wstring& text) { texts_.push_back(text); };
  }

  test_host::Apartment apartment_;
  std::vector<std::wstring> texts_;
};

// Copies unit by unit, which is exact because wchar_t is 16 bits on Windows. Going by iterators
// also keeps embedded zeros.
std::u16string U16(const std::wstring& w) { return std::u16string(w.begin(), w.end()); }

TEST_F(ComponentTest, QuotedTextsReachTheHandlerExactly) {
  demo::Component component(kProgId, L"Quote", L"ReferExternal", Record());
  EXPECT_TRUE(component.Registered());
  std::wstring error;
  ASSERT_TRUE(component.Connect(&error));
  // Covers an empty text, line breaks and an embedded zero. The explicit length 3 keeps the zero
  // and the b; without it the string would be just "a".
  const std::wstring texts[] = {L"对于给您带来的不便，我们深表歉意。", L"", L"Dear Sir,\r\nline two\n",
                                std::wstring(L"a\0b", 3)};
  for (const auto& t : texts) {
    // Quote is called on the object itself, so a text can reach texts_ only by way of the event.
    EXPECT_TRUE(test_host::CallByName(component.object(), u"Quote", {U16(t)}).ok());
  }
  // Must hold before the loop indexes texts_.
  ASSERT_EQ(texts_.size(), std::size(texts));
  for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(texts_[i], texts[i]) << i;
  // Connecting again keeps the one connection: still one text per quote.
  ASSERT_TRUE(component.Connect(&error));
  texts_.clear();
  EXPECT_TRUE(test_host::CallByName(component.object(), u"Quote", {u"once"}).ok());
  EXPECT_EQ(texts_.size(), 1u);
}

TEST_F(ComponentTest, AReleasedComponentHearsNothing) {
  demo::Component component(kProgId, L"Quote", L"ReferExternal", Record());
  std::wstring error;
  ASSERT_TRUE(component.Connect(&error));
  IDispatch* kept = component.object();
  // object() is a raw pointer, so the test takes its own reference to keep the object alive past
  // Release.
  kept->AddRef();
  component.Release();
  EXPECT_EQ(component.object(), nullptr);
  // Quoting without a listener still succeeds, so the empty texts_ below comes from the dropped
  // connection and not from a failed call.
  EXPECT_TRUE(test_host::CallByName(kept, u"Quote", {u"after release"}).ok());
  kept->Release();
  EXPECT_TRUE(texts_.empty());
}

TEST_F(ComponentTest, FailuresComeBackAsMessages) {
  struct Case {
    const char* name;
    const wchar_t* prog_id;
    const wchar_t* method;
    bool registered;
    const wchar_t* message_names;  // what the message must mention
  };
  // The rows fail at successive stages: creating the class, finding the method, calling it. In the
  // last, Quote exists but Open is given no text to pass.
  const Case cases[] = {
      {"class not registered", L"tv_no_such_dll.tv_no_such_class", L"Open", false, L"tv_no_such_dll.tv_no_such_class"},
      {"no such method", kProgId, L"NoSuchMethod", true, L"NoSuchMethod"},
      {"method fails (needs an argument)", kProgId, L"Quote", true, L"Quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new component for each row, so no connection or error carries over from the one before.
    demo::Component component(c.prog_id, c.method, L"ReferExternal", Record());
    EXPECT_EQ(component.Registered(), c.registered);
    std::wstring error;
    EXPECT_FALSE(component.Open(&error));
    EXPECT_NE(error.find(c.message_names), std::wstring::npos);
  }
  EXPECT_TRUE(texts_.empty());
}

}  // namespace
