#ifndef NOTIFIER_H
#define NOTIFIER_H

#include <QLabel>
#include <QWidget>

class QBoxLayout;

// A status-bar indicator: a picture and a short text for the current state.
class Notifier : public QWidget
{
public:
    Notifier(bool textFirst, QWidget* parent);
    ~Notifier() override;

    // State 0 and 1 show their own pictures, any other the error picture.
    void setStatus(int state, const QString& text);
    void setFontSize(const float& size);

    QString text() const;
    QString picture() const;

protected:
    QLabel textLabel;
    QLabel iconLabel;
    QString errorImage;
    QString image0;
    QString image1;
    QBoxLayout* layout;
};

#endif // NOTIFIER_H
