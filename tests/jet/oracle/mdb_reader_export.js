#!/usr/bin/env node
// Prints one table of a Jet file as CSV through the npm package mdb-reader, in
// the form of `mdb-export -0 NULL -b hex -D '%Y-%m-%d %H:%M:%S' -T '%Y-%m-%d %H:%M:%S'`,
// so that tests can compare the two independent readers line by line.
// Usage: node mdb_reader_export.js FILE TABLE        (CSV of the table)
//        node mdb_reader_export.js FILE --tables     (user tables, one a line)
//        node mdb_reader_export.js FILE --count TABLE (the table's row count)
// Where mdb-reader keeps an empty text apart from Null it prints "" (mdbtools
// prints NULL for both); that difference is the caller's to allow for.
"use strict";

const path = require("path");
const fs = require("fs");

async function main() {
  const [file, table, extra] = process.argv.slice(2);
  if (!file || !table) {
    process.stderr.write("usage: mdb_reader_export.js FILE TABLE | --tables | --count TABLE\n");
    process.exit(2);
  }
  const repo = path.resolve(__dirname, "..", "..", "..");
  const module = await import(path.join(repo, "node_modules", "mdb-reader", "lib", "node", "index.js"));
  const MDBReader = module.default;
  const reader = new MDBReader(fs.readFileSync(file));
  if (table === "--tables") {
    for (const name of reader.getTableNames()) process.stdout.write(name + "\n");
    return;
  }
  if (table === "--count") {
    process.stdout.write(reader.getTable(extra).getData().length + "\n");
    return;
  }
  const t = reader.getTable(table);
  const columns = t.getColumns();
  const lines = [columns.map((c) => c.name).join(",")];
  for (const row of t.getData()) {
    lines.push(columns.map((c) => format(c, row[c.name])).join(","));
  }
  process.stdout.write(lines.join("\n") + "\n");
}

const quote = (s) => '"' + s.replace(/"/g, '""') + '"';
const pad = (n, w = 2) => String(n).padStart(w, "0");

function format(column, v) {
  if (v === null || v === undefined) return "NULL";
  switch (column.type) {
    case "boolean":
      return v ? "1" : "0";
    case "text":
    case "memo":
      return quote(v);
    case "datetime":
      return quote(
        `${v.getUTCFullYear()}-${pad(v.getUTCMonth() + 1)}-${pad(v.getUTCDate())} ` +
          `${pad(v.getUTCHours())}:${pad(v.getUTCMinutes())}:${pad(v.getUTCSeconds())}`
      );
    case "binary":
    case "ole":
      return quote(Buffer.from(v).toString("hex").toUpperCase());
    case "repid": {
      // mdbtools' text {XXXXXXXX-XXXX-XXXX-XXXXXXXXXXXXXXXX}, which -b hex prints in hex too.
      const h = v.replace(/-/g, "").toUpperCase();
      const text = `{${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16)}}`;
      return quote(Buffer.from(text, "latin1").toString("hex").toUpperCase());
    }
    case "float":
      return String(Number(v.toPrecision(7)));
    default:
      return String(v);
  }
}

main().catch((e) => {
  process.stderr.write(String(e && e.message ? e.message : e) + "\n");
  process.exit(1);
});
