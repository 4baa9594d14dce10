import QtQuick

// A goal's segmented bar: one equal segment per task in the given colours, 10 px high with fully rounded ends.
Canvas {
    id: bar
    objectName: "goalProgressBar"
    property var colors: []

    implicitHeight: 10
    onColorsChanged: requestPaint()
    onWidthChanged: requestPaint()
    onPaint: {
        const context = getContext("2d")
        context.reset()
        if (colors.length === 0 || width <= 0) return
        const radius = height / 2
        context.beginPath()
        context.roundedRect(0, 0, width, height, radius, radius)
        context.clip()
        const segment = width / colors.length
        for (let i = 0; i < colors.length; ++i) {
            context.fillStyle = colors[i]
            context.fillRect(i * segment, 0, segment, height)
        }
    }
}
