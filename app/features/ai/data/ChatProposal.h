#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "features/todo/data/TaskDraft.h"

namespace vellora {

// The tasks the assistant proposed in one reply and what the user has done with them so far. The chat screen
// changes it in place and stores it whole again, as JSON in the `tasks` column of the reply that carried it:
// {"tasks":[...],"selected":[0,2],"linked":false,"createdIds":{"0":41},"created":false,"dismissed":false}.
struct ChatProposal {
  std::int64_t messageId = 0;              // the assistant message that carries it
  std::vector<TaskDraft> tasks;            // in the assistant's order; a task is addressed by its index here
  std::set<int> selected;                  // indexes chosen for creation
  bool linked = false;                     // create the tasks as a chain, each related to the one before
  std::map<int, std::int64_t> createdIds;  // task index to the id of the task created from it
  bool created = false;                    // a creation run has finished
  bool dismissed = false;                  // the user dismissed the card

  // Every task selected, nothing created or dismissed.
  ChatProposal(std::int64_t messageId, std::vector<TaskDraft> tasks, bool linked);

  // The stored text: the six keys in their order, "selected" ascending, "createdIds" keyed by decimal index.
  [[nodiscard]] QString toJson() const;
  // The record stored in `text` for that message. "linked" and "createdIds" may be absent or null; indexes in
  // "selected" without a task are ignored. Throws std::invalid_argument when the text is not JSON, a required key
  // is missing or mistyped, or a task does not read as a TaskDraft.
  [[nodiscard]] static ChatProposal fromJson(std::int64_t messageId, const QString& text);

  friend bool operator==(const ChatProposal&, const ChatProposal&) = default;
};

}  // namespace vellora
