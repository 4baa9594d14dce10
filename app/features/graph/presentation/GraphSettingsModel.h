#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>

#include "features/graph/presentation/GraphSettingsResult.h"

namespace vellora {

// The graph's settings page: working copies of the labels switch, the colour mode and the four forces, opened from
// the page's current values. Nothing reaches the graph before OK, which hands `result` back.
class GraphSettingsModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // Setting it starts the working copies over from it.
  Q_PROPERTY(vellora::GraphSettingsResult result READ result WRITE setResult NOTIFY changed)
  Q_PROPERTY(bool showLabels READ showLabels WRITE setShowLabels NOTIFY changed)
  Q_PROPERTY(vellora::GraphColorMode::Value colorMode READ colorMode WRITE setColorMode NOTIFY changed)
  // The four sliders' positions 0 … 100, by Force.
  Q_PROPERTY(QList<int> positions READ positions NOTIFY changed)

 public:
  // The force sliders, in the page's order.
  enum Force { CenterForce, RepealForce, LinkForce, LinkDistance };
  Q_ENUM(Force)

  using QObject::QObject;

  [[nodiscard]] GraphSettingsResult result() const { return working_; }
  void setResult(const GraphSettingsResult& result);
  [[nodiscard]] bool showLabels() const { return working_.showLabels; }
  void setShowLabels(bool show);
  [[nodiscard]] GraphColorMode::Value colorMode() const { return working_.colorMode; }
  [[nodiscard]] QList<int> positions() const {
    return {position(CenterForce), position(RepealForce), position(LinkForce), position(LinkDistance)};
  }
  void setColorMode(GraphColorMode::Value mode);

  // The working copy of a force, its slider's range, and the slider's position 0 … 100 for it.
  [[nodiscard]] Q_INVOKABLE double value(vellora::GraphSettingsModel::Force force) const;
  [[nodiscard]] Q_INVOKABLE static double minimum(vellora::GraphSettingsModel::Force force);
  [[nodiscard]] Q_INVOKABLE static double maximum(vellora::GraphSettingsModel::Force force);
  [[nodiscard]] Q_INVOKABLE int position(vellora::GraphSettingsModel::Force force) const;
  // The slider of `force` was moved to `position`: the force becomes its share of the range.
  Q_INVOKABLE void moveSlider(vellora::GraphSettingsModel::Force force, double position);
  // The defaults: the default forces, labels off, colour by status. The page stays open.
  Q_INVOKABLE void reset();

  // The slider position of `value` in min … max, and the value of a position.
  [[nodiscard]] static int positionOf(double value, double min, double max);
  [[nodiscard]] static double valueAt(double position, double min, double max);

 signals:
  void changed();

 private:
  double& field(Force force);

  GraphSettingsResult working_;
};

}  // namespace vellora
