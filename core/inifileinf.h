#pragma once
#include <QObject>
#include <QString>

// The settings store: mirrors option.ini in the application directory.
// Every user object owns one; instances meet only through the file, so a
// reader calls readGlobaldata() right before it reads, and every setter writes
// all keys at once (the last writer wins).
class IniFileInf : public QObject
{
    Q_OBJECT
public:
    explicit IniFileInf(QObject *parent = nullptr);

    void readGlobaldata();
    void saveGlobaldata();

    static QString filePath();

    // changelang of a language not chosen yet: the hub derives it from the
    // desktop's locale at start-up.
    static constexpr int kLangFromLocale = 255;

    // A fresh install: creates option.ini with changelang kLangFromLocale, so
    // the first start speaks the desktop's language. An existing file is left
    // as it is (false).
    static bool createFresh();

    // Whether option.ini holds the key. A file without changelang (a portable
    // copy starts from an empty option.ini) takes the desktop's language at
    // start-up, as a fresh install does.
    static bool hasKey(const QString &key);

    // Plain getters: the member as last read.
    int get_langid() const { return changelang; }
    int get_listenid() const { return listenlang; }
    int get_sourceid() const { return sourcelang; }
    int get_targetid() const { return translatelang; }
    int get_bootflag() const { return boot; }
    int get_updataflag() const { return updata; }
    int get_Fpanelautohide() const { return function; }
    int get_screenword() const { return screenword; }
    int get_screenwordid() const { return screenlang; }
    int get_fuhao() const { return fuhao; }
    int get_changeskin() const { return changeskin; }
    int get_transconfig() const { return transconfig; }
    int get_softwareflag() const { return softwareinf; }
    QString get_sourcestr() const { return sourcelangstr; }
    QString get_targetstr() const { return translatelangstr; }
    QString get_listentargetstr() const { return translatelangstr; }
    QString get_screenwordstr() const { return screenlangstr; }
    QString get_tar_screenwordstr() const { return screentranlangstr; }
    QString get_searchnetstr() const { return searchnetstr; }
    QString get_countrycode() const { return country; }

    // Getters that log.
    int get_searchnet();
    QString get_Version();

    // First start: returns friststart; stores 1 when it was 0.
    int get_isonstart();
    QString get_netipinf();

    // Setters: store and write the whole file.
    void set_langid(int v);
    void set_listenid(int v);
    void set_sourceid(int v);
    void set_targetid(int v);
    void set_bootflag(int v);
    void set_updataflag(int v);
    void set_Fpanelautohide(int v);
    void set_screenword(int v);
    void set_screenwordid(int v);
    void set_fuhao(int v);
    void set_changeskin(int v);
    void set_transconfig(int v);
    void set_softwareflag(int v);
    void set_Version(const QString &v);
    void set_sourcestr(const QString &v);
    void set_targetstr(const QString &v);
    void set_screenwordstr(const QString &v);
    void set_tar_screenwordstr(const QString &v);
    void set_countrycode(const QString &v);
    void set_searchnet(int v);            // -1 is ignored
    void set_searchnetstr(const QString &v);
    void set_netipinf(const QString &v);  // the empty text is ignored

    // Derived language getters (languagetables.cpp).
    QString get_listenlang() const;
    QString get_listencnlang() const;
    QString get_aiuilang() const;
    QString get_listensourcestr() const;
    QString get_screenwordlang() const;

private:
    // One member per key, in declaration order of the file's documentation.
    QString sourcelangstr;
    int changelang = 0;
    int listenlang = 0;
    int sourcelang = 0;
    int translatelang = 0;
    int boot = 0;
    int updata = 0;
    int function = 0;
    QString version;
    int screenword = 0;
    int fuhao = 0;
    int friststart = 0;
    int screenlang = 0;
    QString translatelangstr;
    QString screenlangstr;
    QString screentranlangstr;
    QString sysnetipinf;
    int softwareinf = 0;
    int changeskin = 0;
    int searchnet = 0;
    QString searchnetstr;
    QString country;
    int transconfig = 0;
};
