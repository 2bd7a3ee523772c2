#pragma once
#include <QString>
#include <QWidget>

// The other-settings page of the settings window. Filled in by its own change;
// for now it holds the device serial that the hub writes at start-up.
class otherset : public QWidget
{
    Q_OBJECT
public:
    explicit otherset(QWidget *parent = nullptr);
    QString deviceserial;
};
