/*
 * Lays out an icon and a text label in a row and changes both with the state. A subclass fills
 * image0 and image1 before it calls setStatus(), as only the error picture is set here.
 */
#include "notifier.h"

#include <QBoxLayout>

Notifier::Notifier(bool textFirst, QWidget* parent)
    : QWidget(parent), errorImage(QStringLiteral(":/Images/error.png"))
{
    layout = new QBoxLayout(QBoxLayout::LeftToRight);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    if (textFirst) {
        layout->addWidget(&textLabel, 1, Qt::AlignRight);
        layout->addStretch();
        layout->addWidget(&iconLabel);
    } else {
        layout->addWidget(&iconLabel);
        layout->addWidget(&textLabel);
        layout->addStretch();
    }
    setLayout(layout);
}

Notifier::~Notifier()
{
    // The labels are members, destroyed before QWidget deletes its remaining children, so neither
    // is deleted twice.
    delete layout;
}

void Notifier::setStatus(int state, const QString& text)
{
    const QString& image = state == 0 ? image0 : state == 1 ? image1 : errorImage;
    // The tag makes QLabel treat the text as rich text and load the picture.
    iconLabel.setText(QStringLiteral("<img src=\"") + image + QStringLiteral("\"/>"));
    textLabel.setText(text);
}

void Notifier::setFontSize(const float& size)
{
    QFont font = textLabel.font();
    font.setPointSizeF(size);
    textLabel.setFont(font);
}

QString Notifier::text() const
{
    return textLabel.text();
}

QString Notifier::picture() const
{
    return iconLabel.text();
}
