#pragma once
// Layout units: positions and sizes given in units of the GUI font, so that a layout keeps its
// proportions with any font. A horizontal value x is x * cx / 99 pixels and a vertical value y is
// y * cy / 13 pixels, where (cx, cy) is the extent of "OK Cancel Exit Retry" in the GUI font, raised to at
// least (99, 13).
//
// A control placed with Place() keeps its placement: whenever its parent is resized the control is put
// back where its two forms say, so controls placed against the right or bottom edge follow the window.
#include <QMetaType>
#include <QRect>
#include <QSize>

class QWidget;

namespace kit {

class LayoutUnits {
public:
    // One axis of a placement: Begin is left/top a with size b; End is right/bottom a with size b;
    // Span puts the near edge a from the start and the far edge b from the end (b < 0 lies beyond it).
    enum Form { Begin, End, Span };
    struct Pos {
        Form form = Begin;
        int a = 0;
        int b = 0;
        bool operator==(const Pos&) const = default;
    };
    static Pos Left(int a, int width) { return {Begin, a, width}; }
    static Pos Right(int a, int width) { return {End, a, width}; }
    static Pos Top(int a, int height) { return {Begin, a, height}; }
    static Pos Bottom(int a, int height) { return {End, a, height}; }
    static Pos HSpan(int a, int b) { return {Span, a, b}; }
    static Pos VSpan(int a, int b) { return {Span, a, b}; }

    struct Place {
        Pos h;
        Pos v;
    };

    static QSize Base();                // (cx, cy) of the GUI font, at least (99, 13)
    static int Horz(int x);             // x * cx / 99
    static int Vert(int y);             // y * cy / 13
    static QSize Size(int x, int y) { return QSize(Horz(x), Vert(y)); }

    // Pixel rectangle of a placement inside a parent of the given size.
    static QRect Rect(const Place& place, QSize parent);
    // Gives the control its placement and puts it there now and after every resize of its parent.
    static void SetPlace(QWidget& control, Pos h, Pos v);
    // The placement a control was given, if any.
    static bool GetPlace(const QWidget& control, Place& place);
    // Puts every placed child of the parent where its placement says.
    static void Arrange(QWidget& parent);

    // For tests: the base as if the GUI font measured (cx, cy); an empty size measures again.
    static void SetBaseForTest(QSize base);
};

} // namespace kit

Q_DECLARE_METATYPE(kit::LayoutUnits::Place)
