// The main window's caption prints its counts in the regional format.

#include "core/uMain.h"
#include "core/uWords.h"
#include "controls/uDButton.h"

#include "support/OutputFormatSettings.h"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(MainWindowCaption, ThousandsCarryTheRegionalSeparator)
{
    TScopedNumberFormat Region(CzechLocale());
    FreePhraseLists();
    for (int i = 0; i < 1500; ++i)
        PhraseLists[0].Append(QStringLiteral("Question %1?").arg(i));
    for (int i = 0; i < 1000; ++i)
        PhraseLists[1].Append(QStringLiteral("Answer %1.").arg(i));
    TfMain Window;
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));

    QTest::mouseClick(Window.ButtonGenerate, Qt::LeftButton);

    // A drawn number of 1000 or more is grouped too; below it has no separator.
    const QRegularExpression Caption(QStringLiteral(
        "^Question (\\d{1,3}|1\u00A0\\d{3})/1\u00A0500 -> Answer (\\d{1,3}|1\u00A0000)/1\u00A0000$"));
    EXPECT_TRUE(Caption.match(Window.windowTitle()).hasMatch()) << Window.windowTitle().toStdString();
    FreePhraseLists();
}

} // namespace
