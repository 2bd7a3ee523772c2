#pragma once
#include <QByteArray>

// The 44-byte RIFF/WAVE header of the application's recordings: PCM, one
// channel, 16 kHz, 16 bits, for dataSize bytes of samples.
QByteArray wavHeader(quint32 dataSize);
