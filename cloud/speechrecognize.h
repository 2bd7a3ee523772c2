#pragma once
#include "core/sharedtypes.h"

#include <QByteArray>
#include <QObject>

class QNetworkAccessManager;
class QNetworkReply;

// Client of the IAT HTTP API: one whole take (PCM, 16 kHz mono 16-bit) as a
// form-encoded POST with signed X- headers; the reply is only logged. The hub
// keeps one for the whole run; no road sends through it.
//
// Endpoint and credentials come from the service configuration
// ("iathttp/url", "iathttp/appid", "iathttp/apikey"); an address that is not
// https sends nothing.
class SpeechRecognize : public QObject
{
    Q_OBJECT
public:
    explicit SpeechRecognize(QObject *parent = nullptr);

    void setCallbackFunc(TextCallback fn) { callback = fn; }

    // Sends one recognition request for the take's PCM (no WAV header).
    void buildSRHttpHeader(QByteArray pcm);
    // base64 of {"aue":"raw","engine_type":"sms16k"}.
    QByteArray getSRX_Param();
    // Lower-case hex MD5 of a + b + c.
    QByteArray Get_CheckSum(QByteArray a, QByteArray b, QByteArray c);
    // The local Unix time in seconds.
    int Get_CurChuo();
    QByteArray qs2B64(QString text);
    // "{'audio': b'<base64 of the file>}" (an empty file gives an empty payload).
    QByteArray getSRSpeechData(const char *path);

    QNetworkAccessManager *manager = nullptr;
    TextCallback callback = nullptr;   // stored; no reply calls it

private slots:
    void finishedSlot(QNetworkReply *reply);

private:
    const QByteArray XunFeiListen_URL;
    const QByteArray XunFeiListen_Apikey;
    const QByteArray XunFeiListen_Appid;
};
