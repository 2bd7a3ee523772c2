#include "app/wavheader.h"

#include <QDataStream>

QByteArray wavHeader(quint32 dataSize)
{
    const quint16 channels = 1, bits = 16;
    const quint32 rate = 16000;
    const quint32 bytesPerSecond = rate * channels * bits / 8;
    QByteArray h;
    QDataStream out(&h, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(dataSize + 36);
    out.writeRawData("WAVE", 4);
    out.writeRawData("fmt ", 4);
    out << quint32(16) << quint16(1) << channels << rate << bytesPerSecond << quint16(channels * bits / 8) << bits;
    out.writeRawData("data", 4);
    out << dataSize;
    return h;
}
