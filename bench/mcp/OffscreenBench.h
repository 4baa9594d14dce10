#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>

#include "WindowItems.h"

namespace vellora::bench {

// What a bench of daybrook's window does before its application object: offscreen unless told otherwise, drawn
// by the software renderer (the figures then depend on the CPU alone), with data, configuration and cache
// folders inside `home`, so that two runs at once do not mix, and the application's own names.
inline void prepareOffscreenApplication(const QTemporaryDir& home, const char* version) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_QUICK_BACKEND", "software", 0);
  for (const char* folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    setenv(folder, QDir(home.path()).filePath(QString::fromLatin1(folder)).toLocal8Bit().constData(), 1);
  }
  QCoreApplication::setOrganizationName("com.orvane");
  QCoreApplication::setApplicationName("Vellora");
  QCoreApplication::setApplicationVersion(version);
}

// CPU time of the calling thread, in seconds.
inline double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace vellora::bench
