#pragma once
// The processor's own identification and its time-stamp counter (x86 only).

#include <QByteArray>

#include <cstdint>

// The answers of the vendor query and of the feature query.
struct TCPUIdentification {
    QByteArray Vendor;      // twelve characters, "GenuineIntel"
    uint32_t Signature = 0; // stepping, model and family
    uint32_t Features = 0;  // brand, logical processors, local interrupt controller
};

// False on processors without the identification query (other architectures).
bool ReadCPUIdentification(TCPUIdentification& Id);

// The processor's cycle counter; 0 where there is none.
uint64_t TimeStampCounter();
