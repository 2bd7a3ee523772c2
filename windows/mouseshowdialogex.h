#pragma once
#include "sharedtypes.h"

#include <QWidget>

// Filled in by its own change; for now it exists with its constructor so that
// the hub can create it in its start-up order.
class mouseshowDialogEx : public QWidget
{
    Q_OBJECT
public:
    explicit mouseshowDialogEx(QWidget *parent = nullptr);

    // Receiver of the "OK" / "Exit" report; null for none.
    void setCallbackFunc(TextCallback cb);
    // Selects a fixed notice page (DialogPage 0, 1 or 2); the caller shows.
    void MenuShowPage(int page);
};
