// Events through the connection point: any number of sinks, the string by
// reference, sinks that answer, disconnect or release the object meanwhile.
#include <olectl.h>

#include "tests/com/fixture.h"

using namespace std::string_literals;

namespace {

using test_host::CallByName;
using test_host::Connection;
using test_host::Sink;

// Each test starts with a new object and no sink. A test may query object_ for other interfaces or
// empty it itself.
class EventsTest : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    object_ = test_host::Create(kProgId);
    ASSERT_TRUE(object_);
  }
  // A failed assertion here leaves just this helper: the failure is recorded, but the calling test
  // runs on.
  void Quote(const std::u16string& text) { ASSERT_TRUE(CallByName(object_.get(), u"Quote", {text}).ok()); }

  com::Ptr<IDispatch> object_;
};

TEST_F(EventsTest, EverySinkGetsTheExactTextByReferenceOncePerRaise) {
  // The s suffix keeps the embedded null, so the last text has length 3. A plain literal would
  // convert to "a" and no longer show whether the length survives the trip.
  const std::u16string texts[] = {u"", u"plain", u"中文引用：尊敬的先生，\r\n  您好！ ", u"a\0b"s};
  // The round with 0 sinks checks that a raise nobody listens to still succeeds, through the
  // assertion in Quote.
  for (int sinks = 0; sinks <= 3; ++sinks) {
    SCOPED_TRACE(sinks);
    std::vector<com::Ptr<Sink>> all;
    // Declared after the sinks, so the links are destroyed first when a round ends; object_ itself
    // serves all four rounds.
    std::vector<std::unique_ptr<Connection>> links;
    for (int i = 0; i < sinks; ++i) {
      all.push_back(Sink::New());
      links.push_back(std::make_unique<Connection>(object_.get(), all.back().get()));
      ASSERT_HRESULT_SUCCEEDED(links.back()->result());
    }
    for (const auto& text : texts) Quote(text);
    for (const auto& sink : all) {
      // Four texts must give four events per sink, however many sinks there are. Stopping here on
      // a mismatch also keeps the indexing below in range.
      ASSERT_EQ(sink->events().size(), std::size(texts));
      for (size_t i = 0; i < std::size(texts); ++i) {
        const auto& e = sink->events()[i];
        EXPECT_EQ(e.dispid, 1);
        EXPECT_EQ(e.arg_count, 1u);
        EXPECT_EQ(e.type, VT_BSTR | VT_BYREF);
        EXPECT_EQ(e.text, texts[i]);
      }
    }
  }
}

TEST_F(EventsTest, WhatASinkWritesIntoTheTextReachesNobodyElse) {
  auto writer = Sink::New(), reader = Sink::New();
  writer->reply = u"changed by the host";
  // The writer connects first: if the sinks shared one string and were called in connection order,
  // the reader would see the reply.
  Connection first(object_.get(), writer.get()), second(object_.get(), reader.get());
  Quote(u"原文");
  Quote(u"原文");
  ASSERT_EQ(reader->events().size(), 2u);
  EXPECT_EQ(reader->events()[0].text, u"原文");
  EXPECT_EQ(reader->events()[1].text, u"原文");
  // The second raise must start from the caller's text again, not from the reply to the first.
  EXPECT_EQ(writer->events()[1].text, u"原文");
}

TEST_F(EventsTest, DisconnectedSinksHearNothing) {
  auto a = Sink::New(), b = Sink::New();
  Connection la(object_.get(), a.get()), lb(object_.get(), b.get());
  // Equal cookies would leave Unadvise unable to tell the two sinks apart.
  EXPECT_NE(la.cookie(), lb.cookie());
  la.Disconnect();
  Quote(u"x");
  EXPECT_TRUE(a->events().empty());
  EXPECT_EQ(b->events().size(), 1u);
}

TEST_F(EventsTest, ASinkMayDisconnectItselfOrReleaseTheObjectWhileItRuns) {
  auto a = Sink::New(), b = Sink::New();
  auto la = std::make_unique<Connection>(object_.get(), a.get());
  Connection lb(object_.get(), b.get());
  // The link goes away during the first raise, so a counts 1 and b counts 2. A removal that made
  // the running loop skip a sink would show in b's count.
  a->on_event = [&](const Sink::Event&) { la->Disconnect(); };
  Quote(u"one");
  Quote(u"two");
  EXPECT_EQ(a->events().size(), 1u);
  EXPECT_EQ(b->events().size(), 2u);

  // The host drops its last reference inside the handler: the raise still ends
  // cleanly, with every sink that was connected when it started.
  lb.Disconnect();
  auto c = Sink::New(), d = Sink::New();
  auto lc = std::make_unique<Connection>(object_.get(), c.get());
  auto ld = std::make_unique<Connection>(object_.get(), d.get());
  auto dual = object_.query<_tv_com_test>(IID__tv_com_test);
  ASSERT_TRUE(dual);
  // If c is called first, d is already disconnected when its turn comes and must still get this
  // event.
  c->on_event = [&](const Sink::Event&) {
    lc.reset();
    ld.reset();
    object_.reset();
  };
  com::Bstr text(u"last");
  // detach hands the reference over without releasing it, so the test has to release raw itself.
  // The Quote helper would not do here, as it goes through object_, which the handler empties
  // during the call.
  _tv_com_test* raw = dual.detach();  // the only reference left after the handler
  EXPECT_HRESULT_SUCCEEDED(raw->Quote(text.get()));
  // A count of 0 shows that neither the raise nor the links, including la and lb still in scope,
  // kept a reference.
  EXPECT_EQ(raw->Release(), 0u);
  EXPECT_EQ(c->events().size(), 1u);
  EXPECT_EQ(d->events().size(), 1u);
}

TEST_F(EventsTest, ConnectionPointContract) {
  auto container = object_.query<IConnectionPointContainer>();
  ASSERT_TRUE(container);
  com::Ptr<IConnectionPoint> point;
  // The object's own interface is no event source; the lookup succeeds for the event interface
  // alone.
  EXPECT_EQ(container->FindConnectionPoint(IID__tv_com_test, point.put()), CONNECT_E_NOCONNECTION);
  ASSERT_HRESULT_SUCCEEDED(container->FindConnectionPoint(DIID___tv_com_test, point.put()));
  IID iid = {};
  ASSERT_HRESULT_SUCCEEDED(point->GetConnectionInterface(&iid));
  EXPECT_TRUE(IsEqualGUID(iid, DIID___tv_com_test));
  com::Ptr<IConnectionPointContainer> back;
  ASSERT_HRESULT_SUCCEEDED(point->GetConnectionPointContainer(back.put()));
  EXPECT_EQ(back.get(), container.get());

  // The one point, enumerated.
  com::Ptr<IEnumConnectionPoints> points;
  ASSERT_HRESULT_SUCCEEDED(container->EnumConnectionPoints(points.put()));
  IConnectionPoint* got[2] = {};
  ULONG fetched = 0;
  // Two are requested and one exists, hence S_FALSE with a count of 1.
  EXPECT_EQ(points->Next(2, got, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(got[0], point.get());
  // Next returns an added reference, and a raw array does not release it.
  got[0]->Release();

  // Sinks: an object without IDispatch cannot connect; a cookie that is not
  // connected cannot be disconnected; connected sinks are enumerated.
  com::Ptr<IEnumConnections> none;
  ASSERT_HRESULT_SUCCEEDED(point->EnumConnections(none.put()));
  CONNECTDATA data[2] = {};
  EXPECT_EQ(none->Next(1, data, &fetched), S_FALSE);
  DWORD cookie = 0;
  // The enumerator merely serves as a handy COM object that has no IDispatch.
  com::Ptr<IUnknown> not_a_sink = points.query<IUnknown>();
  EXPECT_EQ(point->Advise(not_a_sink.get(), &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(point->Unadvise(42), CONNECT_E_NOCONNECTION);
  auto sink = Sink::New();
  ASSERT_HRESULT_SUCCEEDED(point->Advise(static_cast<IDispatch*>(sink.get()), &cookie));
  com::Ptr<IEnumConnections> one;
  ASSERT_HRESULT_SUCCEEDED(point->EnumConnections(one.put()));
  ASSERT_EQ(one->Next(2, data, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(data[0].dwCookie, cookie);
  // The enumerated sink pointer carries its own reference too, separate from the one the
  // connection holds.
  data[0].pUnk->Release();
  EXPECT_HRESULT_SUCCEEDED(point->Unadvise(cookie));
  // A cookie is spent after one Unadvise; the repeat must fail like an unknown one.
  EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
}

}  // namespace
