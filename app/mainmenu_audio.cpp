// Audio capture and recogniser streaming.
//
// While a device key is held the microphone goes two ways: the whole take
// into the take's buffer (for the command road) and, chunk by chunk as it
// arrives, to the recogniser of the take (both in app/take.h). Results come
// back through OnRecordToJSBufferData to the take's road (mainmenu_roads.cpp).
#include "app/mainmenu.h"
#include "app/road.h"

#include "platform/audioinputs.h"
#include "core/inifileinf.h"
#include "cloud/machinesound.h"
#include "cloud/machinesoundxf.h"
#include "cloud/speechclient.h"
#include "windows/mouseshowdialogex.h"

#include <QAudioRecorder>
#include <QDebug>
#include <QDataStream>

// The input device of the recording and the streaming input.
platform::AudioInput devInfo;

namespace {
const QStringList kDeviceNames = {QStringLiteral("Quorvex"), QStringLiteral("Lintaro")};
// When no input holds a device name: the list of the start-up search, and
// the list of the search at a take's start. The two differ and stay apart.
const QStringList kGenericNames = {QStringLiteral("USB Audio Device")};
const QStringList kFallbackNames = {QStringLiteral("USB Audio Device"), QStringLiteral("Lintaro")};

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

Widget::InputChoice Widget::searchInput(const QStringList &names, InputSearch search)
{
    const int device = matchInputDevice(names, kDeviceNames);
    if (device >= 0)
        return {device, true};
    for (const QString &n : names)
        qDebug() << (search == StartupFallback ? "start2 andio name" : "2222") << n;
    return {matchInputDevice(names, search == StartupFallback ? kGenericNames : kFallbackNames), false};
}

QByteArray Widget::wavHeader(int length) { return Take::wavHeader(length); }

Widget::SpeechEngine Widget::chooseEngine()
{
    m_settings->readGlobaldata();
    if (isXunfeiCode(m_settings->get_listenlang())
        && (m_countrycode == QLatin1String("CN") || m_settings->get_transconfig() == 1))
        return EngineXunfei;
    return EnginePartner;
}

SpeechClient *Widget::recogniser(SpeechEngine engine) const
{
    switch (engine) {
    case EngineXunfei:
        return m_machinesoundxf.get();
    case EnginePartner:
        return m_machinesound.get();
    case EngineNone:
        break;
    }
    return nullptr;
}

QList<SpeechClient *> Widget::recognisers() const
{
    return {m_machinesound.get(), m_machinesoundxf.get()};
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
    if (engine == EngineXunfei && m_countrycode == QLatin1String("CN"))
        return m_settings->get_listencnlang();
    return m_settings->get_listenlang();
}

void Widget::ExitAudioRec()
{
    if (m_take->streamsFrom(m_audioinput))
        stopStreaming();   // the take's stream ends with its input
    if (m_audioinput) {
        m_audioinput->stop();
        delete m_audioinput;
        m_audioinput = nullptr;
    }
    m_take->closeRecording();
    delete m_recorder;
    m_recorder = nullptr;
}

void Widget::initAudioRec()
{
    ExitAudioRec();
    m_recorder = new QAudioRecorder();
    m_recorder->setAudioInput(QString());
    qDebug() << "initAudioRec";

    const QList<platform::AudioInput> inputs = platform::audioInputs();
    const InputChoice found = searchInput(namesOf(inputs), StartupFallback);
    if (found.index < 0)
        return;
    m_audiodevicename = inputs[found.index].device;
    if (found.byDeviceName)
        qDebug() << "initAudioRec getdevice:" << m_audiodevicename;
    else
        m_recorder->setAudioInput(m_audiodevicename);

    // The sound server records every input in the capture format (16 kHz,
    // one channel, 16-bit signed little-endian), converting where the
    // device records otherwise.
    m_audioinput = platform::soundServer().recording(inputs[found.index].device, this);
    qDebug() << "set AudioRec device:" << m_audiodevicename;
}

void Widget::StartRecorder()
{
    qDebug() << "start0 andio name" << devInfo.device;
    m_take->clear();

    if (m_audiodevicename != devInfo.device || m_audiodevicename.isEmpty()) {
        const QList<platform::AudioInput> inputs = platform::audioInputs();
        const QStringList names = namesOf(inputs);
        qDebug() << "start1 andio name" << names;
        const InputChoice found = searchInput(names, TakeFallback);
        if (found.index >= 0) {
            devInfo = inputs[found.index];
            m_audiodevicename = devInfo.device;
            if (found.byDeviceName && m_recorder)
                m_recorder->setAudioInput(m_audiodevicename);
        }
        if (m_audioinput) {
            if (m_take->streamsFrom(m_audioinput))
                stopStreaming();
            m_audioinput->stop();
            delete m_audioinput;
            m_audioinput = nullptr;
        }
        if (found.byDeviceName) {
            m_audioinput = platform::soundServer().recording(devInfo.device, this);
            qDebug() << "set audioinput";
        }
    }

    if (devInfo.isNull()) {
        m_msgdialog->setCallbackFunc(nullptr);
        m_msgdialog->MenuShowPage(PageNoDevice);
        m_msgdialog->show();
        return;
    }

    if (!m_audioinput)
        m_audioinput = platform::soundServer().recording(devInfo.device, this);
    // A sound server that went away is reached again here; when it is not
    // there the take stays empty and the recogniser hears nothing.
    m_audioinput->start(m_take->recording());

    m_soundtxt.clear();
    if (m_resultmode) {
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
    client->buildMTHttpfuhaosteam(streamCode(engine), m_settings->get_fuhao());

    m_take->streamFrom(m_audioinput);
    qDebug() << "OnRecordToJSBufferStart device222 is:" << devInfo.device;

    m_typingpump->beginTake();
    if (Road *streaming = road(RoadBy::Resultmode, m_resultmode))
        streaming->beginStream();
}

void Widget::OnRecordToJSBufferRead() { m_take->readChunk(); }

void Widget::StopRecorder()
{
    qDebug() << "StopRecorder1111";
    if (m_audioinput)
        m_audioinput->stop();
    m_take->finishRecording();
    if (m_resultmode)
        OnRecordToJSBufferStop();
    qDebug() << "StopRecorder222";
}

void Widget::stopStreaming() { m_take->stopStream(); }

void Widget::OnRecordToJSBufferStop() { m_take->endStream(); }
