#pragma once
#include "sharedtypes.h"
#include <QObject>
#include <QString>

// Server time in whole seconds since 1970 (UTC), taken from the update reply;
// 0 until then. The request signers read it as their clock.
extern int systemms;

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
