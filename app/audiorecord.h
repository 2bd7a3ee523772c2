#pragma once
#include "core/sharedtypes.h"

#include <QAudio>
#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QObject>

class QAudioInput;
class QAudioOutput;
class QIODevice;

// A self-contained recorder: PCM from the default input into record.raw or
// into memory, playback of record.raw, record.raw saved as a WAV file, a WAV
// header on the memory recording, and a level monitor on the default input.
// The hub creates one at start-up; the live takes are recorded by the hub
// itself, so nothing else calls it.
//
// record.raw lies in the cache directory (appdirs::cacheFilePath).
class AudioRecord : public QObject
{
    Q_OBJECT
public:
    explicit AudioRecord(QObject *parent = nullptr);
    ~AudioRecord() override;

    // 1 when recording and playback can run in 16 kHz mono 16-bit, else 0.
    int AudioRecordInit();
    void InitMonitor();

    void StartBufferRecorder();
    // Puts the 44-byte WAV header in front of the memory recording.
    void StopBufferRecorder();
    QByteArray GetRecordBuffer();
    int GetRecordBuffeLen();

    void OnRecordStart();
    void OnRecordPause();
    // Resumes a paused recording into the target it had.
    void OnRecordReStart();
    void OnRecordPlay();
    void OnRecordStop();
    void AudioRecordExit();
    // Saves record.raw as <name>.wav and tells the user how it went.
    void OnRecordSave(QString name);
    // Writes record.raw as the WAV file path (the file system's encoding):
    // the data size, or -1 (no record.raw) or -2 (path cannot be written; an
    // older file there keeps its content).
    int AddWavHeader(const char *path);

    void setCallbackFunc(TextCallback fn) { callback = fn; }

    // The path of record.raw.
    static QString rawFilePath();

    TextCallback callback = nullptr;   // stored; nothing calls it
    QAudioFormat recordFormat;
    QFile *rawFile = nullptr;
    QAudioInput *recordInput = nullptr;
    QAudioOutput *playOutput = nullptr;
    QAudioFormat monitorFormat;
    QAudioInput *monitorInput = nullptr;
    QAudioOutput *monitorOutput = nullptr;   // made by CreateAudioOutput only
    QIODevice *monitorDevice = nullptr;
    QByteArray recordBytes;
    QBuffer recordBuffer;

private slots:
    void OnStateChange(QAudio::State s);
    void OnReadMore();

private:
    void CreateAudioInput();
    void CreateAudioOutput();
    void startRecording(QIODevice *target);

    QIODevice *recordTarget = nullptr;
};
