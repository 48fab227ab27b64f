#pragma once
// Files as other programs and other users leave them, for the tests of the
// configuration's saves and watch.

#include <QFile>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// The offscreen platform never changes the application's state by itself, so
// the tests send the activation the desktop would.
inline void Activate() { emit qApp->applicationStateChanged(Qt::ApplicationActive); }

// Another editor's save: gives the file a later modification time than it
// has, however fast the writes follow each other.
inline void Touch(const QString& FileName, const QByteArray& Content)
{
    struct stat Before;
    const QByteArray Path = QFile::encodeName(FileName);
    const bool Existed = stat(Path.constData(), &Before) == 0;
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly) && File.write(Content) == Content.size());
    File.close();
    if (Existed) {
        const timespec Times[2] = {Before.st_atim, {Before.st_mtim.tv_sec + 5, Before.st_mtim.tv_nsec}};
        ASSERT_EQ(utimensat(AT_FDCWD, Path.constData(), Times, 0), 0);
    }
}

// Root passes every file's mode; without these capabilities this thread meets
// the modes as another user does, so that a file of mode 000 cannot be read
// and a folder of mode 500 cannot take a new file. A user without them loses
// nothing.
class TModesApply {
public:
    TModesApply()
    {
        syscall(SYS_capget, &FHeader, FSaved);
        __user_cap_data_struct Reduced[2] = {FSaved[0], FSaved[1]};
        Reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &FHeader, Reduced);
    }
    ~TModesApply() { syscall(SYS_capset, &FHeader, FSaved); }
    TModesApply(const TModesApply&) = delete;
    TModesApply& operator=(const TModesApply&) = delete;

private:
    __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct FSaved[2]{};
};
