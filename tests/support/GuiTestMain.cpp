#include <gtest/gtest.h>

#include <QGuiApplication>

#include "FailOnQmlWarnings.h"

// GoogleTest inside a Qt GUI application, for tests that open windows: list this file among a test's SOURCES;
// it then replaces the shared console main. Any QML warning fails the test that caused it.
int main(int argc, char** argv) {
  QCoreApplication::setOrganizationName("com.orvane");
  QCoreApplication::setApplicationName("Vellora");
  QGuiApplication app(argc, argv);
  vellora::test::failOnQmlWarnings();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
