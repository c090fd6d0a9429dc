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
std::optional<std::string> DatabasePassword();
// Stores (or, with std::nullopt, removes) the password for the given scope.
// Raises tv::Error when the registry or the protection refuses.
void SetDatabasePassword(const std::optional<std::string>& password, Scope scope);

}  // namespace settings
