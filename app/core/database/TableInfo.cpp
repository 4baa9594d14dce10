#include "core/database/TableInfo.h"

#include <stdexcept>

namespace vellora {

namespace {

void appendQuoted(std::string& out, std::string_view identifier) {
  out += '"';
  out += identifier;
  out += '"';
}

}  // namespace

std::string ColumnInfo::definition() const {
  std::string out;
  appendQuoted(out, name);
  out += ' ';
  out += sqlType;
  out += nullable ? " NULL" : " NOT NULL";
  if (!defaultSql.empty()) {
    out += " DEFAULT ";
    out += defaultSql;
  }
  if (!constraint.empty()) {
    out += ' ';
    out += constraint;
  }
  return out;
}

const ColumnInfo& TableInfo::column(std::string_view columnName) const {
  for (const ColumnInfo& c : columns) {
    if (c.name == columnName) return c;
  }
  throw std::out_of_range("The table " + std::string(name) + " has no column " + std::string(columnName));
}

std::string TableInfo::createStatement() const {
  std::string out = "CREATE TABLE IF NOT EXISTS ";
  appendQuoted(out, name);
  out += " (";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += ", ";
    out += columns[i].definition();
  }
  if (!compositeKey.empty()) {
    out += ", PRIMARY KEY (";
    for (std::size_t i = 0; i < compositeKey.size(); ++i) {
      if (i > 0) out += ", ";
      appendQuoted(out, compositeKey[i]);
    }
    out += ')';
  }
  out += ");";
  return out;
}

std::string TableInfo::selectList(std::string_view alias) const {
  std::string out;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += ", ";
    if (alias.empty()) {
      appendQuoted(out, columns[i].name);
      continue;
    }
    appendQuoted(out, alias);
    out += '.';
    appendQuoted(out, columns[i].name);
    out += " AS \"";
    out += alias;
    out += '.';
    out += columns[i].name;
    out += '"';
  }
  return out;
}

}  // namespace vellora
