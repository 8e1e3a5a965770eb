#pragma once

#include "pdf/foldertree.h"
#include "pdf/mergeview.h"

#include <QWidget>

class MergeListModel;
class MergeRunner;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeView;
class usrDir;

// The PDF merge window: a folder tree and its PDF files on the left, the
// ordered list of files to join on the right, the joined file's path and the
// merge below. Controls keep their design names as object names.
class Form_PDF final : public QWidget, private MergeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form_PDF)
public:
    explicit Form_PDF(QWidget *parent = nullptr, FolderTreeEnvironment tree = FolderTreeEnvironment::System());
    ~Form_PDF() override;

    MergeListModel *mergeList() const { return m_list; }
    MergeRunner *runner() const { return m_runner; }
    QString fileListFolder() const { return m_fileFolder; }

    // The tree's Click: shows the folder of DirName in the file list.
    void usrDir1_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void connectControls();
    bool showFolder(const QString &folder);
    void refreshFiles();
    QStringList selectedFileNames() const;
    QList<int> selectedRows() const;
    void selectRows(const QList<int> &rows, int scrollTo);
    void updateCount();
    void suggestName(int rule);

    void Command4_Click();  // 添加 >
    void Command5_Click();  // 全加 >>
    void Command6_Click();  // 清除
    void Command7_Click();  // 清空
    void Command12_Click(); // 全选
    void Command9_Click();  // 上移
    void Command10_Click(); // 下移
    void Command3_Click();  // 删除
    void Command13_Click(); // 校验PDF
    void Command8_Click();  // 指定路径
    void Command11_Click(); // 打开文件
    void Command1_Click();  // 开始合并
    void sortByHeader(int column);
    void chooseFolder();    // 指定文件夹
    void openCurrentFile(); // 打开文件 (file list)
    void deleteFiles();     // 删除文件

    // MergeView
    void showProgressPanel(const QString &text) override;
    void setProgressRange(int maximum) override;
    void setProgressValue(int value) override;
    void hideProgressPanel() override;
    void setCheckButtonEnabled(bool enabled) override;
    void setMergeButtonEnabled(bool enabled) override;
    void setStatus(const QString &text) override;
    void rememberOutputPath(const QString &path) override;
    void refreshFileList() override;
    void deleteSourceFiles(MergeListModel &list, const QList<int> &rows) override;

    MergeListModel *m_list;
    MergeRunner *m_runner;
    QString m_fileFolder;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    bool m_shownOnce = false;

    usrDir *usrDir1;
    QListWidget *File1;
    QLabel *Label5;
    QMenu *menuFile1;
    QTreeView *ListView1;
    QLabel *Label6;
    QLabel *Label8;
    QComboBox *Combo1;
    QLabel *Label2;
    QCheckBox *Check1;
    QFrame *Picture1;
    QLabel *Label3;
    QProgressBar *ProgressBar1;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8, *Command9,
        *Command10, *Command11, *Command12, *Command13, *Command14;
    QPushButton *CommandPageJoin; // 按专利合并页面...
};
