// An open Jet database file: the top of the storage layer.
//
// JetFile implements jet::storage::File over the layers below it:
//   page source -> page channel (+ page codec) -> database header,
//   catalogue, table definitions, usage maps -> table cursor (data pages,
//   row layout, value codecs, long values).
// Table definitions are read when a table is first looked up and then kept
// for the life of the file; the Table that FindTable returns is the `table`
// member of its TableDefinition, so Definition() maps one to the other.
// Tables and cursors refer into the file: none may outlive it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue.h"
#include "database_header.h"
#include "jet/storage.h"
#include "page_channel.h"
#include "table_definition.h"

namespace jet::storage {

class JetFile : public File {
 public:
  // Opens an image (file or memory) that has passed no checks yet; raises
  // 3343 for anything that is no readable Jet 3/4 database and 3031 for a
  // wrong password.
  JetFile(std::unique_ptr<PageSource> source, const std::u16string& password);

  int jet_version() const override { return header_.jet4() ? 4 : 3; }
  bool read_only() const override { return channel_->read_only(); }
  std::vector<std::u16string> TableNames() const override;
  const Table* FindTable(std::u16string_view name) const override;
  std::unique_ptr<RowCursor> Scan(const Table& table) const override;
  std::unique_ptr<RowCursor> ScanFor(const Table& table, const ScanRequest& request) const override;
  void InsertRow(const Table& table, const std::vector<Value>& values) override;

  // For the layers that build on this one (the insert, tests).
  PageChannel& channel() const { return *channel_; }
  const DatabaseHeader& header() const { return header_; }
  const Catalogue& catalogue() const { return catalogue_; }
  // The definition behind a Table from FindTable; 3078 for any other Table.
  TableDefinition& Definition(const Table& table) const;
  // The definition of a user table by name (nullptr when there is none).
  TableDefinition* FindDefinition(std::u16string_view name) const;

 private:
  std::unique_ptr<PageChannel> channel_;
  DatabaseHeader header_;
  Catalogue catalogue_;
  // One slot per catalogue entry that is a user table, read on first use.
  struct UserTable {
    const CatalogueEntry* entry;
    std::unique_ptr<TableDefinition> definition;
  };
  mutable std::vector<UserTable> tables_;
};

}  // namespace jet::storage
