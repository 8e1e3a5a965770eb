#pragma once

#include <QLabel>

// A caption with a blank, a run of spaces that a box sits in ("分析超时设置：
// 秒 ..."). Spaces are narrower than a box in most fonts, so the caption is
// drawn with its blank as wide as asked and the words on either side stay
// readable; text() is the caption as written.
class BlankCaption final : public QLabel
{
public:
    // `before` is the text in front of the blank.
    BlankCaption(const QString &caption, const QString &before, QWidget *parent);

    void setBlankWidth(int pixels);
    // Where the blank starts and ends, in the caption's own coordinates.
    int blankLeft() const;
    int blankRight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString after() const;

    QString m_before;
    int m_blankEnd = 0;
    int m_blankWidth = 0;
};
