#pragma once
#include "kit/gui/Bar.h"

#include <QMenuBar>

namespace kit {

class MenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit MenuBar(QWidget* parent = nullptr) : QMenuBar(parent) {}
    // Replaces the bar's contents with what the builder adds.
    void Set(const Bar::Builder& builder)
    {
        clear();
        Bar bar(this);
        builder(bar);
    }
};

} // namespace kit
