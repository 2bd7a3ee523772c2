#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>

class QIODevice;
class SpeechClient;

// One recording take and its way to the recogniser. While a device key is
// held the recording input writes the whole take into the take's buffer (for
// the command road); the stream reads the buffer as it grows and passes it,
// a chunk at a time, to the recogniser the take started with. After the
// release the road waits for the recognisers' last result and then ends the
// wait, after which results of the take are ignored.
//
// Both ways are fed by the one recording input: a second stream from the
// sound server would only record the same samples again.
class Take : public QObject
{
    Q_OBJECT
public:
    // Waits the given milliseconds with events running.
    using Delay = std::function<void(int ms)>;
    // At most this much audio per chunk passed on (128 ms).
    static constexpr int kChunkBytes = 4096;

    // partner, xunfei: the two recognisers, in the order the road waits for them.
    Take(SpeechClient *partner, SpeechClient *xunfei, Delay delay);
    ~Take() override;

    // Recording. clear() at every start: a take that finds no device is an
    // empty take, never the last one again. recording() opens the buffer
    // (truncated) for the recording input to write into.
    void clear();
    QIODevice *recording();
    // The recording input is gone: the buffer stops taking writes (the take
    // stays).
    void closeRecording();
    // The end of the recording: what the stream has not passed on yet goes
    // now, then the 44-byte WAV header is put in front of the take.
    void finishRecording();
    // The take as built (after finishRecording: header and PCM).
    const QByteArray &audio() const { return m_audio; }
    // Length after finishRecording (logged).
    qint64 length() const { return m_length; }
    // The 44-byte WAV header of a take of `length` bytes of 16 kHz mono PCM.
    static QByteArray wavHeader(int length);
    // A take recorded elsewhere (a test, a replayed file) stands in for the
    // recording.
    void setAudio(const QByteArray &audio) { m_audio = audio; }

    // Streaming. begin() counts a new take, gives the other recogniser's
    // stream up and keeps `client` (null for none) for the take's audio until
    // the take ends: a geo-IP answer that arrives while the user speaks must
    // not send the rest to a client that was never started. streamFrom()
    // then passes on what `input` writes.
    void begin(SpeechClient *client);
    void streamFrom(const QObject *input);
    // Passes on at most one chunk of what the input has written.
    void readChunk();
    // The stream stops; endStream() also asks the recogniser for the end of
    // the audio.
    void stopStream();
    void endStream();
    bool isStreaming() const { return m_streamInput != nullptr; }
    bool streamsFrom(const QObject *input) const { return m_streamInput && m_streamInput == input; }
    // The recogniser of the take, null before the first or for none.
    SpeechClient *client() const { return m_client; }

    // The wait after the release. waitFor: in 100 ms steps while a
    // recogniser's link is up, at most `steps`, less when it says the take is
    // complete; returns the number of steps. waitForRecognisers: the partner
    // for 40 steps at most, then Xunfei for xunfeiSteps.
    int waitFor(SpeechClient *client, int steps);
    int waitForRecognisers(int xunfeiSteps);
    // Both recognisers give their streams up.
    void stopRecognisers();
    // The road of take `number` stopped waiting for it: the recognisers stop
    // and later results of the take are ignored. A newer take started during
    // the wait is left alone (false).
    bool endWait(int number);
    // Takes streamed so far; the current one's number.
    int number() const { return m_count; }
    // The last take's road stopped waiting for it.
    bool hasEnded() const { return m_ended; }

private:
    SpeechClient *const m_partner;
    SpeechClient *const m_xunfei;
    const Delay m_delay;

    QByteArray m_audio;
    QBuffer m_writer;                         // the recording input writes here
    qint64 m_length = 0;
    QBuffer m_reader;                         // reads the take as it grows
    const QObject *m_streamInput = nullptr;   // the input the take streams from (not owned)
    SpeechClient *m_client = nullptr;
    int m_count = 0;
    bool m_ended = false;
};
