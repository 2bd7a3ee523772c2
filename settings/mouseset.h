#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class IniFileInf;
class QComboBox;
class Ui_mouseset;

// Page 0 of the settings window: the dictation language, the voice-
// translation languages and screen-word translation. Every choice goes to
// option.ini at once; the roads read it from there when they start.
//
// The dictation language and the voice-translation source are one setting
// (listenlang) shown in two lists that always show the same row. For the
// country "CN" those two lists hold the dictation table with the Chinese
// dialects (listenlang is a row of it); for any other country, and in the
// three other lists, the translation table (rows stored by their code).
class mouseset : public QWidget
{
    Q_OBJECT
public:
    explicit mouseset(QWidget *parent = nullptr);
    ~mouseset() override;

    // Refills the five lists for a country and the current interface
    // language, then selects the stored choices (their handlers store them
    // again: a stored code that is no code becomes "0").
    void changemenu(QString countrycode);
    // Selects dictation row D and, by the language of D, the screen-word
    // source; selects code C as both targets.
    void set_currentindex(int index, QString code);

    // The lists behind the combo boxes.
    QStringList listennamelist;
    QStringList transnamelist;
    QStringList transcodelist;
    bool cnmode = false;   // the last refill was for "CN"

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_listen_currentIndexChanged(int index);
    void on_ch_wordtran_stateChanged(int state);
    void on_translang_2_currentIndexChanged(int index);
    void on_sourcelang_2_currentIndexChanged(int index);
    void on_sourcelang_currentIndexChanged(int index);
    void on_translang_currentIndexChanged(int index);
    void on_cycle_clicked();
    void on_cycle_2_clicked();

private:
    void storeListen(int index);
    int storedTransPosition(const QString &code) const;
    void storeCodeAt(QComboBox *box, int index, void (IniFileInf::*setter)(const QString &));

    IniFileInf *settings;

    std::unique_ptr<Ui_mouseset> ui;
};
