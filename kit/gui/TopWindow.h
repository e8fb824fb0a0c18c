#pragma once
// A top-level window with a modal loop of its own: Run() shows it and returns the end code given to
// Break(), or 1 when the window was asked to close. Either way the window is still shown, in the state
// it had, when Run() returns; its owner hides or destroys it.
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QWidget>

#include <string_view>

class QEventLoop;

namespace kit {

class Stream;

class TopWindow : public QWidget {
    Q_OBJECT
public:
    explicit TopWindow(QWidget* parent = nullptr);
    ~TopWindow() override;

    int Run();
    void Break(int code);
    bool InLoop() const { return loop_ != nullptr; }
    // A close request has ended the loop, or will once the handler now running returns.
    bool CloseRequested() const { return closeRequested_; }
    void SetTitle(std::string_view title);
    // What a settings file keeps of the window, written or read as the stream goes; by default nothing.
    virtual void Serialize(Stream&) {}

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
                                // size, else as given, or only its size when opencentred
    bool opencentred = false;   // Run() centres the window in the work area at openrect's size
    bool openmaximized = false; // Run() opens the window maximized
    bool openfullscreen = false;// Run() opens the window full screen

    // Where a window with this open rectangle opens inside the given work area.
    static QRect OpenRect(const QRect& open, bool centred, const QRect& workarea);
    // A client rectangle cut down to the work area less the frame, then moved inside it, so that the
    // whole frame, title bar included, is on the screen.
    static QRect FitRect(const QRect& rect, const QRect& workarea, const QMargins& frame);
    // The primary screen's work area (the screen without its panels); empty without a screen.
    static QRect WorkArea();
    // The thickness of the window manager's frame on each side: the real one once the window is framed,
    // before that the title bar and border that the style draws for a window.
    QMargins FrameMargins() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override; // the first exposure of an opened window
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void NoteNormalRect();
    QMargins RealFrame() const;
    QEventLoop* loop_ = nullptr;
    bool sizeable_ = true;
    bool refit_ = false; // once framed, the opened window is moved inside the work area with its real frame
    bool closeRequested_ = false;
};

} // namespace kit
