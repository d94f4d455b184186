#pragma once
// Small helpers the processing dialogs share: controls named by their id,
// scroll bars driven by a model's rules, help boxes.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <functional>

#include "core/platform.h"
#include "processing/scroll_action.h"

namespace vesperin::ui {

QPushButton* makeButton(QWidget* parent, int id, const QString& caption, QRect geometry);
QLineEdit* makeEdit(QWidget* parent, int id, const QString& text, QRect geometry);
QCheckBox* makeCheck(QWidget* parent, int id, const QString& caption, QRect geometry);
QRadioButton* makeRadio(QWidget* parent, int id, const QString& caption, QRect geometry);
QLabel* makeStatic(QWidget* parent, const QString& text, QRect geometry);
// A field the dialog writes its numbers and texts into: sunken, centred.
QLabel* makeField(QWidget* parent, int id, QRect geometry);
// A scroll bar whose every action goes through `rule`, which returns the
// position the thumb must show afterwards.
QScrollBar* makeScrollBar(QWidget* parent, int id, Qt::Orientation orientation, int minimum, int maximum, int value,
                          QRect geometry, std::function<int(ScrollAction)> rule);
// The red cross that marks a picked star: red shows on the dark sky and on a
// bright star alike.
void drawStarCross(QPainter& p, QPoint centre, int arm);
// The help box: OK only, no icon.
void showHelpBox(Messenger& messenger, const char* caption, const char* text);

}  // namespace vesperin::ui
