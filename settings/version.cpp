#include "version.h"

int systemms = 0;

version::version(QObject *parent) : QObject(parent) {}

void version::startversion() {}
