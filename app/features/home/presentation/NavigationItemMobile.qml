pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One pill of the mobile bar: the page's fixed English label. The shown page's pill is filled and outlined.
BlurContainer {
    id: pill
    property string label
    property bool selected: false
    signal tap()

    padding: 0
    radius: height / 2
    blurSigma: 0
    color: selected ? ThemeProvider.background : "transparent"
    borderColor: selected ? ThemeProvider.foreground : "transparent"
    onTapped: pill.tap()

    AppText {
        role: TextRole.ButtonSmall
        leftPadding: 14
        rightPadding: 14
        topPadding: 8
        bottomPadding: 8
        text: pill.label
        opacity: pill.selected ? 1 : 0.55
    }
    Accessible.role: Accessible.PageTab
    Accessible.name: label
}
