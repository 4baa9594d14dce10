#pragma once

#include <sqlite3.h>

#include <QString>
#include <string_view>
#include <vector>

namespace vellora {

// A LIKE pattern as SQLite reads one without an ESCAPE clause ("%" matches any run of characters, "_" exactly one
// character, and no character escapes them), matched with case folded in every script: for text and patterns of
// the basic Latin alphabet it answers exactly as SQLite's LIKE, and beyond it "МОЛОКО" matches "молоко" where
// LIKE would not. Characters are Unicode code points, each folded on its own (simple case folding), so that "_"
// stays one character on both sides.
class SearchPattern {
 public:
  // The SQL function `vellora_like(pattern, text)` that every connection of the database has: 1 or 0, or NULL
  // when either is NULL, as LIKE answers.
  static constexpr const char* kFunction = "vellora_like";

  explicit SearchPattern(std::string_view utf8Pattern);

  [[nodiscard]] bool matches(std::string_view utf8Text) const;

  // Registers kFunction on the connection; throws DatabaseError when SQLite refuses.
  static void registerFunction(sqlite3* connection);

  // The search text's literal runs (the text between its "%" and "_") that the search index can look up, three
  // characters or more, as an FTS5 query that asks for all of them, each a quoted phrase, so that nothing in the
  // text acts as a query operator. Empty when the text has no such run: the search must then read every row.
  [[nodiscard]] static QString indexQuery(const QString& search);

 private:
  std::vector<char32_t> tokens_;
};

}  // namespace vellora
