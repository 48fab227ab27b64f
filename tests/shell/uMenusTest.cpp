// The shared services of the common menu: shortcut texts and opening
// documents with the desktop.

#include "messages/uMsgDlg.h"
#include "shell/uMenus.h"
#include "support/TestSupport.h"

#include "UrlCapture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Checks the texts made from shortcut codes, and what OpenDocument hands to the desktop or asks
// after a failure. TUrlCapture takes the place of the desktop for one URL scheme, and
// TRetryAnswers takes the place of the user by answering message dialogs. Requests and questions
// may arrive after OpenDocument has returned, so the tests wait with RunUntil before they compare.
TEST(ShortCutName, NamesKeysAndModifiers)
{
    // The low byte holds the key and the bits above it the modifiers. A key without a name is
    // shown as the number of the whole code, modifiers included: scCtrl is 16384, so with key 255
    // it gives 16639. Code 0 means no shortcut and differs from the digit '0'.
    const struct {
        uint16_t ShortCut;
        const char* Name;
    } Cases[] = {
        {scShift | scCtrl | 'S', "Shift+Ctrl+S"},
        {scAlt | 115, "Alt+F4"},
        {scShift | scCtrl | scAlt | 46, "Shift+Ctrl+Alt+Del"},
        {0, ""},
        {'0', "0"},
        {'Z', "Z"},
        {96, "Num 0"},
        {105, "Num 9"},
        {106, "Num *"},
        {112, "F1"},
        {135, "F24"},
        {13, "Enter"},
        {220, "\\"},
        {254, "OEM Clear"},
        {136, "SC: 136"},
        {255, "SC: 255"},
        {scCtrl | 255, "Ctrl+SC: 16639"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ShortCutName(Case.ShortCut), QString::fromUtf8(Case.Name)) << Case.ShortCut;
}

// Each question is answered in turn and recorded.
class TRetryAnswers {
public:
    // The hook keeps a pointer to this object, so the object must stay in place while the hook is
    // set; the destructor installs another hook before the pointer becomes invalid.
    explicit TRetryAnswers(QStringList Answers) : FAnswers(std::move(Answers))
    {
        SetMsgDlgAnswerHook([this](const QString& Text, const QStringList& Params, TMessageLevel,
                                   const QStringList& Buttons) {
            // Recorded before the answer is looked up, so size() - 1 is the index of this
            // question: 0 for the first. With no answers left the text is empty and indexOf gives
            // -1.
            Asked += {Text, Params, Buttons};
            return int(Buttons.indexOf(FAnswers.value(Asked.size() - 1)));
        });
    }
    ~TRetryAnswers() { InstallUnexpectedMessageHook(); }
    struct TAsked {
        QString Text;
        QStringList Params;
        QStringList Buttons;
    };
    QList<TAsked> Asked;

private:
    QStringList FAnswers;
};

TEST(OpenDocument, HandsAddressesAndFilesToTheDesktop)
{
    TTestFolder Folder;
    Folder.Write(QStringLiteral("a b.txt"), "x");
    // The path ends with a slash, which is why the file name can follow the variable directly
    // below. The variable belongs to the whole test process and is removed at the end.
    qputenv("TARVIN_TEST_FOLDER", Folder.Path().toUtf8());
    TUrlCapture Browser(QStringLiteral("https"));
    TUrlCapture Files(QStringLiteral("file"));

    OpenDocument(QStringLiteral("https://www.example.org/tarvin/"));
    OpenDocument(QStringLiteral("%TARVIN_TEST_FOLDER%a b.txt"));
    OpenDocument(QStringLiteral("%TARVIN_TEST_FOLDER%"));

    EXPECT_TRUE(RunUntil([&] { return !Browser.Opened().isEmpty() && Files.Opened().size() == 2; }));
    EXPECT_EQ(Browser.Opened(), QStringList(QStringLiteral("https://www.example.org/tarvin/")));
    QStringList Opened = Files.Opened();
    // The two files may arrive in either order. Sorted, the folder comes first, because its URL is
    // the beginning of the file's URL.
    Opened.sort();
    EXPECT_EQ(Opened, QStringList({QUrl::fromLocalFile(Folder.Path()).toString(),
                                   QUrl::fromLocalFile(Folder.File(QStringLiteral("a b.txt"))).toString()}));
    qunsetenv("TARVIN_TEST_FOLDER");
}

TEST(OpenDocument, OffersAFailureForRetry)
{
    TTestFolder Folder;
    const QString Missing = Folder.File(QStringLiteral("missing.html"));
    {
        // "&Retry" makes the same file fail again and so brings the second question; "&Ignore"
        // ends it there. The block removes this hook before the next object sets its own.
        TRetryAnswers Answers({QStringLiteral("&Retry"), QStringLiteral("&Ignore")});
        OpenDocument(Missing);
        ASSERT_TRUE(RunUntil([&] { return Answers.Asked.size() == 2; }));
        for (const auto& Asked : Answers.Asked) {
            EXPECT_TRUE(Asked.Text.contains(QStringLiteral("No such file or directory"))) << Asked.Text.toStdString();
            EXPECT_EQ(Asked.Params, QStringList(Missing));
            EXPECT_EQ(Asked.Buttons, QStringList({"&Retry", "&Ignore"}));
        }
    }
    // Without a handler for the scheme the headless desktop refuses it.
    TRetryAnswers Answers({QStringLiteral("&Ignore")});
    OpenDocument(QStringLiteral("mailto:someone@example.org"));
    // One question is enough here, as "&Ignore" is the first answer.
    ASSERT_TRUE(RunUntil([&] { return Answers.Asked.size() == 1; }));
    EXPECT_TRUE(Answers.Asked[0].Text.startsWith(QStringLiteral("The desktop can not open it.")));
    EXPECT_EQ(Answers.Asked[0].Params, QStringList(QStringLiteral("mailto:someone@example.org")));
}

} // namespace
