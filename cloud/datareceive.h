#pragma once
#include "core/sharedtypes.h"

#include <QObject>
#include <QString>

class QTimer;
class QWebSocket;

// A small WebSocket client that logs the text messages it receives and, once
// its connection has dropped, tries again every 3000 ms until it is back.
// Nothing in the application creates one.
class DataReceive : public QObject
{
    Q_OBJECT
public:
    explicit DataReceive(QObject *parent = nullptr);
    ~DataReceive() override;

    void setCallbackFunc(TextCallback fn) { callback = fn; }
    // Aborts and reopens the socket with the current url.
    void reconnect();

    // The largest text message taken in; a peer sending more is cut off.
    static constexpr qint64 kMaxMessageBytes = 1 << 20;

    QWebSocket *socket = nullptr;
    bool connected = false;
    QTimer *reconnectTimer = nullptr;
    QString url;
    TextCallback callback = nullptr;   // stored; no message calls it

signals:
    void sendData(QString text);       // declared for listeners; never emitted

public slots:
    void createDataRecvWS();
    void createDataRecvWSURL(QString url);

private slots:
    void onConnected();
    void onTextReceived(QString msg);
    void onDisConnected();

private:
    void open();
};
