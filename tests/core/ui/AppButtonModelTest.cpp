#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/theme/AppButtonThemeExtension.h"
#include "core/ui/AppButtonModel.h"

using namespace vellora;

namespace {

struct ButtonCase {
  const char* name;
  AppButtonType type;
  bool hasAction;
  bool isLoading;
  // expected
  bool enabled;
  double opacity;
  bool movesWhenPressed;
};

class AppButtonModelTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(AppButtonModelTest, PressAndReleaseFollowTheRules) {
  const auto& c = GetParam();
  AppButtonModel model;
  model.setType(c.type);
  model.setStyle(AppButtonThemeExtension::light().style(c.type));
  model.setHasAction(c.hasAction);
  model.setIsLoading(c.isLoading);
  QSignalSpy taps(model.press(), &PressFeedback::tapped);
  PressFeedback& press = *model.press();

  EXPECT_EQ(model.enabled(), c.enabled);
  EXPECT_DOUBLE_EQ(model.opacity(), c.opacity);
  EXPECT_EQ(press.cursorShape(), c.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // At rest: 4 px below the body, shadow visible when the style has one.
  EXPECT_EQ(press.topMargin(), 0);
  EXPECT_EQ(press.bottomMargin(), 4);
  EXPECT_EQ(press.shadowVisible(), c.type != AppButtonType::ghost);

  press.pointerDown();
  EXPECT_EQ(press.pressed(), c.enabled);
  EXPECT_EQ(press.topMargin(), c.movesWhenPressed ? 4 : 0);
  EXPECT_EQ(press.bottomMargin(), c.movesWhenPressed ? 0 : 4);
  EXPECT_FALSE(press.pressedLook() && press.shadowVisible());
  press.tap();
  press.pointerUp();
  EXPECT_FALSE(press.pressed());
  EXPECT_EQ(press.topMargin(), 0);
  EXPECT_EQ(taps.count(), c.enabled ? 1 : 0);

  press.pointerDown();
  press.pointerCancel();
  EXPECT_FALSE(press.pressed());
  EXPECT_EQ(taps.count(), c.enabled ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, AppButtonModelTest,
    ::testing::Values(ButtonCase{"primary", AppButtonType::primary, true, false, true, 1.0, true},
                      ButtonCase{"danger", AppButtonType::danger, true, false, true, 1.0, true},
                      ButtonCase{"ghostNeverMoves", AppButtonType::ghost, true, false, true, 1.0, false},
                      ButtonCase{"withoutAction", AppButtonType::primary, false, false, false, 0.45, false},
                      ButtonCase{"loading", AppButtonType::secondary, true, true, false, 1.0, false},
                      ButtonCase{"loadingWithoutAction", AppButtonType::secondary, false, true, false, 1.0, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AppButtonModelSizeTest, SizesAndSquareForm) {
  AppButtonModel model;
  model.setSize(AppButtonSize::large);
  EXPECT_EQ(model.bodyHeight(), 48);
  EXPECT_EQ(model.horizontalPadding(), 22);
  EXPECT_EQ(model.fontSize(), 15);
  EXPECT_EQ(model.iconSize(), 19);
  EXPECT_EQ(model.spinnerSize(), 17);
  model.setQmlSize(AppButtonModel::Medium);
  model.setIsSquare(true);
  EXPECT_EQ(model.bodyHeight(), 40);
  EXPECT_EQ(model.horizontalPadding(), 0);
  model.setQmlSize(AppButtonModel::Small);
  EXPECT_EQ(model.bodyHeight(), 32);
  EXPECT_EQ(model.sizeName(), "small");
  EXPECT_EQ(toString(AppButtonSize::small), "AppButtonSize.small");
  EXPECT_EQ(toString(AppButtonType::ghost), "AppButtonType.ghost");
  // QML's names are the C++ members in order; the type's name picks its style in the theme.
  model.setQmlType(AppButtonModel::Ghost);
  EXPECT_EQ(model.type(), AppButtonType::ghost);
  EXPECT_EQ(model.typeName(), "ghost");
}

TEST(AppButtonModelHoverTest, HoverBlendsWhiteOnlyWhileEnabled) {
  AppButtonModel model;
  model.setType(AppButtonType::ghost);
  model.setStyle(AppButtonThemeExtension::dark().ghost);
  model.setHasAction(true);
  EXPECT_EQ(model.fill().alpha(), 0);
  model.press()->hoverEnter();
  // The ghost's only hover cue: 6 % white over a transparent fill.
  EXPECT_EQ(model.fill().rgba(), qRgba(255, 255, 255, 15));
  model.setHasAction(false);
  EXPECT_TRUE(model.press()->hovered());
  EXPECT_EQ(model.fill().alpha(), 0);
}

TEST(PressFeedbackTest, DisablingWhilePressedReleasesTheBody) {
  PressFeedback press;
  press.pointerDown();
  ASSERT_TRUE(press.pressed());
  QSignalSpy changed(&press, &PressFeedback::changed);
  press.setEnabled(false);
  EXPECT_FALSE(press.pressed());
  EXPECT_EQ(press.topMargin(), 0);
  EXPECT_EQ(changed.count(), 1);
}

}  // namespace
