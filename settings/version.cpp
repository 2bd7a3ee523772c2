#include "settings/version.h"

version::version(QObject *parent) : QObject(parent) {}

void version::startversion() {}
