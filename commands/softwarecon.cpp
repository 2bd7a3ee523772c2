#include "commands/softwarecon.h"
#include "platform/installedsoftware.h"
#include "ui_softwarecon.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

softwarecon::softwarecon(QWidget *parent) : QWidget(parent), ui(new Ui_softwarecon)
{
    ui->setupUi(this);
    ui->pb_edit->hide();
    ui->pb_del->hide();
    ui->pb_add->hide();
    ui->l_link->setWordWrap(false);
    ui->l_link->setAlignment(Qt::AlignTop);
    ui->l_link->hide();
}

softwarecon::~softwarecon() = default;

void softwarecon::setcontent(QString softpath, QString record)
{
    const QStringList fields = softpath.split(QLatin1Char('|'));
    ui->l_title->setText(fields.first());
    if (fields.size() >= 2) {
        const QString icon = fields.at(1);
        const QString executable = fields.size() >= 4 ? fields.at(3) : QString();
        if (icon.endsWith(QLatin1String(".ico"))) {
            ui->l_type->setPixmap(QPixmap(icon));
        } else if (!icon.isEmpty()) {
            // A theme name or an image file; else the executable's own icon.
            const QIcon themed = platform::programIcon(icon);
            if (!themed.isNull())
                ui->l_type->setPixmap(themed.pixmap(32, 32));
            else if (fields.size() >= 4)
                seticon(executable);
        } else if (!executable.isEmpty()) {
            seticon(executable);
        }
    }
    if (record.isEmpty()) {
        ui->l_link->clear();
    } else {
        const QJsonDocument doc = QJsonDocument::fromJson(record.toUtf8());
        ui->l_link->setText(doc.object().value(QLatin1String("content")).toString());
    }
}

void softwarecon::seticon(QString path)
{
    QFileIconProvider provider;
    ui->l_type->setPixmap(provider.icon(QFileInfo(path)).pixmap(32, 32, QIcon::Normal, QIcon::Off));
}
