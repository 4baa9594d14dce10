/*
 * Checks that a ChatProposal survives the way to JSON text and back, and which texts the reader
 * accepts or refuses. The written form is compared as exact text, so key order and spacing count.
 * The reading tests change one fragment of a text from toJson(); a fragment that no longer matches
 * would leave that text unchanged, so they must follow any change to the format.
 */
#include <gtest/gtest.h>

#include "features/ai/data/ChatProposal.h"

using namespace vellora;

namespace {

TaskDraft draft(const char* title, std::optional<std::int64_t> statusId = std::nullopt) {
  // Local 09:00 appears in the JSON as 09:00, so the expected text does not depend on the
  // machine's time zone.
  const QDateTime start(QDate(2025, 5, 3), QTime(9, 0), Qt::LocalTime);
  return TaskDraft(title, std::nullopt, start, start.addSecs(3600), TodoPriority::medium, false, statusId,
                   std::chrono::minutes(15));
}

TEST(ChatProposalTest, ANewRecordSelectsEveryTaskAndWritesTheSixKeysInOrder) {
  ChatProposal proposal(7, {draft("A"), draft("B", 3), draft("C")}, true);
  EXPECT_EQ(proposal.selected, (std::set<int>{0, 1, 2}));
  // The set sorts its indexes, so {2, 0} is written as [0,2]. createdIds maps a task's index to an
  // id, and the index becomes a text key: {"0":41}.
  proposal.selected = {2, 0};
  proposal.createdIds = {{0, 41}};
  const QString json = proposal.toJson();
  EXPECT_TRUE(json.startsWith(R"x({"tasks":[{"title":"A","description":null,"startedAt":"2025-05-03T09:00:00.000")x"))
      << json.toStdString();
  EXPECT_TRUE(
      json.endsWith(R"x(],"selected":[0,2],"linked":true,"createdIds":{"0":41},"created":false,"dismissed":false})x"))
      << json.toStdString();

  const ChatProposal back = ChatProposal::fromJson(7, json);
  EXPECT_EQ(back, proposal);
}

TEST(ChatProposalTest, ReadingKeepsOnlyKnownIndexesAndDefaultsTheOptionalKeys) {
  ChatProposal three(1, {draft("A"), draft("B"), draft("C")}, false);
  // Three tasks have the indexes 0 to 2, so 7 is dropped and the rest kept.
  QString json = three.toJson().replace(R"("selected":[0,1,2])", R"("selected":[0,2,7])");
  EXPECT_EQ(ChatProposal::fromJson(1, json).selected, (std::set<int>{0, 2}));
  json = three.toJson().replace(R"("selected":[0,1,2])", R"("selected":[])");
  // An empty selection stays empty; only a newly made proposal selects every task.
  EXPECT_TRUE(ChatProposal::fromJson(1, json).selected.empty());

  json = three.toJson().replace(R"("linked":false,)", "").replace(R"("createdIds":{},)", "");
  const ChatProposal bare = ChatProposal::fromJson(1, json);
  EXPECT_FALSE(bare.linked);
  EXPECT_TRUE(bare.createdIds.empty());
  json = three.toJson()
             .replace(R"("linked":false)", R"("linked":null)")
             .replace(R"("createdIds":{})", R"("createdIds":null)");
  // An explicit null in an optional key must be readable too, not just a missing key.
  EXPECT_NO_THROW((void)ChatProposal::fromJson(1, json));
}

TEST(ChatProposalTest, AnUnreadableTextFails) {
  const QString good = ChatProposal(1, {draft("A")}, false).toJson();
  struct Case {
    const char* name;
    QString text;
  };
  // Every case breaks one thing. A missing "selected" or "created" is an error, while "linked" and
  // "createdIds" may be left out.
  const Case cases[] = {
      {"not JSON", "{tasks"},
      {"not an object", "[]"},
      {"no tasks", QString(good).replace(R"("tasks":)", R"("other":)")},
      {"selected missing", QString(good).replace(R"("selected":[0],)", "")},
      {"selected of text", QString(good).replace(R"("selected":[0])", R"("selected":["0"])")},
      {"created missing", QString(good).replace(R"("created":false,)", "")},
      {"dismissed of text", QString(good).replace(R"("dismissed":false)", R"("dismissed":"no")")},
      {"a created index that is no number", QString(good).replace(R"("createdIds":{})", R"("createdIds":{"x":4})")},
      {"a task without a title", QString(good).replace(R"("title":"A",)", "")},
  };
  for (const Case& c : cases) EXPECT_THROW((void)ChatProposal::fromJson(1, c.text), std::invalid_argument) << c.name;
}

}  // namespace
