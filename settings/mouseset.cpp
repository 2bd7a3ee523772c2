#include "settings/mouseset.h"
#include "ui_mouseset.h"

#include "core/inifileinf.h"
#include "core/langnametables.h"
#include "core/langtexts.h"

#include <QDebug>

namespace {

using uitext::LangTexts;

const LangTexts kTitle{QStringLiteral("语音听写/翻译"), QStringLiteral("語音聽寫/翻譯"), QStringLiteral("言語設定"),
                       QStringLiteral("Voice dictation / translation")};
const LangTexts kDescription{
    QStringLiteral("您可设置语音听写及翻译的相应语言。鼠标选中待翻译的词，点弹出的图标，即可完成翻译。"),
    QStringLiteral("您可設置語音聽寫及翻譯的相應語言。鼠標選中待翻譯的詞，點彈出的圖標，即可完成翻譯。"),
    QStringLiteral("音声の書き取りと翻訳に対応する言語を設定できます。マウスで翻訳する単語を選択して、\n"
                   "ポップアップのアイコンをクリックすると、翻訳が完了します"),
    QStringLiteral("You can set the corresponding language for voice dictation and translation. Select the words \n"
                   "to be translated with the mouse and click the pop-up icon to complete the translation.")};
const LangTexts kDictation{QStringLiteral("语音打字"), QStringLiteral("語音打字"), QStringLiteral("音声タイピング"),
                           QStringLiteral("Voice typing")};
const LangTexts kTranslation{QStringLiteral("语音翻译"), QStringLiteral("語音翻譯"), QStringLiteral("音声翻訳"),
                             QStringLiteral("Voice translation")};
const LangTexts kScreenWord{QStringLiteral("取词翻译"), QStringLiteral("取詞翻譯"), QStringLiteral("文章翻訳"),
                            QStringLiteral("Word translation")};

bool isCn(const QString &country) { return country == QLatin1String("CN"); }

void refill(QComboBox *box, const QStringList &items, int select)
{
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(select);
}

} // namespace

mouseset::mouseset(QWidget *parent) : QWidget(parent), ui(new Ui_mouseset)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    ui->setupUi(this);
    settings = new IniFileInf();
    settings->readGlobaldata();
    changemenu(settings->get_countrycode());
    settings->readGlobaldata();
    on_listen_currentIndexChanged(ui->listen->currentIndex());
    settings->readGlobaldata();
    ui->ch_wordtran->setChecked(settings->get_screenword() != 0);
}

mouseset::~mouseset()
{
    delete settings;
}

int mouseset::storedTransPosition(const QString &code) const
{
    const int pos = transcodelist.indexOf(code);
    return pos < 0 ? 0 : pos;
}

void mouseset::changemenu(QString countrycode)
{
    settings->readGlobaldata();
    const int langid = settings->get_langid();
    cnmode = isCn(countrycode);

    // Read every stored choice before a list changes: each refill runs the
    // handlers, which write option.ini.
    int listen = settings->get_listenid();
    const int rows = cnmode ? langnames::kListenRows : langnames::kTransRows;
    if (listen < 0 || listen >= rows)
        listen = 0;
    const QString target = settings->get_targetstr();
    const QString screenSource = settings->get_screenwordstr();
    const QString screenTarget = settings->get_tar_screenwordstr();

    listennamelist = cnmode ? langnames::listenNames(langid) : langnames::transNames(langid);
    transnamelist = langnames::transNames(langid);
    transcodelist = langnames::transCodes();

    refill(ui->listen, listennamelist, listen);
    refill(ui->sourcelang, listennamelist, listen);
    const int targetPos = storedTransPosition(target);
    const int screenSourcePos = storedTransPosition(screenSource);
    const int screenTargetPos = storedTransPosition(screenTarget);
    refill(ui->translang, transnamelist, targetPos);
    refill(ui->sourcelang_2, transnamelist, screenSourcePos);
    refill(ui->translang_2, transnamelist, screenTargetPos);

    if (cnmode) {
        qDebug() << "ipos+" << listen;
        qDebug() << "ipos1+" << targetPos;
        qDebug() << "ipos2+" << screenSourcePos;
        qDebug() << "ipos3+" << screenTargetPos;
    }
}

void mouseset::set_currentindex(int index, QString code)
{
    ui->listen->setCurrentIndex(index);
    ui->sourcelang->setCurrentIndex(index);
    ui->sourcelang_2->setCurrentIndex(cnmode ? langnames::listenToTrans(index) : index);
    const int target = storedTransPosition(code);
    ui->translang_2->setCurrentIndex(target);
    ui->translang->setCurrentIndex(target);
    qDebug() << "set targetsrc：" << code;
}

void mouseset::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    settings->readGlobaldata();
    const int langid = settings->get_langid();
    ui->label_title->setText(kTitle.pick(langid));
    ui->label_title1->setText(kDescription.pick(langid));
    ui->label_readtitle->setText(kDictation.pick(langid));
    ui->label_readtitle_2->setText(kTranslation.pick(langid));
    ui->label_readtitle_3->setText(kScreenWord.pick(langid));
}

void mouseset::storeListen(int index)
{
    if (index < 0)
        return;   // no row while the items are replaced
    settings->readGlobaldata();
    settings->set_listenid(index);
    // Selecting the row a box already shows reports nothing: the mirroring
    // stops after one step.
    ui->listen->setCurrentIndex(index);
    ui->sourcelang->setCurrentIndex(index);
}

void mouseset::on_listen_currentIndexChanged(int index) { storeListen(index); }
void mouseset::on_sourcelang_currentIndexChanged(int index) { storeListen(index); }

void mouseset::storeCodeAt(QComboBox *box, int index, void (IniFileInf::*setter)(const QString &))
{
    if (box->count() == 0 || index < 0 || index >= transcodelist.size())
        return;
    settings->readGlobaldata();
    (settings->*setter)(transcodelist.at(index));
}

void mouseset::on_translang_currentIndexChanged(int index)
{
    storeCodeAt(ui->translang, index, &IniFileInf::set_targetstr);
}

void mouseset::on_sourcelang_2_currentIndexChanged(int index)
{
    storeCodeAt(ui->sourcelang_2, index, &IniFileInf::set_screenwordstr);
}

void mouseset::on_translang_2_currentIndexChanged(int index)
{
    storeCodeAt(ui->translang_2, index, &IniFileInf::set_tar_screenwordstr);
}

void mouseset::on_ch_wordtran_stateChanged(int state)
{
    settings->readGlobaldata();
    settings->set_screenword(state);
    if (state != 0)
        ui->ch_wordtran->setChecked(true);
}

void mouseset::on_cycle_clicked()
{
    settings->readGlobaldata();
    const int listen = settings->get_listenid();
    const int target = storedTransPosition(settings->get_targetstr());
    int newListen, newTarget;
    if (isCn(settings->get_countrycode())) {
        newListen = langnames::transToListen(target);
        newTarget = langnames::listenToTrans(listen);
    } else {
        newListen = target;
        newTarget = listen >= langnames::kTransRows ? 0 : listen;
    }
    ui->listen->setCurrentIndex(newListen);
    ui->sourcelang->setCurrentIndex(newListen);
    ui->translang->setCurrentIndex(newTarget);
    settings->readGlobaldata();
    settings->set_targetstr(langnames::codeAt(newTarget));
}

void mouseset::on_cycle_2_clicked()
{
    settings->readGlobaldata();
    const int source = storedTransPosition(settings->get_screenwordstr());
    const int target = storedTransPosition(settings->get_tar_screenwordstr());
    settings->set_screenwordstr(langnames::codeAt(target));
    settings->set_tar_screenwordstr(langnames::codeAt(source));
    ui->sourcelang_2->setCurrentIndex(target);
    ui->translang_2->setCurrentIndex(source);
}
