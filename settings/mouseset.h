#pragma once
#include <QString>
#include <QWidget>

// The language page of the settings window. Its widgets come with their own
// change; for now it keeps what the page is to show, so that the geo-IP
// defaults can refresh it.
class mouseset : public QWidget
{
    Q_OBJECT
public:
    explicit mouseset(QWidget *parent = nullptr);

    // Refills the language lists for a country ("CN": the mainland lists).
    void changemenu(QString countrycode);
    // Selects a dictation / source index and a translation target code.
    void set_currentindex(int index, QString code);

    // What the page shows: the country its lists are for, the selected
    // dictation index and the selected target code.
    QString menucountry;
    int listenindex = -1;
    QString targetcode;
};
