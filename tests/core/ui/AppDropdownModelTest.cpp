#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/ui/AppDropdownModel.h"

using namespace vellora;

namespace {

// The reminder choices: none, then minutes.
QVariantList reminderValues() { return {QVariant::fromValue(nullptr), 5, 15, 60}; }

TEST(AppDropdownModelTest, ASharedValueIsShownAndWrittenByAPick) {
  ObservableValue shared(15);
  AppDropdownModel model;
  model.setValues(reminderValues());
  model.setValueNotifier(&shared);
  QSignalSpy picked(&model, &AppDropdownModel::picked);
  EXPECT_EQ(model.currentIndex(), 2);

  model.pick(0);  // the "none" entry
  EXPECT_TRUE(shared.value().isNull());
  ASSERT_EQ(picked.count(), 1);
  EXPECT_TRUE(picked.at(0).at(0).value<QVariant>().isNull());
  EXPECT_EQ(model.currentIndex(), 0);

  model.pick(3);
  EXPECT_EQ(shared.value(), 60);
  EXPECT_EQ(model.currentIndex(), 3);
  // The field follows outside changes to the shared value.
  QSignalSpy changed(&model, &AppDropdownModel::changed);
  shared.setValue(5);
  EXPECT_EQ(model.currentIndex(), 1);
  EXPECT_EQ(changed.count(), 1);
}

TEST(AppDropdownModelTest, WithoutASharedValueTheFieldKeepsShowingTheInitialValue) {
  AppDropdownModel model;
  model.setValues({"low", "medium", "high"});
  model.setInitialValue("medium");
  QSignalSpy picked(&model, &AppDropdownModel::picked);
  model.pick(2);
  EXPECT_EQ(picked.at(0).at(0).value<QVariant>(), "high");
  EXPECT_EQ(model.currentIndex(), 1);
  model.setInitialValue("high");
  EXPECT_EQ(model.currentIndex(), 2);
}

TEST(AppDropdownModelTest, AnUnmatchedValueShowsThePlaceholderAndNoneMatchesOnlyNone) {
  AppDropdownModel model;
  model.setValues({1, 2, 3});
  model.setInitialValue(7);
  EXPECT_EQ(model.currentIndex(), -1);
  model.setInitialValue(QVariant());
  EXPECT_EQ(model.currentIndex(), -1);
  model.setValues(reminderValues());
  EXPECT_EQ(model.currentIndex(), 0);
  model.setInitialValue(0);
  EXPECT_EQ(model.currentIndex(), -1);
  // Out-of-range picks change nothing.
  QSignalSpy picked(&model, &AppDropdownModel::picked);
  model.pick(9);
  model.pick(-1);
  EXPECT_EQ(picked.count(), 0);
}

TEST(AppDropdownModelTest, ListGeometryNearTheWindowBottom) {
  AppDropdownModel model;
  model.setValues({1, 2, 3});
  EXPECT_EQ(model.listGeometry(QRectF(10, 100, 150, 48), 720), QRectF(0, 0, 200, 135));
  EXPECT_EQ(model.listGeometry(QRectF(10, 650, 320, 48), 720), QRectF(0, 48 - 135, 320, 135));
}

}  // namespace
