#include "core/serviceconfig.h"
#include "platform/appdirs.h"
#include "core/filesave.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QSslCertificate>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace serviceconfig {

// Every key of the service configuration, with its default and its meaning.
// Credentials and the hosts of the cloud services have no default.
static const QList<Entry> kEntries = {
    // Connectivity check and the update button's network check.
    {"net/checkhost", "www.bing.com", "public host looked up before a take starts (connectivity check)"},
    {"net/timeoutms", "30000", "the longest one HTTP request of a cloud client may take, in milliseconds"},

    // Geo-IP lookup.
    {"geoip/url", "", "geo-IP lookup endpoint, e.g. https://host/kelo-biz-app/ips/getIpInfo"},

    // Xunfei IAT WebSocket recogniser.
    {"iat/host", "", "host of the IAT WebSocket service, with :port when not 443 (signed as the 'host' header)"},
    {"iat/url", "", "full wss:// URL of the IAT endpoint; empty: wss://<iat/host>/v2/iat"},
    {"iat/appid", "", "IAT application id"},
    {"iat/apikey", "", "IAT API key"},
    {"iat/apisecret", "", "IAT API secret (HMAC-SHA256 key of the URL signature)"},
    {"iat/althost0", "", "alternative IAT host of the spare signer (on no road)"},
    {"iat/althostyn", "", "second alternative IAT host of the spare signer (on no road)"},

    // Xunfei IAT HTTP API (built, on no road).
    {"iathttp/url", "", "IAT HTTP API endpoint (https://host/v1/service/v1/iat)"},
    {"iathttp/appid", "", "IAT HTTP application id (X-Appid)"},
    {"iathttp/apikey", "", "IAT HTTP API key (first part of the checksum, never sent)"},

    // Partner speech-to-text (WebSocket) with its server list.
    {"stt/serverlisturl", "", "HTTPS address that answers the comma-separated list of speech servers"},
    {"stt/fallbackserver", "", "speech server (host:port, port 8073 when none is given) used when the list cannot be had"},
    {"stt/appkey", "", "speech-to-text application key"},
    {"stt/appsecret", "", "speech-to-text application secret (MD5 sign)"},

    // Partner translation.
    {"trans/url", "", "translation endpoint (HTTPS POST)"},
    {"trans/appkey", "", "translation application key"},
    {"trans/appsecret", "", "translation application secret (MD5 sign)"},
    {"ots/host", "", "Xunfei OTS translation host (signer built, on no road)"},
    {"ots/appid", "", "Xunfei OTS application id"},
    {"ots/apikey", "", "Xunfei OTS API key"},
    {"ots/apisecret", "", "Xunfei OTS API secret"},

    // AIUI semantic service.
    {"aiui/url", "", "AIUI WebAPI endpoint (HTTPS POST)"},
    {"aiui/appid", "", "AIUI application id"},
    {"aiui/apikey", "", "AIUI API key (MD5 checksum)"},
    {"aiui/authid", "", "AIUI auth id (device identity sent in X-Param)"},

    // Update service and help page.
    {"update/url", "", "update-check address (http or https; with no path the service's usual path and query are used)"},
    {"update/host", "", "host whose address is kept as sysnetipinf (looked up in the background before the check)"},
    {"update/defaultip", "", "address reported for the update host before any check has found one"},
    {"help/url", "", "https address of the folder of the online help pages; the page of the interface language (product.html, product_tw.html, product_eng.html) is added to it"},

    // Web search and the built-in web sites (public hosts: settings of the build).
    {"search/baidu", "https://www.baidu.com", "Baidu web search host"},
    {"search/google", "https://www.google.com", "Google web search host"},
    {"search/bing", "https://www.bing.com", "Bing web search host"},
    {"search/baike", "https://baike.baidu.com", "Baidu encyclopedia host"},
    {"search/map", "http://map.baidu.com", "Baidu map home page (plain HTTP)"},

    // Home pages that voice commands open by name (public sites).
    {"sites/jd", "https://www.jd.com", "home page opened for the word 京东"},
    {"sites/taobao", "https://www.taobao.com", "home page opened for the word 淘宝"},
    {"sites/kugou", "https://www.kugou.com", "home page opened for the word 酷狗"},
    {"sites/iqiyi", "https://www.iqiyi.com", "home page opened for the word 爱奇艺"},
    {"sites/youku", "https://www.youku.com", "home page opened for the word 优酷"},
    {"sites/qq", "https://www.qq.com", "home page opened for the word 腾讯"},
    {"sites/sina", "https://www.sina.com.cn", "home page opened for the word 新浪"},
    {"sites/weather", "http://www.weather.com.cn", "weather-forecast home page opened for the word 天气 (plain HTTP)"},

    // Shell and system.
    {"system/poweroff", "systemctl poweroff", "command (program and arguments) that powers the computer off"},

    // TLS.
    {"tls/cafile", "", "extra PEM file of trusted CA certificates (tests)"},
};

const QList<Entry> &entries() { return kEntries; }

QString filePath() { return appdirs::filePath(QStringLiteral("service.ini")); }

namespace {
struct Cache {
    QString path;
    QHash<QString, QString> values;
    bool loaded = false;
};
Cache &cache()
{
    static Cache c;
    return c;
}

QString envName(const char *key)
{
    QString n = QStringLiteral("AMBERTIDE_") + QString::fromLatin1(key).toUpper();
    n.replace(QLatin1Char('/'), QLatin1Char('_'));
    return n;
}

void writeFreshFile(const QString &path)
{
    filesave::IniValues values;
    for (const Entry &e : kEntries)
        values.append({QString::fromLatin1(e.key), QString::fromUtf8(e.defaultValue)});
    // Owner-only from the start: the file is meant for credentials.
    filesave::storeIni(QStringLiteral("service config"), path, "UTF-8", values, 0600);
}

// The file holds credentials: one that others can read is narrowed to 0600
// when it is ours; one of another user is only reported, once.
void keepPrivate(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || (st.st_mode & 077) == 0)
        return;
    if (st.st_uid == ::getuid()) {
        if (::chmod(name.constData(), 0600) != 0)
            qWarning() << "service config: cannot make" << path << "private (mode 0600)";
        return;
    }
    static bool reported = false;
    if (!reported) {
        reported = true;
        qWarning() << "service config:" << path
                   << "belongs to another user and other users can read it; its owner should make it private (mode 0600)";
    }
}

void load()
{
    Cache &c = cache();
    const QString path = filePath();
    if (c.loaded && c.path == path)
        return;
    c.values.clear();
    c.path = path;
    c.loaded = true;
    if (!QFileInfo::exists(path))
        writeFreshFile(path);
    else
        keepPrivate(path);
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    if (s.status() != QSettings::NoError)
        qWarning() << "service config: cannot read" << path << "- using defaults";
    for (const QString &k : s.allKeys())
        c.values.insert(k, s.value(k).toString());
}

const Entry *find(const char *key)
{
    for (const Entry &e : kEntries)
        if (qstrcmp(e.key, key) == 0)
            return &e;
    return nullptr;
}
} // namespace

QString value(const char *key)
{
    const Entry *e = find(key);
    if (!e) {
        qWarning() << "service config: unknown key" << key;
        return QString();
    }
    const QByteArray env = qgetenv(envName(key).toLatin1().constData());
    if (!env.isNull())
        return QString::fromUtf8(env);
    load();
    const auto it = cache().values.constFind(QString::fromLatin1(key));
    if (it != cache().values.constEnd())
        return *it;
    return QString::fromUtf8(e->defaultValue);
}

int intValue(const char *key, int fallback)
{
    bool ok = false;
    const int v = value(key).toInt(&ok);
    return ok ? v : fallback;
}

QSslConfiguration sslConfiguration()
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QString ca = value("tls/cafile");
    if (!ca.isEmpty()) {
        const QList<QSslCertificate> certs = QSslCertificate::fromPath(ca, QSsl::Pem);
        if (certs.isEmpty())
            qWarning() << "service config: no certificate in the configured CA file";
        for (const QSslCertificate &c : certs)
            conf.addCaCertificate(c);
    }
    return conf;
}

QUrl httpsUrl(const char *key)
{
    const QString text = value(key);
    if (text.isEmpty()) {
        qWarning() << "service config:" << key << "is not set";
        return QUrl();
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        qWarning() << "service config:" << key << "is not an https address";
        return QUrl();
    }
    return url;
}

QString redacted(QString text, const QStringList &extra)
{
    QStringList hide;
    auto add = [&hide](const QString &v) {
        if (v.size() < 3)
            return;
        hide << v;
        const QUrl url(v.contains(QLatin1String("://")) ? v : QStringLiteral("x://") + v);
        if (!url.host().isEmpty()) {
            hide << url.authority() << url.host();
            if (url.port() != -1)
                hide << url.host() + QLatin1Char(':') + QString::number(url.port());
        }
    };
    for (const Entry &e : kEntries)
        if (!*e.defaultValue)
            add(value(e.key));
    for (const QString &v : extra)
        add(v);
    // Longest first, so that an address goes as a whole before its host.
    std::sort(hide.begin(), hide.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &v : hide)
        if (v.size() >= 3)
            text.replace(v, QStringLiteral("<hidden>"));
    return text;
}

void reload() { cache().loaded = false; }

} // namespace serviceconfig
