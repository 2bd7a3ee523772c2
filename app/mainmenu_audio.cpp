// Audio capture and recogniser streaming.
//
// While a device key is held the microphone goes two ways: the whole take
// into the take's buffer (for the command road) and, chunk by chunk as it
// arrives, to the recogniser of the take (both in app/take.h). Results come
// back through OnRecordToJSBufferData and are routed by `resultmode` to
// typing, the result window and `soundtxt`.
#include "app/mainmenu.h"
#include "core/languagetables.h"
#include "core/logtext.h"

#include "platform/audioinputs.h"
#include "windows/dockwnd.h"
#include "core/inifileinf.h"
#include "cloud/machinesound.h"
#include "cloud/machinesoundxf.h"
#include "cloud/speechclient.h"
#include "windows/mouseshowdialogex.h"

#include <QAudioDeviceInfo>
#include <QAudioInput>
#include <QAudioRecorder>
#include <QDateTime>
#include <QDebug>
#include <QDataStream>

// The input device of the recording and the streaming input.
QAudioDeviceInfo devInfo;

namespace {
const QStringList kDeviceNames = {QStringLiteral("Quorvex"), QStringLiteral("Lintaro")};
const QStringList kGenericNames = {QStringLiteral("USB Audio Device")};
const QStringList kFallbackNames = {QStringLiteral("USB Audio Device"), QStringLiteral("Lintaro")};

constexpr int kSampleRate = 16000;
constexpr int kWaitSteps = 40;         // 100 ms steps per recogniser after the release

// 16 kHz, one channel, 16-bit signed little-endian PCM.
QAudioFormat captureFormat()
{
    QAudioFormat f;
    f.setSampleRate(kSampleRate);
    f.setChannelCount(1);
    f.setSampleSize(16);
    f.setCodec(QStringLiteral("audio/pcm"));
    f.setByteOrder(QAudioFormat::LittleEndian);
    f.setSampleType(QAudioFormat::SignedInt);
    return f;
}

QAudioFormat formatFor(const QAudioDeviceInfo &device)
{
    const QAudioFormat f = captureFormat();
    return device.isFormatSupported(f) ? f : device.nearestFormat(f);
}

QStringList namesOf(const QList<platform::AudioInput> &inputs)
{
    QStringList names;
    for (const platform::AudioInput &in : inputs)
        names << in.name;
    return names;
}

bool isXunfeiCode(const QString &code)
{
    return code == QLatin1String("zh_cn") || code == QLatin1String("en_us") || code == QLatin1String("cht");
}
} // namespace

int Widget::matchInputDevice(const QStringList &names, const QStringList &needles)
{
    for (int i = 0; i < names.size(); ++i)
        for (const QString &n : needles)
            if (names[i].contains(n))
                return i;
    return -1;
}

QByteArray Widget::wavHeader(int length) { return Take::wavHeader(length); }

Widget::SpeechEngine Widget::chooseEngine()
{
    settings->readGlobaldata();
    if (isXunfeiCode(settings->get_listenlang())
        && (countrycode == QLatin1String("CN") || settings->get_transconfig() == 1))
        return EngineXunfei;
    return EnginePartner;
}

SpeechClient *Widget::recogniser(SpeechEngine engine) const
{
    switch (engine) {
    case EngineXunfei:
        return machinesoundxf.get();
    case EnginePartner:
        return machinesound.get();
    case EngineNone:
        break;
    }
    return nullptr;
}

QList<SpeechClient *> Widget::recognisers() const
{
    return {machinesound.get(), machinesoundxf.get()};
}

Widget::SpeechEngine Widget::takeEngine() const
{
    for (SpeechEngine engine : {EngineXunfei, EnginePartner})
        if (m_take->client() && m_take->client() == recogniser(engine))
            return engine;
    return EngineNone;
}

// Xunfei takes the accent of the dictation language in China (its dialect
// table), the partner and Xunfei elsewhere the language code itself.
QString Widget::streamCode(SpeechEngine engine)
{
    if (engine == EngineXunfei && countrycode == QLatin1String("CN"))
        return settings->get_listencnlang();
    return settings->get_listenlang();
}

void Widget::ExitAudioRec()
{
    if (m_take->streamsFrom(audioinput))
        stopStreaming();   // the take's stream ends with its input
    if (audioinput) {
        audioinput->stop();
        delete audioinput;
        audioinput = nullptr;
    }
    m_take->closeRecording();
    delete recorder;
    recorder = nullptr;
}

void Widget::initAudioRec()
{
    ExitAudioRec();
    recorder = new QAudioRecorder();
    recorder->setAudioInput(QString());
    qDebug() << "initAudioRec";

    const QList<platform::AudioInput> inputs = platform::audioInputs();
    const QStringList names = namesOf(inputs);
    int found = matchInputDevice(names, kDeviceNames);
    if (found >= 0) {
        audiodevicename = inputs[found].device.deviceName();
        qDebug() << "initAudioRec getdevice:" << audiodevicename;
    } else {
        for (const QString &n : names)
            qDebug() << "start2 andio name" << n;
        found = matchInputDevice(names, kGenericNames);
        if (found >= 0) {
            audiodevicename = inputs[found].device.deviceName();
            recorder->setAudioInput(audiodevicename);
        }
    }
    if (found < 0)
        return;

    const QAudioDeviceInfo &device = inputs[found].device;
    recordformat = formatFor(device);
    audioinput = new QAudioInput(device, recordformat, this);
    qDebug() << "set AudioRec device:" << audiodevicename;
}

void Widget::StartRecorder()
{
    qDebug() << "start0 andio name" << devInfo.deviceName();
    m_take->clear();

    if (audiodevicename != devInfo.deviceName() || audiodevicename.isEmpty()) {
        const QList<platform::AudioInput> inputs = platform::audioInputs();
        const QStringList names = namesOf(inputs);
        qDebug() << "start1 andio name" << names;
        const int found = matchInputDevice(names, kDeviceNames);
        if (found >= 0) {
            devInfo = inputs[found].device;
            audiodevicename = devInfo.deviceName();
            if (recorder)
                recorder->setAudioInput(audiodevicename);
        }
        if (audioinput) {
            if (m_take->streamsFrom(audioinput))
                stopStreaming();
            audioinput->stop();
            delete audioinput;
            audioinput = nullptr;
        }
        if (found >= 0) {
            recordformat = formatFor(devInfo);
            audioinput = new QAudioInput(devInfo, recordformat, this);
            qDebug() << "set audioinput";
        } else {
            for (const QString &n : names)
                qDebug() << "2222" << n;
            const int fallback = matchInputDevice(names, kFallbackNames);
            if (fallback >= 0) {
                devInfo = inputs[fallback].device;
                audiodevicename = devInfo.deviceName();
            }
        }
    }

    if (devInfo.isNull()) {
        msgdialog->setCallbackFunc(nullptr);
        msgdialog->MenuShowPage(PageNoDevice);
        msgdialog->show();
        return;
    }

    if (!audioinput) {
        recordformat = formatFor(devInfo);
        audioinput = new QAudioInput(devInfo, recordformat, this);
    }
    audioinput->start(m_take->recording());

    soundtxt.clear();
    if (resultmode) {
        for (SpeechClient *client : recognisers())
            client->clearResultText();
        OnRecordToJSBufferStart();
    }
}

// The recogniser is chosen here, once per take, and kept by the take until
// it ends.
void Widget::OnRecordToJSBufferStart()
{
    qDebug() << "set  callback";
    const SpeechEngine engine = chooseEngine();
    qDebug() << (engine == EngineXunfei ? "xunfei start" : "google start");
    SpeechClient *client = recogniser(engine);
    m_take->begin(client);
    client->setCallbackFunc(OnRecordToJSBufferData);
    client->buildMTHttpfuhaosteam(streamCode(engine), settings->get_fuhao());

    m_take->streamFrom(audioinput);
    qDebug() << "OnRecordToJSBufferStart device222 is:" << devInfo.deviceName();

    resetTxtQueue();
    if (!languagetables::typesBySegment(settings->get_listenlang()) && resultmode == 1 && !txttimer.isActive())
        txttimer.start(40);
    typing.restartIdle();
}

void Widget::OnRecordToJSBufferRead() { m_take->readChunk(); }

void Widget::StopRecorder()
{
    qDebug() << "StopRecorder1111";
    if (audioinput)
        audioinput->stop();
    m_take->finishRecording();
    if (resultmode)
        OnRecordToJSBufferStop();
    qDebug() << "StopRecorder222";
}

void Widget::stopStreaming() { m_take->stopStream(); }

void Widget::OnRecordToJSBufferStop() { m_take->endStream(); }

void Widget::OnRecordToJSBufferData(int code, QString text, QString segment)
{
    if (_main_win)
        _main_win->OnRecordToJSBufferDataFunc(code, text, segment);
}

void Widget::OnRecordToJSBufferDataFunc(int code, QString text, QString segment)
{
    qDebug() << "result :" << code;
    if (m_take->hasEnded()) {
        qDebug() << "result after the take ended, ignored";
        return;
    }
    if (code == ResultEnd) {
        dockwnd->SetAutoHide(true);
        return;
    }
    dockwnd->SetAutoHide(false);
    if (text.isEmpty())
        return;

    // The settings are read once per result.
    settings->readGlobaldata();
    const bool bySegment = languagetables::typesBySegment(settings->get_listenlang());
    if (code <= ResultInterim) {
        if (resultmode == 1) {
            if (!bySegment && typing.isIdle() && !text.isNull() && typing.differsFrom(text))
                typeDictation(text, false);
            dockwnd->setTxContentRead(text);
            soundtxt = text;
        } else if (resultmode == 2) {
            dockwnd->TransContentShow(text);
        }
        return;
    }

    if (resultmode == 1) {
        if (bySegment)
            typeDictation(segment, true);
        else if (typing.differsFrom(text))
            typeDictation(text, false);
        qDebug() << "content :" << logtext::user(text);
        dockwnd->setTxContent(text);
    }
    soundtxt = text;
}

void Widget::StopRecorderResult()
{
    qDebug() << "StopRecorderResult1111 :" << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    if (netchecktimer.isActive())
        netchecktimer.stop();
    switch (keymode) {
    case 1:
        linkMachineTransNetWork();
        return;
    case 3:
        linkHWSearch();
        return;
    case 2:
        break;
    default:
        return;
    }
    const int take = m_take->number();
    waitForRecognisers(kWaitSteps);
    endTakeWait(take);
    if (soundtxt.isEmpty()) {
        qDebug() << "NoSound 22222";
        dockwnd->NoSoundFrameShow();
    }
}
