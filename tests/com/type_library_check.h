// Reads a component's type library back through ITypeLib and checks the shape
// every component shares: a creatable class whose default interface is a
// hidden, nonextensible, OLE-automation dual interface with one method, and
// whose default source is a hidden dispinterface with one event taking a
// string by reference ([in, out] BSTR*).
#pragma once

#include <gtest/gtest.h>
#include <oleauto.h>

#include <string>

#include "platform/com/ptr.h"

namespace tv_test {

struct ComponentShape {
  std::u16string library;
  GUID libid;
  std::u16string coclass;
  CLSID clsid;
  std::u16string interface_name;
  IID iid;
  std::u16string method;
  MEMBERID method_id;
  short method_params;
  std::u16string source;
  IID source_iid;
  std::u16string event;
  MEMBERID event_id;
};

inline std::u16string Name(ITypeInfo* info, MEMBERID id = MEMBERID_NIL) {
  com::Bstr name;
  info->GetDocumentation(id, name.put(), nullptr, nullptr, nullptr);
  return name.str();
}

// The function with that member id of a type, checked for kind and name.
inline void CheckFunction(ITypeInfo* info, MEMBERID id, const std::u16string& name, short params,
                          FUNCDESC* copy = nullptr, std::u16string* first_param_flags = nullptr) {
  TYPEATTR* attr = nullptr;
  ASSERT_HRESULT_SUCCEEDED(info->GetTypeAttr(&attr));
  bool found = false;
  for (UINT i = 0; i < attr->cFuncs; ++i) {
    FUNCDESC* f = nullptr;
    ASSERT_HRESULT_SUCCEEDED(info->GetFuncDesc(i, &f));
    if (f->memid == id) {
      found = true;
      EXPECT_EQ(f->invkind, INVOKE_FUNC);
      EXPECT_EQ(f->cParams, params);
      EXPECT_EQ(Name(info, id), name);
      if (copy) *copy = *f;
    }
    info->ReleaseFuncDesc(f);
  }
  info->ReleaseTypeAttr(attr);
  EXPECT_TRUE(found) << "no member " << std::hex << id;
}

inline void CheckComponentTypeLibrary(ITypeLib* lib, const ComponentShape& e) {
  TLIBATTR* lib_attr = nullptr;
  ASSERT_HRESULT_SUCCEEDED(lib->GetLibAttr(&lib_attr));
  EXPECT_TRUE(IsEqualGUID(lib_attr->guid, e.libid));
  EXPECT_EQ(lib_attr->wMajorVerNum, 1);
  EXPECT_EQ(lib_attr->wMinorVerNum, 0);
  lib->ReleaseTLibAttr(lib_attr);
  com::Bstr lib_name;
  lib->GetDocumentation(-1, lib_name.put(), nullptr, nullptr, nullptr);
  EXPECT_EQ(lib_name.str(), e.library);

  // The class: creatable, default interface and default source.
  com::Ptr<ITypeInfo> coclass;
  ASSERT_HRESULT_SUCCEEDED(lib->GetTypeInfoOfGuid(e.clsid, coclass.put()));
  EXPECT_EQ(Name(coclass.get()), e.coclass);
  TYPEATTR* attr = nullptr;
  ASSERT_HRESULT_SUCCEEDED(coclass->GetTypeAttr(&attr));
  EXPECT_EQ(attr->typekind, TKIND_COCLASS);
  EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FCANCREATE);
  ASSERT_EQ(attr->cImplTypes, 2);
  coclass->ReleaseTypeAttr(attr);
  bool saw_default = false, saw_source = false;
  for (UINT i = 0; i < 2; ++i) {
    INT flags = 0;
    HREFTYPE ref = 0;
    com::Ptr<ITypeInfo> impl;
    ASSERT_HRESULT_SUCCEEDED(coclass->GetImplTypeFlags(i, &flags));
    ASSERT_HRESULT_SUCCEEDED(coclass->GetRefTypeOfImplType(i, &ref));
    ASSERT_HRESULT_SUCCEEDED(coclass->GetRefTypeInfo(ref, impl.put()));
    if (flags == IMPLTYPEFLAG_FDEFAULT) {
      saw_default = true;
      EXPECT_EQ(Name(impl.get()), e.interface_name);
    } else if (flags == (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) {
      saw_source = true;
      EXPECT_EQ(Name(impl.get()), e.source);
    }
  }
  EXPECT_TRUE(saw_default);
  EXPECT_TRUE(saw_source);

  // The default interface: dual, hidden, nonextensible, OLE automation.
  com::Ptr<ITypeInfo> dual;
  ASSERT_HRESULT_SUCCEEDED(lib->GetTypeInfoOfGuid(e.iid, dual.put()));
  ASSERT_HRESULT_SUCCEEDED(dual->GetTypeAttr(&attr));
  EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
  const WORD want = TYPEFLAG_FDUAL | TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE;
  EXPECT_EQ(attr->wTypeFlags & want, want) << std::hex << attr->wTypeFlags;
  dual->ReleaseTypeAttr(attr);
  EXPECT_EQ(Name(dual.get()), e.interface_name);
  CheckFunction(dual.get(), e.method_id, e.method, e.method_params);
  // Its vtable half carries the method too, returning an HRESULT.
  HREFTYPE half = 0;
  com::Ptr<ITypeInfo> vtable;
  ASSERT_HRESULT_SUCCEEDED(dual->GetRefTypeOfImplType(static_cast<UINT>(-1), &half));
  ASSERT_HRESULT_SUCCEEDED(dual->GetRefTypeInfo(half, vtable.put()));
  ASSERT_HRESULT_SUCCEEDED(vtable->GetTypeAttr(&attr));
  EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
  EXPECT_EQ(attr->wTypeFlags & (want | TYPEFLAG_FOLEAUTOMATION), want | TYPEFLAG_FOLEAUTOMATION)
      << std::hex << attr->wTypeFlags;
  vtable->ReleaseTypeAttr(attr);
  CheckFunction(vtable.get(), e.method_id, e.method, e.method_params);

  // The event interface: a hidden dispinterface (not dual) with one event.
  com::Ptr<ITypeInfo> source;
  ASSERT_HRESULT_SUCCEEDED(lib->GetTypeInfoOfGuid(e.source_iid, source.put()));
  ASSERT_HRESULT_SUCCEEDED(source->GetTypeAttr(&attr));
  EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
  EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FHIDDEN);
  EXPECT_FALSE(attr->wTypeFlags & TYPEFLAG_FDUAL);
  const WORD own_functions = attr->cFuncs;
  source->ReleaseTypeAttr(attr);
  EXPECT_EQ(Name(source.get()), e.source);
  // A dispinterface lists IDispatch's 7 functions before its own, or not.
  EXPECT_TRUE(own_functions == 1 || own_functions == 8) << own_functions;

  FUNCDESC* event = nullptr;
  for (UINT i = 0; i < own_functions; ++i) {
    FUNCDESC* f = nullptr;
    ASSERT_HRESULT_SUCCEEDED(source->GetFuncDesc(i, &f));
    if (f->memid == e.event_id) {
      event = f;
      break;
    }
    source->ReleaseFuncDesc(f);
  }
  ASSERT_TRUE(event) << "no event " << e.event_id;
  EXPECT_EQ(Name(source.get(), e.event_id), e.event);
  EXPECT_EQ(event->funckind, FUNC_DISPATCH);
  EXPECT_EQ(event->elemdescFunc.tdesc.vt, VT_VOID);
  ASSERT_EQ(event->cParams, 1);
  const ELEMDESC& param = event->lprgelemdescParam[0];
  EXPECT_EQ(param.tdesc.vt, VT_PTR);
  ASSERT_TRUE(param.tdesc.lptdesc);
  EXPECT_EQ(param.tdesc.lptdesc->vt, VT_BSTR);
  EXPECT_EQ(param.paramdesc.wParamFlags & (PARAMFLAG_FIN | PARAMFLAG_FOUT), PARAMFLAG_FIN | PARAMFLAG_FOUT);
  source->ReleaseFuncDesc(event);
}

}  // namespace tv_test
