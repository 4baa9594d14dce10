#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QStringList>

namespace vellora {

// Which action a model's card or row offers, the first that applies. A model this build cannot run offers no
// download and no selection, only the delete of files already on disk.
namespace AiModelStatus {
Q_NAMESPACE
QML_ELEMENT
enum Status { NotDownloaded, Downloading, Downloaded, InUse, Unsupported };
Q_ENUM_NS(Status)
}  // namespace AiModelStatus

// One catalogue model as the AI settings screen draws it, in the hero card or as a row, with its texts in the
// interface language.
struct AiModelCard {
  Q_GADGET
  QML_VALUE_TYPE(aiModelCard)
  // The model's enum name ("qwen17b"): the row key and what the actions take.
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString label MEMBER label)
  // The tier sentence, the size and the licence, joined by " · ".
  Q_PROPERTY(QString details MEMBER details)
  // The size text of the download button, "1.1 GB".
  Q_PROPERTY(QString size MEMBER size)
  // Up to three language names shown as badges; empty when the maker publishes only a count.
  Q_PROPERTY(QStringList languageBadges MEMBER languageBadges)
  // The language count's text and its tooltip.
  Q_PROPERTY(QString languageCount MEMBER languageCount)
  Q_PROPERTY(QString languageTooltip MEMBER languageTooltip)
  // 0..100 each; smarts is the accuracy of a speech model.
  Q_PROPERTY(int speed MEMBER speed)
  Q_PROPERTY(int smarts MEMBER smarts)
  // Which action the card offers; QML keeps it as an int and compares it with AiModelStatus.InUse and the like
  // (the files that read it are not compiled ahead of time, see CMakeLists.txt).
  Q_PROPERTY(vellora::AiModelStatus::Status status MEMBER status)
  // The download's fraction 0..1 while downloading, -1 while it has no value yet (the bar moves without one).
  Q_PROPERTY(double progress MEMBER progress)
  // Why the last download failed, in the interface language; empty when it did not.
  Q_PROPERTY(QString failure MEMBER failure)
  // Files of the model are on disk (an unsupported one may still be deleted).
  Q_PROPERTY(bool downloaded MEMBER downloaded)
  // A cancelled or broken download left a part on disk: the card offers Delete beside Download.
  Q_PROPERTY(bool partial MEMBER partial)

 public:
  QString name;
  QString label;
  QString details;
  QString size;
  QStringList languageBadges;
  QString languageCount;
  QString languageTooltip;
  int speed = 0;
  int smarts = 0;
  AiModelStatus::Status status = AiModelStatus::NotDownloaded;
  double progress = -1;
  QString failure;
  bool downloaded = false;
  bool partial = false;

  friend bool operator==(const AiModelCard&, const AiModelCard&) = default;
};

}  // namespace vellora
