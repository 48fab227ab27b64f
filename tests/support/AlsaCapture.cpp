#include "support/AlsaCapture.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TAlsaCapture& TAlsaCapture::Instance()
{
    static TAlsaCapture Capture;
    return Capture;
}

TAlsaCapture::TAlsaCapture()
    : FConfig(FDir.filePath(QStringLiteral("asound.conf"))), FOutput(FDir.filePath(QStringLiteral("out.raw")))
{
    SetMissingDevice(false);
    // In place of the system's whole configuration: nothing else is defined.
    qputenv("ALSA_CONFIG_PATH", FConfig.toLocal8Bit());
}

void TAlsaCapture::WriteConfig(const QByteArray& Default) const
{
    // A new file each time: ALSA reads its configuration again when the
    // file's device, inode or modification second changes. The file it
    // replaces keeps a name of its own, so that its inode is never handed
    // on to the new file within the same second.
    if (QFile::exists(FConfig))
        link(FConfig.toLocal8Bit().constData(),
             FDir.filePath(QStringLiteral("asound-%1.conf").arg(++FConfigs)).toLocal8Bit().constData());
    QSaveFile File(FConfig);
    File.open(QIODevice::WriteOnly);
    File.write("pcm.!default " + Default + "\n");
    File.commit();
}

void TAlsaCapture::SetMissingDevice(bool Missing) const
{
    WriteConfig(Missing ? QByteArray("{ type hw card 31 }")
                        : "{ type file slave.pcm { type null } file \"" + FOutput.toLocal8Bit() + "\" format \"raw\" }");
}

void TAlsaCapture::SetBlockingDevice(bool Blocking) const
{
    if (Blocking) {
        FPipe = FDir.filePath(QStringLiteral("blocking-%1.raw").arg(++FPipes));
        mkfifo(FPipe.toLocal8Bit().constData(), 0600);
        WriteConfig("{ type file slave.pcm { type null } file \"" + FPipe.toLocal8Bit() + "\" format \"raw\" }");
        return;
    }
    SetMissingDevice(false);
    // Opened for reading and writing, the pipe never sees its end: whoever
    // opens it later does not block either.
    const int Pipe = open(FPipe.toLocal8Bit().constData(), O_RDWR);
    if (Pipe >= 0)
        std::thread([Pipe] {
            char Buffer[4096];
            while (read(Pipe, Buffer, sizeof(Buffer)) > 0) {
            }
        }).detach();
}

void TAlsaCapture::Reset() const { QFile::remove(FOutput); }

QByteArray TAlsaCapture::Played() const
{
    QFile File(FOutput);
    // Before anything is played there is no file, which counts as nothing played.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

std::vector<int16_t> TAlsaCapture::PlayedSamples() const
{
    const QByteArray Bytes = Played();
    // An odd last byte is dropped; the copy takes samples in the host's byte order.
    std::vector<int16_t> Samples(size_t(Bytes.size()) / 2);
    if (!Samples.empty())
        std::memcpy(Samples.data(), Bytes.constData(), Samples.size() * 2);
    return Samples;
}
