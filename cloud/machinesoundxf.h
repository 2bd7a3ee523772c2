#pragma once
#include "cloud/speechclient.h"
#include "core/sharedtypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWebSocket>

// Client of the Xunfei IAT (dictation) service: JSON text frames over a
// secure WebSocket whose URL carries an HMAC-SHA256 signature.
//
// One take: setCallbackFunc(), buildMTHttpfuhaosteam(accent), any number of
// sndsteambuferinstert(pcm) (16 kHz mono S16LE, also before the connection),
// sndsteamunInt() at the key release. Results come back through the callback:
// ResultInterim with the text so far for every reply, then ResultEnd and
// ResultFinal once at the last result (or only ResultFinal when the
// connection drops first); the callback is cleared after its last call, so
// the receiver registers again before every take.
//
// The service host, application id, API key and secret come from the service
// configuration (iat/host, iat/url, iat/appid, iat/apikey, iat/apisecret);
// neither they nor the signed URL are ever logged. TLS is always verified.
class MachineSoundXF : public QObject, public SpeechClient
{
    Q_OBJECT
public:
    explicit MachineSoundXF(QObject *parent = nullptr);
    ~MachineSoundXF() override;

    void setCallbackFunc(SpeechResultCallback fn) override;
    // Starts a stream for the accent ("zh_cn", "en_us", a dialect name;
    // empty means "MANDARIN"). The second argument (punctuation) is unused.
    void buildMTHttpfuhaosteam(QString accent, int fuhao) override;
    void sndsteambuferinstert(QByteArray pcm) override;
    void sndsteamunInt() override;
    void stoptxSocket() override;
    void clearResultText() override { resultText.clear(); }
    bool isLinked() const override { return socketlink == 1; }
    // The client aborts its socket after the last result: the link going
    // down is what ends a take.
    bool takeCompleted() const override { return false; }

    // Whole-buffer mode: sends what was pushed as one paced run (on no road).
    void sndbufferInt();
    // Reads a whole file (on no road).
    QByteArray getSRSpeechData(const char *path);
    // Signers for the alternative hosts (on no road).
    void GetMTHeadParamYN();
    void GetMTHeadParam0();

    // Read and cleared by the hub.
    QString resultText;
    int socketlink = 0;

private slots:
    void onConnected();
    void onTextReceived(QString msg);
    void onDisConnected();
    void sndbufferOver();
    void sndsteamOver();

private:
    friend class TestMachineSoundXF;

    void GetMTHeadParam();
    void signFor(const QString &host);
    QByteArray Get_CurTime();
    QByteArray StringToB64(QString text);
    void resetPacing();
    void sndsteamInt();
    void SendMsgConetnt(QString audio, int kind);
    QString frameText(const QString &audio, int kind) const;
    QString businessText() const;
    QString analysisMTFromNet(QByteArray reply);

    QByteArray authB64;
    QString authText;
    QByteArray dateText;
    SpeechResultCallback callback = nullptr;
    QWebSocket socket;
    bool connected = false;
    QByteArray audioBuffer;
    QString accent;
    int sentLen = 0;
    int bufferLen = 0;
    QTimer bufferTimer;
    QTimer streamTimer;
    bool lastResult = false;
    bool streamActive = false;
    bool firstSent = false;
    bool endRequested = false;
    QString confirmedText;
    QString pendingText;
};
