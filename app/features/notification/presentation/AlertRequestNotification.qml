import QtQuick
import Vellora

// The dialog that asks the user to allow notifications: a centred alert over a dimmed window. A tap outside it
// does not close it; "Don't Allow" and "Allow" do (Allow once the system settings request has returned).
// Opened from C++ (AlertRequestNotification::wrappedRoute), which hands it its controller.
Item {
    id: root
    required property AlertRequestNotificationModel controller

    anchors.fill: parent
    z: 1001

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.54
        // Takes every tap outside the alert and closes nothing.
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        objectName: "alertCard"
        width: Math.min(340, root.width - 48)
        height: content.implicitHeight + 48
        anchors.centerIn: parent
        radius: ThemeProvider.dialogRadius
        color: ThemeProvider.surface
        MouseArea { anchors.fill: parent }

        Column {
            id: content
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16
            AppText {
                objectName: "alertTitle"
                role: TextRole.AlertTitle
                width: parent.width
                text: LocaleChanger.localizations.allowNotifications
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            AppText {
                objectName: "alertMessage"
                role: TextRole.Content
                width: parent.width
                text: LocaleChanger.localizations.allowNotificationsMessage
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                opacity: 0.8
            }
            Row {
                width: parent.width
                spacing: 12
                AppButton {
                    objectName: "dontAllowButton"
                    width: (parent.width - parent.spacing) / 2
                    text: LocaleChanger.localizations.dontAllow
                    type: AppButtonModel.Secondary
                    action: () => root.controller.dontAllow()
                }
                AppButton {
                    objectName: "allowButton"
                    width: (parent.width - parent.spacing) / 2
                    text: LocaleChanger.localizations.allow
                    type: AppButtonModel.Primary
                    isLoading: root.controller.requesting
                    action: () => root.controller.allow()
                }
            }
        }
    }
}
