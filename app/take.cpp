#include "app/take.h"

#include "app/wavheader.h"
#include "cloud/speechclient.h"

#include <QDebug>

namespace {
constexpr int kSampleRate = 16000;
constexpr int kStepMs = 100;
constexpr int kPartnerSteps = 40;
} // namespace

Take::Take(SpeechClient *partner, SpeechClient *xunfei, Delay delay)
    : m_partner(partner), m_xunfei(xunfei), m_delay(std::move(delay))
{
    m_writer.setBuffer(&m_audio);
}

Take::~Take() { stopStream(); }

QByteArray Take::wavHeader(int length)
{
    qDebug() << "nBytesPerSecond:" << kSampleRate * 2;
    return ::wavHeader(quint32(length));
}

void Take::closeRecording() { m_writer.close(); }

void Take::clear()
{
    if (m_writer.isOpen())
        m_writer.close();
    m_audio.clear();
    m_client = nullptr;
}

QIODevice *Take::recording()
{
    m_writer.setBuffer(&m_audio);
    if (m_writer.open(QIODevice::ReadWrite | QIODevice::Truncate))
        qDebug() << "bufDevice 11 OPEN";
    else
        qDebug() << "bufDevice 11 Close";
    return &m_writer;
}

void Take::finishRecording()
{
    // What the stream has not passed on yet (it passes at most one chunk per
    // readyRead, and a busy event loop delivers fewer of them) goes now, so
    // that the recogniser hears the end of the take too.
    while (isStreaming() && m_reader.bytesAvailable() > 0)
        readChunk();
    m_audio.prepend(wavHeader(m_audio.size()));
    m_length = m_audio.size();
    qDebug() << "voicelen:" << m_length;
}

void Take::begin(SpeechClient *client)
{
    ++m_count;
    m_ended = false;
    m_client = client;
    for (SpeechClient *other : {m_partner, m_xunfei})
        if (other && other != client)
            other->stoptxSocket();
}

void Take::streamFrom(const QObject *input)
{
    stopStream();
    m_streamInput = input;
    m_reader.setBuffer(&m_audio);
    m_reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    connect(&m_writer, &QIODevice::readyRead, this, &Take::readChunk);
}

void Take::readChunk()
{
    if (!isStreaming())
        return;
    const qint64 want = qMin<qint64>(m_reader.bytesAvailable(), kChunkBytes);
    if (want <= 0)
        return;
    const QByteArray chunk = m_reader.read(want);
    if (chunk.isEmpty())
        return;
    if (m_client)
        m_client->sndsteambuferinstert(chunk);
}

void Take::stopStream()
{
    disconnect(&m_writer, &QIODevice::readyRead, this, &Take::readChunk);
    m_reader.close();
    m_streamInput = nullptr;
}

void Take::endStream()
{
    stopStream();
    if (m_client)
        m_client->sndsteamunInt();
}

int Take::waitFor(SpeechClient *client, int steps)
{
    int n = 0;
    while (client->isLinked()) {
        m_delay(kStepMs);
        if (++n >= steps || client->takeCompleted())
            break;
    }
    return n;
}

int Take::waitForRecognisers(int xunfeiSteps)
{
    const int partner = waitFor(m_partner, kPartnerSteps);
    return partner + waitFor(m_xunfei, xunfeiSteps);
}

void Take::stopRecognisers()
{
    m_xunfei->stoptxSocket();
    m_partner->stoptxSocket();
}

bool Take::endWait(int number)
{
    if (number != m_count)
        return false;
    stopRecognisers();
    m_ended = true;
    return true;
}
