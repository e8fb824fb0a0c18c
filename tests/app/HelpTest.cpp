/*
 * Checks the help window and the About box as the main window opens them: their texts, the help's
 * place and size, how it closes, and how both follow translation and palette. Help tests call
 * ShowHelp and read the dialog's widgets, partly against the names of the live controls, so that a
 * renamed control makes the help text fail. About tests read the record of the message box, which
 * a PromptCatcher has to be alive to receive. Prompt handler, cancel setting, palette and
 * translator outlast a window, so tests that change one put it back at their end.
 */
#include "app/AboutBox.h"
#include "app/quarrow3.h"

#include "kit/core/Qtf.h"
#include "kit/core/Text.h"
#include "TempDir.h"
#include "kit/gui/Bar.h"
#include "kit/gui/Progress.h"
#include "kit/gui/Prompt.h"

#include <QApplication>
#include <QDate>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <QTextFrame>
#include <QTranslator>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Takes the message boxes for one test, then puts the failing handler back.
class PromptCatcher {
public:
    // The handler keeps this object's address, so the catcher has to stay where it was built. A
    // copy would also run the destructor early and end the catching.
    PromptCatcher()
    {
        // The record is copied, so it can still be read after the box is gone.
        kit::SetPromptHandler([this](const kit::PromptRecord& r) { records.push_back(r); });
    }
    ~PromptCatcher()
    {
        // Installs the failing handler itself, not the one found at construction, so a catcher
        // nested in another would end the outer one's catching too.
        kit::SetPromptHandler(
            [](const kit::PromptRecord& r) { ADD_FAILURE() << "unexpected message box: " << r.qtf; });
    }
    // In the order the boxes came up; an empty list means that none did.
    std::vector<kit::PromptRecord> records;
};

// Counts how often a window is shown and hidden.
class ShowCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The comparison adds 0 or 1, so other events leave both counts alone.
        shows += e->type() == QEvent::Show;
        hides += e->type() == QEvent::Hide;
        // False hands the event on. With true the watched window would not get its own show and
        // hide events.
        return false;
    }
    int shows = 0;
    int hides = 0;
};

TEST(HelpWindow, HelpShowsTheBuiltInDocument)
{
    quarrow3 w;
    // The dialog exists from the main window's construction, hidden until it is asked for.
    EXPECT_FALSE(w.helpdialog.isVisible());
    w.ShowHelp();
    ASSERT_TRUE(w.helpdialog.isVisible());
    EXPECT_EQ(w.helpdialog.windowTitle(), "Quarrow Help");
    EXPECT_EQ(w.helpdialog.size(), QSize(640, 480));

    const std::string text = w.helpdialog.helptext.toPlainText().toStdString();
    for (const char* piece : {"Quarrow Help", "Getting Started", "Search Options", "B==london, E==john",
                              "FHK==london", "baker,john,leeds", "Copy Selected Rows", "Terms of use"})
        EXPECT_TRUE(kit::Contains(text, piece)) << piece;
    // The build's settings stand in place of the placeholders.
    for (const char* placeholder : {"[website]", "[contact]", "[terms]"})
        EXPECT_FALSE(kit::Contains(text, placeholder)) << placeholder;
    // The settings are string literals joined to the text before them at compile time; a value of
    // another kind would not build here.
    EXPECT_TRUE(kit::Contains(text, "Web site: " QUARROW_WEBSITE_URL)) << text;
    EXPECT_TRUE(kit::Contains(text, "Contact: " QUARROW_CONTACT)) << text;
    // Colour and fonts reach the view.
    const std::string html = w.helpdialog.helptext.toHtml().toStdString();
    // Plain text carries no formatting, so colour and font are looked for in the HTML form.
    EXPECT_TRUE(kit::Contains(html, "#382a96")) << html;
    EXPECT_TRUE(kit::Contains(html, "Arial")) << html;

    // The built-in document holds none of the sequences the preparation changes.
    const std::string doc = HelpDialog::Document();
    EXPECT_EQ(HelpDialog::PrepareText(doc), doc);
    // Needed besides the comparison above, because a text with two section marks also comes back
    // unchanged.
    EXPECT_FALSE(kit::Contains(doc, "\\sectd"));
    EXPECT_EQ(w.helpdialog.helptext.palette().color(QPalette::Base), QColor(Qt::white));
}

TEST(HelpWindow, TheHelpTellsOfThisProgramsOwnControls)
{
    quarrow3 w;
    w.ShowHelp();
    const std::string text = w.helpdialog.helptext.toPlainText().toStdString();
    // Nothing of another program, nor a colour the folder button does not show.
    for (const char* wrong : {"yellow", "Penwick", "hoose Choose"})
        EXPECT_FALSE(kit::Contains(text, wrong)) << wrong;
    // The folder button is known by its place and its tip; the button shows a picture, no words.
    EXPECT_TRUE(w.choosepathbutton.text().isEmpty());
    // The tip is read from the button itself, so changing it without the help text fails here.
    EXPECT_TRUE(kit::Contains(text, "folder button at the left of the search path (its tip reads "
                                        + w.choosepathbutton.toolTip().toStdString() + ")"));
    // Every button, list item and menu item it names is there under that name.
    std::vector<std::string> names = {w.searchbutton.text().toStdString(), w.clearbutton.text().toStdString()};
    for (kit::DropList* list : {&w.lookupdroplist, &w.finddroplist})
        for (int i = 0; i < list->count(); ++i)
            names.push_back(list->itemText(i).toStdString());
    w.grid.SetRow(0, std::vector<std::string_view>{"found in: /a.csv"}); // the save items need rows
    // Both menus are filled by the window's own menu methods, so the names are those a user meets.
    QMenu file, context;
    kit::Bar filebar(&file), contextbar(&context);
    w.FileMenu(filebar);
    w.GridMenu(contextbar);
    for (QMenu* menu : {&file, &context})
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->text() != "Quit")
                names.push_back(action->text().toStdString());
    // Two buttons, seven list items and six menu items make 15, without separators and Quit. The
    // count matters because an empty list or menu would add no names, and the loop below would
    // pass without noticing.
    EXPECT_EQ(names.size(), 2u + 5 + 2 + 3 + 3);
    for (const std::string& name : names)
        EXPECT_TRUE(kit::Contains(text, name)) << name;
    // The selection advice works with the grid: a right click inside a Shift range keeps it.
    EXPECT_TRUE(kit::Contains(text, "hold SHIFT and click the last row, then right-click inside the selection"));
}

TEST(HelpWindow, TheCancelNoteTellsWhatAPersonSees)
{
    quarrow3 w;
    w.ShowHelp();
    const std::string text = w.helpdialog.helptext.toPlainText().toStdString();
    EXPECT_TRUE(kit::Contains(text, "Quarrow first tells you that the results are incomplete, and once you close "
                                    "that message the results found so far show in the grid."))
        << text;

    // So it is: while the box is up the grid shows no rows, and once it is closed it shows the hits.
    TempDir dir;
    dir.Write("a.csv", "N\n1\n2\n");
    w.basepathedit.SetText(dir.path());
    w.criteria.SetText("*");
    // No row count can be -1, so the later check for 0 also proves that the box came up.
    int shownDuringBox = -1;
    {
        PromptCatcher catcher;
        // Replaces the handler the catcher has just installed, to note the grid's rows as well.
        // The catcher is still needed for its list and for its destructor, which brings the
        // failing handler back.
        kit::SetPromptHandler([&](const kit::PromptRecord& r) {
            catcher.records.push_back(r);
            shownDuringBox = w.grid.model()->rowCount();
        });
        // Stands in for a person pressing Cancel. The setting is not tied to this window, so it
        // goes back to 0 right after the search.
        kit::Progress::CancelAfterTests(1);
        w.Search();
        kit::Progress::CancelAfterTests(0);
        ASSERT_EQ(catcher.records.size(), 1u);
        // Proves that the box is the note about the cut search and not some other message.
        EXPECT_TRUE(kit::Contains(catcher.records[0].qtf, "Results are incomplete"));
    }
    EXPECT_EQ(shownDuringBox, 0);
    EXPECT_GT(w.grid.model()->rowCount(), 0);
}

TEST(HelpWindow, HelpAgainClosesReopensOverTheMainWindowAndReloads)
{
    quarrow3 w;
    w.setGeometry(50, 50, 700, 500); // with room on the screen for the help around its centre
    ShowCounter counter;
    // Installed before the first ShowHelp, so that showing is counted as well.
    w.helpdialog.installEventFilter(&counter);
    w.ShowHelp();
    EXPECT_EQ(counter.shows, 1);
    w.helpdialog.resize(500, 400); // the user's size is kept
    w.helpdialog.move(0, 0);
    // Size, place and text are now all disturbed. The next call has to keep the first and put the
    // other two right.
    w.helpdialog.helptext.clear();

    w.ShowHelp();
    EXPECT_TRUE(w.helpdialog.isVisible());
    // One hide and a second show prove that the window was closed and opened again, not merely
    // raised.
    EXPECT_EQ(counter.hides, 1);
    EXPECT_EQ(counter.shows, 2);
    EXPECT_EQ(w.helpdialog.size(), QSize(500, 400));
    // Centres are whole pixels, so odd and even sizes can put them a pixel apart in each
    // direction.
    EXPECT_LE((w.helpdialog.geometry().center() - w.geometry().center()).manhattanLength(), 2);
    EXPECT_TRUE(w.helpdialog.helptext.toPlainText().contains("Getting Started"));
    EXPECT_TRUE(w.helpdialog.isWindow());
    // The counter was declared after the window and is destroyed before it, so it is taken off
    // first.
    w.helpdialog.removeEventFilter(&counter);
}

TEST(HelpWindow, HelpStaysWholeOnTheScreenWhereverItsOwnerStands)
{
    const QRect work = kit::TopWindow::WorkArea();
    // With an empty area the cases below would place their windows around nothing.
    ASSERT_FALSE(work.isEmpty());
    struct Case {
        const char* what;
        QRect owner;
        QSize help;
    };
    // Centring alone would fail each case. The low owner has its centre at the bottom edge, so a
    // help 480 high would reach about 240 pixels below it. The left owner's centre lies 100
    // outside, which puts a help 640 wide 420 pixels off the screen. The last help is twice the
    // screen and has to shrink.
    const Case cases[] = {
        {"owner low on the screen", QRect(work.left() + 50, work.bottom() - 200, 600, 400), QSize(640, 480)},
        {"owner high and left", QRect(work.left() - 300, work.top(), 400, 300), QSize(640, 480)},
        {"help larger than the screen", QRect(work.left() + 10, work.top() + 10, 600, 400), work.size() * 2},
    };
    for (const Case& c : cases) {
        quarrow3 w;
        w.setGeometry(c.owner);
        w.helpdialog.resize(c.help);
        w.ShowHelp();
        // geometry() leaves out the window frame, so its margins are added; otherwise a title bar
        // off the screen would pass.
        const QRect framed = w.helpdialog.geometry().marginsAdded(w.helpdialog.FrameMargins());
        EXPECT_TRUE(work.contains(framed)) << c.what;
        // A window squeezed to nothing would fit on the screen as well.
        EXPECT_FALSE(w.helpdialog.size().isEmpty()) << c.what;
    }
}

TEST(HelpWindow, CloseButtonClosesAndHelpShowsItAgain)
{
    quarrow3 w;
    w.ShowHelp();
    ASSERT_TRUE(w.helpdialog.isVisible());
    // Only a press is sent, so closing must not wait for the release.
    QTest::mousePress(&w.helpdialog.closebutton, Qt::LeftButton);
    EXPECT_FALSE(w.helpdialog.isVisible());
    w.ShowHelp();
    EXPECT_TRUE(w.helpdialog.isVisible());
    w.CloseHelp();
    EXPECT_FALSE(w.helpdialog.isVisible());
}

TEST(HelpWindow, TextFillsTheWindowAboveTheCloseButton)
{
    quarrow3 w;
    w.ShowHelp();
    // The second size shows that the layout follows the window instead of fixed places.
    for (const QSize size : {QSize(640, 480), QSize(900, 700)}) {
        w.helpdialog.resize(size);
        const QRect text = w.helpdialog.helptext.geometry();
        const QRect button = w.helpdialog.closebutton.geometry();
        EXPECT_EQ(w.helpdialog.closebutton.text(), "Close");
        EXPECT_GT(text.left(), 0);
        // QRect's right() is the last pixel inside, hence the 1: a text 620 wide at left 10 ends
        // at 629, and 640 - 1 - 629 is 10.
        EXPECT_EQ(text.left(), size.width() - 1 - text.right()) << "same margin left and right";
        EXPECT_LT(text.bottom(), button.top());
        EXPECT_GT(button.left(), size.width() / 2);
        EXPECT_LT(button.right(), size.width() - 1);
        EXPECT_LT(button.bottom(), size.height() - 1);
        EXPECT_GT(button.top(), size.height() - 80);
    }
    // Ten pixels of white between the frame and the text on either side, also after a reload.
    for (int round = 0; round < 2; ++round) {
        const QTextFrameFormat root = w.helpdialog.helptext.document()->rootFrame()->frameFormat();
        EXPECT_EQ(root.leftMargin(), 10);
        EXPECT_EQ(root.rightMargin(), 10);
        EXPECT_GE(w.helpdialog.helptext.frameWidth(), 2);
        // Loads the text anew, which can lose the root frame's format, so the second round checks
        // that the margins were set again.
        w.ShowHelp();
    }
}

TEST(HelpWindow, PreparationOfTheHelpText)
{
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    // With exactly one \sectd, all before it goes, a small header and a line break go in front and
    // a brace behind. The old closing brace stays, so the body case ends in two. \level goes only
    // together with its tab, and a backslash with a tab becomes a blank, while the words \level
    // and \tab stay. In the last case, taking out the middle joins \sec and td into the mark, and
    // the p before it is then dropped.
    const Case cases[] = {
        {"no section mark stays whole", "{\\rtf1 a\\par}", "{\\rtf1 a\\par}"},
        {"one section mark drops what precedes it", "{\\rtf1{\\fonttbl x}\\sectd\\pard body\\par}",
         "{\\rtf\\ansi}\n\\sectd\\pard body\\par}}"},
        {"a section mark at the very end", "head\\sectd", "{\\rtf\\ansi}\n\\sectd}"},
        {"two section marks stay whole", "a\\sectd b\\sectd c", "a\\sectd b\\sectd c"},
        {"level with tab is removed", "x\\level\ty\\level z", "xy\\level z"},
        {"backslash tab is one blank", "a\\\tb\\tab c", "a b\\tab c"},
        // The removal comes first, so it can leave a single section mark.
        {"removal before the split", "p\\sec\\level\ttd q", "{\\rtf\\ansi}\n\\sectd q}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpDialog::PrepareText(c.in), c.out) << c.what;
}

TEST(HelpAboutBox, TextPiecesInOrderWithTheWindowPicture)
{
    quarrow3 w;
    // Twice the size expected in the record, so the check for 64 shows that the box does not
    // simply take the picture as it is.
    QPixmap picture(128, 128);
    picture.fill(Qt::blue);
    w.setWindowIcon(QIcon(picture));
    PromptCatcher prompts;
    w.ShowAbout();
    ASSERT_EQ(prompts.records.size(), 1u);
    const kit::PromptRecord& r = prompts.records[0];
    EXPECT_EQ(r.kind, kit::PromptKind::About);
    EXPECT_EQ(r.title, "About Quarrow");
    EXPECT_EQ(r.picturewidth, 64);
    EXPECT_EQ(r.pictureheight, 64);

    // An & in this markup ends a line. The one before Build closes an empty line, and the last one
    // leaves the empty eleventh line counted below.
    ASSERT_TRUE(r.qtf.ends_with("&Build: WIN32QW217 &")) << r.qtf;
    const std::vector<std::string> lines = kit::Split(kit::QtfToPlain(r.qtf), "\n", true);
    ASSERT_EQ(lines.size(), 11u) << r.qtf;
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Quarrow 2.1.7");
    EXPECT_EQ(lines[2], "\xC2\xA9 " + AboutYears(QUARROW_FIRST_YEAR, QDate::currentDate().year()) + " " QUARROW_AUTHOR);
    EXPECT_EQ(lines[3], "Contact: " QUARROW_CONTACT);
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "Website: " QUARROW_WEBSITE_URL);
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], QUARROW_TERMS);
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "Build: WIN32QW217 ");
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(r.button, "OK");
}

TEST(HelpAboutBox, OneYearWhileTheFirstYearIsThisYearElseTheRange)
{
    EXPECT_EQ(AboutYears("2026", 2026), "2026");
    EXPECT_EQ(AboutYears("2026", 2025), "2026"); // a clock set back: no range running backwards
    // The bytes are an en dash. The literal is split because a hex escape takes every hex digit
    // after it, and would swallow 2027.
    EXPECT_EQ(AboutYears("2026", 2027), "2026\xE2\x80\x93" "2027");
    EXPECT_EQ(AboutYears("2019", 2031), "2019\xE2\x80\x93" "2031");
    // Passing the year makes the text independent of the clock.
    const std::vector<std::string> lines = kit::Split(kit::QtfToPlain(AboutText("2.1.7", "WIN32QW217", 2030)), "\n", true);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[2], "\xC2\xA9 " + AboutYears(QUARROW_FIRST_YEAR, 2030) + " " QUARROW_AUTHOR);
}

TEST(HelpWindow, EscapeClosesItAndTheCloseButtonIsFlatAsTheFolderButton)
{
    quarrow3 w;
    EXPECT_TRUE(w.helpdialog.closebutton.isFlat());
    EXPECT_EQ(w.helpdialog.closebutton.isFlat(), w.choosepathbutton.isFlat());
    int closes = 0;
    // Takes the place of the button's own action, so it has to close the window itself. Counting
    // here tells whether Escape goes through the button or hides the window by another way.
    w.helpdialog.closebutton.WhenPush = [&] {
        ++closes;
        w.CloseHelp();
    };
    // Escape has to work whichever child has the focus; a text view may handle keys itself before
    // the dialog sees them.
    for (QWidget* focus : std::initializer_list<QWidget*>{&w.helpdialog.helptext, &w.helpdialog.closebutton}) {
        w.ShowHelp();
        ASSERT_TRUE(w.helpdialog.isVisible());
        // An ordinary key must not close the window, so the Escape below is what does it.
        QTest::keyClick(focus, Qt::Key_A);
        EXPECT_TRUE(w.helpdialog.isVisible());
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(w.helpdialog.isVisible()) << focus->metaObject()->className();
    }
    EXPECT_EQ(closes, 2); // as a press of the Close button
}

TEST(HelpWindow, HelpAndAboutTextsPassThroughTheTranslation)
{
    // A translator that knows the texts of the help window and the About box.
    class Translator : public QTranslator {
    public:
        // A QTranslator with no file loaded calls itself empty; this one answers from code and has
        // to count as filled.
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* text, const char*, int) const override
        {
            static const std::map<std::string, QString> known = {
                {"Close", "Schliessen"},   {"Quarrow Help", "Quarrow-Hilfe"}, {"About Quarrow", "Über Quarrow"},
                {"Contact", "Kontakt"},    {"Website", "Netz & [Seite]"},     {"Build", "Bau"},
                {QUARROW_TERMS, "Ohne Gewähr."}, {"OK", "Gut"}};
            // The keys are std::string, so the lookup compares characters and not the pointers Qt
            // passes in.
            const auto it = known.find(text);
            // A null string means no translation, and Qt then falls back to the source text. Only
            // the empty context is answered, so a text asked for under a class name would stay
            // English and fail below.
            return std::string(context).empty() && it != known.end() ? it->second : QString();
        }
    } translator;
    // Comes before the window is built, since the button text and the title are checked straight
    // after construction.
    QCoreApplication::installTranslator(&translator);
    {
        quarrow3 w;
        EXPECT_EQ(w.helpdialog.closebutton.text(), "Schliessen");
        EXPECT_EQ(w.helpdialog.windowTitle(), "Quarrow-Hilfe");
        PromptCatcher prompts;
        w.ShowAbout();
        ASSERT_EQ(prompts.records.size(), 1u);
        const kit::PromptRecord& r = prompts.records[0];
        // Split after the escape because b and e are hex digits too and would be read as part of
        // it.
        EXPECT_EQ(r.title, "\xC3\x9C" "ber Quarrow");
        EXPECT_EQ(r.button, "Gut");
        const std::vector<std::string> lines = kit::Split(kit::QtfToPlain(r.qtf), "\n", true);
        // Also guards the translated names: an & in one of them taken as markup would break a line
        // and make the count 12.
        ASSERT_EQ(lines.size(), 11u) << r.qtf;
        EXPECT_EQ(lines[3], "Kontakt: " QUARROW_CONTACT);
        EXPECT_EQ(lines[5], "Netz & [Seite]: " QUARROW_WEBSITE_URL); // shown as written, not as markup
        EXPECT_EQ(lines[7], "Ohne Gew\xC3\xA4hr.");
        EXPECT_EQ(lines[9], "Bau: WIN32QW217 ");
    }
    // Later tests expect the English texts.
    QCoreApplication::removeTranslator(&translator);
}

TEST(HelpWindow, TheHelpTextIsDarkOnItsWhiteUnderADarkTheme)
{
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    QApplication::setPalette(dark);
    {
        quarrow3 w;
        w.ShowHelp();
        EXPECT_EQ(w.helpdialog.helptext.palette().color(QPalette::Base), QColor(Qt::white));
        // The white is fixed, so the text colour has to be fixed with it: the theme's light 235
        // would hardly show on white.
        EXPECT_EQ(w.helpdialog.helptext.palette().color(QPalette::Text), QColor(Qt::black));
    }
    QApplication::setPalette(saved);
}

} // namespace
