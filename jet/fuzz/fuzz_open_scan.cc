// libFuzzer harness: open a database image from the fuzzer's bytes and read
// every row of every table. Any tv::Error is a clean refusal; a crash, a
// sanitizer report, a hang or any other exception is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "storage/jet_file.h"
#include "storage/page_source.h"

namespace {

void ReadAll(const uint8_t* data, size_t size, const std::u16string& password) {
  jet::storage::JetFile db(jet::storage::MemorySource(std::vector<uint8_t>(data, data + size)), password);
  std::vector<jet::Value> row;
  for (const auto& name : db.TableNames()) {
    try {
      const jet::storage::Table* table = db.FindTable(name);
      if (!table) continue;
      auto cursor = db.Scan(*table);
      while (cursor->Next(row)) {
      }
    } catch (const tv::Error&) {
      // this table is damaged; the others may still be readable
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    ReadAll(data, size, u"");
  } catch (const tv::Error& e) {
    // Protected inputs (the seeds' password) get past the password check too.
    if (e.number() == tv::err::kNotValidPassword) {
      try {
        ReadAll(data, size, u"password");
      } catch (const tv::Error&) {
      }
    }
  }
  return 0;
}
