/*
 * Fills the system information window with a made-up reading and compares the texts it shows.
 * FixedReading supplies the figures; the fixture holds the number format fixed and frees the
 * shared window after each test. Two tests build a TfSysInfo of their own, while the modal one
 * goes through ShowSysInfo, which returns only when the window closes, so its actions are queued
 * on timers beforehand.
 */
#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "lang/uDictionary.h"
#include "sysinfo/ufSysInfo.h"

#include "support/LangTestSupport.h"
#include "support/OutputFormatSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// 64 bits wide, because 4096 * MiB is 2^32 and would overflow an int.
constexpr int64_t MiB = 1024 * 1024;

// The memory figures are chosen so that used, free and total all differ, which would expose
// swapped fields: 3, 1 and 4 GiB for the physical memory.
TSysInfo FixedReading()
{
    TSysInfo Info;
    SetCPUIdentification(Info, {"GenuineIntel", 0x6FB, 0x00020800});
    Info.OS.PlatformId = VER_PLATFORM_LINUX;
    Info.OS.Name = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    Info.OS.Release = QStringLiteral("6.1.0-18-amd64");
    Info.CPUUsage = 1234;
    Info.CPUFrequency = 2'993'000'123;
    Info.CPUPower = 156'000'000;
    Info.PerformanceFrequency = 1'000'000'000;
    Info.MS.TotalPhys = 4096 * MiB;
    Info.MS.AvailPhys = 1024 * MiB;
    Info.MS.TotalPageFile = 2048 * MiB;
    Info.MS.AvailPageFile = 1536 * MiB;
    return Info;
}

// "." and ",", groups of 3, ";" between list items, "0" before a bare fraction.
TNumberFormatSettings Settings()
{
    TNumberFormatSettings Result = PlainSettings();
    Result.LeadingZero = 1;
    return Result;
}

class SysInfoWindowTest : public testing::Test {
protected:
    // The body runs before the members are destroyed, so Format is still in force while the window
    // is freed.
    ~SysInfoWindowTest() override { FreeSysInfo(); }
    TScopedNumberFormat Format{Settings()};
};

TEST_F(SysInfoWindowTest, ShowsAFixedReading)
{
    // The argument is the available memory that limits the buffer sizes: 1 GiB gives the 27
    // entries up to 256 MiB.
    TfSysInfo Window(1024 * MiB);
    Window.FillComp(FixedReading());
    EXPECT_EQ(Window.windowTitle(), "System Info");
    // 304 pixels wide, or wider where the buffer sizes need it.
    EXPECT_GE(Window.width(), 304);
    EXPECT_EQ(Window.height(), 297);
    EXPECT_EQ(Window.EditOS->text(), "Debian GNU/Linux 12 (bookworm) (Build 6.1.0-18-amd64)");
    EXPECT_EQ(Window.EditCPU->text(), "Intel Dual Core;Family: 6;Model: 15;Stepping: 11;Cores: 2");
    // 1234 hundredths of a percent.
    EXPECT_EQ(Window.EditCPUUsage->text(), "12.34%");
    EXPECT_EQ(Window.EditCPUFrequency->text(), "2,993,000,123 Hz");
    EXPECT_EQ(Window.EditDuron->text(), "156,000,000 Hz");
    EXPECT_EQ(Window.EditCounter->text(), "1,000,000,000 Hz");
    // The used amount is not in the reading; it is total less free, 4096 - 1024 = 3072 MiB.
    EXPECT_EQ(Window.edMU->text(), "3 GiB");
    EXPECT_EQ(Window.edMF->text(), "1 GiB");
    EXPECT_EQ(Window.edMT->text(), "4 GiB");
    EXPECT_EQ(Window.edFU->text(), "512 MiB");
    EXPECT_EQ(Window.edFF->text(), "1.5 GiB");
    EXPECT_EQ(Window.edFT->text(), "2 GiB");
    // More committed than the limit leaves nothing free, not less.
    TSysInfo Overcommitted = FixedReading();
    // Used becomes 2048 + 512 = 2560 MiB, which is 2.5 GiB and more than the total, while the free
    // amount is held at zero.
    Overcommitted.MS.AvailPageFile = -512 * MiB;
    Window.FillComp(Overcommitted);
    EXPECT_EQ(Window.edFU->text(), "2.5 GiB");
    EXPECT_EQ(Window.edFF->text(), "0 bytes");
    EXPECT_EQ(Window.edFT->text(), "2 GiB");
    for (const TDEdit* Edit : Window.findChildren<TDEdit*>())
        EXPECT_TRUE(Edit->isReadOnly()) << Edit->objectName().toStdString();

    ASSERT_EQ(Window.ComboBoxSize->count(), 27);
    EXPECT_EQ(Window.ComboBoxSize->currentText(), "64 KiB");
    EXPECT_EQ(Window.ComboBoxSize->itemText(26), "256 MiB");
}

TEST_F(SysInfoWindowTest, ShowsModallyRefreshesWhileVisibleAndClosesWithEscape)
{
    TSysInfo Info = FixedReading();
    bool WasModal = false;
    QString Refreshed;
    // Queued before ShowSysInfo, because that call blocks; the timer fires inside its modal loop,
    // when the window is up.
    QTimer::singleShot(0, [&] {
        TfSysInfo* Window = SysInfoForm();
        ASSERT_NE(Window, nullptr);
        WasModal = Window->isVisible() && Window->isModal();
        Info.CPUUsage = 10000;
        RefreshSysInfo(Info);
        Refreshed = Window->EditCPUUsage->text();
        // Ends the modal loop; without it ShowSysInfo would not return.
        QTest::keyClick(Window, Qt::Key_Escape);
    });
    ShowSysInfo(Info, nullptr);
    EXPECT_TRUE(WasModal);
    EXPECT_EQ(Refreshed, "100.00%");

    // Hidden, the window keeps what it showed; it is filled when shown again.
    Info.CPUUsage = 0;
    // The window still exists after closing, but a refresh passes it by while it is hidden.
    RefreshSysInfo(Info);
    TfSysInfo* Window = SysInfoForm();
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->EditCPUUsage->text(), "100.00%");
    QTimer::singleShot(0, [Window] { QTest::mouseClick(Window->ButtonOK, Qt::LeftButton); });
    ShowSysInfo(Info, nullptr);
    // The second showing reuses the same window, which is why the timer could hold its pointer
    // beforehand.
    EXPECT_EQ(SysInfoForm(), Window);
    // Filled anew from Info on showing. The 0 before the point comes from LeadingZero in Settings.
    EXPECT_EQ(Window->EditCPUUsage->text(), "0.00%");
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(SysInfoWindowTest, SpeaksTheChosenLanguage)
{
    const TShippedLanguages Languages;
    TDictionary Dict;
    Dictionary = &Dict;
    Dict.ChooseLanguage(QStringLiteral("German"));
    {
        // The inner block destroys the window while the dictionary it was built with is still in
        // place.
        TSysInfo Info = FixedReading();
        Info.MS.TotalPageFile = 0;
        Info.MS.AvailPageFile = 0;
        TfSysInfo Window(1024 * MiB);
        Window.FillComp(Info);
        EXPECT_EQ(Window.windowTitle(), "Systeminformationen");
        EXPECT_EQ(Window.findChild<QLabel*>(QStringLiteral("LabelPhysical"))->text(), "Arbeitsspeicher");
        EXPECT_EQ(Window.ButtonOK->text(), "OK");
        EXPECT_EQ(Window.ComboBoxSize->itemText(0), "4 Bytes");
        EXPECT_EQ(Window.edFT->text(), "0 Bytes");
        EXPECT_EQ(Window.EditCPU->text(), "Intel Dual Core;Familie: 6;Modell: 15;Stepping: 11;Kerne: 2");
    }
    // Dict ends with this test, so the program-wide pointer must not be left aimed at it.
    Dictionary = nullptr;
}

} // namespace
