#pragma once
#include <QObject>

// Filled in by its own change; for now it exists with its constructor so that
// the hub can create it in its start-up order.
class SpeechRecognize : public QObject
{
    Q_OBJECT
public:
    explicit SpeechRecognize(QObject *parent = nullptr);
};
