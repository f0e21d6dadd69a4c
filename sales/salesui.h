#ifndef SALESUI_H
#define SALESUI_H

// Small builders for the sales pages' widgets, each with its object name
// (the theme and the tests find widgets by it).

#include <QMargins>
#include <QSize>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

QLabel *namedLabel(const QString &objectName, const QString &text, QWidget *parent,
                   const QString &styleSheet = QString());

// A styled panel that the page style sheet dresses as a card.
QFrame *namedCard(const QString &objectName, QWidget *parent);

// The vertical layout of a card.
QVBoxLayout *cardLayout(QFrame *card, const QString &objectName, const QMargins &margins);

QPushButton *namedButton(const QString &objectName, const QString &text, QWidget *parent,
                         const QSize &minimumSize);

#endif // SALESUI_H
