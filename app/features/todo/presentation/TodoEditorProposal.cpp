/*
 * Copies an assistant's draft into the editor's fields at once, while the reminder takes a
 * separate, asynchronous path. That path first picks the preset closest to the wanted lead, then
 * asks for the notification permission, and touches the form only if the answer is yes.
 */
#include "features/todo/presentation/TodoEditorProposal.h"

#include "features/notification/data/NotificationService.h"
#include "features/notification/presentation/NotificationAtSelectorModel.h"
#include "features/todo/data/TaskDraft.h"
#include "features/todo/presentation/TodoEditorFields.h"

namespace vellora {

void TodoEditorProposal::fill(const TaskDraft& draft, TodoEditorFields& fields) {
  fields.setTitle(draft.title());
  fields.startedAt()->setValue(draft.startedAt());
  fields.completedAt()->setValue(draft.completedAt());
  fields.setPriority(draft.priority());
  fields.setIsUrgent(draft.isUrgent());
  // A draft without a status leaves the one the form already holds.
  if (draft.statusId()) fields.setStatusId(draft.statusId());
}

void TodoEditorProposal::offerReminder(std::chrono::milliseconds lead, TodoEditorFields& fields,
                                       NotificationService& notifications) {
  const std::chrono::seconds preset = nearestPreset(lead);
  // The continuation's context drops the answer once the form is gone.
  notifications.checkPermission().then(&fields, [&fields, preset](bool permitted) {
    if (permitted) fields.setLead(preset);
  });
}

std::chrono::seconds TodoEditorProposal::nearestPreset(std::chrono::milliseconds lead) {
  // Needs at least two choices, and an offset in each one after the first, since they are
  // dereferenced unchecked.
  const auto& choices = NotificationAtSelectorModel::kChoices;
  // The first choice is "None".
  std::chrono::seconds nearest = *choices[1].offset;
  const auto distance = [lead](std::chrono::seconds preset) {
    // Compared in milliseconds, so a lead's fraction of a second still counts.
    return std::chrono::abs(std::chrono::milliseconds(preset) - lead);
  };
  // With presets of 10 and 30 minutes, a lead of 20 is 10 away from both and stays at 10.
  for (std::size_t i = 2; i < choices.size(); ++i)
    if (distance(*choices[i].offset) < distance(nearest)) nearest = *choices[i].offset;
  return nearest;
}

}  // namespace vellora
