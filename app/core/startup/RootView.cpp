#include "core/startup/RootView.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "core/analytics/BaseAnalytics.h"
#include "features/localizations/data/AppLocalizationsDelegate.h"

namespace vellora {

namespace {

const QUrl kRootViewUrl(QStringLiteral("qrc:/Vellora/StartupRootView.qml"));
const QUrl kMainAppUrl(QStringLiteral("qrc:/Vellora/MainApp.qml"));

// Creates `component` as a child item of `parent` (set before its bindings run, so that `anchors.fill: parent`
// holds from the start) with the given initial properties.
QQuickItem* createItem(QQmlComponent& component, QQuickItem* parent, const QVariantMap& properties, QString& error) {
  QObject* object = component.beginCreate(component.creationContext() ? component.creationContext()
                                                                      : component.engine()->rootContext());
  auto* item = qobject_cast<QQuickItem*>(object);
  if (item == nullptr) {
    error = component.errorString();
    if (object != nullptr) component.completeCreate();
    delete object;
    return nullptr;
  }
  item->setParent(parent);
  item->setParentItem(parent);
  component.setInitialProperties(item, properties);
  component.completeCreate();
  if (component.isError()) {
    error = component.errorString();
    delete item;
    return nullptr;
  }
  return item;
}

}  // namespace

RootView::RootView(QQmlEngine& engine, QQuickWindow& window, QObject* parent)
    : QObject(parent), engine_(engine), window_(window) {}

RootView::~RootView() = default;

QStringList RootView::supportedLocales() {
  QStringList locales;
  for (const AppLocale& locale : AppLocalizationsDelegate::supportedLocales()) locales.append(locale.toString());
  return locales;
}

bool RootView::showLoadingScreen() {
  QQmlComponent component(&engine_, kRootViewUrl);
  QQuickItem* root = createItem(component, window_.contentItem(), {}, error_);
  if (root == nullptr) {
    error_ = QStringLiteral("Cannot create the root view: ") + error_;
    return false;
  }
  root_ = root;
  // Loading needs neither the theme nor the texts (only creating does), so it starts at once, off the UI
  // thread where it can; the loading screen keeps spinning meanwhile.
  mainComponent_ = std::make_unique<QQmlComponent>(&engine_, kMainAppUrl, QQmlComponent::Asynchronous);
  connect(mainComponent_.get(), &QQmlComponent::statusChanged, this, [this](QQmlComponent::Status status) {
    if (status != QQmlComponent::Loading && mainAppRequested_) onMainViewReady();
  });
  return true;
}

void RootView::showWaitingFor(const QString& text) {
  if (root_) root_->setProperty("waitingFor", text);
}

void RootView::showMainApp(const StartupFacts& facts, PlatformType platform, BaseAnalytics& analytics) {
  facts_ = facts;
  platform_ = platform;
  analytics_ = &analytics;
  mainAppRequested_ = true;
  if (!mainComponent_->isLoading()) onMainViewReady();
}

void RootView::onMainViewReady() {
  // The window closed while the main view was loading: the engine's shutdown ends the load, and nothing is
  // left to show it in.
  if (root_.isNull()) return;
  if (!mainComponent_->isReady()) {
    error_ = QStringLiteral("Cannot load the main view: ") + mainComponent_->errorString();
    emit failed(error_);
    return;
  }
  analytics_->logEvent(appOpenedEvent(platform_));
  const FirstPage page = chooseFirstPage(platform_, facts_);
  QString error;
  QQuickItem* item = createItem(*mainComponent_, root_,
                                {{QStringLiteral("initialRouteName"), initialRoute(page)},
                                 {QStringLiteral("supportedLocales"), supportedLocales()}},
                                error);
  if (item == nullptr) {
    error_ = QStringLiteral("Cannot show the main view: ") + error;
    emit failed(error_);
    return;
  }
  mainApp_ = item;
  root_->setProperty("mainApp", QVariant::fromValue(item));
  emit mainAppShown(page);
}

}  // namespace vellora
