#include "windows/historylist.h"

#include "windows/popupframe.h"

historylist::historylist(QWidget *parent) : QWidget(parent)
{
    popup::setPopupFlags(this);
}
