#pragma once
// A top-level window with a modal loop of its own: Run() shows it and returns the end code given to
// Break(), or 1 when the window was asked to close.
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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QEventLoop* loop_ = nullptr;
};

} // namespace kit
