// An open Jet database file (see jet_file.h) and File::Open.
#include "jet_file.h"

#include <new>

#include "table_cursor.h"

namespace jet::storage {

// Opens a database image and hands out its tables and cursors. The constructor works upwards from
// the raw header to the channel and the catalogue, leaving an empty slot for each user table.
// FindDefinition fills a slot on the first lookup, and Definition later finds it again by the
// address of the Table handed out, so callers look a table up before scanning it.
JetFile::JetFile(std::unique_ptr<PageSource> source, const std::u16string& password) {
  std::vector<uint8_t> first(4096);
  size_t got = source->Read(0, first.data(), first.size());
  // A short file leaves fewer bytes, so the header code sees only what was read.
  first.resize(got);
  ByteView head(first.data(), first.size());
  const uint32_t page_size = DatabaseHeader::PageSizeOf(head);
  if (got < page_size) Corrupt();
  header_ = DatabaseHeader::Parse(head);
  if (!header_.Accepts(password)) tv::Raise(tv::err::kNotValidPassword);

  channel_ = std::make_unique<PageChannel>(std::move(source), page_size);
  if (channel_->page_count() <= Catalogue::kDefinitionPage) Corrupt();
  // The key must be set before the catalogue is read, since the channel decodes pages as it loads
  // them.
  channel_->set_page_key(header_.page_key());
  catalogue_ = Catalogue::Read(*channel_, header_.jet4(), header_.code_page());
  // The slots point into catalogue_.entries, which must not change afterwards.
  for (const CatalogueEntry& e : catalogue_.entries)
    if (e.user_table()) tables_.push_back(UserTable{&e, nullptr});
}

std::vector<std::u16string> JetFile::TableNames() const {
  std::vector<std::u16string> names;
  for (const UserTable& t : tables_) names.push_back(t.entry->name);
  return names;
}

TableDefinition* JetFile::FindDefinition(std::u16string_view name) const {
  for (UserTable& t : tables_) {
    if (!SameName(t.entry->name, name)) continue;
    if (!t.definition) {
      auto def = std::make_unique<TableDefinition>(TableDefinition::Read(
          *channel_, t.entry->definition_page(), header_.jet4(), header_.code_page()));
      def->table.name = t.entry->name;
      // Stored only once complete: if the read throws, the slot stays empty and the next lookup
      // tries again.
      t.definition = std::move(def);
    }
    return t.definition.get();
  }
  return nullptr;
}

const Table* JetFile::FindTable(std::u16string_view name) const {
  TableDefinition* def = FindDefinition(name);
  return def ? &def->table : nullptr;
}

TableDefinition& JetFile::Definition(const Table& table) const {
  // Compares addresses, not names, so a copy of a Table is not found.
  for (UserTable& t : tables_)
    if (t.definition && &t.definition->table == &table) return *t.definition;
  tv::Raise(tv::err::kNoSuchTable);
}

std::unique_ptr<RowCursor> JetFile::Scan(const Table& table) const {
  return std::make_unique<TableCursor>(*channel_, Definition(table), header_.code_page());
}

std::unique_ptr<RowCursor> JetFile::ScanFor(const Table& table, const ScanRequest& request) const {
  return std::make_unique<RequestCursor>(*channel_, Definition(table), header_.code_page(), request);
}

std::unique_ptr<File> File::Open(const std::u16string& path, const OpenOptions& options) {
  std::unique_ptr<PageSource> source = OpenFileSource(path, options.exclusive, options.read_only);
  try {
    return std::make_unique<JetFile>(std::move(source), options.password);
  } catch (const tv::Error&) {
    // Storage errors pass unchanged; the handlers below turn failed or oversized allocations while
    // opening into the unrecognized format error.
    throw;
  } catch (const std::bad_alloc&) {
    tv::Raise(tv::err::kUnrecognizedFormat);
  } catch (const std::length_error&) {
    tv::Raise(tv::err::kUnrecognizedFormat);
  }
}

}  // namespace jet::storage
