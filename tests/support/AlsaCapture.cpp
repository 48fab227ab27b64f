/*
 * Writes an ALSA configuration into a temporary folder, points ALSA at it through the environment,
 * and reads back the raw bytes its file plugin stores. Both devices, working and missing, are the
 * same default entry rewritten, so a switch takes effect at a later opening.
 */
#include "support/AlsaCapture.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>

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
    // file's identity changes.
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
