#include "kit/gui/Launch.h"

#include "kit/gui/QtText.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace kit {

namespace {

LaunchHandler g_handler;
std::string g_opener = "xdg-open";

constexpr const char* kNoOpener = "no application was found to open it";
// An opener that ends later than this has handed the file to an application, which then ran in its place.
constexpr qint64 kOpenerAnswersWithinMs = 10000;
// The opener's last words are kept for the reason; an application running in its place may say much more.
constexpr qsizetype kKeptErrorBytes = 4096;

std::string OpenerReason(const QByteArray& stderrText, int exitCode)
{
    const QList<QByteArray> lines = stderrText.trimmed().split('\n');
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
        return lines.last().trimmed().toStdString();
    return g_opener + " ended with code " + std::to_string(exitCode);
}

} // namespace

void SetLaunchHandler(LaunchHandler handler)
{
    g_handler = std::move(handler);
}

void SetFileOpener(std::string program)
{
    g_opener = std::move(program);
}

std::string LocalFileUrl(std::string_view path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return "file://" + bytes.toPercentEncoding("/").toStdString();
}

void OpenWithApplication(std::string_view path, LaunchFailed failed)
{
    struct stat st {};
    if (::stat(std::string(path).c_str(), &st) != 0) {
        failed(std::strerror(errno));
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        failed(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a plain file");
        return;
    }
    if (g_handler) {
        if (!g_handler("file", path))
            failed(kNoOpener);
        return;
    }
    const QString program = QStandardPaths::findExecutable(ToQt(g_opener));
    if (program.isEmpty()) {
        failed(std::string(kNoOpener) + " (" + g_opener + " is not installed)");
        return;
    }
    // The address carries the path's bytes, so a name that is not UTF-8 still names the right file.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(program);
    opener->setArguments({QString::fromLatin1(LocalFileUrl(path))});
    opener->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    auto errors = std::make_shared<QByteArray>();
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(opener, &QProcess::readyReadStandardError, opener, [opener, errors] {
        errors->append(opener->readAllStandardError());
        if (errors->size() > kKeptErrorBytes)
            errors->remove(0, errors->size() - kKeptErrorBytes);
    });
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, errors, started, failed](int exitCode, QProcess::ExitStatus status) {
                         errors->append(opener->readAllStandardError());
                         // An opener ended by a signal was stopped, as at the program's end, not refused.
                         if (status == QProcess::NormalExit && exitCode != 0
                             && started->elapsed() < kOpenerAnswersWithinMs)
                             failed(OpenerReason(*errors, exitCode));
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, failed](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failed(opener->errorString().toStdString());
            opener->deleteLater();
        }
    });
    opener->start();
}

bool LaunchWebBrowser(std::string_view url)
{
    if (g_handler)
        return g_handler("url", url);
    return QDesktopServices::openUrl(QUrl(ToQt(url), QUrl::StrictMode));
}

} // namespace kit
