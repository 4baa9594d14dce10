#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>
#include <string>

#include "core/database/SearchPattern.h"

namespace vellora::test {
namespace {

// An in-memory connection with the match function, for comparing it with SQLite's own LIKE.
class Connection {
 public:
  Connection() {
    sqlite3_open(":memory:", &db_);
    SearchPattern::registerFunction(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { sqlite3_close(db_); }

  void exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

  // The integer answers of `sql` (one row) with the texts bound in order; -1 for NULL.
  std::vector<int> answers(const char* sql, const std::vector<QString>& texts) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const QByteArray utf8 = texts[i].toUtf8();
      sqlite3_bind_text(statement, static_cast<int>(i + 1), utf8.constData(), static_cast<int>(utf8.size()),
                        SQLITE_TRANSIENT);
    }
    std::vector<int> out;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        out.push_back(sqlite3_column_type(statement, c) == SQLITE_NULL ? -1 : sqlite3_column_int(statement, c));
      }
    }
    sqlite3_finalize(statement);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

struct LikeCase {
  const char* pattern;
  const char* text;
};

TEST(SearchPatternTest, AnswersAsLikeForTheBasicLatinAlphabet) {
  // Each pair: SQLite's LIKE without ESCAPE is the reference, and both answers are printed on a difference.
  const LikeCase cases[] = {
      {"%milk%", "Buy milk"},
      {"%MILK%", "Buy milk"},
      {"%milk%", "Buy MiLk"},
      {"%mil%k%", "Buy milk"},
      {"%m_lk%", "Buy milk"},
      {"%m__k%", "Buy milk"},
      {"%m___k%", "Buy milk"},
      {"%_%", ""},
      {"%%", ""},
      {"%", "x"},
      {"_", ""},
      {"_", "x"},
      {"%1_0%", "100% done"},
      {"%0\\%%", "100% done"},
      {"%\\%%", "a\\b"},
      {"%a_b%", "a_b"},
      {"%a_b%", "ab"},
      {"%Buy_milk%", "Buy milk"},
      {"%%%x%%%", "abcx"},
      {"x%", "abcx"},
      {"%[a]%", "[a]"},
      {"%[a]%", "a"},
      {"%*%", "a*b"},
      {"%?%", "ab"},
      {"%aab%", "aaab"},
      {"%abab%", "aababab"},
      {"%a%b%c%", "acbc"},
      {"%a%b%c%", "cba"},
      {"%Z%", "z"},
      {"%@%", "`"},
      {"%[%", "{"},
      {"%'; DROP%", "'; drop"},
      {"%\"q\"%", "say \"Q\""},
      {"%x_%", "x"},
      {"%_x%", "x"},
      {"%é%", "é"},
      {"%_%", "é"},
      {"%a_c%", "aéc"},
      {"%a__c%", "aéc"},
      {"%€_%", "€€"},
  };
  Connection db;
  for (const LikeCase& c : cases) {
    const QString pattern = QString::fromUtf8(c.pattern);
    const QString text = QString::fromUtf8(c.text);
    const std::vector<int> answers = db.answers("SELECT ?2 LIKE ?1, vellora_like(?1, ?2)", {pattern, text});
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], answers[0]) << c.pattern << " on " << c.text << ": LIKE says " << answers[0];
  }
  EXPECT_EQ(db.answers("SELECT NULL LIKE 'a', vellora_like('a', NULL), vellora_like(NULL, 'a')", {}),
            (std::vector<int>{-1, -1, -1}))
      << "NULL as LIKE answers it";
}

TEST(SearchPatternTest, IgnoresCaseBeyondTheBasicLatinAlphabet) {
  const struct {
    const char* pattern;
    const char* text;
    bool matches;
  } cases[] = {
      {"%МОЛОКО%", "Купить молоко", true},
      {"%молоко%", "МОЛОКО", true},
      {"%ОТЧЁТ%", "отчёт", true},
      {"%отчет%", "отчёт", false},
      {"%CRÈME%", "Crème brûlée", true},
      {"%creme%", "Crème", false},
      {"%AÇÃO%", "ação", true},
      {"%ÑANDÚ%", "ñandú", true},
      {"%ҚАЗАҚСТАН%", "қазақстан", true},
      {"%ӘҢГІМЕ%", "әңгіме", true},
      {"%Ü_ER%", "über", true},
      {"%м_л%", "МОЛОКО", true},
      {"%ΟΔΟΣ%", "οδος", true},
      {"%straße%", "STRASSE", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SearchPattern(c.pattern).matches(c.text), c.matches) << c.pattern << " on " << c.text;
  }
}

TEST(SearchPatternTest, IndexQueryQuotesEachRunOfThreeOrMore) {
  const struct {
    const char* search;
    const char* query;
  } cases[] = {
      {"milk", R"q("milk")q"},
      {"mi", ""},
      {"m_lk", ""},
      {"buy%milk", R"q("buy" AND "milk")q"},
      {"ab%milk_xy", R"q("milk")q"},
      {"молоко", R"q("молоко")q"},
      {"%%", ""},
      {"", ""},
      {" a ", R"q(" a ")q"},
      {R"q(say "hi")q", R"q("say ""hi""")q"},
      {"milk OR bread", R"q("milk OR bread")q"},
      {"NEAR(milk bread)", R"q("NEAR(milk bread)")q"},
      {"mil*", R"q("mil*")q"},
      {"^milk", R"q("^milk")q"},
      {"title:milk", R"q("title:milk")q"},
      {"{title description}:x", R"q("{title description}:x")q"},
      {"😀😀", ""},
      {"😀😀😀", R"q("😀😀😀")q"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SearchPattern::indexQuery(QString::fromUtf8(c.search)), QString::fromUtf8(c.query)) << c.search;
  }
}

TEST(SearchPatternTest, TheIndexFoldsTheInterfaceAlphabetsAsTheMatchDoes) {
  // A task the match accepts but the index does not name would be missed by an indexed search. Over the
  // letters of the interface's languages (Latin with its accents, Cyrillic with the Kazakh letters), each
  // capital must find its small letter through both. (SQLite's tables predate a few later letters, such as
  // those of U+0528 to U+052F, which only the match folds.)
  Connection db;
  db.exec("CREATE VIRTUAL TABLE t USING fts5(x, tokenize='trigram case_sensitive 0')");
  int letters = 0;
  for (char16_t c = 0x41; c < 0x500; ++c) {
    // Latin up to Latin Extended-B, and Cyrillic.
    if (c >= 0x250 && c < 0x400) continue;
    const QChar capital(c);
    const QChar small = capital.toLower();
    if (small == capital || !capital.isUpper()) continue;
    ++letters;
    const QString text = QString(3, small);
    const QString search = QString(3, capital);
    db.exec("DELETE FROM t");
    const QByteArray insert = "INSERT INTO t VALUES ('" + text.toUtf8() + "')";
    db.exec(insert.constData());
    const std::vector<int> answers =
        db.answers("SELECT (SELECT count(*) FROM t WHERE t MATCH ?1), vellora_like(?2, ?3)",
                   {SearchPattern::indexQuery(search), QLatin1Char('%') + search + QLatin1Char('%'), text});
    EXPECT_EQ(answers, (std::vector<int>{1, 1})) << "U+" << std::hex << static_cast<int>(c);
  }
  EXPECT_GT(letters, 250);
}

}  // namespace
}  // namespace vellora::test
