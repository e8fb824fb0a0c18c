#pragma once
// A top-level window with a modal loop of its own: Run() shows it and returns the end code given to
// Break(), or 1 when the window was asked to close. Either way the window is still shown, in the state
// it had, when Run() returns; its owner hides or destroys it.
#include <QImage>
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

    // Window decorations and the icons the desktop shows (small in lists and captions, large elsewhere).
    void MinimizeBox(bool on = true);
    void MaximizeBox(bool on = true);
    void Sizeable(bool on = true);
    bool IsSizeable() const { return sizeable_; }
    void Icon(const QImage& small, const QImage& large);

    // Shows the window the way Run() opens it (placement fields below), without a loop.
    void Open();

    // Placement, in screen pixels of the client area (the part inside the frame and caption).
    QRect normalrect;           // the last rectangle in the normal state; empty while never shown
    QRect openrect;             // where Run() opens the window: empty = the system's default place and
                                // size, top-left at (0, 0) = centred in the work area, else as given
    bool openmaximized = false; // Run() opens the window maximized
    bool openfullscreen = false;// Run() opens the window full screen

    // Where a window with this open rectangle opens inside the given work area.
    static QRect OpenRect(const QRect& open, const QRect& workarea);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void NoteNormalRect();
    QEventLoop* loop_ = nullptr;
    bool sizeable_ = true;
};

} // namespace kit
