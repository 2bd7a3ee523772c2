#include "settings/showversion.h"
#include "ui_showversion.h"

#include "core/inifileinf.h"
#include "core/langtexts.h"
#include "core/peerlimits.h"
#include "core/serviceconfig.h"
#include "platform/appdirs.h"
#include "platform/installerplace.h"
#include "platform/installersignature.h"
#include "platform/session.h"
#include "platform/shell.h"
#include "settings/version.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <limits>

using uitext::LangTexts;

namespace {
// "Update Now" in a build that has no key to check installers with.
const LangTexts kCannotInstall{
    QStringLiteral("此版本无法安装更新，请从发布者处获取新版本。"),
    QStringLiteral("此版本無法安裝更新，請從發布者處取得新版本。"),
    QStringLiteral("このバージョンは更新をインストールできません。新しいバージョンは配布元から入手してください。"),
    QStringLiteral("This build cannot install updates. Please get the new version from the publisher.")};
} // namespace

showversion::showversion(QWidget *parent) : QWidget(parent), ui(new Ui_showversion)
{
    // A tool window that never takes the keyboard focus: dictation keeps
    // typing into the window the user works in.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    ui->setupUi(this);
    ui->progressBar->hide();
    m_dragging = false;
    m_settings = new IniFileInf(this);
}

showversion::~showversion()
{
    discardDownload();
}

void showversion::setversion(QString ver, QString url, bool newer)
{
    m_ver = ver;
    m_url = url;
    ui->l_version->setText(ver);
    ui->l_version1->setText(ver);
    ui->update->setVisible(newer);
    ui->noupdate->setVisible(!newer);
}

void showversion::ClickButton_btn_ok()
{
    ui->btn_ok_3->setEnabled(true);
    hide();
}

// The confirm button and "Later": neither stops a running download.
void showversion::on_btn_ok_2_clicked() { ClickButton_btn_ok(); }
void showversion::on_btn_ok_4_clicked() { ClickButton_btn_ok(); }

void showversion::on_btn_ok_3_clicked()
{
    if (downloading()) {
        ui->btn_ok_3->setEnabled(false);
        return;
    }
    ui->btn_ok_3->setEnabled(false);

    // Nothing could be checked, so nothing is fetched.
    if (!installersignature::hasPublicKey()) {
        qDebug() << "update: this build has no key to check installers; nothing is downloaded";
        m_settings->readGlobaldata();
        showBox(QMessageBox::Information, QStringLiteral("Ambertide"), kCannotInstall.pick(m_settings->get_langid()));
        return;
    }
    const QUrl address(m_url, QUrl::TolerantMode);
    if (!address.isValid() || address.host().isEmpty() || address.scheme().toLower() != QLatin1String("https")) {
        fail(QStringLiteral("the installer address is not an https address; nothing is downloaded"));
        return;
    }
    if (!openDownloadFile()) {
        fail(QStringLiteral("no directory to write the installer to"));
        return;
    }
    m_address = address;
    m_writeFailed = false;
    m_received.reset();
    m_reply = get(address, QByteArrayLiteral("application/octet-stream"));
    ui->progressBar->setValue(0);
    ui->progressBar->show();
    connect(m_reply, &QNetworkReply::readyRead, this, &showversion::readContent);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &showversion::loadError);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &showversion::loadProgress);
}

// The application directory when a file can be made there, else the user's
// data directory.
bool showversion::openDownloadFile()
{
    const QStringList dirs = {appdirs::applicationDir(),
                              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)};
    for (const QString &dir : dirs) {
        if (dir.isEmpty() || !QDir().mkpath(dir))
            continue;
        auto *file = new QTemporaryFile(dir + QLatin1Char('/') + installerName() + QStringLiteral(".XXXXXX.part"), this);
        if (file->open()) {
            m_file = file;
            m_dir = dir;
            return true;
        }
        qDebug() << "update: cannot write in" << dir << "-" << file->errorString();
        delete file;
    }
    return false;
}

QNetworkReply *showversion::get(const QUrl &address, const QByteArray &contentType)
{
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        connect(m_manager, &QNetworkAccessManager::finished, this, &showversion::replyFinished);
    }
    QNetworkRequest request(address);
    request.setSslConfiguration(serviceconfig::sslConfiguration());
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // A redirect is not followed: it is a failed download.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // An installer may take long to arrive; a transfer that stalls for the
    // network's common bound is given up.
    request.setTransferTimeout(peerlimits::requestTimeoutMs());
    return m_manager->get(request);
}

void showversion::readContent()
{
    if (!m_reply || !m_file || m_writeFailed)
        return;
    const QByteArray data = m_reply->readAll();
    if (data.isEmpty())
        return;
    if (m_file->size() + data.size() > kMaxInstallerBytes) {
        qDebug() << "update: the installer is larger than" << kMaxInstallerBytes << "bytes";
        m_writeFailed = true;
        m_reply->abort();
        return;
    }
    if (m_file->write(data) != data.size()) {
        qDebug() << "update: cannot write the installer:" << m_file->errorString();
        m_writeFailed = true;
        m_reply->abort();
        return;
    }
    m_received.addData(data);
}

void showversion::loadProgress(qint64 bytesSent, qint64 bytesTotal)
{
    qDebug() << "loaded" << bytesSent << "of" << bytesTotal;
    const auto clamp = [](qint64 v) { return int(qBound<qint64>(0, v, std::numeric_limits<int>::max())); };
    ui->progressBar->setMaximum(bytesTotal < 0 ? 0 : clamp(bytesTotal));
    ui->progressBar->setValue(clamp(bytesSent));
}

void showversion::loadError(QNetworkReply::NetworkError code)
{
    qDebug() << "Error: " << int(code);
}

static bool succeeded(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

void showversion::replyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply == m_reply)
        installerFinished(reply);
    else if (reply == m_sigReply)
        signatureFinished(reply);
}

void showversion::installerFinished(QNetworkReply *reply)
{
    readContent();
    m_reply = nullptr;
    ui->progressBar->hide();
    if (m_writeFailed || !succeeded(reply)) {
        fail(QStringLiteral("download failed (%1, HTTP %2)")
                 .arg(int(reply->error()))
                 .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()));
        return;
    }
    if (!m_file->flush()) {
        fail(QStringLiteral("cannot write the installer: %1").arg(m_file->errorString()));
        return;
    }
    QUrl sig = m_address;
    sig.setPath(m_address.path() + installersignature::signatureSuffix());
    m_sigReply = get(sig, QByteArrayLiteral("application/octet-stream"));
    peerlimits::bound(m_sigReply, kMaxSignatureBytes, "installer signature");
}

void showversion::signatureFinished(QNetworkReply *reply)
{
    m_sigReply = nullptr;
    if (!succeeded(reply)) {
        fail(QStringLiteral("no signature for the installer (%1, HTTP %2)")
                 .arg(int(reply->error()))
                 .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()));
        return;
    }
    const QByteArray signature = reply->read(kMaxSignatureBytes + 1);
    QString why;
    const QByteArray digest = m_received.result();
    if (!installersignature::verify(m_ver, digest, signature, &why)) {
        fail(QStringLiteral("installer refused: %1").arg(why));
        return;
    }
    handOver(digest);
}

// Starts what was verified and ends the application. The download's own
// directory may be one that others can write: the installer is copied, from
// the download's open file, into a fresh directory only this user can write
// (in the download's directory when no one else can change that, else in the
// private runtime directory), and the copy runs only when it is byte for
// byte what the signature covers.
void showversion::handOver(const QByteArray &verifiedDigest)
{
    QString parent = m_dir;
    if (!installerplace::onlyUserCanChange(parent))
        parent = appdirs::runtimeDir();
    if (parent.isEmpty() || !installerplace::onlyUserCanChange(parent)) {
        fail(QStringLiteral("no directory that only this user can write to start the installer from"));
        return;
    }
    QString why;
    QByteArray copied;
    if (!m_file->seek(0)) {
        fail(QStringLiteral("cannot read the installer back: %1").arg(m_file->errorString()));
        return;
    }
    const QString target = installerplace::placeCopy(*m_file, parent, installerName(), &copied, &why);
    if (target.isEmpty()) {
        fail(why);
        return;
    }
    discardDownload();   // the temporary download goes
    if (copied != verifiedDigest) {
        QDir(QFileInfo(target).path()).removeRecursively();
        fail(QStringLiteral("the installer changed after its check"));
        return;
    }
    qDebug() << "update: starting the installer";
    if (!platform::shell().startProgram(target, QStringList(), m_dir)) {
        // Keep running: quitting now would leave the user with neither.
        qDebug() << "update: the installer did not start";
        fail(QStringLiteral("the installer did not start"));
        return;
    }
    platform::quitApplication();
}

void showversion::fail(const QString &why)
{
    qDebug() << "update:" << serviceconfig::redacted(why);
    discardDownload();
    ui->progressBar->hide();
    showBox(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("Failed!!!"));
}

void showversion::showBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    if (failurebox)
        return;
    auto *box = new QMessageBox(icon, title, text, QMessageBox::Ok);
    box->setWindowModality(Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    failurebox = box;
    box->show();
}

void showversion::discardDownload()
{
    if (m_reply) {
        QNetworkReply *r = m_reply;
        m_reply = nullptr;
        r->abort();
    }
    if (m_sigReply) {
        QNetworkReply *r = m_sigReply;
        m_sigReply = nullptr;
        r->abort();
    }
    delete m_file;   // removes the temporary file
    m_file = nullptr;
}

void showversion::applyLanguage()
{
    m_settings->readGlobaldata();
    const int lang = m_settings->get_langid();
    ui->btn_ok_2->setText(LangTexts{QStringLiteral("确定"), QStringLiteral("確定"), QStringLiteral("確定"),
                                    QStringLiteral("OK")}.pick(lang));
    ui->label_2->setText(LangTexts{QStringLiteral("已经是最新版本"), QStringLiteral("已經是最新版本"),
                                   QStringLiteral("最新バージョンに更新しました"), QStringLiteral("Latest Version")}
                             .pick(lang));
    ui->btn_ok_3->setText(LangTexts{QStringLiteral("现在更新"), QStringLiteral("現在更新"),
                                    QStringLiteral("すぐ更新します"), QStringLiteral("Update Now")}
                              .pick(lang));
    ui->btn_ok_4->setText(LangTexts{QStringLiteral("以后更新"), QStringLiteral("以後更新"),
                                    QStringLiteral("後にします"), QStringLiteral("Later")}
                              .pick(lang));
    ui->label_5->setText(LangTexts{QStringLiteral("可升级至最新版本"), QStringLiteral("可升級至最新版本"),
                                   QStringLiteral("最新バージョンに更新可能"), QStringLiteral("New Version Available")}
                             .pick(lang));
}

void showversion::paintEvent(QPaintEvent *event)
{
    applyLanguage();
    QWidget::paintEvent(event);
}

void showversion::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    m_dragOffset = event->globalPos() - pos();
    QWidget::mousePressEvent(event);
}

void showversion::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void showversion::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
