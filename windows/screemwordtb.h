#pragma once
#include <QWidget>

// Filled in by its own change; for now it exists with its constructor so that
// the hub can create it in its start-up order.
class ScreemWordTB : public QWidget
{
    Q_OBJECT
public:
    explicit ScreemWordTB(QWidget *parent = nullptr);
};
