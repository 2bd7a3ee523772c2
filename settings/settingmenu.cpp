#include "settings/settingmenu.h"
#include "core/settingslink.h"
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
    stackedWidget->addWidget(mousesetpage);
    stackedWidget->addWidget(new QWidget());
    othersetpage = new otherset();
    stackedWidget->addWidget(othersetpage);
    stackedWidget->addWidget(new QWidget());
    stackedWidget->addWidget(new QWidget());

    settings = new IniFileInf();

    popup::setRoundedMask(this, 21.0);

    changesettingmenu(PageOwnCommands);
    // The result window's link rings; the request is taken on the next turn
    // of the event loop, well inside the 200 ms the link promises.
    connect(&SettingsLink::instance(), &SettingsLink::rung, this, &SettingMenu::checkhostwordkey,
            Qt::QueuedConnection);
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
