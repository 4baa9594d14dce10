#include "features/home/presentation/NestedScreenModel.h"

#include <QGuiApplication>
#include <QMetaProperty>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QThreadPool>
#include <algorithm>

#include "components/routes/AppRouter.h"
#include "core/analytics/Analytics.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/platform/HeapRetention.h"
#include "core/theme/AppTheme.h"
#include "core/theme/MyBreakpoints.h"
#include "core/theme/ResponsiveBreakpointTheme.h"
#include "features/todo/notifiers/TodoListPrefetch.h"
#include "features/views/notifiers/TodoViewNotifier.h"

namespace vellora {

namespace {

const QString kChatPageId = QStringLiteral("chat");

QStringList allViewNames() {
  QStringList names;
  for (const NestedPageItem& page : NestedScreenModel::allPages())
    if (!page.view.isEmpty()) names << page.view;
  return names;
}

}  // namespace

NestedScreenModel::NestedScreenModel(QObject* parent) : NestedScreenModel(analytics(), parent) {}

NestedScreenModel::NestedScreenModel(BaseAnalytics& analytics, QObject* parent)
    : QObject(parent),
      analytics_(analytics),
      enabled_(allViewNames()),
      pageModel_({
          {"id", [](const NestedPageRow& row) { return QVariant(row.page.id); }},
          {"label", [](const NestedPageRow& row) { return QVariant(row.page.label); }},
          {"icon", [](const NestedPageRow& row) { return QVariant(row.page.icon); }},
          {"view", [](const NestedPageRow& row) { return QVariant(row.page.view); }},
          {"screen", [](const NestedPageRow& row) { return QVariant(row.page.screen); }},
          {"source", [](const NestedPageRow& row) { return QVariant(row.source); }},
          {"properties", [](const NestedPageRow& row) { return QVariant(row.properties); }},
      }) {
  tidyTimer_.setSingleShot(true);
  tidyTimer_.setInterval(kTidyAfterSwitchMs);
  connect(&tidyTimer_, &QTimer::timeout, this, [this] {
    if (tidy_) return tidy_();
    if (QQmlEngine* engine = qmlEngine(this)) engine->collectGarbage();
    for (QWindow* window : QGuiApplication::topLevelWindows())
      if (auto* quick = qobject_cast<QQuickWindow*>(window)) quick->releaseResources();
    QThreadPool::globalInstance()->start(&HeapRetention::returnFreedMemory);
  });
  updatePageModel();
}

void NestedScreenModel::updatePageModel() {
  std::vector<NestedPageRow> rows;
  for (const NestedPageItem& page : visiblePages(enabled_)) {
    RoutePage screen = AppRouter::screen(page.screen);
    rows.push_back({page, std::move(screen.component), std::move(screen.properties)});
  }
  pageModel_.setRows(std::move(rows));
}

const std::vector<NestedPageItem>& NestedScreenModel::allPages() {
  static const std::vector<NestedPageItem> pages{
      {"home", "Calendar", "calendar_month_outlined", "calendar", "HomeScreen"},
      {"todo", "Todo List", "task_alt_rounded", "list", "TodoScreen"},
      {"kanban", "Kanban", "view_kanban_outlined", "kanban", "TodoKanbanScreen"},
      {"graph", "Graph", "hub_outlined", "graph", "GraphScreen"},
      {"goals", "Goals", "flag_outlined", "goals", "GoalsScreen"},
      {"timeline", "Timeline", "view_timeline_outlined", "timeline", "TimelineScreen"},
      {"chat", "AI Chat", "chat_bubble_outline", "chat", "AiChatsScreen"},
      {"settings", "Settings", "settings", "", "SettingsScreen"},
  };
  return pages;
}

std::vector<NestedPageItem> NestedScreenModel::visiblePages(const QStringList& enabled) {
  std::vector<NestedPageItem> visible;
  for (const NestedPageItem& page : allPages())
    if (page.view.isEmpty() || enabled.contains(page.view)) visible.push_back(page);
  return visible;
}

void NestedScreenModel::setEnabledViews(const QStringList& views) {
  if (views == enabled_) return;
  const QStringList previous = enabled_;
  enabled_ = views;
  updatePageModel();
  emit enabledViewsChanged();
  emit pageStateChanged();
  listenTodo(previous, enabled_);
}

QVariantList NestedScreenModel::pages() const {
  QVariantList list;
  for (int row = 0; row < pageModel_.rowCount(); ++row) list.append(pageModel_.get(row));
  return list;
}

QString NestedScreenModel::currentPageId() const {
  const std::vector<NestedPageItem> visible = visiblePages(enabled_);
  if (currentIndex_ < 0 || currentIndex_ >= static_cast<int>(visible.size())) return {};
  return visible[static_cast<std::size_t>(currentIndex_)].id;
}

void NestedScreenModel::setWindowWidth(double width) {
  if (width == windowWidth_) return;
  windowWidth_ = width;
  emit windowWidthChanged();
}

bool NestedScreenModel::desktop() const {
  return isWide(ResponsiveBreakpointTheme<MyBreakpoints>::of(*lightTheme(), windowWidth_));
}

bool NestedScreenModel::showsVoiceButton() const { return currentPageId() != kChatPageId; }

double NestedScreenModel::pillRowRightInset() const { return showsVoiceButton() ? 48 : 4; }

QUrl NestedScreenModel::voiceButtonSource() const {
  return AppRouter::componentSource(QStringLiteral("AiVoiceButton"));
}

void NestedScreenModel::onIndexChanged(int index) {
  // A switch made now supersedes one still waiting for the end of the frame.
  ++pendingSwitch_;
  pendingTarget_.reset();
  if (index != currentIndex_) {
    currentIndex_ = index;
    emit currentIndexChanged();
    emit pageStateChanged();
    tidyTimer_.start();
  }
  // The page is looked up in the enabled set as it is now, not as it was when the tap began.
  const std::vector<NestedPageItem> visible = visiblePages(enabled_);
  if (index >= 0 && index < static_cast<int>(visible.size()))
    analytics_.logEvent(QStringLiteral("nested_step_") + visible[static_cast<std::size_t>(index)].id);
}

void NestedScreenModel::listenTodo(const QStringList& previous, const QStringList& next) {
  const std::vector<NestedPageItem> before = visiblePages(previous);
  const std::vector<NestedPageItem> after = visiblePages(next);
  // A move still waiting from an earlier change counts as made: its page is the one the user is headed to.
  const int shown = pendingTarget_.value_or(currentIndex_);
  const int oldIndex = std::clamp(shown, 0, static_cast<int>(before.size()) - 1);
  const QString shownId = before[static_cast<std::size_t>(oldIndex)].id;
  const auto same = std::find_if(after.begin(), after.end(), [&](const NestedPageItem& p) { return p.id == shownId; });
  // Settings is always present and last: where the shown page has gone, the shell lands there.
  const int target = same != after.end() ? static_cast<int>(same - after.begin()) : static_cast<int>(after.size()) - 1;
  ++pendingSwitch_;
  pendingTarget_.reset();
  if (target == currentIndex_) return;
  // After the frame that shows the new page list; dropped if the screen is gone by then, or if another change or
  // a tap came first.
  const int generation = pendingSwitch_;
  pendingTarget_ = target;
  QMetaObject::invokeMethod(
      this,
      [this, target, generation] {
        if (generation == pendingSwitch_) onIndexChanged(target);
      },
      Qt::QueuedConnection);
}

void NestedScreenModel::componentComplete() {
  ProviderScope* scope = ProviderScope::of(this);
  if (scope != nullptr) {
    try {
      if (scope->read(dependProvider).viewService) followViewsSource(&scope->read(todoViewNotifier));
    } catch (const UnimplementedProviderError&) {
      // A scope without a container (a bare QML engine): every view stays enabled.
    }
  }
  completed_ = true;
  if (viewsRead()) emit viewsReadChanged();
}

void NestedScreenModel::setLeftPageKeptMs(int ms) {
  if (ms == leftPageKeptMs_) return;
  leftPageKeptMs_ = ms;
  emit leftPageKeptMsChanged();
}

void NestedScreenModel::followViewsSource(QObject* source) {
  if (source == nullptr) return;
  const int index = source->metaObject()->indexOfProperty("viewNames");
  if (index < 0) return;
  viewsSource_ = source;
  readViewsSource();
  const QMetaProperty property = source->metaObject()->property(index);
  if (property.hasNotifySignal())
    connect(source, property.notifySignal(), this,
            metaObject()->method(metaObject()->indexOfSlot("readViewsSource()")));
}

void NestedScreenModel::readViewsSource() {
  if (!viewsSource_) return;
  const QStringList views = viewsSource_->property("viewNames").toStringList();
  if (!storedViewsSeen_) {
    // The first reading of the stored set (at start-up, or the set already read when the shell opens): the shell
    // starts on the first of those pages, as if the set had always been so. A source that does not say whether
    // it has read the store counts as having read it.
    const QVariant loaded = viewsSource_->property("loaded");
    storedViewsSeen_ = !loaded.isValid() || loaded.toBool();
    if (storedViewsSeen_) {
      const bool changed = views != enabled_;
      enabled_ = views;
      // Before the first page is made: its tasks are read while it is being built.
      if (ProviderScope* scope = ProviderScope::of(this)) TodoListPrefetch::startIfFirstPage(*scope, views);
      if (changed) {
        updatePageModel();
        emit enabledViewsChanged();
        emit pageStateChanged();
      }
      if (completed_) emit viewsReadChanged();
      return;
    }
  }
  setEnabledViews(views);
}

}  // namespace vellora
