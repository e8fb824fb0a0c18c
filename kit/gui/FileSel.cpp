/*
 * Runs the save and folder dialogs, or asks the process-wide answerer in their place while one is
 * set. Both ways end in an optional path, where nullopt stands for Cancel and leaves the earlier
 * result untouched. Types, extension, preset and starting folder are read during the Execute call,
 * so they have to be set before it.
 */
#include "kit/gui/FileSel.h"

#include "kit/core/NativePath.h"
#include "kit/gui/QtText.h"

#include <QApplication>
#include <QFileDialog>

namespace kit {

namespace {
FileSel::Answerer g_answerer;
}

void FileSel::SetTestAnswerer(Answerer answerer)
{
    g_answerer = std::move(answerer);
}

bool FileSel::ExecuteSaveAs(std::string_view title)
{
    // A preset path takes precedence over the starting folder, here as in the dialog below.
    Request req{Mode::SaveAs, std::string(title), !preset_.empty() ? preset_ : dir_, types_, ext_};
    std::optional<std::string> chosen;
    if (g_answerer) {
        chosen = g_answerer(req);
    } else {
        QFileDialog dlg(QApplication::activeWindow(), ToQt(title));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
        QStringList filters;
        // A type named Text with the mask *.txt becomes "Text (*.txt)"; Qt takes the patterns from
        // the parentheses.
        for (const auto& [name, mask] : types_)
            filters << ToQt(name + " (" + mask + ")");
        if (!filters.isEmpty())
            dlg.setNameFilters(filters);
        if (!ext_.empty())
            dlg.setDefaultSuffix(ToQt(ext_));
        if (!preset_.empty())
            dlg.selectFile(ToQt(preset_));
        else if (!dir_.empty())
            dlg.setDirectory(ToQt(dir_));
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            chosen = FromQt(dlg.selectedFiles().first());
    }
    if (!chosen)
        return false;
    result_ = *chosen;
    // The next save with this object starts from the path just chosen.
    preset_ = result_;
    return true;
}

std::optional<std::string> FileSel::SelectDir(std::string_view title, std::string_view startFolder)
{
    FileSel chooser;
    // A folder that is gone is not passed on, and the chooser then has no starting folder.
    if (DirectoryExists(startFolder))
        chooser.ActiveDir(startFolder);
    if (!chooser.ExecuteSelectDir(title))
        return std::nullopt;
    return chooser.Get();
}

bool FileSel::ExecuteSelectDir(std::string_view title)
{
    Request req{Mode::SelectDir, std::string(title), dir_, types_, ext_};
    std::optional<std::string> chosen;
    if (g_answerer) {
        chosen = g_answerer(req);
    } else {
        const QString dir = QFileDialog::getExistingDirectory(QApplication::activeWindow(), ToQt(title),
                                                              ToQt(dir_), QFileDialog::ShowDirsOnly);
        // An empty string is how Qt reports Cancel here.
        if (!dir.isEmpty())
            chosen = FromQt(dir);
    }
    if (!chosen)
        return false;
    result_ = *chosen;
    return true;
}

} // namespace kit
