#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

// The states a screen shows while it reads something, one enum per family of states, compared as enum values in
// QML (a misspelt name is an error there, not a state that never matches):
//
//   visible: selection.status === LoadStatus.Loaded
//   sourceComponent: statuses.status === NotifierStatus.Exception ? message : list
namespace vellora {

// A list that loads, then holds its rows or the error that stopped it.
namespace LoadStatus {
Q_NAMESPACE
QML_ELEMENT
enum Status { Loading, Loaded, Error };
Q_ENUM_NS(Status)
}  // namespace LoadStatus

// A notifier's four states: nothing to show yet, loading, a result, a failure.
namespace NotifierStatus {
Q_NAMESPACE
QML_ELEMENT
enum Status { Initial, Loading, Success, Exception };
Q_ENUM_NS(Status)
}  // namespace NotifierStatus

}  // namespace vellora
