// jet::DBEngine: opens a storage file with the password of the connect
// string. The password lives only for the length of the open.
#include "dao/connect.h"
#include "dao/database_impl.h"

namespace jet {

std::unique_ptr<Database> DBEngine::OpenDatabase(std::u16string_view name, bool exclusive, bool read_only,
                                                 std::u16string_view connect) {
  storage::OpenOptions options;
  options.exclusive = exclusive;
  options.read_only = read_only;
  options.password = dao::PasswordFromConnect(connect);
  struct WipeOnExit {
    std::u16string& secret;
    ~WipeOnExit() { dao::Wipe(secret); }
  } wipe{options.password};
  return DatabaseImpl::Wrap(storage::File::Open(std::u16string(name), options));
}

}  // namespace jet
