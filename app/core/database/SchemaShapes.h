#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vellora {

// A column as an older schema version declared it: name, storage type and the constraint text written verbatim
// after the type.
struct ShapeColumn {
  std::string_view name;
  std::string_view type;
  std::string_view constraint;

  // `"name" TYPE constraint`
  [[nodiscard]] std::string definition() const;
};

// A table as one or more schema versions declared it. Upgrade steps create and extend tables from these shapes,
// never from the current table descriptions, so each step keeps producing exactly the version it was written
// for.
struct TableShape {
  std::string_view name;
  std::span<const ShapeColumn> columns;
  std::string_view tableConstraint;  // e.g. "PRIMARY KEY(parent_id, child_id)"; may be empty

  // Throws DatabaseError when the shape has no such column.
  [[nodiscard]] const ShapeColumn& column(std::string_view columnName) const;
  // "CREATE TABLE IF NOT EXISTS" under the shape's name, or under `tableName` when one is given.
  [[nodiscard]] std::string createStatement(std::string_view tableName = {}) const;
};

// The tables of one schema version from 2 to 9.
struct SchemaSnapshot {
  int version;
  std::span<const TableShape* const> tables;

  // Throws DatabaseError when the version has no such table.
  [[nodiscard]] const TableShape& table(std::string_view tableName) const;
  // Throws DatabaseError for a version outside 2 to 9.
  [[nodiscard]] static const SchemaSnapshot& of(int version);
};

}  // namespace vellora
