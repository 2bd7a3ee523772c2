#include "app/audiorecord.h"

AudioRecord::AudioRecord(QObject *parent) : QObject(parent) {}
