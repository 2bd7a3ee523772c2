#include "aiuiappliccation.h"

aiuiAppliccation::aiuiAppliccation(QObject *parent) : QObject(parent) {}
