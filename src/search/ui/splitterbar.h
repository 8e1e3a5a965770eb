#pragma once

#include <QWidget>

// The light orange bar between web pane and list pane: dragged with the
// left button it follows the pointer vertically; on release the window lays
// its panes out again.
class SplitterBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplitterBar)
public:
    explicit SplitterBar(QWidget *parent = nullptr);

signals:
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
