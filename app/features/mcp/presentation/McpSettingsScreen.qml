pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// How to connect an AI tool to the app's local MCP endpoint: the address, a ready snippet for each of seven
// clients with a copy button, and the tools the endpoint serves; when the endpoint did not start, a line says so
// and why. Read-only: it changes no setting and does not ask the server anything. The route "/settings/mcp": a 520 x 680 dialog on the desktop breakpoint, a full page
// on mobile.
Rectangle {
    id: screen
    objectName: "mcpSettingsScreen"
    property ModalRoute modalRoute: null
    readonly property var texts: LocaleChanger.localizations

    implicitHeight: 680
    color: ThemeProvider.surface
    clip: true

    McpSettingsModel { id: mcp }

    // The notice shows at the bottom: the copied box scrolls clear of it (and of the title bar at the top).
    function copy(text: string, box: Item): void {
        if (!mcp.copy(text)) return
        snackBar.show(screen.texts.copied)
        FocusReveal.reveal(box, Math.max(titleBar.height, snackBar.height + snackBar.anchors.bottomMargin) + 8)
    }

    SettingsScrollView {
        id: flick
        objectName: "mcpSettingsFlickable"
        anchors.fill: parent
        topInset: titleBar.height
        bottomInset: 32
        spacing: 12

        AppText {
            objectName: "mcpIntro"
            width: flick.column.width
            role: TextRole.Content
            wrapMode: Text.Wrap
            text: screen.texts.mcpIntro
        }
        AppText {
            width: flick.column.width
            topPadding: 8
            role: TextRole.SectionTitle
            text: screen.texts.mcpEndpoint
        }
        AppText {
            objectName: "mcpEndpointProblem"
            visible: mcp.endpointState !== McpSettingsModel.Running
            width: flick.column.width
            role: TextRole.Content
            tone: TextTone.Error
            wrapMode: Text.Wrap
            text: mcp.endpointState === McpSettingsModel.PortTaken ? screen.texts.mcpPortTaken
                                                                   : screen.texts.mcpNotRunning
        }
        McpCodeBox {
            id: endpointBox
            objectName: "endpointCodeBox"
            width: flick.column.width
            text: mcp.endpoint
            onCopyClicked: screen.copy(text, endpointBox)
        }
        AppText {
            width: flick.column.width
            topPadding: 8
            role: TextRole.SectionTitle
            text: screen.texts.mcpClients
        }
        AppText {
            width: flick.column.width
            role: TextRole.Content
            tone: TextTone.Secondary
            wrapMode: Text.Wrap
            text: screen.texts.mcpRestartClient
        }
        Column {
            width: flick.column.width
            Repeater {
                model: mcp.clients
                delegate: Column {
                    id: client
                    required property int index
                    required property string name
                    required property string configPath
                    required property string snippet
                    required property bool needsNode
                    property bool expanded: false
                    // Just opened: once laid out at its new height, the entry scrolls into view whole.
                    property bool revealing: false
                    width: flick.column.width
                    spacing: 8
                    onExpandedChanged: revealing = expanded
                    onHeightChanged: {
                        if (!revealing) return
                        revealing = false
                        FocusReveal.reveal(client, titleBar.height + 8)
                    }

                    AppListRow {
                        objectName: "mcpClient" + client.index
                        width: client.width
                        height: 48
                        accessibleName: client.name
                        onTapped: client.expanded = !client.expanded
                        AppText {
                            x: 4
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 40
                            role: TextRole.RowTitle
                            elide: Text.ElideRight
                            text: client.name
                        }
                        AppIcon {
                            anchors.right: parent.right
                            anchors.rightMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                            name: client.expanded ? "arrow_up" : "arrow_down"
                        }
                    }
                    AppText {
                        objectName: "mcpClientHint" + client.index
                        visible: client.expanded
                        width: client.width
                        role: TextRole.Content
                        wrapMode: Text.Wrap
                        text: client.configPath !== "" ? screen.texts.mcpAddToFile(client.configPath)
                                                       : screen.texts.mcpRunInTerminal
                    }
                    AppText {
                        objectName: "mcpClientNode" + client.index
                        visible: client.expanded && client.needsNode
                        width: client.width
                        role: TextRole.Content
                        tone: TextTone.Secondary
                        wrapMode: Text.Wrap
                        text: screen.texts.mcpNeedsNode
                    }
                    McpCodeBox {
                        id: snippetBox
                        objectName: "mcpClientCode" + client.index
                        visible: client.expanded
                        width: client.width
                        text: client.snippet
                        onCopyClicked: screen.copy(text, snippetBox)
                    }
                    Item { visible: client.expanded; width: 1; height: 4 }
                }
            }
        }
        AppText {
            width: flick.column.width
            topPadding: 8
            role: TextRole.SectionTitle
            text: screen.texts.mcpTools
        }
        AppText {
            objectName: "mcpToolsList"
            width: flick.column.width
            role: TextRole.Content
            wrapMode: Text.Wrap
            lineHeightMode: Text.ProportionalHeight
            lineHeight: 1.6
            text: screen.texts.mcpToolsList
        }
    }
    AppPageTitleBar {
        id: titleBar
        objectName: "mcpSettingsTitleBar"
        flickable: flick
        title: screen.texts.mcp
        color: ThemeProvider.surface
        AppBackButton {
            objectName: "mcpSettingsBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    // The "Copied" notice: shown for its normal time, never kept.
    Rectangle {
        id: snackBar
        objectName: "copiedSnackBar"
        property string message
        function show(text: string): void {
            message = text
            visible = true
            hideTimer.restart()
        }
        visible: false
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(parent.width - 32, snackText.implicitWidth + 32)
        height: snackText.implicitHeight + 24
        radius: 12
        color: ThemeProvider.foreground
        AppText {
            id: snackText
            anchors.centerIn: parent
            role: TextRole.Content
            tone: TextTone.Inverse
            text: snackBar.message
        }
        Timer { id: hideTimer; interval: 4000; onTriggered: snackBar.visible = false }
    }
}
