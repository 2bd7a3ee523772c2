#include "cloud/datareceive.h"
#include "core/serviceconfig.h"

#include <QDebug>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

DataReceive::DataReceive(QObject *parent) : QObject(parent)
{
    reconnectTimer = new QTimer(this);
}

DataReceive::~DataReceive()
{
    delete socket;
}

void DataReceive::createDataRecvWSURL(QString newUrl)
{
    url = newUrl;
    createDataRecvWS();
}

void DataReceive::createDataRecvWS()
{
    if (socket)
        return;   // a new url is taken by the next reconnection
    socket = new QWebSocket(QString(), QWebSocketProtocol::Version13);
    socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
    qDebug() << "create websocket!";
    connect(socket, &QWebSocket::disconnected, this, &DataReceive::onDisConnected);
    connect(socket, &QWebSocket::textMessageReceived, this, &DataReceive::onTextReceived);
    connect(socket, &QWebSocket::connected, this, &DataReceive::onConnected);
    connect(reconnectTimer, &QTimer::timeout, this, &DataReceive::reconnect);
    open();
}

void DataReceive::reconnect()
{
    qDebug() << "try to reconnect!";
    socket->abort();
    open();
}

void DataReceive::open()
{
    const QUrl target(url);
    if (target.scheme() != QLatin1String("ws") && target.scheme() != QLatin1String("wss")) {
        qWarning() << "text receiver: the address is not ws:// or wss://; not connecting";
        return;
    }
    if (target.scheme() == QLatin1String("wss"))
        socket->setSslConfiguration(serviceconfig::sslConfiguration());
    socket->open(target);
}

void DataReceive::onConnected()
{
    qDebug() << "DataReveive websocket is already connect!";
    connected = true;
    reconnectTimer->stop();
    qDebug() << "Address：" << socket->peerAddress().toString();
}

void DataReceive::onTextReceived(QString msg)
{
    qDebug() << "----------------data-----------------";
    qDebug() << "message of" << msg.size() << "characters";
}

void DataReceive::onDisConnected()
{
    qDebug() << "DataReceive websocket is disconnected!!!";
    connected = false;
    reconnectTimer->start(3000);
}
