#pragma once
#include <QCryptographicHash>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class IniFileInf;
class QNetworkAccessManager;
class QTemporaryFile;
class Ui_showversion;

// The update dialog: either "latest version" (frame noupdate) or "new version
// available" (frame update) with "Update Now" and "Later".
//
// "Update Now" downloads the https installer address given to setversion
// into a temporary file in the application directory, fetches its detached
// signature (the same address with ".vsig" appended to the path) and checks
// that it covers the offered version and the file under the build's key (see
// platform/installersignature.h). Only a verified file is started (from a
// fresh directory that only this user can write, through the shell layer),
// and then the application quits. Every failure shows the "Failed!!!" box,
// starts nothing and leaves no partial file. A build without a key says at
// once that it cannot install updates and downloads nothing. "Later" only
// hides the dialog: a running download goes on and still ends in the
// hand-over.
class showversion : public QWidget
{
    Q_OBJECT
public:
    explicit showversion(QWidget *parent = nullptr);
    ~showversion() override;

    void setversion(QString ver, QString url, bool newer);

    // The installer's file name, whatever the address calls it.
    static QString installerName() { return QStringLiteral("Update.exe"); }
    // The largest installer and signature accepted.
    static constexpr qint64 kMaxInstallerBytes = qint64(1) << 30;
    static constexpr qint64 kMaxSignatureBytes = 4096;

    // A download (installer or signature) is running.
    bool downloading() const { return m_reply || m_sigReply; }
    // The directory the last download went to (empty before the first).
    QString downloadDir() const { return m_dir; }

    // The failure box (or the notice of a build without a key) while it is open.
    QPointer<QMessageBox> failurebox;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

public slots:
    void ClickButton_btn_ok();
    void on_btn_ok_2_clicked();
    void on_btn_ok_4_clicked();
    void readContent();
    void replyFinished(QNetworkReply *reply);
    void loadError(QNetworkReply::NetworkError code);
    void loadProgress(qint64 bytesSent, qint64 bytesTotal);
    void on_btn_ok_3_clicked();

private:
    bool openDownloadFile();
    QNetworkReply *get(const QUrl &address, const QByteArray &contentType);
    void installerFinished(QNetworkReply *reply);
    void signatureFinished(QNetworkReply *reply);
    void handOver(const QByteArray &verifiedDigest);
    void fail(const QString &why);
    void showBox(QMessageBox::Icon icon, const QString &title, const QString &text);
    void discardDownload();
    void applyLanguage();

    QString m_ver;
    QString m_url;
    QUrl m_address;           // the address being downloaded
    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr;
    QNetworkReply *m_sigReply = nullptr;
    QTemporaryFile *m_file = nullptr;
    QCryptographicHash m_received{QCryptographicHash::Sha256};   // what the download wrote
    QString m_dir;
    bool m_writeFailed = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
    IniFileInf *m_settings = nullptr;

    std::unique_ptr<Ui_showversion> ui;
};
