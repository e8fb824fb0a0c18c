#pragma once
// Push button that acts on the press: the mouse button going down, or Space/Enter going down while
// it has the focus; the release does nothing.
#include <QPushButton>

#include <functional>

namespace kit {

class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);
    std::function<void()> WhenPush;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override; // a flat button shows its frame while it has the focus

private:
    void Push();
    bool moving_ = false;
};

} // namespace kit
