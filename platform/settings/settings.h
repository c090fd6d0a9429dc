// Settings shared by both browsers that are not in the profile: the database
// password (one value for both data files) and the About box's link targets.
//
// The password is kept per user in the registry, protected with
// CryptProtectData, with a machine-wide fallback; it is never written in the
// clear, logged or shown.
#pragma once

#include <optional>
#include <string>

namespace settings {

enum class Scope { kUser, kMachine };

// The database password; std::nullopt when neither the user's nor the
// machine's setting exists (then the files are opened without a password).
// The user's setting wins over the machine's. A setting that cannot be read
// back (damaged, or protected for another user or machine) raises tv::Error
// 3031 with a description that says so, so the start-up reports it as it
// reports a wrong password; it is never passed over silently.
std::optional<std::string> DatabasePassword();
// Stores (or, with std::nullopt, removes) the password for the given scope.
// A password is 1 to 20 printable ASCII characters without ";" (it travels in
// the connect string ";pwd=..."); anything else raises tv::Error 380.
// Raises tv::Error when the registry or the protection refuses.
void SetDatabasePassword(const std::optional<std::string>& password, Scope scope);

}  // namespace settings
