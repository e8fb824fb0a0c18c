#pragma once
// Progress window of a long command: a text line, a bar and a Cancel button. It is window-modal over
// its owner, so the user cannot start a second command meanwhile. Set() and Canceled() let pending
// events through, at most every few tens of milliseconds, so calling them per line costs next to
// nothing.
#include <QDialog>
#include <QElapsedTimer>

#include <memory>
#include <string>
#include <string_view>

class QLabel;
class QProgressBar;

namespace kit {

class Progress : public QDialog {
    Q_OBJECT
public:
    static constexpr qint64 kPumpMs = 40; // Set, Canceled and Poll let events through at most this often

    // A close request on the owner cancels, as the Cancel button does.
    explicit Progress(QWidget* owner = nullptr);
    ~Progress() override;

    void AlignLeft();
    void SetText(std::string_view text);
    const std::string& GetText() const { return pending_; } // the latest text, shown or about to be
    void Create();                 // show at once and take the focus
    void Set(int pos, int total);
    bool Canceled();               // true once Cancel was pressed
    // The same, for work between a command's cancel tests (a folder walk): the test seam below does
    // not count it.
    bool Poll();
    void Hide() { hide(); }
    void Close();

    // Test seam: the n-th cancel test (counted over all windows from now) and every later one
    // answers true, as if the user had pressed Cancel. 0 switches it off.
    static void CancelAfterTests(int n);

protected:
    void reject() override; // Esc or Cancel
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class OwnerCloseFilter;
    void Pump(bool force);
    void ApplyText();

    QLabel* text_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QElapsedTimer timer_;
    std::string pending_; // text set since events last went through
    bool textPending_ = false;
    int pos_ = 0, total_ = 0; // the bar's, set since events last went through
    bool barPending_ = false;
    bool canceled_ = false;
    std::unique_ptr<OwnerCloseFilter> closeFilter_;
};

} // namespace kit
