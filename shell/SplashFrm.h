#pragma once

#include <QWidget>

class QLabel;

// The start-up window: a picture and one line of text, without a border, centred.
class TSplashFrm : public QWidget
{
    Q_OBJECT

public:
    // Takes splash.jpg of the program's folder when there is one.
    explicit TSplashFrm(QWidget *parent = nullptr);

    // Shows the text at once (no event loop runs during start-up); an empty text adds a
    // "." to the current one.
    void ShowHint(const QString &text);
    QString Hint() const;

    QLabel *Image1() const { return m_image; }

private:
    QLabel *m_image;
    QLabel *m_label;
};
