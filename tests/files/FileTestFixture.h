#pragma once
// A fresh folder for file tests, with the program's temporary folder inside
// it and every question answered with Ignore.

#include "files/uFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

class FileTestFixture : public testing::Test {
protected:
    QStringList ShownTexts() const
    {
        QStringList Texts;
        for (const TMessageAnswers::TShown& Shown : Answers.Shown())
            Texts += Shown.Text;
        return Texts;
    }

    TTestFolder Folder;
    TTempFolderGuard Temp{Folder.Path()};
    TMessageAnswers Answers{QStringLiteral("&Ignore")};
};
