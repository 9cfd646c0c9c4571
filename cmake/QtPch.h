// The Qt headers the forms and their tests parse again and again; each Qt
// target compiles them once.
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
