/*
 * Adds items, sub-menus and separators to whichever target the Bar was constructed with, the menu
 * if menu_ is set and the menu bar otherwise.
 */
#include "kit/gui/Bar.h"

#include "kit/gui/QtText.h"

#include <QMenu>
#include <QMenuBar>

namespace kit {

void Bar::Add(std::string_view text, std::function<void()> action)
{
    Add(text, QIcon(), std::move(action));
}

void Bar::Add(std::string_view text, const QIcon& icon, std::function<void()> action)
{
    QAction* a = menu_ ? menu_->addAction(icon, ToQt(text)) : bar_->addAction(icon, ToQt(text));
    // The action is also the connection's context object, so the handler goes away with it; an
    // empty function gives an item that does nothing when chosen.
    QObject::connect(a, &QAction::triggered, a, [action] {
        if (action)
            action();
    });
}

void Bar::Sub(std::string_view text, Builder builder)
{
    QMenu* sub = menu_ ? menu_->addMenu(ToQt(text)) : bar_->addMenu(ToQt(text));
    // Rebuilt each time it opens, so its items follow the state at that moment.
    QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, builder] {
        sub->clear();
        Bar bar(sub);
        if (builder)
            builder(bar);
    });
}

void Bar::Separator()
{
    if (menu_)
        menu_->addSeparator();
    else
        bar_->addSeparator();
}

} // namespace kit
