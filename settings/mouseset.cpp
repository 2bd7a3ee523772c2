#include "settings/mouseset.h"

#include <QDebug>

mouseset::mouseset(QWidget *parent) : QWidget(parent) {}

void mouseset::changemenu(QString countrycode)
{
    menucountry = countrycode;
}

void mouseset::set_currentindex(int index, QString code)
{
    listenindex = index;
    targetcode = code;
    qDebug() << "set targetsrc：" << code;
}
