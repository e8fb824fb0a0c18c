#include "kit/gui/Launch.h"

#include "kit/gui/QtText.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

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

// The last bytes of the opener's error output.
QByteArray ReadTail(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > kKeptErrorBytes)
        file.seek(file.size() - kKeptErrorBytes);
    return file.readAll();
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
    // The opener's error output goes to a file, not a pipe: in a bare session the opener waits on the
    // application it starts, which inherits that output and must not die of a broken pipe once we end.
    QTemporaryFile errorFile(QDir::tempPath() + "/quarrow-opener-XXXXXX");
    errorFile.setAutoRemove(false);
    if (!errorFile.open()) {
        failed(errorFile.errorString().toStdString());
        return;
    }
    const QString errorPath = errorFile.fileName();
    errorFile.close();
    // The address carries the path's bytes, so a name that is not UTF-8 still names the right file.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(program);
    opener->setArguments({QString::fromLatin1(LocalFileUrl(path))});
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(errorPath);
    QElapsedTimer started;
    started.start();
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, errorPath, started, failed](int exitCode, QProcess::ExitStatus status) {
                         // An opener ended by a signal was stopped, as at the program's end, not refused.
                         if (status == QProcess::NormalExit && exitCode != 0
                             && started.elapsed() < kOpenerAnswersWithinMs)
                             failed(OpenerReason(ReadTail(errorPath), exitCode));
                         QFile::remove(errorPath);
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, errorPath, failed](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failed(opener->errorString().toStdString());
            QFile::remove(errorPath);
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
