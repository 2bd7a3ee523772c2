/*
 * Mirrors option.ini in plain members: loading copies the keys into them, getters answer from
 * them, and saving hands the whole set to filesave::storeIni(), which logs a failed write and
 * leaves the file alone when no value differs. A setter changes one member and then saves them
 * all, so values this object read long ago go back into the file along with the new one. Call
 * readGlobaldata() before a setter when another object may have saved in the meantime.
 */
#include "core/inifileinf.h"
#include "platform/appdirs.h"
#include "core/serviceconfig.h"
#include "core/filesave.h"

#include <QDebug>
#include <QFileInfo>
#include <QSettings>

namespace {
// option.ini is written as UTF-8 on every QSettings object: objects on one
// file share Qt's parse cache, which keeps the codec of the first one.
struct OptionFile {
    QSettings s;
    OptionFile() : s(IniFileInf::filePath(), QSettings::IniFormat) { s.setIniCodec("UTF-8"); }
};
} // namespace

IniFileInf::IniFileInf(QObject *parent) : QObject(parent)
{
    readGlobaldata();
}

QString IniFileInf::filePath()
{
    return appdirs::filePath(QStringLiteral("option.ini"));
}

bool IniFileInf::createFresh()
{
    if (QFileInfo::exists(filePath()))
        return false;
    // With no file to read, the constructor leaves the numbers at 0 and the texts empty, so the
    // file created here holds those defaults plus changelang 255.
    IniFileInf fresh;
    fresh.changelang = kLangFromLocale;
    fresh.saveGlobaldata();
    if (QFileInfo::exists(filePath()))
        qDebug() << "option.ini: created, the interface language follows the locale";
    // True tells that there was no file when the call began; the check above keeps the log line to
    // a file that is really there.
    return true;
}

// Asks the file and not a member, because a member that is 0 cannot tell a stored 0 from a key
// that is absent.
bool IniFileInf::hasKey(const QString &key)
{
    OptionFile f;
    return f.s.contains(key);
}

// Refreshes the members from the file and drops what they held. An absent key gives an invalid
// QVariant, which turns into 0 or the empty text; text that is not a number also gives 0. No key
// counts as an error.
void IniFileInf::readGlobaldata()
{
    OptionFile f;
    QSettings &s = f.s;
    auto i = [&s](const char *k) { return s.value(QLatin1String(k), QVariant()).toInt(); };
    auto t = [&s](const char *k) { return s.value(QLatin1String(k), QVariant()).toString(); };
    changelang = i("changelang");
    listenlang = i("listenlang");
    // The three language positions are kept from going below 0: a stored -1 loads as 0, and the
    // next save writes that 0 back. The other numbers, changelang among them, are taken as they
    // stand.
    if (listenlang < 0)
        listenlang = 0;
    sourcelang = i("sourcelang");
    if (sourcelang < 0)
        sourcelang = 0;
    translatelang = i("translatelang");
    if (translatelang < 0)
        translatelang = 0;
    updata = i("updata");
    boot = i("boot");
    version = t("version");
    function = i("function");
    screenword = i("screenword");
    fuhao = i("fuhao");
    friststart = i("friststart");
    screenlang = i("screenlang");
    sourcelangstr = t("sourcelangstr");
    translatelangstr = t("translatelangstr");
    screenlangstr = t("screenlangstr");
    screentranlangstr = t("screentranlangstr");
    sysnetipinf = t("sysnetipinf");
    softwareinf = i("softwareinf");
    changeskin = i("changeskin");
    searchnet = i("searchnet");
    searchnetstr = t("searchnetstr");
    country = t("country");
    transconfig = i("transconfig");
}

// Each pair ties a key to the member that readGlobaldata() fills from the same key, so a new
// setting needs a line in both places. The members keep their values whether or not the write
// succeeds.
void IniFileInf::saveGlobaldata()
{
    const filesave::IniValues values = {
        {QStringLiteral("listenlang"), listenlang},
        {QStringLiteral("sourcelang"), sourcelang},
        {QStringLiteral("translatelang"), translatelang},
        {QStringLiteral("updata"), updata},
        {QStringLiteral("boot"), boot},
        {QStringLiteral("version"), version},
        {QStringLiteral("function"), function},
        {QStringLiteral("fuhao"), fuhao},
        {QStringLiteral("screenword"), screenword},
        {QStringLiteral("friststart"), friststart},
        {QStringLiteral("screenlang"), screenlang},
        {QStringLiteral("sourcelangstr"), sourcelangstr},
        {QStringLiteral("translatelangstr"), translatelangstr},
        {QStringLiteral("screenlangstr"), screenlangstr},
        {QStringLiteral("screentranlangstr"), screentranlangstr},
        {QStringLiteral("sysnetipinf"), sysnetipinf},
        {QStringLiteral("softwareinf"), softwareinf},
        {QStringLiteral("changeskin"), changeskin},
        {QStringLiteral("searchnet"), searchnet},
        {QStringLiteral("searchnetstr"), searchnetstr},
        {QStringLiteral("changelang"), changelang},
        {QStringLiteral("country"), country},
        {QStringLiteral("transconfig"), transconfig},
    };
    // Written as UTF-8, as every reader parses it (OptionFile).
    filesave::storeIni(QStringLiteral("option.ini"), filePath(), "UTF-8", values);
}

int IniFileInf::get_searchnet()
{
    qDebug() << "get searchnet:" << searchnet;
    return searchnet;
}

QString IniFileInf::get_Version()
{
    // The version and its line end; a build without one (from source, before
    // any installer wrote it) logs nothing.
    if (!version.isEmpty())
        qDebug().noquote() << version;
    return version;
}

int IniFileInf::get_isonstart()
{
    // Taken before the change, so the caller sees the old state: with 0 stored, the first call
    // returns 0 and the next one returns 1.
    const int was = friststart;
    if (friststart == 0) {
        friststart = 1;
        saveGlobaldata();
    }
    return was;
}

QString IniFileInf::get_netipinf()
{
    // The configured default goes into the member without a save of its own; it reaches the file
    // with the next setter call, and readGlobaldata() before that empties it again.
    if (sysnetipinf.isEmpty())
        sysnetipinf = serviceconfig::value("update/defaultip");
    return sysnetipinf;
}

// Defines one setter that stores the value and saves at once. Some names differ from their key:
// set_Fpanelautohide() writes "function" and set_targetid() writes "translatelang".
#define SETTER(name, member, type) \
    void IniFileInf::name(type v) \
    { \
        member = v; \
        saveGlobaldata(); \
    }

SETTER(set_langid, changelang, int)
SETTER(set_listenid, listenlang, int)
SETTER(set_sourceid, sourcelang, int)
SETTER(set_targetid, translatelang, int)
SETTER(set_bootflag, boot, int)
SETTER(set_updataflag, updata, int)
SETTER(set_Fpanelautohide, function, int)
SETTER(set_screenword, screenword, int)
SETTER(set_screenwordid, screenlang, int)
SETTER(set_fuhao, fuhao, int)
SETTER(set_changeskin, changeskin, int)
SETTER(set_transconfig, transconfig, int)
SETTER(set_softwareflag, softwareinf, int)
SETTER(set_Version, version, const QString &)
SETTER(set_sourcestr, sourcelangstr, const QString &)
SETTER(set_targetstr, translatelangstr, const QString &)
SETTER(set_screenwordstr, screenlangstr, const QString &)
SETTER(set_tar_screenwordstr, screentranlangstr, const QString &)
SETTER(set_countrycode, country, const QString &)
#undef SETTER

void IniFileInf::set_searchnet(int v)
{
    if (v == -1)
        return;
    searchnet = v;
    qDebug() << "search net:" << v;
    saveGlobaldata();
}

void IniFileInf::set_searchnetstr(const QString &v)
{
    searchnetstr = v;
    qDebug() << "search netstr:" << v;
    saveGlobaldata();
}

void IniFileInf::set_netipinf(const QString &v)
{
    // An empty text would make get_netipinf() fall back to the configured default, so the value
    // already held is kept.
    if (v.isEmpty())
        return;
    sysnetipinf = v;
    saveGlobaldata();
}
