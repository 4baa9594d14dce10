#pragma once

#include <QtQml/qqmlregistration.h>

#include <exception>
#include <memory>
#include <optional>

#include "core/ui/KeyedRowsModel.h"
#include "core/ui/ScopedModel.h"
#include "features/ai/data/AiModel.h"
#include "features/ai/presentation/AiModelCard.h"

namespace vellora {

class AiModelsNotifier;
struct AiModelsState;
class AppLocalizations;

// The AI settings screen: the hero card of one kind of model (the selected one, else the one to recommend) and
// the other models of that kind under a tier filter, rebuilt on every change of the models state, the kind, the
// filter or the interface language. The kind and the filter live only as long as the screen.
class AiSettingsScreenModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // The kind shown; a new kind resets the filter to All.
  Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
  // The tier the other models are narrowed to.
  Q_PROPERTY(TierFilter tier READ tier WRITE setTier NOTIFY tierChanged)
  // The card's model.
  Q_PROPERTY(vellora::AiModelCard hero READ hero NOTIFY heroChanged)
  // The other models of the kind in catalogue order, without the hero, under the filter. Roles: name and card
  // (the whole AiModelCard).
  Q_PROPERTY(vellora::KeyedRowsModelBase* rows READ rows CONSTANT)
  // Why the last download start, select or delete failed, as a short sentence in the interface language (the
  // detail goes to the log); empty otherwise.
  Q_PROPERTY(QString actionError READ actionError NOTIFY actionErrorChanged)

 public:
  enum class Kind { Task, Speech };
  Q_ENUM(Kind)
  enum class TierFilter { All, Fast, Balanced, Accurate };
  Q_ENUM(TierFilter)
  // The actions whose failure the screen reports.
  enum class Action { Download, Select, Delete };

  explicit AiSettingsScreenModel(QObject* parent = nullptr);
  ~AiSettingsScreenModel() override;

  [[nodiscard]] Kind kind() const { return kind_; }
  void setKind(Kind kind);
  [[nodiscard]] TierFilter tier() const { return tier_; }
  void setTier(TierFilter tier);
  [[nodiscard]] const AiModelCard& hero() const { return hero_; }
  [[nodiscard]] KeyedRowsModel<AiModelCard, &AiModelCard::name>* rows() { return &rows_; }
  [[nodiscard]] const QString& actionError() const { return actionError_; }

  // The actions of a card or a row, given the model's enum name; an unknown name does nothing.
  Q_INVOKABLE void download(const QString& name);
  Q_INVOKABLE void cancel(const QString& name);
  Q_INVOKABLE void select(const QString& name);
  Q_INVOKABLE void deleteModel(const QString& name);

  // The card of `model` under `state`, with the texts of `texts` and language names for `locale`.
  [[nodiscard]] static AiModelCard card(AiModel model, const AiModelsState& state, const AppLocalizations& texts,
                                        const QLocale& locale);
  // The sentence `actionError` shows when `action` failed with `error`.
  [[nodiscard]] static QString failureText(Action action, const std::exception& error, const AppLocalizations& texts);
  // Sets the card's badges, count and tooltip from the languages `info` gives.
  static void fillLanguages(AiModelCard& card, const AiModelInfo& info, const AppLocalizations& texts,
                            const QLocale& locale);

 signals:
  void kindChanged();
  void tierChanged();
  void heroChanged();
  void actionErrorChanged();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void rebuild();
  void fail(Action action, const std::exception& error);
  void setActionError(const QString& text);
  [[nodiscard]] std::optional<AiModel> modelNamed(const QString& name) const;

  std::shared_ptr<AiModelsNotifier> models_;
  Kind kind_ = Kind::Task;
  TierFilter tier_ = TierFilter::All;
  AiModelCard hero_;
  KeyedRowsModel<AiModelCard, &AiModelCard::name> rows_;
  QString actionError_;
};

}  // namespace vellora
