pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// What a card or a row says about a model: its name, tier, size and licence, its languages and its two scores.
Column {
    id: info
    required property aiModelCard card
    property bool speech: false
    property real titleSize: 15
    readonly property var texts: LocaleChanger.localizations

    AppText {
        width: info.width
        role: TextRole.Content
        font.pixelSize: info.titleSize
        font.weight: Font.Bold
        wrapMode: Text.Wrap
        text: info.card.label
    }
    Item { width: 1; height: 4 }
    // A plain Text: the kit's text takes whole pixel sizes from its role, and this line is 12.5 px, given as points
    // at the screen's density.
    Text {
        objectName: "aiModelDetails"
        width: info.width
        textFormat: Text.PlainText
        color: ThemeProvider.textTones[TextTone.Secondary]
        font.family: ThemeProvider.textStyleList[TextRole.Caption].family
        font.weight: ThemeProvider.textStyleList[TextRole.Caption].weight
        font.pointSize: 12.5 * 72 / (Screen.logicalPixelDensity > 0 ? Screen.logicalPixelDensity * 25.4 : 96)
        maximumLineCount: 1
        elide: Text.ElideRight
        text: info.card.details
    }
    Item { width: 1; height: 12 }
    Flow {
        width: info.width
        spacing: 4
        Repeater {
            model: info.card.languageBadges
            AppBadge {
                required property string modelData
                label: modelData
                color: ThemeProvider.surfaceVariant
            }
        }
        AiLanguageCount {
            objectName: "languageCount"
            text: info.card.languageCount
            tooltip: info.card.languageTooltip
        }
    }
    Item { width: 1; height: 14 }
    AiMeter {
        width: info.width
        label: info.texts.aiSpeed
        value: info.card.speed
        color: "#FF6CC497"
    }
    Item { width: 1; height: 4 }
    AiMeter {
        width: info.width
        label: info.speech ? info.texts.aiAccuracy : info.texts.aiSmartness
        value: info.card.smarts
        color: "#FF9D8CF0"
    }
}
