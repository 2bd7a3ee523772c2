#include "windows/screemwordtb.h"
#include "ui_screemwordtb.h"

#include "windows/popupframe.h"
#include "platform/screen.h"

#include <QCursor>

ScreemWordTB::ScreemWordTB(QWidget *parent) : QWidget(parent), ui(new Ui_ScreemWordTB)
{
    ui->setupUi(this);
    popup::setPopupFlags(this, false);
    // Shown over the window the user is working in: it must leave the
    // keyboard focus there, or a later dictation would type into nothing.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    callback = nullptr;
    screenText = QString();
    connect(&hideTimer, &QTimer::timeout, this, &ScreemWordTB::ClickButton_Exit);
}

ScreemWordTB::~ScreemWordTB() = default;

void ScreemWordTB::screenshow(QString text)
{
    // At the pointer; by a dock or the screen's edge, just inside the work area.
    move(screen::keepInWorkArea(QRect(QCursor::pos(), size())));
    show();
    screenText = text;
    hideTimer.stop();
    hideTimer.start(kStandMs);
}

void ScreemWordTB::on_btn_exit_3_clicked()
{
    hideTimer.stop();
    if (callback)
        callback(QString(screenText));
    hide();
}

void ScreemWordTB::ClickButton_Exit()
{
    hideTimer.stop();
    hide();
}
