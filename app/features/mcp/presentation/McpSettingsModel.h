#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <vector>

#include "core/ui/KeyedRowsModel.h"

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

// The fixed texts of the MCP settings screen and its copy to the clipboard. The address is the endpoint's fixed
// one, not read from the running server, so the screen says the same whether or not the endpoint started.
class McpSettingsModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The endpoint's address.
  Q_PROPERTY(QString endpoint READ endpoint CONSTANT)
  // The seven clients in display order. Roles: name, configPath, snippet, needsNode.
  Q_PROPERTY(vellora::KeyedRowsModelBase* clients READ clients CONSTANT)

 public:
  explicit McpSettingsModel(QObject* parent = nullptr);

  [[nodiscard]] static QString endpoint();
  [[nodiscard]] static const std::vector<McpClient>& allClients();
  [[nodiscard]] KeyedRowsModel<McpClient, &McpClient::name>* clients() { return &clients_; }

  // Puts `text` on the system clipboard as plain text; true once the clipboard holds it.
  Q_INVOKABLE bool copy(const QString& text) const;

 private:
  KeyedRowsModel<McpClient, &McpClient::name> clients_;
};

}  // namespace vellora
