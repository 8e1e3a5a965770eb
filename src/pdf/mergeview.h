#pragma once

#include <QList>
#include <QString>

class MergeListModel;

// What the check and the merge change in their window while they run: the
// progress panel, two buttons, the status line, the output-path drop-down and
// the file list. The merge window implements it with its controls; the
// command line and the tests with text. Every default does nothing.
class MergeView
{
public:
    virtual ~MergeView() = default;

    // The red panel in front of the window, with its text and progress bar.
    virtual void showProgressPanel(const QString &text) { Q_UNUSED(text); }
    virtual void setProgressRange(int maximum) { Q_UNUSED(maximum); }
    virtual void setProgressValue(int value) { Q_UNUSED(value); }
    virtual void hideProgressPanel() { }

    virtual void setCheckButtonEnabled(bool enabled) { Q_UNUSED(enabled); } // "校验PDF"
    virtual void setMergeButtonEnabled(bool enabled) { Q_UNUSED(enabled); } // "开始合并"
    virtual void setStatus(const QString &text) { Q_UNUSED(text); }         // after "合并状态："

    // Adds the path to the output drop-down unless it holds it in any letter case.
    virtual void rememberOutputPath(const QString &path) { Q_UNUSED(path); }
    virtual void refreshFileList() { }

    // Sends the rows' files to the recycle bin, drops the rows whose files
    // are gone and says so, naming the files that stayed. The window does it
    // as its "删除" button does.
    virtual void deleteSourceFiles(MergeListModel &list, const QList<int> &rows);
};
