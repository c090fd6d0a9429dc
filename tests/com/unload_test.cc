// DllCanUnloadNow: objects, class factories, LockServer locks and module
// references held on behalf of open windows keep the DLL loaded.
#include "tests/com/fixture.h"

namespace {

TEST_F(ComTest, DllCanUnloadNowCountsObjectsFactoriesLocksAndHolds) {
  test_host::ServerDll dll(TestDll());
  ASSERT_TRUE(dll.loaded());
  EXPECT_EQ(dll.CanUnloadNow(), S_OK);

  com::Ptr<IClassFactory> factory;
  ASSERT_HRESULT_SUCCEEDED(dll.GetClassObject(CLSID_tv_com_test, IID_IClassFactory, factory.put_void()));
  EXPECT_EQ(dll.CanUnloadNow(), S_FALSE);
  com::Ptr<IDispatch> object;
  ASSERT_HRESULT_SUCCEEDED(factory->CreateInstance(nullptr, IID_IDispatch, object.put_void()));
  factory.reset();
  EXPECT_EQ(dll.CanUnloadNow(), S_FALSE);  // the object
  object.reset();
  EXPECT_EQ(dll.CanUnloadNow(), S_OK);

  ASSERT_HRESULT_SUCCEEDED(dll.GetClassObject(CLSID_tv_com_test, IID_IClassFactory, factory.put_void()));
  ASSERT_HRESULT_SUCCEEDED(factory->LockServer(TRUE));
  factory.reset();
  EXPECT_EQ(dll.CanUnloadNow(), S_FALSE);  // the lock
  ASSERT_HRESULT_SUCCEEDED(dll.GetClassObject(CLSID_tv_com_test, IID_IClassFactory, factory.put_void()));
  ASSERT_HRESULT_SUCCEEDED(factory->LockServer(FALSE));
  factory.reset();
  EXPECT_EQ(dll.CanUnloadNow(), S_OK);

  // A hold (what an open window takes) outlives the object that took it.
  object = test_host::Create(kProgId);
  ASSERT_TRUE(object);
  ASSERT_TRUE(test_host::CallByName(object.get(), u"Hold", {true}).ok());
  object.reset();
  EXPECT_EQ(dll.CanUnloadNow(), S_FALSE);
  object = test_host::Create(kProgId);
  ASSERT_TRUE(test_host::CallByName(object.get(), u"Hold", {false}).ok());
  object.reset();
  EXPECT_EQ(dll.CanUnloadNow(), S_OK);

  // Connection points and enumerators count as the object.
  object = test_host::Create(kProgId);
  com::Ptr<IConnectionPoint> point;
  ASSERT_HRESULT_SUCCEEDED(object.query<IConnectionPointContainer>()->FindConnectionPoint(DIID___tv_com_test,
                                                                                         point.put()));
  object.reset();
  EXPECT_EQ(dll.CanUnloadNow(), S_FALSE);
  point.reset();
  EXPECT_EQ(dll.CanUnloadNow(), S_OK);
}

}  // namespace
