#pragma once
// A fresh folder for file tests, with the program's temporary folder inside
// it and every question answered with Ignore.

#include "files/uFiles.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

class FileTestFixture : public testing::Test {
protected:
    void SetUp() override
    {
        SavedTempFolder = TempFolder;
        TempFolder = Folder.File(QStringLiteral("tmp/"));
        QDir().mkpath(TempFolder);
    }
    void TearDown() override { TempFolder = SavedTempFolder; }

    QStringList ShownTexts() const
    {
        QStringList Texts;
        for (const TMessageAnswers::TShown& Shown : Answers.Shown())
            Texts += Shown.Text;
        return Texts;
    }

    TTestFolder Folder;
    TMessageAnswers Answers{QStringLiteral("&Ignore")};
    QString SavedTempFolder;
};
