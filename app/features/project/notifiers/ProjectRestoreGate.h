#pragma once

#include <QObject>
#include <functional>

namespace vellora {

class ActiveProjectNotifier;

// Holds a screen's loads back while the active project is being restored, so that the screen lists by the project
// the restore finds rather than by none first (a second whole load) or shows nothing. The deferral lives here, one
// gate per screen model, whose load asks the gate first:
//
//   void TodoScreenModel::fetch() {
//     if (!list_ || !restoreGate_.letsLoad()) return;  // runs again once the restore ends
//     ...
//   }
class ProjectRestoreGate {
 public:
  // Follows `activeProject` (once; `context` holds the gate and both outlive it): when a restore that held a load
  // back ends, `reload` runs on `context`.
  void bind(ActiveProjectNotifier& activeProject, QObject& context, std::function<void()> reload);

  // True when a load may run now; also before `bind`, with no restore to wait for. False while the active project
  // is being restored: `reload` then runs once the restore ends, once however many loads were held back meanwhile.
  [[nodiscard]] bool letsLoad();
  // True once `letsLoad` has let a load through: a first load that the restore's end has run already is not
  // repeated.
  [[nodiscard]] bool hasLetLoad() const { return letLoad_; }

 private:
  const ActiveProjectNotifier* activeProject_ = nullptr;
  bool holding_ = false;
  bool letLoad_ = false;
};

}  // namespace vellora
