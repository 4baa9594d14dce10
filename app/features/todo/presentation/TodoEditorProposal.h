#pragma once

#include <chrono>

namespace vellora {

class NotificationService;
class TaskDraft;
class TodoEditorFields;

// How the assistant's proposal fills the task editor's form.
struct TodoEditorProposal {
  // Fills the title, the times, the priority and the urgency, and the status only when the proposal has one.
  static void fill(const TaskDraft& draft, TodoEditorFields& fields);
  // Asks `notifications` for the permission, and once it is given sets the reminder preset nearest to `lead`.
  // The form may be gone by the time the answer comes; the answer is then dropped.
  static void offerReminder(std::chrono::milliseconds lead, TodoEditorFields& fields,
                            NotificationService& notifications);
  // The reminder preset nearest to `lead`, walking from the shortest and moving on only to a strictly nearer
  // one, so a tie keeps the shorter preset.
  [[nodiscard]] static std::chrono::seconds nearestPreset(std::chrono::milliseconds lead);
};

}  // namespace vellora
