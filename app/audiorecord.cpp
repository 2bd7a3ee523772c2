#include "app/audiorecord.h"
#include "app/wavheader.h"
#include "platform/appdirs.h"
#include "platform/wholefile.h"

#include <QAudioDeviceInfo>
#include <QAudioInput>
#include <QAudioOutput>
#include <QDebug>
#include <QMessageBox>

namespace {
QAudioFormat pcmFormat(QAudioFormat::SampleType type)
{
    QAudioFormat f;
    f.setSampleRate(16000);
    f.setChannelCount(1);
    f.setSampleSize(16);
    f.setSampleType(type);
    f.setByteOrder(QAudioFormat::LittleEndian);
    f.setCodec(QStringLiteral("audio/pcm"));
    return f;
}
} // namespace

AudioRecord::AudioRecord(QObject *parent) : QObject(parent) {}

AudioRecord::~AudioRecord()
{
    OnRecordStop();
    delete monitorInput;
    delete monitorOutput;
    delete rawFile;
}

QString AudioRecord::rawFilePath()
{
    return appdirs::cacheFilePath(tr("record.raw"));
}

int AudioRecord::AudioRecordInit()
{
    recordInput = nullptr;
    playOutput = nullptr;
    delete rawFile;
    rawFile = new QFile(rawFilePath());
    recordFormat = pcmFormat(QAudioFormat::SignedInt);

    // The device microphone, for the format check only; recording itself
    // uses the default input.
    QAudioDeviceInfo device;
    for (const QAudioDeviceInfo &d : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
        const QString name = d.deviceName();
        if (!name.startsWith(QChar(0xFFFD)) && name.contains(QLatin1String("Quorvex"))) {
            device = d;
            break;
        }
    }
    if (!device.isNull() && !device.isFormatSupported(recordFormat)) {
        qWarning() << "input default mFormatFile not supported try to use nearest";
        recordFormat = device.nearestFormat(recordFormat);
    }
    const QAudioDeviceInfo output = QAudioDeviceInfo::defaultOutputDevice();
    if (!output.isFormatSupported(recordFormat)) {
        qWarning() << "output default mFormatFile not supported - trying to use nearest";
        qWarning() << "output no support input mFormatFile.";
        return 0;
    }
    if (recordFormat.sampleSize() != 16)
        return 0;
    InitMonitor();
    return 1;
}

void AudioRecord::InitMonitor()
{
    monitorFormat = pcmFormat(QAudioFormat::UnSignedInt);
    const QAudioDeviceInfo input = QAudioDeviceInfo::defaultInputDevice();
    if (!input.isFormatSupported(monitorFormat))
        monitorFormat = input.nearestFormat(monitorFormat);
    const QAudioDeviceInfo output = QAudioDeviceInfo::defaultOutputDevice();
    if (!output.isFormatSupported(monitorFormat))
        monitorFormat = output.nearestFormat(monitorFormat);
    CreateAudioInput();
    monitorDevice = monitorInput->start();
    if (monitorDevice)
        connect(monitorDevice, &QIODevice::readyRead, this, &AudioRecord::OnReadMore);
    if (recordBuffer.isOpen())
        recordBuffer.close();
    recordBuffer.setBuffer(&recordBytes);
}

void AudioRecord::CreateAudioInput()
{
    if (monitorDevice) {
        disconnect(monitorDevice, nullptr, this, nullptr);
        monitorDevice = nullptr;
    }
    delete monitorInput;
    monitorInput = new QAudioInput(QAudioDeviceInfo::defaultInputDevice(), monitorFormat, this);
}

void AudioRecord::CreateAudioOutput()
{
    delete monitorOutput;
    monitorOutput = new QAudioOutput(QAudioDeviceInfo::defaultOutputDevice(), monitorFormat, this);
}

void AudioRecord::OnReadMore()
{
    if (!monitorInput || !monitorDevice)
        return;
    // What is ready, at most 4096 bytes; the level is not used, the data is
    // dropped. (The device's read never waits; asking the input for its
    // ready count while the sound server is still setting the stream up
    // trips an assertion in the client library.)
    monitorDevice->read(4096);
}

void AudioRecord::startRecording(QIODevice *target)
{
    if (recordInput) {
        recordInput->stop();
        delete recordInput;
    }
    recordInput = new QAudioInput(QAudioDeviceInfo::defaultInputDevice(), recordFormat, this);
    recordTarget = target;
    recordInput->start(target);
}

void AudioRecord::StartBufferRecorder()
{
    if (recordBuffer.isOpen())
        recordBuffer.close();
    recordBuffer.setBuffer(&recordBytes);
    recordBuffer.open(QIODevice::ReadWrite | QIODevice::Truncate);
    startRecording(&recordBuffer);
}

void AudioRecord::StopBufferRecorder()
{
    if (recordInput && recordTarget == &recordBuffer) {
        recordInput->stop();
        delete recordInput;
        recordInput = nullptr;
        recordTarget = nullptr;
    }
    const QByteArray header = wavHeader(quint32(recordBuffer.size()));
    if (recordBuffer.isOpen())
        recordBuffer.close();
    recordBytes.prepend(header);
}

QByteArray AudioRecord::GetRecordBuffer()
{
    return recordBytes;
}

int AudioRecord::GetRecordBuffeLen()
{
    return int(recordBuffer.size());
}

void AudioRecord::OnRecordStart()
{
    if (!rawFile)
        rawFile = new QFile(rawFilePath());
    if (rawFile->isOpen())
        rawFile->close();
    if (!rawFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning() << "record: cannot write" << rawFile->fileName() << rawFile->errorString();
        return;
    }
    startRecording(rawFile);
}

void AudioRecord::OnRecordPause()
{
    if (recordInput)
        recordInput->suspend();
}

void AudioRecord::OnRecordReStart()
{
    if (recordInput && recordInput->state() == QAudio::SuspendedState)
        recordInput->resume();
}

void AudioRecord::OnRecordPlay()
{
    if (!rawFile)
        rawFile = new QFile(rawFilePath());
    if (rawFile->isOpen())
        rawFile->close();
    if (!rawFile->open(QIODevice::ReadOnly)) {
        qWarning() << "record: nothing to play";
        return;
    }
    delete playOutput;
    playOutput = new QAudioOutput(QAudioDeviceInfo::defaultOutputDevice(), recordFormat, this);
    connect(playOutput, &QAudioOutput::stateChanged, this, &AudioRecord::OnStateChange);
    playOutput->start(rawFile);
}

void AudioRecord::OnStateChange(QAudio::State s)
{
    if (s == QAudio::IdleState)
        OnRecordStop();
}

void AudioRecord::OnRecordStop()
{
    if (recordInput) {
        recordInput->stop();
        delete recordInput;
        recordInput = nullptr;
        recordTarget = nullptr;
    }
    if (playOutput) {
        playOutput->stop();
        // The playback may end from its own state signal: delete it later.
        playOutput->disconnect(this);
        playOutput->deleteLater();
        playOutput = nullptr;
    }
    if (rawFile)
        rawFile->close();
}

void AudioRecord::AudioRecordExit()
{
    OnRecordStop();
    if (monitorDevice)
        disconnect(monitorDevice, nullptr, this, nullptr);
    if (monitorOutput)
        disconnect(monitorOutput, nullptr, this, nullptr);
    monitorDevice = nullptr;
    monitorOutput = nullptr;
}

void AudioRecord::OnRecordSave(QString name)
{
    if (name.isEmpty()) {
        QMessageBox::information(nullptr, tr("filename"), tr("You didn't select any files."), QMessageBox::Ok);
        return;
    }
    // The file system's own encoding, so that any name (Chinese included)
    // survives the way to the file.
    if (AddWavHeader(QFile::encodeName(name + QStringLiteral(".wav")).constData()) > 0)
        QMessageBox::information(nullptr, tr("Save"), tr("Success Save :") + name);
}

int AudioRecord::AddWavHeader(const char *path)
{
    QFile raw(rawFilePath());
    if (!raw.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pcm = raw.readAll();
    if (raw.error() != QFileDevice::NoError)
        return -1;
    // A recording saved over an older one replaces it only once it is on
    // the disk whole.
    const QString name = QFile::decodeName(path);
    const wholefile::Result written = wholefile::replace(name, wavHeader(quint32(pcm.size())) + pcm);
    if (!written.ok()) {
        qWarning().noquote() << "record: cannot write" << name << "-" << written.error;
        return -2;
    }
    return pcm.size();
}
