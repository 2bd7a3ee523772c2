// Geo-IP lookup and regional defaults.
#include "mainmenu.h"

#include <QNetworkReply>

void Widget::countryCodeInit() {}
void Widget::finishedSlotcontrycode(QNetworkReply *reply) {}
