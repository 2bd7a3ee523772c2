#include "machinesoundxf.h"

MachineSoundXF::MachineSoundXF(QObject *parent) : QObject(parent) {}
