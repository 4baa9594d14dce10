pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The dialog that asks the user to allow notifications: a centred alert over a dimmed window. A tap outside it
// does not close it; "Don't Allow" and "Allow" do (Allow once the system settings request has returned).
// Opened from C++ (AlertRequestNotification::wrappedRoute), which hands it its controller.
AppAlert {
    id: root
    required property AlertRequestNotificationModel controller

    title: LocaleChanger.localizations.allowNotifications
    message: LocaleChanger.localizations.allowNotificationsMessage

    AppButton {
        objectName: "dontAllowButton"
        width: root.actionWidth
        text: LocaleChanger.localizations.dontAllow
        type: AppButtonModel.Secondary
        onClicked: root.controller.dontAllow()
    }
    AppButton {
        objectName: "allowButton"
        width: root.actionWidth
        text: LocaleChanger.localizations.allow
        type: AppButtonModel.Primary
        isLoading: root.controller.requesting
        onClicked: root.controller.allow()
    }
}
