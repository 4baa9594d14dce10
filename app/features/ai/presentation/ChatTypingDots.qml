import QtQuick

// Three dots that rise in turn while the assistant has not written anything yet: for dot k at animation value v,
// phase t = (v - k / 3) mod 1; below 0.5 the dot is lifted by 6 x easeOut(1 - |4t - 1|), else it rests.
Item {
    id: root
    property color color: "gray"
    property real progress: 0

    implicitWidth: 3 * 7 + 2 * 4
    implicitHeight: 7 + 6

    NumberAnimation on progress {
        from: 0
        to: 1
        duration: 900
        loops: Animation.Infinite
        running: root.visible
    }

    function lift(k: int, v: real): real {
        let t = v - k / 3
        t = t - Math.floor(t)
        if (t >= 0.5) return 0
        const x = 1 - Math.abs(4 * t - 1)
        return 6 * (1 - (1 - x) * (1 - x))
    }

    Repeater {
        model: 3
        Rectangle {
            required property int index
            x: index * 11
            y: 6 - root.lift(index, root.progress) + (root.height - 13) / 2
            width: 7
            height: 7
            radius: 3.5
            color: root.color
        }
    }
}
