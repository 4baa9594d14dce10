#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <vector>

#include "core/ui/KeyedRowsModel.h"
#include "core/ui/ScopedModel.h"

namespace vellora {

// One MCP client the settings screen explains how to connect.
struct McpClient {
  QString name;
  // The file the snippet goes into; empty when the snippet is a terminal command.
  QString configPath;
  // The exact text to paste: lines joined by single line feeds, none at the end.
  QString snippet;
  // The snippet runs through npx.
  bool needsNode = false;

  friend bool operator==(const McpClient&, const McpClient&) = default;
};

// The fixed texts of the MCP settings screen, whether the endpoint runs, and the copy to the clipboard. The
// address is the endpoint's fixed one, not read from the running server; when the endpoint did not start, the
// screen says so above it.
class McpSettingsModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // Whether the endpoint runs, as start-up found it; NotStarted until the model is bound to a scope.
  Q_PROPERTY(Endpoint endpointState READ endpointState NOTIFY endpointStateChanged)
  // The endpoint's address.
  Q_PROPERTY(QString endpoint READ endpoint CONSTANT)
  // The seven clients in display order. Roles: name, configPath, snippet, needsNode.
  Q_PROPERTY(vellora::KeyedRowsModelBase* clients READ clients CONSTANT)

 public:
  enum class Endpoint { NotStarted, Running, PortTaken, Failed };
  Q_ENUM(Endpoint)

  explicit McpSettingsModel(QObject* parent = nullptr);

  [[nodiscard]] Endpoint endpointState() const { return endpointState_; }
  [[nodiscard]] static QString endpoint();
  [[nodiscard]] static const std::vector<McpClient>& allClients();
  [[nodiscard]] KeyedRowsModel<McpClient, &McpClient::name>* clients() { return &clients_; }

  // Puts `text` on the system clipboard as plain text; true once the clipboard holds it.
  Q_INVOKABLE bool copy(const QString& text) const;

 signals:
  void endpointStateChanged();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  KeyedRowsModel<McpClient, &McpClient::name> clients_;
  Endpoint endpointState_ = Endpoint::NotStarted;
};

}  // namespace vellora
