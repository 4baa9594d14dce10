#include <QCoreApplication>
#include <gtest/gtest.h>

// GoogleTest inside a Qt application, so futures, queued signals and timers have an event loop.
int main(int argc, char** argv) {
  QCoreApplication::setOrganizationName("com.orvane");
  QCoreApplication::setApplicationName("Vellora");
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
