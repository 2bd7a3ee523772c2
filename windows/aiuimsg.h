#pragma once
#include <QWidget>

// Filled in by its own change; for now it exists with its constructor so that
// the hub can create it in its start-up order.
class AiuiMsg : public QWidget
{
    Q_OBJECT
public:
    explicit AiuiMsg(QWidget *parent = nullptr);

    // Listening state, shown when a voice-command take starts.
    void ListerFrameShow();
    void setTxTitleText();
};
