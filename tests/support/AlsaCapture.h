#pragma once
// Sound output never reaches real hardware in the tests: ALSA's default
// device is its file plugin over the null device, which writes every frame
// played into a file the test reads back.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

class TAlsaCapture {
public:
    // The capture of this test program, configured before ALSA first reads
    // its configuration.
    static TAlsaCapture& Instance();

    // Forgets what was played so far.
    void Reset() const;
    QByteArray Played() const;
    std::vector<int16_t> PlayedSamples() const;
    // The default device stops opening ("no sound card") or opens again.
    void SetMissingDevice(bool Missing) const;

private:
    TAlsaCapture();
    void WriteConfig(const QByteArray& Default) const;

    QTemporaryDir FDir;
    QString FConfig;
    QString FOutput;
};
