#include <QGuiApplication>
#include <gtest/gtest.h>

// GoogleTest inside a Qt GUI application, for tests that open real windows. Linking this file keeps the shared
// console main out of the test.
int main(int argc, char** argv) {
  QCoreApplication::setOrganizationName("com.orvane");
  QCoreApplication::setApplicationName("Vellora");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
