#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>

namespace vellora {

// The voice button's pill with what lies behind it, drawn on an item that reaches `margin` beyond the pill on
// every side: the ripples of a recording, the two shadows (a glow in the stage's colour and a black one) and the
// pill itself, filled from `light` at the top-left to `dark` at the bottom-right.
//
// The glow: alpha `glowAlpha`, spread 3t + 1, offset (0, 8), blur 12t + 24; the black shadow: alpha 60, offset
// (0, 6), blur 16; t is `breath` (0..1). The ripples, while `rippling`: three rings one third of a cycle apart at
// `tick` (0..1), each the pill's outline grown by easeOut(m) × (26 × level + 18), a 2 px stroke in the glow
// colour with alpha 110 × (1 − m)².
class AiVoiceBodyPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double margin MEMBER margin_ NOTIFY changed)
  // The pill's size; its corners are round (radius = height / 2).
  Q_PROPERTY(double bodyWidth MEMBER bodyWidth_ NOTIFY changed)
  Q_PROPERTY(double bodyHeight MEMBER bodyHeight_ NOTIFY changed)
  Q_PROPERTY(QColor light MEMBER light_ NOTIFY changed)
  Q_PROPERTY(QColor dark MEMBER dark_ NOTIFY changed)
  Q_PROPERTY(QColor glow MEMBER glow_ NOTIFY changed)
  Q_PROPERTY(int glowAlpha MEMBER glowAlpha_ NOTIFY changed)
  Q_PROPERTY(double breath MEMBER breath_ NOTIFY changed)
  Q_PROPERTY(bool rippling MEMBER rippling_ NOTIFY changed)
  Q_PROPERTY(double tick MEMBER tick_ NOTIFY changed)
  // The newest input level, 0..1.
  Q_PROPERTY(double level MEMBER level_ NOTIFY changed)

 public:
  explicit AiVoiceBodyPainter(QQuickItem* parent = nullptr);

  void paint(QPainter* painter) override;

  // The reach of ring `i` (0..2) beyond the pill at `tick` for `level`, and its alpha.
  [[nodiscard]] static double rippleReach(int i, double tick, double level);
  [[nodiscard]] static int rippleAlpha(int i, double tick);

 signals:
  void changed();

 private:
  // The blurred shadow of the pill over the whole item.
  [[nodiscard]] QImage shadow(const QRectF& body, const QColor& color, double spread, QPointF offset,
                              double blur) const;

  double margin_ = 0;
  double bodyWidth_ = 0;
  double bodyHeight_ = 0;
  QColor light_;
  QColor dark_;
  QColor glow_;
  int glowAlpha_ = 0;
  double breath_ = 0;
  bool rippling_ = false;
  double tick_ = 0;
  double level_ = 0;
  // The black shadow changes only with the pill's size.
  QImage blackShadow_;
  QSizeF blackShadowFor_;
};

}  // namespace vellora
