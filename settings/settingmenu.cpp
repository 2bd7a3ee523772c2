#include "settings/settingmenu.h"
#include "commands/cmdset.h"
#include "commands/softwareinf.h"
#include "windows/dockwnd.h"
#include "core/inifileinf.h"
#include "settings/mouseset.h"
#include "settings/otherset.h"
#include "windows/popupframe.h"
#include "core/sharedtypes.h"

#include <QDebug>
#include <QStackedWidget>

SettingMenu::SettingMenu(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(760, 495);
    stackedWidget = new QStackedWidget(this);
    stackedWidget->setGeometry(0, 110, 760, 390);

    // Pages in page order; until their own changes land, empty placeholders
    // keep the page numbers right.
    mousesetpage = new mouseset();
    othersetpage = new otherset();
    // The command editor loads cmdkey.ini; the catalogue scans the installed
    // programs and writes software_b.txt before the voice commands read it.
    cmdsetpage = new cmdset();
    softwareinfpage = new softwareinf();
    stackedWidget->addWidget(mousesetpage);
    stackedWidget->addWidget(cmdsetpage);
    stackedWidget->addWidget(othersetpage);
    stackedWidget->addWidget(new QWidget());
    stackedWidget->addWidget(softwareinfpage);

    settings = new IniFileInf();

    popup::setRoundedMask(this, 21.0);

    changesettingmenu(PageOwnCommands);
    connect(&polltimer, &QTimer::timeout, this, &SettingMenu::checkhostwordkey);
    polltimer.start(200);
}

void SettingMenu::changesettingmenu(int page)
{
    if (page < 0 || page >= stackedWidget->count())
        return;
    if (page <= PageHelp)
        currentpage = page;
    stackedWidget->setCurrentIndex(page);
}

int SettingMenu::shownPage() const
{
    return stackedWidget->currentIndex();
}

void SettingMenu::checkhostwordkey()
{
    if (mousesettingstr.isEmpty())
        return;
    qDebug() << "show set menu";
    changesettingmenu(PageLanguages);
    show();
    mousesettingstr.clear();
}
