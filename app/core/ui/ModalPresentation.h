#pragma once

#include <QSizeF>

namespace vellora {

// How a modal route is shown.
struct ModalPresentation {
  enum class Kind {
    // A dialog at most 420 px wide on the desktop breakpoint, a bottom sheet on mobile.
    appModal,
    // The same for a modal that presents itself: its dialog may be 600 px wide.
    selfPresenting,
    // A dialog of the size below (a height of 0: as high as its content); a bottom sheet on mobile.
    sized,
    // A sheet at the bottom on every layout that the user drags taller or shorter.
    draggableSheet,
    // A centred alert over the dimmed window that a tap outside does not close.
    alert,
    // A dialog of the size below on the desktop breakpoint, a full page over the window on mobile.
    dialogOrPage,
    // A full page over the window on every layout that slides in from the left edge and back out to it, over
    // 300 ms on an ease-in-out curve each way.
    pageFromLeft,
  };
  Kind kind = Kind::appModal;
  QSizeF dialogSize{};
  // The dialog's corner radius; 0: the theme's.
  double dialogRadius = 0;
};

}  // namespace vellora
