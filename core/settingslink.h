#pragma once
#include <QObject>

// The result window's settings link asks the settings window to open. The
// link leaves its request in mousesettingstr and rings here; the settings
// window answers the ring instead of looking at the text all the time.
class SettingsLink : public QObject
{
    Q_OBJECT
public:
    static SettingsLink &instance();
    void ring() { emit rung(); }

signals:
    void rung();
};
