#pragma once
// Small helpers for the settings window tests.
#include "core/inifileinf.h"
#include "tests/support/testenv.h"
#include "tests/windows/windowtest.h"

#include <QFile>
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

} // namespace settingstest
