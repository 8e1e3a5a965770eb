#pragma once

#include "pdf/foldertree.h"

#include <QWidget>

class QLabel;
class QTreeView;
class QKeyEvent;
class QMouseEvent;

// The folder tree control: a tree of the desktop, the documents, the drives
// and their folders, read lazily. Tells its host of a click with Click();
// the folder of the last click is DirName().
class usrDir final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(usrDir)
public:
    explicit usrDir(QWidget *parent = nullptr, FolderTreeEnvironment environment = FolderTreeEnvironment::System());
    ~usrDir() override;

    QString DirName() const { return m_model->dirName(); }
    bool 打开指定目录(const QString &path);
    void LoadTreeView();
    static bool 目录是存在(const QString &path) { return FolderTreeModel::folderExists(path); }

    FolderTreeModel *model() const { return m_model; }
    QTreeView *tree() const { return m_tree; }

signals:
    void Click();
    void NodeClick(QStandardItem *node);
    void KeyDown(QKeyEvent *event);
    void KeyUp(QKeyEvent *event);
    void MouseDown(QMouseEvent *event);
    void MouseMove(QMouseEvent *event);
    void MouseUp(QMouseEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showBusy(bool busy);

    FolderTreeModel *m_model;
    QTreeView *m_tree; // DirTree
    QLabel *m_busy;    // Picture1
};
