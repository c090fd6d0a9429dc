// The database password setting: one value for both data files, kept in the
// registry as a CryptProtectData blob, per user with a machine-wide fallback.
//
//   HKCU\Software\Tavrel\Quilp  "DatabasePassword"  REG_BINARY  (user's key)
//   HKLM\Software\Tavrel\Quilp  "DatabasePassword"  REG_BINARY  (machine key,
//        CRYPTPROTECT_LOCAL_MACHINE, so that every user of the machine can read it)
//
// The machine key is always read and written in the 64-bit registry view, so
// that the x86 and the x64 components see the same setting on 64-bit Windows.
// The clear text never reaches the registry, a log or a message; the buffers
// that held it are wiped before they are freed.
#include "platform/settings/settings.h"

#include <windows.h>
#include <wincrypt.h>

#include <vector>

#include "platform/error/error.h"

namespace settings {
namespace {

constexpr wchar_t kKeyPath[] = L"Software\\Tavrel\\Quilp";
constexpr wchar_t kValueName[] = L"DatabasePassword";
constexpr wchar_t kBlobDescription[] = L"Tavrel Quilp database password";
// Extra secret mixed into the protection, so that a blob made by another
// program for another purpose is not taken for ours.
constexpr char kEntropy[] = "Tavrel.Quilp.DatabasePassword.1";

// A password has to survive the connect string ";pwd=<password>" and Jet's
// limit of 20 characters.
constexpr size_t kMaxLength = 20;

class RegKey {
 public:
  RegKey() = default;
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  ~RegKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY* out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// Wipes and frees a buffer that CryptProtectData or CryptUnprotectData made.
class CryptBuffer {
 public:
  CryptBuffer() { blob_ = {}; }
  CryptBuffer(const CryptBuffer&) = delete;
  CryptBuffer& operator=(const CryptBuffer&) = delete;
  ~CryptBuffer() {
    if (blob_.pbData) {
      SecureZeroMemory(blob_.pbData, blob_.cbData);
      LocalFree(blob_.pbData);
    }
  }
  DATA_BLOB* out() { return &blob_; }
  const DATA_BLOB& get() const { return blob_; }

 private:
  DATA_BLOB blob_;
};

HKEY Root(Scope scope) { return scope == Scope::kUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }
REGSAM View(Scope scope) { return scope == Scope::kMachine ? KEY_WOW64_64KEY : 0; }

DATA_BLOB EntropyBlob() {
  DATA_BLOB b;
  b.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(kEntropy));
  b.cbData = sizeof kEntropy - 1;
  return b;
}

[[noreturn]] void RaiseRegistry(const char16_t* what, LONG code) {
  tv::Raise(tv::err::kInvalidProcedureCall,
            std::u16string(what) + u"（Windows 错误 " + tv::FromUtf8(std::to_string(code)) + u"）");
}

[[noreturn]] void RaiseUnreadable() {
  tv::Raise(tv::err::kNotValidPassword,
            u"不是有效的密码。保存的数据库密码设置已损坏或无法解密，请重新设置。");
}

// The stored blob of one scope; false when that scope has no setting.
bool ReadBlob(Scope scope, std::vector<BYTE>* blob) {
  RegKey key;
  LONG rc = RegOpenKeyExW(Root(scope), kKeyPath, 0, KEY_QUERY_VALUE | View(scope), key.out());
  if (rc == ERROR_FILE_NOT_FOUND) return false;
  if (rc != ERROR_SUCCESS) RaiseRegistry(u"无法读取数据库密码设置", rc);
  for (;;) {
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(blob->size());
    rc = RegQueryValueExW(key.get(), kValueName, nullptr, &type, blob->empty() ? nullptr : blob->data(), &size);
    if (rc == ERROR_FILE_NOT_FOUND) return false;
    if (rc == ERROR_MORE_DATA || (rc == ERROR_SUCCESS && blob->empty() && size > 0)) {
      blob->resize(size);
      continue;
    }
    if (rc != ERROR_SUCCESS) RaiseRegistry(u"无法读取数据库密码设置", rc);
    if (type != REG_BINARY) RaiseUnreadable();
    blob->resize(size);
    return true;
  }
}

std::string Unprotect(std::vector<BYTE>& blob) {
  if (blob.empty()) RaiseUnreadable();
  DATA_BLOB in;
  in.pbData = blob.data();
  in.cbData = static_cast<DWORD>(blob.size());
  DATA_BLOB entropy = EntropyBlob();
  CryptBuffer out;
  if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, out.out())) {
    RaiseUnreadable();
  }
  std::string password(reinterpret_cast<const char*>(out.get().pbData), out.get().cbData);
  return password;
}

void CheckForm(const std::string& password) {
  bool ok = !password.empty() && password.size() <= kMaxLength;
  for (char c : password) {
    if (c < 0x20 || c > 0x7E || c == ';') ok = false;
  }
  if (!ok) {
    tv::Raise(tv::err::kInvalidPropertyValue,
              u"无效属性值：数据库密码须为 1 到 20 个可打印的 ASCII 字符，且不含分号。");
  }
}

void Store(const std::string& password, Scope scope) {
  DATA_BLOB in;
  in.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(password.data()));
  in.cbData = static_cast<DWORD>(password.size());
  DATA_BLOB entropy = EntropyBlob();
  DWORD flags = CRYPTPROTECT_UI_FORBIDDEN;
  if (scope == Scope::kMachine) flags |= CRYPTPROTECT_LOCAL_MACHINE;
  CryptBuffer out;
  if (!CryptProtectData(&in, kBlobDescription, &entropy, nullptr, nullptr, flags, out.out())) {
    RaiseRegistry(u"无法保护数据库密码", static_cast<LONG>(GetLastError()));
  }
  RegKey key;
  LONG rc = RegCreateKeyExW(Root(scope), kKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_SET_VALUE | View(scope), nullptr, key.out(), nullptr);
  if (rc != ERROR_SUCCESS) RaiseRegistry(u"无法写入数据库密码设置", rc);
  rc = RegSetValueExW(key.get(), kValueName, 0, REG_BINARY, out.get().pbData, out.get().cbData);
  if (rc != ERROR_SUCCESS) RaiseRegistry(u"无法写入数据库密码设置", rc);
}

void Remove(Scope scope) {
  RegKey key;
  LONG rc = RegOpenKeyExW(Root(scope), kKeyPath, 0, KEY_SET_VALUE | View(scope), key.out());
  if (rc == ERROR_FILE_NOT_FOUND) return;
  if (rc != ERROR_SUCCESS) RaiseRegistry(u"无法删除数据库密码设置", rc);
  rc = RegDeleteValueW(key.get(), kValueName);
  if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) RaiseRegistry(u"无法删除数据库密码设置", rc);
}

}  // namespace

std::optional<std::string> DatabasePassword() {
  // The user's own setting wins; a damaged one is reported rather than
  // passed over, so that the user learns why the data file will not open.
  for (Scope scope : {Scope::kUser, Scope::kMachine}) {
    std::vector<BYTE> blob;
    if (ReadBlob(scope, &blob)) return Unprotect(blob);
  }
  return std::nullopt;
}

void SetDatabasePassword(const std::optional<std::string>& password, Scope scope) {
  if (!password) {
    Remove(scope);
    return;
  }
  CheckForm(*password);
  Store(*password, scope);
}

}  // namespace settings
