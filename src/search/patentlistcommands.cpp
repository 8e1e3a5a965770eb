/*
 * Carries out the patent list's menu commands: removing rows by a rule, clearing every row after a
 * confirmation, and exporting the list as a text file. The asking variants get their answer from
 * prompter() and then pass it to the plain functions, so removal and text building also work
 * without a dialog. Removal goes through the list's own removeRowsWhere or clear.
 */
#include "search/patentlistcommands.h"

#include "base/legacytext.h"
#include "base/prompter.h"
#include "base/showntext.h"
#include "search/patentlist.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

int ClearPatentRows(PatentList &list, ClearRule rule, const QString &text)
{
    // An empty list returns 0 before the rule is read, so no predicate runs and no prompt result
    // matters.
    if (list.isEmpty())
        return 0;
    switch (rule) {
    case ClearRule::Selected:
        return list.removeRowsWhere([](const PatentRecord &r) { return r.selected; });
    case ClearRule::Successful:
        return list.removeRowsWhere([](const PatentRecord &r) { return IsSuccessStatus(r.status); });
    case ClearRule::TitleContains:
        // An empty text is contained in every title, so TitleContains would remove every row and
        // TitleLacks none; returning 0 here makes both remove nothing.
        if (text.isEmpty())
            return 0;
        return list.removeRowsWhere([&](const PatentRecord &r) { return r.title.contains(text, Qt::CaseInsensitive); });
    case ClearRule::TitleLacks:
        if (text.isEmpty())
            return 0;
        return list.removeRowsWhere(
            [&](const PatentRecord &r) { return !r.title.contains(text, Qt::CaseInsensitive); });
    }
    // Reached only for a value outside the four enumerators.
    return 0;
}

int ClearPatentRowsAsking(PatentList &list, ClearRule rule)
{
    QString text;
    if (rule == ClearRule::TitleContains || rule == ClearRule::TitleLacks) {
        const std::optional<QString> answer = prompter().input(ShownText("PatentListCommands", AskCharactersText));
        // A cancelled prompt (no value) and an empty answer both return 0 without touching the
        // list; the other rules skip the prompt and pass an empty text they do not read.
        if (!answer || answer->isEmpty())
            return 0;
        text = *answer;
    }
    return ClearPatentRows(list, rule, text);
}

bool ClearAllPatentRowsAsking(PatentList &list)
{
    const QString question = ShownText("PatentListCommands", AskClearAllText);
    if (!prompter().ask(question))
        return false;
    list.clear();
    return true;
}

QString PatentListExportText(const PatentList &list)
{
    QString text;
    for (int row = 0; row < list.count(); ++row) {
        const PatentRecord &record = list.at(row);
        // A row with numberAndDate "EP1(A1)" and title "Pump" gives "EP1(A1)-Pump\r\n"; an empty
        // list gives an empty string.
        text += record.numberAndDate + QLatin1Char('-') + record.title + QStringLiteral("\r\n");
    }
    return text;
}

QString SavedFileText(qint64 bytes)
{
    // "#,##0.0": grouped thousands, one decimal.
    static const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    // Bytes are divided by 1024 and formatted with en_US grouping, so 1,264,128 bytes is 1234.5
    // KB, shown as "1,234.5".
    return QCoreApplication::translate("PatentListCommands", "保存文件完毕：%1KB")
        .arg(grouped.toString(double(bytes) / 1024.0, 'f', 1));
}

void ExportPatentList(const PatentList &list)
{
    if (list.isEmpty())
        return;
    const std::optional<QString> chosen = prompter().saveFile(
        QCoreApplication::translate("PatentListCommands", "导出数据"), QStringLiteral("*.txt (*.txt)"));
    if (!chosen || chosen->isEmpty())
        return;
    QString path = *chosen;
    // Only a path with no suffix gets ".txt"; "list.csv" is kept as given.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QByteArray bytes = LegacyEncode(PatentListExportText(list));
    // A write shorter than the encoded bytes counts as failure, and then no message is shown.
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (!written)
        return;
    // The reported size is read back from the closed file on disk.
    prompter().info(SavedFileText(QFileInfo(path).size()));
}
