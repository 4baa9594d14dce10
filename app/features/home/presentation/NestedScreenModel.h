#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "core/ui/KeyedRowsModel.h"

namespace vellora {

class BaseAnalytics;

// One page of the home shell. `view` names the task view that enables it; settings has none and is always shown.
struct NestedPageItem {
  QString id;      // also the analytics suffix
  QString label;   // fixed English text, not translated
  QString icon;    // icon name
  QString view;    // a task view's name, or empty
  QString screen;  // the QML component shown as the page
  friend bool operator==(const NestedPageItem&, const NestedPageItem&) = default;
};

// A visible page with the component that shows it: the screen's, or the placeholder that names it while the
// module has none.
struct NestedPageRow {
  NestedPageItem page;
  QUrl source;
  QVariantMap properties;
  [[nodiscard]] const QString& id() const { return page.id; }
  friend bool operator==(const NestedPageRow&, const NestedPageRow&) = default;
};

// The home shell's state: which pages are visible for the enabled views, which one is current, and which layout
// the window width asks for. It follows the enabled views and keeps the shown page where it is still visible;
// otherwise it moves to settings. Every switch is logged as "nested_step_" followed by the page's id.
//
//   NestedScreenModel { id: shell; windowWidth: root.width }
//   StackLayout { currentIndex: shell.currentIndex; Repeater { model: shell.pages ... } }
class NestedScreenModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)

  // Names of the enabled task views ("calendar", "list", ...). Set from the views state once the screen is built.
  Q_PROPERTY(QStringList enabledViews READ enabledViews WRITE setEnabledViews NOTIFY enabledViewsChanged)
  // The visible pages in order: maps of id, label, icon, view, screen (the component's name), and source and
  // properties: the screen's component, or the placeholder page that names it while the module has none.
  Q_PROPERTY(QVariantList pages READ pages NOTIFY enabledViewsChanged)
  // The same pages as a list model whose rows are patched on a change of the views, so that the pages that stay
  // (and whatever they opened) keep their state: the same roles.
  Q_PROPERTY(vellora::KeyedRowsModelBase* pageModel READ pageModel CONSTANT)
  // Index into `pages` of the page shown.
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
  // Logical width of the window; it chooses the layout.
  Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
  // The rail layout (from 900 logical pixels) instead of the pill bar.
  Q_PROPERTY(bool desktop READ desktop NOTIFY windowWidthChanged)
  // The voice button shows on every page but the chat page (and while the index is out of range).
  Q_PROPERTY(bool showsVoiceButton READ showsVoiceButton NOTIFY pageStateChanged)
  // Space kept free at the right end of the mobile pill row: room for the voice button, or 4 on the chat page.
  Q_PROPERTY(double pillRowRightInset READ pillRowRightInset NOTIFY pageStateChanged)
  // The dictation button's component; empty while the module has none.
  Q_PROPERTY(QUrl voiceButtonSource READ voiceButtonSource CONSTANT)
  // The enabled views are known: the stored set has been read, or there is none to read. Until then the pages
  // are not made, so that a page the stored set leaves out (the calendar of a user who switched it off) is never
  // built at start-up only to be dropped.
  Q_PROPERTY(bool viewsRead READ viewsRead NOTIFY viewsReadChanged)
  // How long a page that was left keeps what it built, so that coming back soon is instant; then it is released
  // (its items, models and caches) and built again when next shown. Its state (a scroll position, a selection)
  // goes with it.
  Q_PROPERTY(int leftPageKeptMs READ leftPageKeptMs WRITE setLeftPageKeptMs NOTIFY leftPageKeptMsChanged)

 public:
  // Follows the enabled views of `source` (an object with `viewNames`, and `loaded` once it has read the stored
  // set); the QML type follows the views state of its scope (`todoViewNotifier`) by itself.
  void followViewsSource(QObject* source);
  explicit NestedScreenModel(QObject* parent = nullptr);
  // For tests: events go to `analytics` instead of the application's facade.
  explicit NestedScreenModel(BaseAnalytics& analytics, QObject* parent = nullptr);

  // The eight pages in their fixed order.
  [[nodiscard]] static const std::vector<NestedPageItem>& allPages();
  // The pages whose view is enabled (or that have none), in the fixed order; settings is always last.
  [[nodiscard]] static std::vector<NestedPageItem> visiblePages(const QStringList& enabled);

  [[nodiscard]] QStringList enabledViews() const { return enabled_; }
  void setEnabledViews(const QStringList& views);
  [[nodiscard]] QVariantList pages() const;
  [[nodiscard]] KeyedRowsModel<NestedPageRow, &NestedPageRow::id>* pageModel() { return &pageModel_; }
  [[nodiscard]] int currentIndex() const { return currentIndex_; }
  [[nodiscard]] QString currentPageId() const;
  [[nodiscard]] double windowWidth() const { return windowWidth_; }
  void setWindowWidth(double width);
  [[nodiscard]] bool desktop() const;
  [[nodiscard]] bool showsVoiceButton() const;
  [[nodiscard]] double pillRowRightInset() const;
  [[nodiscard]] QUrl voiceButtonSource() const;
  [[nodiscard]] bool viewsRead() const { return completed_ && (!viewsSource_ || storedViewsSeen_); }
  static constexpr int kLeftPageKeptMs = 30000;
  // How long after the last switch the page that was left has its garbage collected.
  static constexpr int kTidyAfterSwitchMs = 500;
  // For tests: what runs once the switches have paused for kTidyAfterSwitchMs, instead of collecting the QML
  // engine's garbage, releasing the windows' cached graphics and handing the freed heap back to the system.
  void setTidyAfterSwitch(std::function<void()> tidy) { tidy_ = std::move(tidy); }
  [[nodiscard]] int leftPageKeptMs() const { return leftPageKeptMs_; }
  void setLeftPageKeptMs(int ms);

  // The one way to switch pages (rail, pills, the page view and the views listener): makes `index` current and
  // logs the switch, also when it was current already.
  Q_INVOKABLE void onIndexChanged(int index);

  // Follows the views state of the screen's provider scope when there is one.
  void classBegin() override {}
  void componentComplete() override;

 signals:
  void enabledViewsChanged();
  void currentIndexChanged();
  void windowWidthChanged();
  void pageStateChanged();
  void viewsReadChanged();
  void leftPageKeptMsChanged();

 private:
  // Called on every change of the enabled views; moves the shell after the current frame when the shown page
  // changed its position or disappeared.
  void listenTodo(const QStringList& previous, const QStringList& next);
  void updatePageModel();
  Q_SLOT void readViewsSource();

  BaseAnalytics& analytics_;
  QStringList enabled_;
  KeyedRowsModel<NestedPageRow, &NestedPageRow::id> pageModel_;
  int currentIndex_ = 0;
  double windowWidth_ = 0;
  int leftPageKeptMs_ = kLeftPageKeptMs;
  // A page that is left drops the JavaScript copies of its models' lists at once, but the engine would collect
  // them only when its own heap fills, and the allocator would keep the pages they held: the process would sit
  // one garbage cycle higher after every round of the pages. One collection once the user has stopped
  // switching gives them back while nothing is drawn but the new page; the windows drop then what the scene
  // graph and the image cache keep of the left page's images and buffers (with Mesa's software OpenGL they live
  // in the render thread's heap).
  QTimer tidyTimer_;
  std::function<void()> tidy_;
  // Counts scheduled switches; only the latest may still run.
  int pendingSwitch_ = 0;
  std::optional<int> pendingTarget_;
  QPointer<QObject> viewsSource_;
  // The shell has seen the stored views: until then a change of the set is their first reading, not the user's
  // choice, and the shell stays on its first page.
  bool storedViewsSeen_ = false;
  // The QML type has found its views source (or has none): before that nothing is known of the views.
  bool completed_ = false;
};

}  // namespace vellora
