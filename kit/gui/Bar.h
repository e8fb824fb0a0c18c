#pragma once
// What a menu builder fills: items with a handler, sub-menus built by their own builder each time
// they open, and separators. MenuBar and pop-up menus both hand a Bar to their builders.
#include <QIcon>

#include <functional>
#include <string_view>

class QMenu;
class QMenuBar;

namespace kit {

class Bar {
public:
    using Builder = std::function<void(Bar&)>;

    explicit Bar(QMenu* menu) : menu_(menu) {}
    explicit Bar(QMenuBar* bar) : bar_(bar) {}

    void Add(std::string_view text, std::function<void()> action);
    void Add(std::string_view text, const QIcon& icon, std::function<void()> action);
    void Sub(std::string_view text, Builder builder);
    void Separator();

private:
    QMenu* menu_ = nullptr;
    QMenuBar* bar_ = nullptr;
};

} // namespace kit
