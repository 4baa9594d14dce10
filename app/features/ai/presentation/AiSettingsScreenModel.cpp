/*
 * Builds the cards of the AI settings screen from the shared models state and hands the user's
 * actions to the notifier behind it. Both the binding and the setters end in one rebuild, which
 * works out the hero and the other rows afresh, and changes of state or language lead there too.
 * The actions touch no card themselves: a card changes when the notifier's state does. A failed
 * action is logged and becomes a sentence in the action error, which the next download, select or
 * delete clears.
 */
#include "features/ai/presentation/AiSettingsScreenModel.h"

#include <QLocale>
#include <algorithm>

#include "core/di/ProviderScope.h"
#include "features/ai/AiLogging.h"
#include "features/ai/data/AiLanguages.h"
#include "features/ai/data/ModelDownloadError.h"
#include "features/ai/notifiers/AiModelsNotifier.h"
#include "features/ai/presentation/AiUiLocale.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "generated/AppLocalizations.h"

namespace vellora {

namespace {

// Badges before the language count.
constexpr int kLanguageBadges = 3;

QString tierSentence(AiModelTier tier, const AppLocalizations& texts) {
  switch (tier) {
    case AiModelTier::fast:
      return texts.aiModelFast();
    case AiModelTier::balanced:
      return texts.aiModelBalanced();
    case AiModelTier::accurate:
      return texts.aiModelAccurate();
  }
  // The switch has no default, so a compiler that warns about unhandled enumerators can point here
  // when a tier is added.
  return {};
}

QString failureSentence(ModelDownloadFailure failure, const AppLocalizations& texts) {
  switch (failure) {
    case ModelDownloadFailure::refused:
      return texts.aiDownloadRefused();
    case ModelDownloadFailure::network:
      return texts.aiDownloadFailed();
    case ModelDownloadFailure::stalled:
      return texts.aiDownloadStalled();
    case ModelDownloadFailure::server:
      return texts.aiDownloadServerError();
    case ModelDownloadFailure::redirectLoop:
      return texts.aiDownloadRedirectLoop();
    case ModelDownloadFailure::tooLarge:
      return texts.aiDownloadTooLarge();
    case ModelDownloadFailure::notFound:
      return texts.aiDownloadNotFound();
    case ModelDownloadFailure::verification:
      return texts.aiDownloadDamaged();
    case ModelDownloadFailure::diskFull:
      return texts.aiDownloadDiskFull();
    case ModelDownloadFailure::cacheUnwritable:
      return texts.aiDownloadCacheUnwritable();
  }
  // A value outside the cases still gets a sentence, the same general one as a network failure.
  return texts.aiDownloadFailed();
}

// What the screen says when an action fails; the exception's own text is for the log, not the user.
QString actionFailureSentence(AiSettingsScreenModel::Action action, const std::exception& error,
                              const AppLocalizations& texts) {
  switch (action) {
    case AiSettingsScreenModel::Action::Download:
      // A download fails here only before its first byte: the model folder could not be prepared.
      if (const auto* download = dynamic_cast<const ModelDownloadError*>(&error))
        return failureSentence(download->failure(), texts);
      // An exception of another type carries no download reason, so the folder sentence is used
      // for it.
      return texts.aiDownloadCacheUnwritable();
    case AiSettingsScreenModel::Action::Select:
      return texts.aiSelectFailed();
    case AiSettingsScreenModel::Action::Delete:
      return texts.aiDeleteFailed();
  }
  return texts.aiDeleteFailed();
}

// The order of the checks decides, since several can hold at once: a selected model that is being
// downloaded again shows Downloading, and a selected one that is not supported shows Unsupported,
// not InUse.
AiModelStatus::Status statusOf(AiModel model, const AiModelsState& state) {
  if (state.progress.contains(model)) return AiModelStatus::Downloading;
  if (!state.supported(model)) return AiModelStatus::Unsupported;
  // The selection is kept per kind, so a task model and a speech model can both be in use.
  const auto selected = state.selected.find(aiModelInfo(model).kind);
  if (selected != state.selected.end() && selected->second == model) return AiModelStatus::InUse;
  if (state.downloaded.contains(model)) return AiModelStatus::Downloaded;
  return AiModelStatus::NotDownloaded;
}

// Gives the tier to compare with, or nothing for All, which rebuild takes as "keep each tier".
std::optional<AiModelTier> tierOf(AiSettingsScreenModel::TierFilter filter) {
  switch (filter) {
    case AiSettingsScreenModel::TierFilter::All:
      return std::nullopt;
    case AiSettingsScreenModel::TierFilter::Fast:
      return AiModelTier::fast;
    case AiSettingsScreenModel::TierFilter::Balanced:
      return AiModelTier::balanced;
    case AiSettingsScreenModel::TierFilter::Accurate:
      return AiModelTier::accurate;
  }
  return std::nullopt;
}

using CardRole = KeyedRowsModel<AiModelCard, &AiModelCard::name>::Role;

// The `name` role exposes the same member the rows are keyed by; the `card` role wraps the whole
// card in a QVariant.
std::vector<CardRole> cardRoles() {
  return {
      {"name", [](const AiModelCard& c) { return QVariant(c.name); }},
      {"card", [](const AiModelCard& c) { return QVariant::fromValue(c); }},
  };
}

}  // namespace

AiSettingsScreenModel::AiSettingsScreenModel(QObject* parent) : ScopedModel(parent), rows_(cardRoles()) {}

AiSettingsScreenModel::~AiSettingsScreenModel() = default;

void AiSettingsScreenModel::bind(ProviderScope& scope) {
  // The shared pointer keeps the notifier alive as long as this model uses it.
  models_ = scope.readShared(aiModelsNotifier);
  connect(models_.get(), &StateNotifier::stateChanged, this, &AiSettingsScreenModel::rebuild);
  // Without a locale changer there is no language signal to follow, and the cards still build.
  if (LocaleChanger* changer = LocaleChanger::of(this))
    connect(changer, &LocaleChanger::localeChanged, this, &AiSettingsScreenModel::rebuild);
  // The first build has to come after `models_` is set, because rebuild returns at once without
  // it.
  rebuild();
}

void AiSettingsScreenModel::setKind(Kind kind) {
  if (kind == kind_) return;
  // Both fields are settled before the single rebuild at the end. Going from Task with Fast to
  // Speech emits kindChanged, then tierChanged, and only then builds the speech cards with no
  // filter; handlers of these signals still see the old cards.
  kind_ = kind;
  emit kindChanged();
  if (tier_ != TierFilter::All) {
    tier_ = TierFilter::All;
    emit tierChanged();
  }
  rebuild();
}

void AiSettingsScreenModel::setTier(TierFilter tier) {
  if (tier == tier_) return;
  tier_ = tier;
  emit tierChanged();
  rebuild();
}

// Works only from its arguments, so a card can be made without a screen or a notifier.
AiModelCard AiSettingsScreenModel::card(AiModel model, const AiModelsState& state, const AppLocalizations& texts,
                                        const QLocale& locale) {
  const AiModelInfo& info = aiModelInfo(model);
  AiModelCard card;
  card.name = enumName(model);
  card.label = info.label;
  card.size = size(model);
  // The status has to be known before the details, which leave out the tier for an unsupported
  // model.
  card.status = statusOf(model, state);
  // The tier says where a model runs well: next to "Not supported on this computer" it would contradict it.
  card.details = card.size + QStringLiteral(" · ") + info.licence;
  // The tier goes in front of what is already there, giving "tier · size · licence".
  if (card.status != AiModelStatus::Unsupported)
    card.details = tierSentence(vellora::tier(model), texts) + QStringLiteral(" · ") + card.details;
  fillLanguages(card, info, texts, locale);
  card.speed = info.speed;
  card.smarts = info.smarts;
  // An entry without a value means a download whose progress is unknown, shown as -1; a model with
  // no entry keeps the card's default.
  if (const auto progress = state.progress.find(model); progress != state.progress.end())
    card.progress = progress->second.value_or(-1);
  if (state.failed.contains(model)) {
    // A model can be marked failed with no recorded reason; it then gets the general download
    // sentence.
    const auto reason = state.failures.find(model);
    card.failure = reason != state.failures.end() ? failureSentence(reason->second, texts) : texts.aiDownloadFailed();
  }
  card.downloaded = state.downloaded.contains(model);
  card.partial = state.partial.contains(model);
  return card;
}

void AiSettingsScreenModel::fillLanguages(AiModelCard& card, const AiModelInfo& info, const AppLocalizations& texts,
                                          const QLocale& locale) {
  // With five known codes the card gets the first three names as badges, a count of five and a
  // tooltip of all five. With two codes, `mid` simply returns both.
  if (info.languageCodes) {
    const QStringList names = orderedLanguageNames(*info.languageCodes, locale);
    card.languageBadges = names.mid(0, kLanguageBadges);
    card.languageCount = texts.aiLanguages(int(names.size()));
    // A copy is sorted, so the badges keep the order of orderedLanguageNames. The comparison goes
    // by character code, not by the rules of the locale.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    card.languageTooltip = sorted.join(QStringLiteral(", "));
  } else {
    // Without a list of codes only the number is known, so no badges are set and the tooltip says
    // so.
    card.languageCount =
        info.languagesAtLeast ? texts.aiLanguagesAtLeast(info.languageCount) : texts.aiLanguages(info.languageCount);
    card.languageTooltip = texts.aiLanguagesNotPublished();
  }
}

void AiSettingsScreenModel::rebuild() {
  // The kind and the tier may be set before bind; they are stored, and the rebuild in bind then
  // uses them.
  if (!models_) return;
  const AiModelsState& state = models_->state();
  // Held in a local pointer so the texts outlive every card built below from a plain reference.
  const std::shared_ptr<const AppLocalizations> texts = LocaleChanger::textsOf(this);
  const QLocale locale = uiLocale(this);
  const AiModelKind kind = kind_ == Kind::Task ? AiModelKind::task : AiModelKind::speech;

  const auto selected = state.selected.find(kind);
  // The hero is chosen before the filter applies, so narrowing to Fast never hides or replaces an
  // accurate hero.
  const AiModel heroModel = selected != state.selected.end() ? selected->second : state.recommended(kind);
  const std::optional<AiModelTier> filter = tierOf(tier_);
  std::vector<AiModelCard> others;
  for (const AiModel model : ofKind(kind)) {
    // The hero is skipped even when it matches the filter, so no model appears twice.
    if (model == heroModel || (filter && vellora::tier(model) != *filter)) continue;
    others.push_back(card(model, state, *texts, locale));
  }
  rows_.setRows(std::move(others));
  // The rows are set on each rebuild, but the hero is compared first, so heroChanged is emitted
  // only when something on its card differs.
  if (AiModelCard hero = card(heroModel, state, *texts, locale); !(hero == hero_)) {
    hero_ = std::move(hero);
    emit heroChanged();
  }
}

std::optional<AiModel> AiSettingsScreenModel::modelNamed(const QString& name) const {
  // Giving no model before bind lets the callers use `models_` unchecked once they hold a model.
  if (!models_) return std::nullopt;
  return aiModelFromName(name);
}

void AiSettingsScreenModel::download(const QString& name) {
  const std::optional<AiModel> model = modelNamed(name);
  if (!model || !models_->state().supported(*model)) return;
  // Clearing first also makes a repeated failure visible: the same sentence set twice in a row
  // would emit nothing.
  setActionError({});
  models_->download(*model).onFailed(this, [this](const std::exception& error) { fail(Action::Download, error); });
}

void AiSettingsScreenModel::cancel(const QString& name) {
  // Cancelling leaves the shown action error as it is.
  if (const std::optional<AiModel> model = modelNamed(name)) models_->cancel(*model);
}

void AiSettingsScreenModel::select(const QString& name) {
  const std::optional<AiModel> model = modelNamed(name);
  if (!model || !models_->state().supported(*model)) return;
  setActionError({});
  models_->select(*model).onFailed(this, [this](const std::exception& error) { fail(Action::Select, error); });
}

void AiSettingsScreenModel::deleteModel(const QString& name) {
  const std::optional<AiModel> model = modelNamed(name);
  // Unlike download and select, this does not ask whether the model is supported, so the request
  // also goes through for an unsupported one.
  if (!model) return;
  setActionError({});
  models_->deleteModel(*model).onFailed(this, [this](const std::exception& error) { fail(Action::Delete, error); });
}

QString AiSettingsScreenModel::failureText(Action action, const std::exception& error, const AppLocalizations& texts) {
  return actionFailureSentence(action, error, texts);
}

void AiSettingsScreenModel::fail(Action action, const std::exception& error) {
  // The action is logged as its number: 0 for Download, 1 for Select, 2 for Delete.
  qCWarning(lcAi).noquote() << "AI settings action" << int(action) << "failed:" << error.what();
  setActionError(failureText(action, error, *LocaleChanger::textsOf(this)));
}

void AiSettingsScreenModel::setActionError(const QString& text) {
  if (text == actionError_) return;
  actionError_ = text;
  emit actionErrorChanged();
}

}  // namespace vellora
