#pragma once
#include "core/serverclock.h"
#include "core/sharedtypes.h"
#include <QObject>
#include <QString>


// The update checker. Filled in by its own change; for now it exists with its
// constructor, callback and result members.
class version : public QObject
{
    Q_OBJECT
public:
    explicit version(QObject *parent = nullptr);
    void setCallbackFunc(TextCallback fn) { callback = fn; }
    void startversion();

    QString hostip;
    QString ver;
    QString url;

private:
    TextCallback callback = nullptr;
};
