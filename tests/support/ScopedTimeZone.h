#pragma once

#include <QByteArray>
#include <ctime>

namespace vellora::test {

// Makes `zone` ("America/Santiago") the process's local time zone while it lives, and the previous one again
// afterwards. Local QDateTime values follow at once: Qt reads the zone through the C library on each
// conversion. ICU's default zone (DateFormats) is read once and does not follow.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) : wasSet_(qEnvironmentVariableIsSet("TZ")), previous_(qgetenv("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~ScopedTimeZone() {
    if (wasSet_)
      qputenv("TZ", previous_);
    else
      qunsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool wasSet_;
  QByteArray previous_;
};

}  // namespace vellora::test
