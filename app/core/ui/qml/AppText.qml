pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The kit's text: one of the theme's text styles (`role`, a TextRole) in one of its text colours (`tone`, a
// TextTone), always as plain text, since what it shows may come from the user or an agent and is never markup.
// Line spacing stays the font's own for every role. Text on a fill of its own (a button's, a badge's) sets
// `color` to that fill's foreground instead of a tone.
//
//   AppText { role: TextRole.BodyMedium; tone: TextTone.Hint; text: project.createdText }
//
// A role or tone that is not one of the theme's fails the binding with a warning (and so the tests), as does a
// screen that sets another textFormat; a misspelt TextRole.Name is undefined and fails the same way.
Text {
    id: root
    property int role: TextRole.Content
    property int tone: TextTone.Normal

    readonly property var textStyle: {
        const style = ThemeProvider.textStyleList[role]
        if (style === undefined) throw new Error("AppText: no text role " + role)
        return style
    }

    textFormat: Text.PlainText
    onTextFormatChanged: keepPlain()
    Component.onCompleted: keepPlain()
    function keepPlain(): void {
        if (textFormat === Text.PlainText) return
        textFormat = Text.PlainText
        throw new Error("AppText shows plain text only")
    }
    color: {
        const color = ThemeProvider.textTones[tone]
        if (color === undefined) throw new Error("AppText: no text tone " + tone)
        return color
    }
    font.family: textStyle.family
    font.pixelSize: textStyle.size
    font.weight: textStyle.weight
}
