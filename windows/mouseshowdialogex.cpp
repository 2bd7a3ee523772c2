#include "mouseshowdialogex.h"

mouseshowDialogEx::mouseshowDialogEx(QWidget *parent) : QWidget(parent) {}

void mouseshowDialogEx::setCallbackFunc(TextCallback) {}
void mouseshowDialogEx::MenuShowPage(int) {}
