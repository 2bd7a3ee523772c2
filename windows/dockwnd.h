#pragma once
#include <QWidget>

// Filled in by its own change; for now it exists with its constructor so that
// the hub can create it in its start-up order.
class CDockWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CDockWnd(QWidget *parent = nullptr);

    // Pages the hub selects when a take starts.
    void ListerFrameShow();
    void setTxTitleText(QString text);
    void TransFrameShow();
    void setFYTitleText(QString text);
    void ClearDockWndmsg();
};

#include <QString>
// Set by the result window's settings link; the settings window polls it.
extern QString mousesettingstr;
