#pragma once
// The main window and the one object every command works on; the search, the output and the settings
// are its methods.
#include "app/HelpDialog.h"
#include "app/IniSettings.h"
#include "kit/gui/FileSel.h"
#include "kit/gui/GridCtrl.h"
#include "resources/quarrow3Layout.h"
#include "search/SearchPlan.h"
#include "search/SearchPool.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class Bar;
class Stream;
} // namespace kit

class quarrow3 : public Withquarrow3Layout<kit::TopWindow> {
    Q_OBJECT
public:
    quarrow3();
    ~quarrow3() override;

    // Search command and result blocks
    void Search();
    // Line splitter
    std::vector<std::string> SplitCsv(std::string_view line, int delim);
    // Folder scan
    // poll: asked often during the walk; false stops it with an empty file list.
    void ScanFolders(const std::string& folder, const std::function<bool()>& poll = {});
    void ScanSubFolders(const std::string& folder);
    void CollectCsvFiles(const std::string& folder);
    // Lookups: each returns the row text on a hit, else an empty text
    std::string MatchContains(const std::string& rowtext);
    std::string MatchStartsWith(const std::string& rowtext);
    std::string MatchExact(const std::string& rowtext);
    std::string MatchSoundex(const std::string& rowtext);
    std::string MatchMetaphone(const std::string& rowtext);
    // Sound codes
    std::string SoundexCode(std::string word);
    std::string MetaphoneCode(std::string word);
    bool NextCharIs(std::string word, int i, std::string s);
    bool SubstringAt(std::string word, int i, std::string s);
    bool SameAsPrevious(std::string word, int i, std::string s);
    bool IsVowel(std::string word, int i);
    // Grid reset and column letters
    void ClearGrid();
    void SetColumnLetters();
    // Settings
    void Serialize(kit::Stream& s) override;
    void LoadSettings();
    // Menus and folder chooser
    void MainMenu(kit::Bar& bar);
    void FileMenu(kit::Bar& bar);
    void HelpMenu(kit::Bar& bar);
    void ChooseFolder();
    void Quit();
    void VisitWebsite();
    // Help window and About box
    void ShowHelp();
    void CloseHelp();
    void ShowAbout();
    // Output
    void SaveAs();
    void SaveSingleFile();
    static std::string CellText(std::string_view cell);
    void SaveMultipleFiles();
    void GridMenu(kit::Bar& bar);
    void CopyCurrentRow();
    void CopySelectedRows();
    void CopyAll();
    void OpenParentFile();

    // Members
    HelpDialog helpdialog;
    kit::FileSel filesel;
    std::string exportfile;
    std::vector<std::string> terms;
    int64_t recordssearched = 0;
    int maxdepth = IniSettings{}.maxdepth;
    int depthfound = 1;
    int maxresults = IniSettings{}.maxresults;
    bool usesystemcharset = IniSettings{}.usesystemcharset != 0;
    int maxfiles = IniSettings{}.maxfiles;
    int foldersincefile = 1;
    int filesfound = 0;
    int maxfolders = IniSettings{}.maxfolders;
    int foldersfound = 1;
    std::string currentfile;
    bool cancelled = false;
    int codelength = 9;
    std::vector<std::string> filelist;
    std::string lastfolder;
    int64_t resultcount = 0;
    int scandepth = 1;
    bool limithit = false;
    int versionnumber = 0;
    std::string buildid;
    std::string version;
    kit::GridCtrl grid;
    // How the search spreads over worker threads; tests set another.
    SearchPool::Shape searchshape;

private:
    // Steps of the search
    std::string SearchRefusal(const std::string& folder, const std::string& criteriatext, LookupKind lookup) const;
    SearchPlan SearchPlanFor(const std::string& criteriatext, LookupKind lookup) const;
};
