#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellora {

// One column of a table as the schema declares it.
struct ColumnInfo {
  std::string_view name = {};     // SQL name, e.g. "started_at"
  std::string_view field = {};    // member name in the row and partial-row types, e.g. "startedAt"
  std::string_view sqlType = {};  // "INTEGER" or "TEXT"
  bool nullable = false;
  std::string_view defaultSql = {};  // the DEFAULT clause's value as written in the DDL; empty when none
  std::string_view constraint = {};  // written after the default, e.g. "REFERENCES projects (id)"; may be empty
  bool requiredOnInsert = false;
  int minLength = 0;  // length rule in UTF-16 code units; maxLength 0 means no rule
  int maxLength = 0;

  // `"name" TYPE [NOT ]NULL[ DEFAULT x][ constraint]`
  [[nodiscard]] std::string definition() const;
};

// A table of the current schema. Equal descriptions describe the same SQL name; the hash is the name's.
struct TableInfo {
  std::string_view name;
  std::span<const ColumnInfo> columns;
  std::span<const std::string_view> compositeKey;  // the two key columns of the link tables, else empty
  int index = 0;                                   // position in the entity order, 0 to 7

  // Throws std::out_of_range when the table has no such column.
  [[nodiscard]] const ColumnInfo& column(std::string_view columnName) const;
  // "CREATE TABLE IF NOT EXISTS ..." with every column in column order.
  [[nodiscard]] std::string createStatement() const;
  // The SELECT list of every column in column order, e.g. `"id", "title"`; with an alias each column is written
  // `"t"."id" AS "t.id"`, the form that ResultRow::read looks up for joined tables.
  [[nodiscard]] std::string selectList(std::string_view alias = {}) const;

  friend bool operator==(const TableInfo& a, const TableInfo& b) { return a.name == b.name; }
};

[[nodiscard]] inline std::size_t qHash(const TableInfo& table, std::size_t seed = 0) {
  return std::hash<std::string_view>{}(table.name) ^ seed;
}

// A set of tables of the current schema, used to match the tables a job wrote against those a watch reads.
class TableSet {
 public:
  constexpr TableSet() = default;
  constexpr void add(const TableInfo& table) { bits_ |= 1u << table.index; }
  [[nodiscard]] constexpr bool contains(const TableInfo& table) const { return containsIndex(table.index); }
  [[nodiscard]] constexpr bool containsIndex(int index) const { return (bits_ >> index) & 1u; }
  [[nodiscard]] constexpr bool intersects(TableSet other) const { return (bits_ & other.bits_) != 0; }
  [[nodiscard]] constexpr bool empty() const { return bits_ == 0; }
  friend constexpr bool operator==(TableSet, TableSet) = default;

 private:
  std::uint32_t bits_ = 0;
};

// The projects whose tasks a job inserted, changed or deleted, each once; kNoProject stands for the tasks that
// belong to none.
using TaskProjects = std::vector<std::int64_t>;
inline constexpr std::int64_t kNoProject = std::numeric_limits<std::int64_t>::min();

// What each table's row type declares about itself; specialised next to every row type.
template <class Row>
struct RowTraits;

// The typed handle of one table, e.g. `Todos` (= Table<Todo>). It carries no state: all its facts are static.
template <class RowType>
struct Table {
  using Row = RowType;
  using Companion = typename RowTraits<RowType>::Companion;
  [[nodiscard]] static constexpr const TableInfo& info() { return RowTraits<RowType>::table; }
  [[nodiscard]] static constexpr std::string_view name() { return info().name; }
};

// Any table handle, for the list of tables a watch reads.
class TableRef {
 public:
  template <class Row>
  constexpr TableRef(Table<Row>) : info_(&Table<Row>::info()) {}
  constexpr TableRef(const TableInfo& info) : info_(&info) {}
  [[nodiscard]] constexpr const TableInfo& info() const { return *info_; }

 private:
  const TableInfo* info_;
};

}  // namespace vellora
