#pragma once
// Small helpers for the settings window tests.
#include "core/inifileinf.h"
#include "tests/support/testenv.h"
#include "tests/windows/windowtest.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace settingstest {

// A fresh application directory whose option.ini holds `option` (keys of the
// section General, one per line), and a fresh, empty autostart folder.
inline void freshOptions(const QByteArray &option)
{
    testenv::freshAppDir();
    static QTemporaryDir *config = nullptr;
    delete config;
    config = new QTemporaryDir();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config->path()));
    testenv::writeAppFile("option.ini", "[General]\nfriststart=1\n" + option);
}

// A settings store that has just read option.ini.
inline std::unique_ptr<IniFileInf> stored()
{
    auto s = std::make_unique<IniFileInf>();
    s->readGlobaldata();
    return s;
}

// Saves a page as the settings window shows it: the page's own background is
// transparent, so it is drawn over the first skin.
inline void pageScreenshot(QWidget *page, const QString &name)
{
    QPixmap shot(page->size());
    {
        QPainter p(&shot);
        p.drawPixmap(0, 0, QPixmap(QStringLiteral(":/new_interface/set_bg.png")));
    }
    page->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    const QString path = QDir(testenv::outputDir()).filePath(name + QStringLiteral(".png"));
    QVERIFY2(shot.save(path), qPrintable(path));
}

} // namespace settingstest
