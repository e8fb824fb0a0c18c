#pragma once
// A top-level window with a modal loop of its own: Run() shows it and returns the end code given to
// Break(), or 1 when the window was asked to close.
#include <QRect>
#include <QWidget>

#include <string_view>

class QEventLoop;

namespace kit {

class TopWindow : public QWidget {
    Q_OBJECT
public:
    explicit TopWindow(QWidget* parent = nullptr);
    ~TopWindow() override;

    int Run();
    void Break(int code);
    bool InLoop() const { return loop_ != nullptr; }
    void SetTitle(std::string_view title);

    // Placement, in screen pixels of the client area (the part inside the frame and caption).
    QRect normalrect;           // the last rectangle in the normal state; empty while never shown
    QRect openrect;             // where Run() opens the window: empty = the system's default place and
                                // size, top-left at (0, 0) = centred in the work area, else as given
    bool openmaximized = false; // Run() opens the window maximized
    bool openfullscreen = false;// Run() opens the window full screen

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QEventLoop* loop_ = nullptr;
};

} // namespace kit
