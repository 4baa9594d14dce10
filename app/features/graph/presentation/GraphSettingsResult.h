#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

namespace vellora {

// How the graph colours its nodes (`GraphColorMode.Status`).
namespace GraphColorMode {
Q_NAMESPACE
QML_ELEMENT
enum Value { Priority, Status };
Q_ENUM_NS(Value)
}  // namespace GraphColorMode

// What the graph's settings page hands back on OK, and opens with: a value copied across QML.
//
//   Navigator.showModal("/graph/settings", { initial: page.settings }).closed.connect(r => { if (r)
//   page.applySettings(r) })
struct GraphSettingsResult {
  Q_GADGET
  QML_VALUE_TYPE(graphSettingsResult)
  Q_PROPERTY(bool showLabels MEMBER showLabels)
  Q_PROPERTY(double centerForce MEMBER centerForce)
  Q_PROPERTY(double repulsion MEMBER repulsion)
  Q_PROPERTY(double linkStrength MEMBER linkStrength)
  Q_PROPERTY(double linkDistance MEMBER linkDistance)
  Q_PROPERTY(vellora::GraphColorMode::Value colorMode MEMBER colorMode)

 public:
  bool showLabels = false;
  double centerForce = 0.0003;
  double repulsion = 0.8;
  double linkStrength = 0.15;
  double linkDistance = 150;
  GraphColorMode::Value colorMode = GraphColorMode::Status;

  friend bool operator==(const GraphSettingsResult&, const GraphSettingsResult&) = default;
};

}  // namespace vellora
