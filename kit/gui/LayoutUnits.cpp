/*
 * Turns placements given in font units into pixel rectangles and keeps controls there as their
 * parents resize. SetPlace stores the placement as a property on the control and installs a shared
 * event filter on its parent. On each resize the filter calls Arrange, which reads the properties
 * back and recomputes the rectangles with Rect.
 */
#include "kit/gui/LayoutUnits.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace kit {

namespace {

constexpr const char* kPlaceProperty = "kitLayoutPlace";

// Empty until the font is measured; Base then keeps the result.
QSize g_base;

// One filter for every parent: a resize re-places the parent's placed children.
class ArrangeFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched->isWidgetType())
            LayoutUnits::Arrange(*static_cast<QWidget*>(watched));
        // The event is not consumed, so the parent still handles its own resize.
        return false;
    }
};

ArrangeFilter& Filter()
{
    static ArrangeFilter* filter = new ArrangeFilter; // outlives every window; never deleted
    return *filter;
}

// Start and length in pixels of one axis of a placement inside an extent.
std::pair<int, int> Axis(const LayoutUnits::Pos& p, int extent, int (*zoom)(int))
{
    const int a = zoom(p.a);
    const int b = zoom(p.b);
    switch (p.form) {
    case LayoutUnits::End:
        // In an extent of 200, a = 10 and b = 50 start at 140.
        return {extent - a - b, b};
    case LayoutUnits::Span:
        // In an extent of 200, a = 10 and b = 20 leave 170; a parent too small gives 0, not a
        // negative length.
        return {a, std::max(extent - a - b, 0)};
    case LayoutUnits::Begin:
        break;
    }
    return {a, b};
}

} // namespace

QSize LayoutUnits::Base()
{
    if (g_base.isEmpty()) {
        const QFontMetrics fm(QApplication::font());
        g_base = QSize(std::max(fm.horizontalAdvance(QStringLiteral("OK Cancel Exit Retry")), 99),
                       std::max(fm.height(), 13));
    }
    return g_base;
}

void LayoutUnits::SetBaseForTest(QSize base)
{
    g_base = base;
}

int LayoutUnits::Horz(int x)
{
    // Multiplying first keeps the precision: with a base width of 120, 10 units give 1200 / 99 =
    // 12 pixels, the fraction dropped.
    return x * Base().width() / 99;
}

int LayoutUnits::Vert(int y)
{
    return y * Base().height() / 13;
}

QRect LayoutUnits::Rect(const Place& place, QSize parent)
{
    const auto [x, w] = Axis(place.h, parent.width(), &Horz);
    const auto [y, h] = Axis(place.v, parent.height(), &Vert);
    return QRect(x, y, w, h);
}

void LayoutUnits::SetPlace(QWidget& control, Pos h, Pos v)
{
    control.setProperty(kPlaceProperty, QVariant::fromValue(Place{h, v}));
    if (QWidget* parent = control.parentWidget()) {
        parent->removeEventFilter(&Filter()); // installed once per parent
        parent->installEventFilter(&Filter());
        control.setGeometry(Rect(Place{h, v}, parent->size()));
    }
}

bool LayoutUnits::GetPlace(const QWidget& control, Place& place)
{
    const QVariant v = control.property(kPlaceProperty);
    if (!v.isValid())
        return false;
    place = v.value<Place>();
    return true;
}

void LayoutUnits::Arrange(QWidget& parent)
{
    Place place;
    for (QObject* child : parent.children())
        if (child->isWidgetType()) {
            QWidget* w = static_cast<QWidget*>(child);
            // Child windows such as dialogs are skipped, as their position is not relative to the
            // parent's area.
            if (!w->isWindow() && GetPlace(*w, place))
                w->setGeometry(Rect(place, parent.size()));
        }
}

} // namespace kit
