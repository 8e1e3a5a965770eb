#pragma once

#include "pdf/mergeview.h"

#include <QStringList>

// Writes down what the check and the merge do to their window, in order.
class RecordingView final : public MergeView
{
public:
    void showProgressPanel(const QString &text) override
    {
        log << QStringLiteral("panel:") + text;
        panelShown = true;
    }
    void setProgressRange(int maximum) override { progressMaximum = maximum; }
    void setProgressValue(int value) override { progressValues << value; }
    void hideProgressPanel() override
    {
        log << QStringLiteral("hide");
        panelShown = false;
    }
    void setCheckButtonEnabled(bool enabled) override
    {
        log << QStringLiteral("check:%1").arg(enabled);
        checkEnabled = enabled;
    }
    void setMergeButtonEnabled(bool enabled) override
    {
        log << QStringLiteral("merge:%1").arg(enabled);
        mergeEnabled = enabled;
    }
    void setStatus(const QString &text) override
    {
        log << QStringLiteral("status:") + text;
        status = text;
    }
    void rememberOutputPath(const QString &path) override { remembered << path; }
    void refreshFileList() override { log << QStringLiteral("refresh"); }

    QStringList log;
    QStringList remembered;
    QList<int> progressValues;
    int progressMaximum = -1;
    bool panelShown = false;
    bool checkEnabled = true;
    bool mergeEnabled = true;
    QString status;
};
