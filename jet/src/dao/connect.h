// The connect string of OpenDatabase: ";key=value;key=value". Keys are
// matched without regard to case; a value runs to the next ';'. Only "pwd"
// means something to the engine; other keys are ignored, as Jet ignores them.
#pragma once

#include <string>
#include <string_view>

namespace jet::dao {

// The password the connect string gives; empty when it gives none.
std::u16string PasswordFromConnect(std::u16string_view connect);

// Overwrites a secret's characters before the string lets go of them.
void Wipe(std::u16string& secret);

}  // namespace jet::dao
