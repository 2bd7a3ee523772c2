#pragma once
#include "core/sharedtypes.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// The partner translation client: one signed JSON request per text, sent by
// HTTPS POST; the translation of each reply goes to the callback that was
// registered when its request was sent (or to the receiver sent with it), so
// roads with requests in flight at once never get each other's answers. The class also carries a signer for
// the Xunfei OTS translation API, which prepares a request but sends nothing.
class MachineTrans : public QObject
{
    Q_OBJECT
public:
    explicit MachineTrans(QObject *parent = nullptr);

    // The receiver of the requests sent from now on; nullptr also silences
    // the requests still in flight (for an owner that goes away).
    void setCallbackFunc(TextCallback fn)
    {
        callback = fn;
        if (!fn)
            receivers.clear();
    }
    // A receiver that can carry what its request was about (such as the text
    // it translates), for a road with several requests in flight.
    using TextReceiver = std::function<void(QString text)>;

    // Sends one translation request; its answer comes through the callback
    // registered now.
    void buildMTHttp(QString source, QString target, QString text);
    // The same, with its answer going to `receiver` alone.
    void buildMTHttp(QString source, QString target, QString text, TextReceiver receiver);
    // The result text of one reply body.
    QString analysisMTFromNet(QByteArray reply);
    QByteArray StringToB64(QString text);

    // The request body for the given salt (the sign included); also kept in
    // requestBody.
    QByteArray buildRequestBody(const QString &source, const QString &target, const QString &text,
                                const QByteArray &salt);
    // The sign: lower-case hex MD5 of key, text, salt, source, target, secret.
    static QByteArray makeSign(const QByteArray &appKey, const QString &text, const QByteArray &salt,
                               const QString &source, const QString &target, const QByteArray &secret);
    // "MANDARIN" -> "0", "cantonese" -> "1", every other code unchanged.
    static QString mapLangCode(const QString &code);

    // Xunfei OTS signer (prepares requestBody, otsDigest, otsDate and
    // otsAuthorization; sends nothing).
    void GetMTHeadParam(QString from, QString to, QString text);
    QByteArray Get_CurTime();

    QByteArray requestBody;
    QByteArray otsDigest;
    QByteArray otsAuthorization;
    QByteArray otsDate;

private slots:
    void finishedSlot(QNetworkReply *reply);

private:
    QNetworkAccessManager *manager = nullptr;
    TextCallback callback = nullptr;
    QHash<QNetworkReply *, TextReceiver> receivers;   // requests in flight

    // From the service configuration, read once at construction.
    const QByteArray PARVESK_UARL;
    const QByteArray ParveskApikey;
    const QByteArray ParveskSecretkey;
    const QByteArray XunFei_Host;
    const QByteArray XunFei_UARL;
    const QByteArray XunFei_Apikey;
    const QByteArray XunFei_Appid;
    const QByteArray XunfeiSecret;
};
