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
    // The default device's open blocks (its output is a pipe nobody reads,
    // as a device another program holds), or opens again; every open held
    // then goes on into a pipe that is read to its end.
    void SetBlockingDevice(bool Blocking) const;

private:
    TAlsaCapture();
    void WriteConfig(const QByteArray& Default) const;

    QTemporaryDir FDir;
    QString FConfig;
    QString FOutput;
    // A fresh pipe for each blocking device: a released one always has a
    // reader.
    mutable QString FPipe;
    mutable int FPipes = 0;
    mutable int FConfigs = 0;
};
