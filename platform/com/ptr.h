// Small owners for the COM and registry handles that the server plumbing, the
// component classes and the hosts pass around: an interface reference
// (Ptr<T>), a BSTR (Bstr) and a registry key (RegKey), plus the macro that
// keeps an HRESULT-returning function's main path flat.
//
//   com::Ptr<ITypeLib> lib;
//   TV_RETURN_IF_FAILED(LoadTypeLibEx(path, REGKIND_NONE, lib.put()));
//   auto info = lib.query<IProvideClassInfo2>();   // empty when unsupported
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#define TV_RETURN_IF_FAILED(expr)          \
  do {                                     \
    const HRESULT tv_hr_ = (expr);         \
    if (FAILED(tv_hr_)) return tv_hr_;     \
  } while (0)

namespace com {

// One counted reference to an interface; empty or owning.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  // Takes a reference of its own (AddRef).
  explicit Ptr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  Ptr(const Ptr& other) : Ptr(other.p_) {}
  Ptr(Ptr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Ptr& operator=(Ptr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~Ptr() { reset(); }

  // Adopts a reference the caller already owns (no AddRef).
  static Ptr Attach(T* p) {
    Ptr r;
    r.p_ = p;
    return r;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  void reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  // Releases what it holds and returns the slot for an out-parameter.
  T** put() {
    reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  // Gives up ownership without Release.
  T* detach() { return std::exchange(p_, nullptr); }
  // Hands a new reference to an out-parameter.
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = p_;
    if (p_) p_->AddRef();
    return S_OK;
  }

  // QueryInterface; empty when the object does not support U.
  template <class U>
  Ptr<U> query(REFIID iid = __uuidof(U)) const {
    Ptr<U> r;
    if (p_) p_->QueryInterface(iid, r.put_void());
    return r;
  }

 private:
  T* p_ = nullptr;
};

// An owned BSTR. Holds UTF-16 text of any length, embedded zeros included.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view text) : b_(Alloc(text)) {}
  Bstr(const Bstr& other) : b_(other.b_ ? Alloc(other.view()) : nullptr) {}
  Bstr(Bstr&& other) noexcept : b_(std::exchange(other.b_, nullptr)) {}
  Bstr& operator=(Bstr other) noexcept {
    std::swap(b_, other.b_);
    return *this;
  }
  ~Bstr() { reset(); }

  static Bstr Attach(BSTR b) {
    Bstr r;
    r.b_ = b;
    return r;
  }

  BSTR get() const { return b_; }
  void reset() {
    if (BSTR b = std::exchange(b_, nullptr)) SysFreeString(b);
  }
  BSTR* put() {
    reset();
    return &b_;
  }
  BSTR detach() { return std::exchange(b_, nullptr); }

  size_t size() const { return b_ ? SysStringLen(b_) : 0; }
  std::u16string_view view() const { return {reinterpret_cast<const char16_t*>(b_ ? b_ : L""), size()}; }
  std::u16string str() const { return std::u16string(view()); }

 private:
  static BSTR Alloc(std::u16string_view text) {
    BSTR b = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
    if (!b) throw std::bad_alloc();
    return b;
  }
  BSTR b_ = nullptr;
};

// An open registry key.
class RegKey {
 public:
  RegKey() = default;
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  RegKey(RegKey&& other) noexcept : k_(std::exchange(other.k_, nullptr)) {}
  RegKey& operator=(RegKey&& other) noexcept {
    if (this != &other) {
      reset();
      k_ = std::exchange(other.k_, nullptr);
    }
    return *this;
  }
  ~RegKey() { reset(); }

  HKEY get() const { return k_; }
  explicit operator bool() const { return k_ != nullptr; }
  void reset() {
    if (HKEY k = std::exchange(k_, nullptr)) RegCloseKey(k);
  }
  HKEY* put() {
    reset();
    return &k_;
  }

  // Creates (or opens) parent\sub for writing.
  HRESULT Create(HKEY parent, const std::wstring& sub) {
    return FromStatus(RegCreateKeyExW(parent, sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                                      nullptr, put(), nullptr));
  }
  // Opens parent\sub for reading; fails when it does not exist.
  HRESULT Open(HKEY parent, const std::wstring& sub, REGSAM access = KEY_READ) {
    return FromStatus(RegOpenKeyExW(parent, sub.c_str(), 0, access, put()));
  }
  // Writes a REG_SZ value; an empty name writes the key's default value.
  HRESULT SetString(const wchar_t* name, const std::wstring& value) const {
    return FromStatus(RegSetValueExW(k_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
  }
  // Reads a REG_SZ value; an empty string when it is missing or not a string.
  std::wstring GetString(const wchar_t* name) const {
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExW(k_, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || type != REG_SZ) return {};
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegQueryValueExW(k_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value[0]), &bytes) != ERROR_SUCCESS)
      return {};
    value.resize(wcsnlen(value.c_str(), value.size()));
    return value;
  }

  static HRESULT FromStatus(LSTATUS status) { return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status); }

 private:
  HKEY k_ = nullptr;
};

// Text of a GUID in registry form, "{XXXXXXXX-...}".
inline std::wstring GuidString(REFGUID guid) {
  wchar_t text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

inline const wchar_t* Wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
inline std::u16string FromWide(std::wstring_view s) { return {reinterpret_cast<const char16_t*>(s.data()), s.size()}; }

}  // namespace com
