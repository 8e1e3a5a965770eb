#pragma once

#include <QWidget>

// Stands in for a main window that is not built yet, under its form name,
// so that opening and closing follow the same rules.
class PlaceholderWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaceholderWindow)
public:
    explicit PlaceholderWindow(const QString &formName, QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_formName;
};
