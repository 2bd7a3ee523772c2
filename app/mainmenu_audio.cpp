// Audio capture and recogniser streaming.
#include "mainmenu.h"

void Widget::initAudioRec() {}
void Widget::StartRecorder() {}
void Widget::StopRecorder() {}
void Widget::StopRecorderResult() {}
void Widget::OnRecordToJSBufferRead() {}
