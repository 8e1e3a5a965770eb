#pragma once

#include "tools/cachelocations.h"

#include <QDialog>

#include <memory>

class CacheViewer;
class QLabel;
class QPushButton;
class QTreeView;

// "fIEcache": lists this profile's cache entries or every user's cache
// files, deletes them (cookies kept) and copies chosen files. The work is
// CacheViewer's; this window shows it.
class fIEcache final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(fIEcache)
public:
    explicit fIEcache(CacheLocations locations, QWidget *parent = nullptr);
    ~fIEcache() override;

    CacheViewer &viewer() { return *m_viewer; }
    QTreeView *mainList() const { return ListView1; }

    // "复制选中...": the copy dialog with the chosen rows' files.
    void copySelected();
    void deleteSelected();

private:
    QList<int> selectedRows() const;
    void showListing();

    std::unique_ptr<CacheViewer> m_viewer;
    QTreeView *ListView3;
    QTreeView *ListView1;
    QTreeView *ListView2;
    QLabel *Label1;
    QPushButton *Command1;
    QPushButton *Command7;
    QPushButton *Command2;
    QPushButton *Command3;
    QPushButton *Command6;
    QPushButton *Command4;
};
