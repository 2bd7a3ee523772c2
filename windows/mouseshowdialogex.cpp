#include "mouseshowdialogex.h"

mouseshowDialogEx::mouseshowDialogEx(QWidget *parent) : QWidget(parent) {}
