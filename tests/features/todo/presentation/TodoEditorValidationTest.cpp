#include <gtest/gtest.h>

#include <QSignalSpy>

#include "features/localizations/data/AppLocalizationsDelegate.h"
#include "features/todo/presentation/TodoEditorFields.h"
#include "features/todo/presentation/TodoEditorValidation.h"
#include "generated/AppLocalizations.h"

namespace vellora::test {
namespace {

QDateTime at(int hour, int minute = 0) { return QDateTime(QDate(2025, 5, 3), QTime(hour, minute), Qt::LocalTime); }

// The checks over a form from 13:00 to 14:00, in English.
class TodoEditorValidationTest : public ::testing::Test {
 protected:
  void SetUp() override { fields.resetTimes(at(13)); }

  const std::unique_ptr<AppLocalizations> english = lookupAppLocalizations(AppLocale("en"));
  TodoEditorFields fields;
  TodoEditorValidation validation{fields};
};

TEST_F(TodoEditorValidationTest, ATitleIsRefusedWhenBlankOrTooLongAndItsMessageGoesWhenTheTitleChanges) {
  struct Case {
    const char* name;
    QString title;
    QString error;
  };
  const Case cases[] = {
      {"no text", "", "Cannot be empty"},
      {"spaces and tabs are no title", " \t ", "Cannot be empty"},
      {"surrounding spaces are kept, not refused", " Plan ", ""},
      {"at the limit", QString(255, 'x'), ""},
      {"over the limit", QString(256, 'x'), "Must at most be 255 characters long."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fields.setTitle(c.title);
    EXPECT_EQ(validation.check(*english), c.error.isEmpty());
    EXPECT_EQ(validation.titleError(*english), c.error);
    EXPECT_EQ(validation.endError(*english), "");
  }

  // Any edit of a refused title takes its message away at once, as the list page's refusals go; the next check
  // judges the new title, and checking the same refused title again says nothing new.
  for (const Case& edit : cases) {
    SCOPED_TRACE(edit.name);
    fields.setTitle("\t");
    ASSERT_FALSE(validation.check(*english));
    QSignalSpy messages(&validation, &TodoEditorValidation::titleErrorChanged);
    EXPECT_FALSE(validation.check(*english));
    EXPECT_EQ(messages.count(), 0) << "the same refusal again";
    fields.setTitle(edit.title);
    EXPECT_EQ(validation.titleError(*english), "");
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(validation.check(*english), edit.error.isEmpty());
    EXPECT_EQ(validation.titleError(*english), edit.error);
  }
}

TEST_F(TodoEditorValidationTest, TheMessagesAreInTheWordsTheyAreAskedIn) {
  const std::unique_ptr<AppLocalizations> spanish = lookupAppLocalizations(AppLocale("es"));
  fields.completedAt()->setValue(at(12));
  ASSERT_FALSE(validation.check(*english));
  EXPECT_EQ(validation.endError(*english), "The end cannot be before the start.");
  EXPECT_NE(validation.endError(*spanish), validation.endError(*english));
  EXPECT_FALSE(validation.endError(*spanish).isEmpty());
}

// A refused end's message goes as soon as the times are in order again, whichever of them moved, and stays while
// they are not; an end equal to the start is in order.
TEST_F(TodoEditorValidationTest, AnEndBeforeTheStartIsRefusedUntilTheTimesAreInOrder) {
  fields.setTitle("Dentist");
  QSignalSpy messages(&validation, &TodoEditorValidation::endErrorChanged);
  fields.completedAt()->setValue(at(12, 59));
  EXPECT_EQ(validation.endError(*english), "") << "only a check refuses";
  EXPECT_FALSE(validation.check(*english));
  EXPECT_EQ(validation.titleError(*english), "");

  struct Step {
    const char* name;
    ObservableValue* time;
    QDateTime value;
    bool refused;
  };
  const Step steps[] = {
      {"the end moves, still before", fields.completedAt(), at(12), true},
      {"the start moves back to the end", fields.startedAt(), at(12), false},
      {"the start moves past the end", fields.startedAt(), at(14), false},
  };
  for (const Step& step : steps) {
    step.time->setValue(step.value);
    EXPECT_EQ(validation.endError(*english).isEmpty(), !step.refused) << step.name;
  }
  EXPECT_EQ(messages.count(), 2) << "shown once, gone once";
  EXPECT_FALSE(validation.check(*english)) << "refused again now";
  fields.completedAt()->setValue(at(15));
  EXPECT_EQ(validation.endError(*english), "");
  EXPECT_TRUE(validation.check(*english));
}

}  // namespace
}  // namespace vellora::test
