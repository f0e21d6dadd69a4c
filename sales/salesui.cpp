/*
 * Creates labels, framed panels, vertical layouts and push buttons whose object names are set
 * before the caller gets them. Everything is allocated with new and handed to the given parent,
 * which then owns and deletes it; a widget built with a null parent belongs to the caller.
 */
#include "salesui.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QLabel *namedLabel(const QString &objectName, const QString &text, QWidget *parent,
                   const QString &styleSheet)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    if (!styleSheet.isEmpty())
        label->setStyleSheet(styleSheet);
    return label;
}

QFrame *namedCard(const QString &objectName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

QVBoxLayout *cardLayout(QFrame *card, const QString &objectName, const QMargins &margins)
{
    // Passing the card to the constructor installs the layout on it. A widget holds one layout, so
    // call this once per card.
    auto *layout = new QVBoxLayout(card);
    layout->setObjectName(objectName);
    layout->setContentsMargins(margins);
    return layout;
}

QPushButton *namedButton(const QString &objectName, const QString &text, QWidget *parent,
                         const QSize &minimumSize)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setMinimumSize(minimumSize);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
