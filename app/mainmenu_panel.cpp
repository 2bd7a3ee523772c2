// Main panel, tray icon and menus.
#include "app/mainmenu.h"
#include "ui_widget.h"

#include "app/screenwordcapture.h"
#include "platform/appdirs.h"
#include "windows/dockwnd.h"
#include "windows/mouseshowdialogex.h"
#include "core/inifileinf.h"
#include "core/langtexts.h"
#include "settings/settingmenu.h"
#include "core/sharedtypes.h"
#include "platform/session.h"
#include "platform/screen.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

void Widget::systemTrayCreate()
{
    m_trayicon = new QSystemTrayIcon(this);
    m_trayicon->setIcon(QIcon(QStringLiteral(":/new_interface/m_tuoipan.png")));
    connect(m_trayicon, &QSystemTrayIcon::activated, this, &Widget::SlotActivated);
    m_trayicon->show();
    // Whether there is a tray is looked at later (see SartMainMenuTimer): a
    // desktop's tray comes up with the session.
}

// Without a system tray (GNOME without its tray extension) the icon never
// shows, and with it the panel, the only place of Exit and Update. The user
// is told once, when a second start of the program is answered: it then
// shows the panel (see SartMainMenuTimer). A tray that comes later still
// takes the icon.
void Widget::checkTray()
{
    // Only a real desktop has a tray to miss.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || QSystemTrayIcon::isSystemTrayAvailable())
        return;
    qWarning() << "tray: no system tray on this desktop; a second start of the program shows the panel";
    showNoTrayNotice();
}

// The user's only way to the panel (and its Exit), so it stays until closed.
// Two lines that fit the dialog's text.
void Widget::showNoTrayNotice()
{
    if (!m_msgdialog || !m_settings)
        return;
    const uitext::LangTexts text{
        QStringLiteral("桌面没有系统托盘。再次启动本程序\n即可打开主面板（含退出按钮）"),
        QStringLiteral("桌面沒有系統匣。再次啟動本程式\n即可開啟主面板（含退出按鈕）"),
        QStringLiteral("システムトレイがありません。\n再度起動するとパネルが開きます"),
        QStringLiteral("No system tray on this desktop.\nStart it again for the panel with Exit.")};
    m_settings->readGlobaldata();
    m_msgdialog->showStandingNotice(text.pick(m_settings->get_langid()));
    m_msgdialog->show();
}

void Widget::placePanel()
{
    // The panel's bottom edge 20 px below the full-screen area (a title bar
    // above the work area's bottom), 10 px from its right edge; never over a
    // dock.
    move(screen::placeFromFullScreen(size(), 10, -20));
}

void Widget::changelangmenu()
{
    m_settings->readGlobaldata();
    QPushButton *const targets[5] = {m_ui->menu01, m_ui->menu04, m_ui->update_btn, m_ui->menu03, m_ui->exit_btn};
    QPushButton *const holders[4][5] = {
        {m_ui->btn0_01, m_ui->btn0_02, m_ui->btn0_03, m_ui->btn0_04, m_ui->btn0_05},
        {m_ui->btn1_01, m_ui->btn1_02, m_ui->btn1_03, m_ui->btn1_04, m_ui->btn1_05},
        {m_ui->btn2_01, m_ui->btn2_02, m_ui->btn2_03, m_ui->btn2_04, m_ui->btn2_05},
        {m_ui->btn3_01, m_ui->btn3_02, m_ui->btn3_03, m_ui->btn3_04, m_ui->btn3_05},
    };
    int lang = m_settings->get_langid();
    if (lang != 0 && lang != 1 && lang != 3)
        lang = 2;
    for (int i = 0; i < 5; ++i) {
        const QString sheet = holders[lang][i]->styleSheet();
        if (targets[i]->styleSheet() != sheet)
            targets[i]->setStyleSheet(sheet);
    }
}

void Widget::SlotActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Context:
        show();
        m_hidetimer.start(5000);
        break;
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        on_menu01_clicked();
        break;
    default:
        break;
    }
}

void Widget::enterEvent(QEvent *event)
{
    Q_UNUSED(event);
    m_hidetimer.stop();
}

void Widget::leaveEvent(QEvent *event)
{
    Q_UNUSED(event);
    if (!isHidden())
        m_hidetimer.start(5000);
}

static void openSettingsPage(Widget *hub, int page)
{
    hub->settingmenu()->changesettingmenu(page);
    hub->settingmenu()->show();
    hub->settingmenu()->activateWindow();
    hub->hide();
}

void Widget::on_menu01_clicked() { openSettingsPage(this, PageLanguages); }
void Widget::on_menu02_clicked() { openSettingsPage(this, PageOwnCommands); }
void Widget::on_menu04_clicked() { openSettingsPage(this, PageOwnCommands); }
void Widget::on_menu03_clicked() { openSettingsPage(this, PageHelp); }
void Widget::on_menu01_2_clicked() { openSettingsPage(this, PageOtherSettings); }

void Widget::SartMainMenuTimer()
{
    if (appdirs::takeMarker() == appdirs::Marker::Taken) {
        // Without a tray, a second start is the way to the panel.
        if (QGuiApplication::platformName() == QLatin1String("xcb") && !QSystemTrayIcon::isSystemTrayAvailable()) {
            qDebug() << "marker: no system tray; showing the panel";
            ShowCurrMenu();
        } else {
            qDebug() << "marker: a second start; opening the settings window";
            on_menu01_clicked();
        }
    }
    // After the first look, the runtime folder is watched: a second start
    // is seen the moment it leaves the marker, and nothing polls meanwhile.
    // Without a usable runtime folder (start-up said why) there is no marker.
    const QString dir = appdirs::runtimeDir();
    if (!m_markerwatch && !dir.isEmpty()) {
        m_markerwatch = new QFileSystemWatcher(this);
        connect(m_markerwatch, &QFileSystemWatcher::directoryChanged, this, &Widget::SartMainMenuTimer);
        if (!m_markerwatch->addPath(dir)) {
            qWarning() << "marker: cannot watch the runtime folder; looking every second";
            m_mainmenutimer.setSingleShot(false);
            m_mainmenutimer.start(1000);
        }
    }
    if (!m_markerlooked) {
        m_markerlooked = true;
        if (!dir.isEmpty())
            qDebug() << "marker: a second start is answered from now on";
        // Not before: the notice asks the user to start the program again.
        checkTray();
    }
}

void Widget::ShowCurrMenu()
{
    show();
    m_hidetimer.start(5000);
}

void Widget::on_exit_btn_clicked() { SlotQuitActionTrigger(); }

void Widget::SlotQuitActionTrigger()
{
    m_quitting = true;
    // No timer may put the mouse watch back after this.
    m_screenword->stop();
    m_dockwnd->close();
    close();
    platform::quitApplication();
}
