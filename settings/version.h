#pragma once
#include "core/serverclock.h"
#include "core/sharedtypes.h"
#include <QHostInfo>
#include <QObject>
#include <QString>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

// The update checker: once per run it asks the update service for the newest
// version and its installer's address, and sets the server clock from the
// reply's time. It shows nothing; the hub reads `hostip`, `ver` and `url`
// after the callback.
//
// The service's https address comes from the service configuration ("update/url";
// when it names no path, the service's usual one is used) and the host whose
// address the hub keeps from "update/host". The host look-up runs in the
// background: the request goes out when it has answered (or after at most
// kLookupWaitMs), so start-up never waits for the name service.
class version : public QObject
{
    Q_OBJECT
public:
    explicit version(QObject *parent = nullptr);
    void setCallbackFunc(TextCallback fn) { callback = fn; }
    void startversion();

    // The version of this build (what option.ini's "version" should hold).
    static QString installedVersion();

    // Compares two version texts by their dot-separated numeric fields
    // ("1.0.10" is newer than "1.0.9"; "1.0" equals "1.0.0"). Blanks around
    // the text are ignored. Gives 1 when a is newer, 0 when both are the same,
    // -1 when a is older, and -2 when either text is not made of numbers
    // (such a version is never offered).
    static int compareVersions(const QString &a, const QString &b);

    // The largest reply the check reads (the time it may take is the
    // network's common bound, peerlimits::requestTimeoutMs()).
    static constexpr qint64 kMaxReplyBytes = 64 * 1024;
    static constexpr int kLookupWaitMs = 10000;

    QString hostip;
    QString ver;
    QString url;

    // The manager of the check (tests watch its finished signal).
    QNetworkAccessManager *manager() const { return m_manager; }

public slots:
    void finishedSlot(QNetworkReply *reply);

private slots:
    void onLookupHost(const QHostInfo &info);

private:
    void sendRequest();
    void report();

    TextCallback callback = nullptr;
    QNetworkAccessManager *m_manager = nullptr;
    QTimer m_lookupWait;
    int m_lookupId = -1;
    bool m_sent = false;
};
