#pragma once
// File and folder chooser. A test answers it without a person: SetTestAnswerer receives what the
// dialog was asked (mode, title, starting folder or preset path) and returns the chosen path, or
// nullopt for Cancel.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class FileSel {
public:
    enum class Mode { SaveAs, SelectDir };
    struct Request {
        Mode mode;
        std::string title;
        std::string start;        // preset path (save) or starting folder
        std::vector<std::pair<std::string, std::string>> types; // display name, mask
        std::string defaultExt;
    };
    using Answerer = std::function<std::optional<std::string>(const Request&)>;

    void ClearTypes() { types_.clear(); }
    void Type(std::string_view name, std::string_view mask) { types_.emplace_back(name, mask); }
    void DefaultExt(std::string_view ext) { ext_ = ext; }
    void Set(std::string_view path) { preset_ = path; }         // preset file path
    void ActiveDir(std::string_view dir) { dir_ = dir; }        // starting folder
    // Save dialog; asks before it accepts a file that exists. True when the user confirmed.
    bool ExecuteSaveAs(std::string_view title);
    // Folder chooser. True when the user confirmed.
    bool ExecuteSelectDir(std::string_view title);
    const std::string& Get() const { return result_; }

    // A folder chooser made for one question, starting in startFolder when that still exists.
    static std::optional<std::string> SelectDir(std::string_view title, std::string_view startFolder);

    static void SetTestAnswerer(Answerer answerer);

private:
    std::vector<std::pair<std::string, std::string>> types_;
    std::string ext_, preset_, dir_, result_;
};

} // namespace kit
