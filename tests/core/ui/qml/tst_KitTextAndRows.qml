import QtQuick
import QtTest
import Vellora

// The kit's text and its pressable list row: what a role and a tone draw, markup shown as typed, the row's
// pointer and keyboard behaviour, and a text field's length limit.
Item {
    id: root
    width: 400
    height: 400

    property int taps: 0
    property int idleTaps: 0

    AppText { id: markup; text: "<b>bold</b> &amp; <i>it</i>" }
    Text { id: typed; text: markup.text; textFormat: Text.PlainText; font: markup.font }
    Text { id: rendered; text: markup.text; textFormat: Text.RichText; font: markup.font }

    AppText { id: styled; text: "Styled" }

    AppListRow {
        id: row
        y: 100
        width: 300
        height: 56
        accessibleName: "Open the statuses"
        onTapped: root.taps++
        AppText { anchors.verticalCenter: parent.verticalCenter; x: 16; text: "Statuses" }
    }
    AppListRow {
        id: idle
        y: 200
        width: 300
        height: 56
        interactive: false
        onTapped: root.idleTaps++
    }
    Item { id: elsewhere; y: 300; width: 10; height: 10; activeFocusOnTab: true }

    AppTextField { id: limited; y: 320; width: 300; maxLines: 3; maximumLength: 6 }

    TestCase {
        name: "KitTextAndRows"
        when: windowShown

        function highlight(item) {
            for (let i = 0; i < item.children.length; ++i)
                if (item.children[i].objectName === "rowHighlight") return item.children[i]
            return null
        }
        function ring(item) {
            for (let i = 0; i < item.children.length; ++i)
                if (item.children[i].objectName === "focusRing") return item.children[i]
            return null
        }

        function test_markupIsShownAsTyped() {
            compare(markup.textFormat, Text.PlainText)
            compare(markup.implicitWidth, typed.implicitWidth)
            verify(markup.implicitWidth > rendered.implicitWidth + 20, "the tags and the entity are drawn, not applied")
        }

        function test_roleAndToneDrawTheThemesStyle_data() {
            return [
                { tag: "body small, hint", role: TextRole.BodySmall, tone: TextTone.Hint, name: "bodySmall",
                  color: () => ThemeProvider.hint },
                { tag: "title large, app bar", role: TextRole.TitleLarge, tone: TextTone.AppBar, name: "titleLarge",
                  color: () => ThemeProvider.appBarForeground },
                { tag: "row title, normal", role: TextRole.RowTitle, tone: TextTone.Normal, name: "rowTitle",
                  color: () => ThemeProvider.textColor },
                { tag: "badge, inverse", role: TextRole.Badge, tone: TextTone.Inverse, name: "badge",
                  color: () => ThemeProvider.background },
                { tag: "caption, error", role: TextRole.Caption, tone: TextTone.Error, name: "caption",
                  color: () => ThemeProvider.colorScheme.error },
                { tag: "content, secondary", role: TextRole.Content, tone: TextTone.Secondary, name: "content",
                  color: () => ThemeProvider.secondaryForeground },
            ]
        }
        function test_roleAndToneDrawTheThemesStyle(data) {
            styled.role = data.role
            styled.tone = data.tone
            const style = ThemeProvider.textStyles[data.name]
            compare(styled.font.pixelSize, style.size)
            compare(styled.font.weight, style.weight)
            compare(styled.font.family, style.family)
            verify(Qt.colorEqual(styled.color, data.color()), String(styled.color))
        }

        function test_rowHighlightsOnHoverAndPressAndTapsOnRelease() {
            const fill = highlight(row)
            mouseMove(row, 20, 20)
            tryCompare(fill, "opacity", 0.3)
            mousePress(row, 20, 20)
            tryCompare(fill, "opacity", 0.6)
            compare(root.taps, 0)
            mouseRelease(row, 20, 20)
            compare(root.taps, 1)
            mouseMove(root, 390, 390)
            tryCompare(fill, "opacity", 0)
            compare(row.Accessible.role, Accessible.Button)
            compare(row.Accessible.name, "Open the statuses")
        }

        function test_rowTakesTabFocusWithARingAndSpaceOrEnterTaps() {
            root.taps = 0
            elsewhere.forceActiveFocus()
            keyClick(Qt.Key_Backtab)
            verify(row.activeFocus, "Tab reaches the row; the idle row is skipped")
            verify(ring(row).visible)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            compare(root.taps, 3)
            elsewhere.forceActiveFocus()
            verify(!ring(row).visible)
        }

        function test_aLimitedFieldRefusesKeysCutsOtherEditsAndKeepsALoweredLimitsText() {
            const input = limited.inputItem
            limited.maximumLength = 6
            input.text = ""
            input.forceActiveFocus()
            keyClick("a"); keyClick("b"); keyClick("c"); keyClick("d"); keyClick("e"); keyClick("f")
            compare(input.text, "abcdef")
            verify(limited.lengthLimitReached)
            input.cursorPosition = 2
            keyClick("x")
            compare(input.text, "abcdef", "a key past the limit is refused")
            keyClick(Qt.Key_Backspace)
            compare(input.text, "acdef")
            verify(!limited.lengthLimitReached)
            // An edit that is no key (an input method, a drop) is cut back, never inside a surrogate pair.
            input.insert(input.length, "gh")
            compare(input.text, "acdefg")
            input.text = "acde"
            input.insert(4, "\u{1F600}")
            compare(input.text, "acde\u{1F600}")
            input.insert(6, "z")
            compare(input.text, "acde\u{1F600}")
            input.text = "abcd"
            input.insert(4, "y\u{1F600}")
            compare(input.text, "abcdy", "the pair that would straddle the limit goes whole")
            // A lower limit keeps what is typed (the form refuses it), and deleting from it deletes one character.
            input.text = "abcdef"
            limited.maximumLength = 3
            compare(input.text, "abcdef")
            verify(limited.lengthLimitReached)
            input.cursorPosition = input.length
            keyClick(Qt.Key_Backspace)
            compare(input.text, "abcde")
            limited.maximumLength = 0
            input.insert(input.length, "ghijkl")
            compare(input.text, "abcdeghijkl", "no limit takes any length")
            verify(!limited.lengthLimitReached)
        }

        function test_rowThatDoesNothingShowsNothing() {
            mouseMove(idle, 20, 20)
            mouseClick(idle, 20, 20)
            compare(highlight(idle).opacity, 0)
            compare(root.idleTaps, 0)
            verify(!idle.activeFocusOnTab)
            idle.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(root.idleTaps, 0)
        }
    }
}
