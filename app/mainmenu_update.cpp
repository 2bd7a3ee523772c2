// Update hand-over and auto-start.
//
// The check runs once at start-up; its answer (the update host's address, the
// newest version and its installer) stays in the checker for the rest of the
// run. Versions compare by their numeric fields, so 1.0.10 is newer than
// 1.0.9. The installed version is this build's, kept in option.ini. Each
// answer also re-applies the auto-start switch.
#include "app/mainmenu.h"
#include "ui_widget.h"

#include "core/inifileinf.h"
#include "core/serviceconfig.h"
#include "core/sharedtypes.h"
#include "platform/autostart.h"
#include "settings/showversion.h"
#include "settings/version.h"
#include "windows/mouseshowdialogex.h"

#include <QDebug>

void Widget::getVersion()
{
    // Nothing else writes the installed version on this platform: keep
    // option.ini in step with the build, so the other-settings page shows it
    // and the check compares against it.
    m_settings->readGlobaldata();
    const QString installed = version::installedVersion();
    if (m_settings->get_Version() != installed)
        m_settings->set_Version(installed);

    m_versioncheck->setCallbackFunc(getVersionreceiveData);
    m_versioncheck->startversion();
}

void Widget::getVersionreceiveData(QString text)
{
    if (_main_win)
        _main_win->getVersionreceiveDataFunc(text);
}

void Widget::getVersionreceiveDataFunc(QString text)
{
    Q_UNUSED(text);
    m_settings->readGlobaldata();
    m_settings->set_netipinf(m_versioncheck->hostip);
    const QString &ver = m_versioncheck->ver;
    if (m_settings->get_updataflag() && !ver.isEmpty()
        && version::compareVersions(ver, m_settings->get_Version()) > 0) {
        m_versiondialog->setversion(ver, m_versioncheck->url, true);
        m_versiondialog->show();
    }
    // The auto-start entry follows the stored switch at every start: on
    // (re)writes it for this program, off removes it only when it is ours.
    QString error;
    if (!platform::setAutoStart(m_settings->get_bootflag() != 0, &error))
        qDebug() << "auto-start:" << error;
}

void Widget::on_update_btn_clicked()
{
    QHostInfo::lookupHost(serviceconfig::value("net/checkhost"), this, SLOT(update_btn_checknetclick(QHostInfo)));
}

void Widget::update_btn_checknetclick(QHostInfo info)
{
    if (info.error() != QHostInfo::NoError) {
        qDebug() << "Lookup failed:" << info.errorString();
        m_msgdialog->setCallbackFunc(nullptr);
        m_msgdialog->MenuShowPage(PageNetworkNotConnected);
        m_msgdialog->show();
        return;
    }
    m_settings->readGlobaldata();
    const QString stored = m_settings->get_Version();
    const QString &ver = m_versioncheck->ver;
    if (!ver.isEmpty() && version::compareVersions(ver, stored) > 0)
        m_versiondialog->setversion(ver, m_versioncheck->url, true);
    else if (!ver.isEmpty() && version::compareVersions(ver, stored) == 0)
        m_versiondialog->setversion(ver, m_versioncheck->url, false);
    else
        m_versiondialog->setversion(stored, m_versioncheck->url, false);
    m_versiondialog->show();
    hide();
}
