#pragma once
#include "cloud/speechclient.h"
#include "core/sharedtypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWebSocket>

class QNetworkAccessManager;
class QNetworkReply;

// The partner speech-to-text client: JSON text messages over a WebSocket to a
// speech server taken from the server list that the service answers once at
// start-up. Per take: setCallbackFunc, buildMTHttpfuhaosteam, PCM pushed with
// sndsteambuferinstert, sndsteamunInt at the key release; interim, final and
// end results come back through the callback, which is cleared after the end.
// The audio leaves in messages of 3840 bytes (120 ms of 16 kHz mono 16-bit
// PCM), one per 120 ms tick, once the server has accepted the stream.
class MachineSound : public QObject, public SpeechClient
{
    Q_OBJECT
public:
    explicit MachineSound(QObject *parent = nullptr);

    ~MachineSound() override;

    void setCallbackFunc(SpeechResultCallback fn) override { callback = fn; }
    // Starts a stream for a dictation language code; punctuation is kept, unused.
    void buildMTHttpfuhaosteam(QString code, int punctuation) override;
    void sndsteambuferinstert(QByteArray pcm) override;
    // Requests the end of the audio.
    void sndsteamunInt() override;
    // Gives the current connection up (no callback).
    void stoptxSocket() override;
    void clearResultText() override { resultText.clear(); }
    bool isLinked() const override { return socketlink == 1; }
    // Completed or refused (sendState 3): the service may keep the link up.
    bool takeCompleted() const override { return sendState == 3; }
    // An empty id keeps the earlier one.
    void setDeviceId(QByteArray id);
    QByteArray currentDeviceId() const { return deviceId; }

    // Whole-buffer mode, which no road uses.
    void sndbufferInt();
    QByteArray getSRSpeechData(const char *path);

    // The sign: lower-case hex MD5 of key, device id, "1", lang, salt, secret.
    static QByteArray makeSign(const QByteArray &appKey, const QByteArray &deviceId, const QByteArray &lang,
                               const QByteArray &salt, const QByteArray &secret);
    // "zh_cn" / "MANDARIN" -> "0", "cht" -> "2", "en_us" -> "3", others unchanged.
    static QString mapLangCode(const QString &code);

    // Read by the hub while it waits for the end of a take.
    static int socketlink;     // 1 from the start message until the disconnection
    static int finalflag;      // 1 when the last transcript reply was final
    static int sendState;      // 0 streaming, 2 end requested, 3 refused or completed
    static QString resultText; // final text of the take so far

    // Bytes of PCM per audio message and the pacing interval.
    static constexpr int kFrameBytes = 3840;
    static constexpr int kTickMs = 120;

private slots:
    void finishedSlot(QNetworkReply *reply);
    void onConnected();
    void onTextReceived(QString msg);
    void onDisConnected();
    void sndbufferOver();
    void sndsteamOver();

private:
    void SHInit();
    QString shgetlink(bool advance);
    void SendMsgConetntHead(bool tail);
    void SendMsgConetnttail();
    void SendMsgConetnt(QString audio, int kind);
    void sndsteamInt();
    QString analysisMTFromNet(QByteArray reply);

    QByteArray controlMessage(bool end, const QByteArray &salt) const;
    void sendFrame(int from, int len);
    bool noBlankLang() const;

    QNetworkAccessManager *manager = nullptr;
    QStringList serverList;
    int serverIndex = 0;
    QString committedText;
    bool streamFinished = false;
    QByteArray deviceId;
    SpeechResultCallback callback = nullptr;
    QWebSocket socket;
    bool connected = false;
    QByteArray audioBuffer;
    int sentLen = 0;
    int bufferLen = 0;
    QTimer bufferTimer;
    QTimer streamTimer;
    bool streamActive = false;
    int punctuation = 0;
    bool firstTickDone = false;
    bool endRequested = false;
    int sendMode = 1;
    QByteArray langCode;
    int acceptState = 0;
    int messageId = 0;

    // From the service configuration, read once at construction.
    const QByteArray ParveskfyApikey;
    const QByteArray ParveskfySecretkey;
    const QString fallbackServer;
};
