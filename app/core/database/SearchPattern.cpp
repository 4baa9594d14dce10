#include "core/database/SearchPattern.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <memory>

#include "core/database/DatabaseError.h"

namespace vellora {

namespace {

// Outside the range of code points, so that no character of a text equals them.
constexpr char32_t kAnyRun = 0xFFFFFFFF;
constexpr char32_t kAnyOne = 0xFFFFFFFE;

char32_t fold(UChar32 c) {
  if (c < 0x80) return static_cast<char32_t>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return static_cast<char32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
}

// The folded code points of `utf8`; an ill-formed byte counts as one character of its own.
void decodeFolded(std::string_view utf8, std::vector<char32_t>& out) {
  out.clear();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    out.push_back(c < 0 ? 0xFFFD : fold(c));
  }
}

void likeFunction(sqlite3_context* context, int, sqlite3_value** values) {
  if (sqlite3_value_type(values[0]) == SQLITE_NULL || sqlite3_value_type(values[1]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const auto text = [](sqlite3_value* value) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return std::string_view(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_value_bytes(value)));
  };
  // The pattern is the same for every row of a statement: it is read once and kept with the statement.
  if (const auto* pattern = static_cast<const SearchPattern*>(sqlite3_get_auxdata(context, 0))) {
    sqlite3_result_int(context, pattern->matches(text(values[1])) ? 1 : 0);
    return;
  }
  auto pattern = std::make_unique<SearchPattern>(text(values[0]));
  sqlite3_result_int(context, pattern->matches(text(values[1])) ? 1 : 0);
  sqlite3_set_auxdata(context, 0, pattern.release(), [](void* p) { delete static_cast<SearchPattern*>(p); });
}

}  // namespace

SearchPattern::SearchPattern(std::string_view utf8Pattern) {
  decodeFolded(utf8Pattern, tokens_);
  std::size_t kept = 0;
  for (char32_t c : tokens_) {
    // Neither "%" nor "_" has a folded form of its own, so folding first changes nothing about them.
    const char32_t token = c == U'%' ? kAnyRun : c == U'_' ? kAnyOne : c;
    // Several "%" in a row match what one matches.
    if (token == kAnyRun && kept > 0 && tokens_[kept - 1] == kAnyRun) continue;
    tokens_[kept++] = token;
  }
  tokens_.resize(kept);
}

bool SearchPattern::matches(std::string_view utf8Text) const {
  thread_local std::vector<char32_t> text;
  decodeFolded(utf8Text, text);
  // Wildcard matching that, on a mismatch, goes back only to the last "%": whatever an earlier "%" could still
  // absorb, the last one can as well. At most text length times pattern length steps.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t afterRun = kNone;
  std::size_t runStart = 0;
  while (t < text.size()) {
    if (p < tokens_.size() && tokens_[p] == kAnyRun) {
      afterRun = ++p;
      runStart = t;
    } else if (p < tokens_.size() && (tokens_[p] == kAnyOne || tokens_[p] == text[t])) {
      ++p;
      ++t;
    } else if (afterRun != kNone) {
      p = afterRun;
      t = ++runStart;
    } else {
      return false;
    }
  }
  while (p < tokens_.size() && tokens_[p] == kAnyRun) ++p;
  return p == tokens_.size();
}

void SearchPattern::registerFunction(sqlite3* connection) {
  const int rc =
      sqlite3_create_function_v2(connection, kFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                 nullptr, likeFunction, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw DatabaseError(std::string("Cannot register the search match: ") + sqlite3_errstr(rc), rc);
}

QString SearchPattern::indexQuery(const QString& search) {
  // The index holds every run of three characters, so a shorter run cannot be looked up.
  constexpr int kShortestRun = 3;
  QString query;
  QString run;
  int runLength = 0;
  const auto endRun = [&] {
    if (runLength >= kShortestRun) {
      if (!query.isEmpty()) query += QLatin1String(" AND ");
      // Inside double quotes FTS5 reads only text; a double quote is written twice.
      query += QLatin1Char('"') + QString(run).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    }
    run.clear();
    runLength = 0;
  };
  for (qsizetype i = 0; i < search.size(); ++i) {
    const QChar c = search.at(i);
    // A NUL would end the query text early.
    if (c == QLatin1Char('%') || c == QLatin1Char('_') || c.unicode() == 0) {
      endRun();
      continue;
    }
    run += c;
    if (!c.isLowSurrogate()) ++runLength;
  }
  endRun();
  return query;
}

}  // namespace vellora
