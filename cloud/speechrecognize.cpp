#include "cloud/speechrecognize.h"

SpeechRecognize::SpeechRecognize(QObject *parent) : QObject(parent) {}
