#include <gtest/gtest.h>

#include <QCoreApplication>

#include "FailOnQmlWarnings.h"

// GoogleTest inside a Qt application, so futures, queued signals and timers have an event loop. Any QML warning
// fails the test that caused it.
int main(int argc, char** argv) {
  QCoreApplication::setOrganizationName("com.orvane");
  QCoreApplication::setApplicationName("Vellora");
  QCoreApplication app(argc, argv);
  vellora::test::failOnQmlWarnings();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
