/*
 * Finds a class's interfaces in the type library embedded in its own module, and turns C++
 * exceptions into the HRESULT and thread error information that automation clients read.
 * Automation::Init runs the loading once, and the IDispatch methods then work on the stored type
 * information. Failures take the other path: Automation::Call catches, ReportCurrentException
 * sorts by exception type, ReportError publishes the text, and ErrorHResult computes the code.
 */
#include "platform/com/automation.h"

#include <new>

#include "platform/error/error.h"

namespace com {
namespace {

// The GUID, kind and flags of a type.
HRESULT Attributes(ITypeInfo* info, GUID* guid, TYPEKIND* kind, WORD* flags) {
  TYPEATTR* attr = nullptr;
  TV_RETURN_IF_FAILED(info->GetTypeAttr(&attr));
  *guid = attr->guid;
  *kind = attr->typekind;
  *flags = attr->wTypeFlags;
  // The attributes belong to the type information, so they are copied out before being given back.
  info->ReleaseTypeAttr(attr);
  return S_OK;
}

}  // namespace

HRESULT TypeInfo::Load(const ClassInfo& cls) {
  const std::wstring path = ThisModulePath();
  // REGKIND_NONE loads the library without writing to the registry.
  TV_RETURN_IF_FAILED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.put()));
  TV_RETURN_IF_FAILED(library->GetTypeInfoOfGuid(cls.clsid, coclass.put()));

  TYPEATTR* attr = nullptr;
  TV_RETURN_IF_FAILED(coclass->GetTypeAttr(&attr));
  const UINT count = attr->cImplTypes;
  coclass->ReleaseTypeAttr(attr);

  for (UINT i = 0; i < count; ++i) {
    INT impl_flags = 0;
    HREFTYPE ref = 0;
    Ptr<ITypeInfo> type;
    TV_RETURN_IF_FAILED(coclass->GetImplTypeFlags(i, &impl_flags));
    // Only defaults matter: a coclass may list further interfaces, and these are skipped.
    if (!(impl_flags & IMPLTYPEFLAG_FDEFAULT)) continue;
    TV_RETURN_IF_FAILED(coclass->GetRefTypeOfImplType(i, &ref));
    TV_RETURN_IF_FAILED(coclass->GetRefTypeInfo(ref, type.put()));
    GUID guid;
    TYPEKIND kind;
    WORD flags;
    TV_RETURN_IF_FAILED(Attributes(type.get(), &guid, &kind, &flags));
    if (impl_flags & IMPLTYPEFLAG_FSOURCE) {
      source_iid = guid;
    } else {
      default_iid = guid;
      TV_RETURN_IF_FAILED(library->GetTypeInfoOfGuid(guid, dispatch.put()));
      vtable = type;
      if (kind == TKIND_DISPATCH && (flags & TYPEFLAG_FDUAL)) {
        // The vtable half of a dual interface.
        HREFTYPE half = 0;
        // Index -1 asks a dual dispinterface for its other half. Types that are not dual keep the
        // type found above as their vtable.
        TV_RETURN_IF_FAILED(type->GetRefTypeOfImplType(static_cast<UINT>(-1), &half));
        TV_RETURN_IF_FAILED(type->GetRefTypeInfo(half, vtable.put()));
      }
    }
  }
  // A default interface is required, while a missing source only means that the class raises no
  // events.
  return default_iid == IID_NULL ? TYPE_E_ELEMENTNOTFOUND : S_OK;
}

HRESULT ErrorHResult(long number) {
  // The code field of an HRESULT has 16 bits. Error 7 becomes 0x800A0007, while 0 or 70000 gives
  // plain E_FAIL.
  if (number <= 0 || number > 0xFFFF) return E_FAIL;
  return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, number);
}

HRESULT ReportError(REFIID iid, const wchar_t* source, long number, const std::u16string& description) {
  Ptr<ICreateErrorInfo> create;
  // Publishing the details is best effort: if no error object can be made, the caller still gets
  // the right HRESULT.
  if (SUCCEEDED(CreateErrorInfo(create.put()))) {
    create->SetGUID(iid);
    create->SetSource(const_cast<LPOLESTR>(source));
    std::wstring text(description.begin(), description.end());
    create->SetDescription(&text[0]);
    if (auto info = create.query<IErrorInfo>()) SetErrorInfo(0, info.get());
  }
  return ErrorHResult(number);
}

HRESULT ReportCurrentException(REFIID iid, const wchar_t* source) noexcept {
  try {
    try {
      // Rethrows the exception in flight to sort it by type, hence the need to be called inside a
      // catch block. The bad_alloc handler must precede the one for its base, std::exception.
      throw;
    } catch (const tv::Error& e) {
      return ReportError(iid, source, e.number(), e.description());
    } catch (const std::bad_alloc&) {
      return ReportError(iid, source, tv::err::kOutOfMemory, tv::StandardDescription(tv::err::kOutOfMemory));
    } catch (const std::exception& e) {
      ReportError(iid, source, 0, tv::FromUtf8(e.what()));
      return E_UNEXPECTED;
    } catch (...) {
      ReportError(iid, source, 0, u"");
      return E_UNEXPECTED;
    }
  } catch (...) {
    return E_OUTOFMEMORY;  // reporting itself ran out of memory
  }
}

}  // namespace com
