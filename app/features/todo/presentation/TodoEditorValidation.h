#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace vellora {

class AppLocalizations;
class TodoEditorFields;

// What the last save of the task editor's form refused, and the messages shown under the fields: a title that
// cannot be stored, an end before the start. The title's message goes as soon as the title changes; the end's
// as soon as the times are in order again, whichever of them moved. The messages are in the words of the texts
// they are asked with, so they follow a switch of the screen's language.
class TodoEditorValidation : public QObject {
  Q_OBJECT

 public:
  // Checks `fields`, which outlive it.
  explicit TodoEditorValidation(const TodoEditorFields& fields, QObject* parent = nullptr);
  ~TodoEditorValidation() override;

  // Checks the form as a save does and remembers what it refused; true when it may be written.
  bool check(const AppLocalizations& texts);
  // The title's message after a refused save; empty otherwise.
  [[nodiscard]] QString titleError(const AppLocalizations& texts) const;
  // The end's message after a save refused for an end before the start; empty otherwise.
  [[nodiscard]] QString endError(const AppLocalizations& texts) const;

 signals:
  void titleErrorChanged();
  void endErrorChanged();

 private:
  void setRefusedTitle(std::optional<QString> title, const AppLocalizations& texts);
  void setEndRefused(bool refused);

  const TodoEditorFields& fields_;
  // The title as the last refused save saw it (its message depends on it); none after an accepted save.
  std::optional<QString> refusedTitle_;
  bool endRefused_ = false;
};

}  // namespace vellora
